// The machine's template library: every template loads or is listed unsupported with a reason,
// and typed queries find the expected stock.
#include "sheet/SheetGrid.h"
#include "sheet/StockCatalogue.h"
#include "sheet/StockGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>

using namespace tessaly::sheet;

namespace {

// Both library tests read this installed folder, and the skip macro below checks for it.
const std::filesystem::path Library = "/usr/share/libglabels-3.0/templates";

// The library comes with a Debian package; without it the tests skip, except on CI.
#define SKIP_WITHOUT_LIBRARY()                                                                       \
    if (!std::filesystem::exists(Library)) {                                                         \
        if (std::getenv("CI"))                                                                       \
            FAIL() << "the template library is not installed (Debian package glabels-data)";        \
        GTEST_SKIP() << "the template library is not installed (Debian package glabels-data)";      \
    }

// The catalogue is loaded once, on first use, and shared by both tests. Its built-in label sizes
// are constructed from the two given names and loaded ahead of the library templates.
const StockCatalogue& LibraryCatalogue()
{
    static const StockCatalogue catalogue = [] {
        StockCatalogue c(LabelSizeTable("Photo identitée", "Carte de visite"));
        c.Load({Library});
        return c;
    }();
    return catalogue;
}

} // namespace

TEST(StockLibrary, EveryTemplateLoadsOrHasAReason)
{
    SKIP_WITHOUT_LIBRARY();
    const StockCatalogue& catalogue = LibraryCatalogue();
    // The failure message is built only when the check fails, so front() is reached only when
    // there is at least one warning.
    EXPECT_TRUE(catalogue.Warnings().empty()) << catalogue.Warnings().front();
    // Stocks() includes the built-in sizes, so they are subtracted to count only the stocks loaded
    // from templates.
    const std::size_t loaded = catalogue.Stocks().size() - LabelSizeCount;
    // Reasons are tallied only for the printed report; the check itself is that no reason is
    // empty.
    std::map<std::string, int> reasons;
    for (const UnsupportedStock& u : catalogue.Unsupported()) {
        EXPECT_FALSE(u.reason.empty()) << u.brand << ' ' << u.part;
        ++reasons[u.reason];
    }
    std::cout << catalogue.FilesRead() << " files: " << loaded << " stocks loaded, " << catalogue.Unsupported().size()
              << " unsupported\n";
    for (const auto& [reason, count] : reasons)
        std::cout << "  " << count << ' ' << reason << '\n';
    for (const UnsupportedStock& u : catalogue.Unsupported())
        std::cout << "    " << u.brand << ' ' << u.part << ": " << u.reason << " (" << u.file << ")\n";
    EXPECT_GT(loaded, 1600u);
    // The check covers every stock, built-in ones included. The columns must fit across the page
    // within OffPageTolerance plus 0.01 mm. For AVERY 5160: 4.7625 + 3 x 66.675 + 2 x 3.175 =
    // 211.14, within 215.9.
    for (const LabelStock& stock : catalogue.Stocks()) {
        EXPECT_GT(stock.labelWidth, 0) << stock.Name();
        EXPECT_LE(stock.outerMarginX + stock.columns * stock.labelWidth + (stock.columns - 1) * stock.gapX,
                  stock.pageWidth + OffPageTolerance + 0.01)
            << stock.Name();
    }
}

TEST(StockLibrary, TypedQueriesFindTheStock)
{
    SKIP_WITHOUT_LIBRARY();
    // within is a zero-based position: the expected stock must appear at that index of the results
    // or earlier.
    const struct {
        const char* query;
        const char* expected;   // among the results
        int within;             // ... at this position or before (0 = first)
    } cases[] = {
        {"5160", "AVERY 5160", 0},
        {"avery 5160", "Avery 5160", 1},
        {"8160", "Avery 8160", 0},
        {"L7163", "AVERY L7163/L7563", 0},
        {"l7163", "Avery L7163", 1},
        {"herma 4", "Herma 4283", 200},
        {"99.1 x 38.1", "Avery L7163", 200},
        {"99,1x38,1", "AVERY L7163/L7563", 0},
        {"101.6 x 50.8", "AVERY 5263", 1},
        {"25 x 54", "Dymo 11352", 20},
        {"dymo 11352", "Dymo 11352", 0},
        {"brother dk-1201", "Brother DK-1201", 0},
        {"DK 1201 29mm", "Brother DK-1201", 2},
        {"uline s-5044", "Uline S-5044", 0},
        {"OL100", "Online Labels OL100", 0},
        {"zweckform 3474", "ZWECKFORM 3474", 0},
        {"laserlab 2551", "LASERLAB 2551", 0},
        {"carte de visite", "Carte de visite", 0},
        {"étiquettes cd/dvd avery l6015", "Avery L6015", 0},
        {"ÉTIQUETTES D'ADRESSE 5160", "Avery 5160", 5},
    };
    const StockCatalogue& catalogue = LibraryCatalogue();
    for (const auto& c : cases) {
        const auto found = catalogue.Search(c.query);
        // Results are matched by exact Name(), so the spelling of the brand matters here even
        // though the query ignores case.
        const auto at = std::find_if(found.begin(), found.end(), [&](const LabelStock* s) { return s->Name() == c.expected; });
        ASSERT_NE(at, found.end()) << c.query << ": " << found.size() << " found, first "
                                   << (found.empty() ? "-" : found.front()->Name());
        EXPECT_LE(at - found.begin(), c.within) << c.query << ": first " << found.front()->Name();
    }
    // A query matching nothing returns an empty list, and an empty query returns every stock,
    // built-in ones included.
    EXPECT_TRUE(catalogue.Search("no such stock 12345").empty());
    EXPECT_EQ(catalogue.Search("").size(), catalogue.Stocks().size());
}
