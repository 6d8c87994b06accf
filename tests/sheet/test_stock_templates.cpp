// Template files to stocks: units, shapes, layouts fitted to one grid or refused with a reason,
// damaged files, aliases, and the user's own stocks written and read back.
#include "sheet/StockCatalogue.h"
#include "sheet/StockFit.h"
#include "sheet/StockGrid.h"
#include "sheet/TemplateLength.h"
#include "sheet/TemplateWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace tessaly::sheet;

namespace {

std::string File(const std::string& templates)
{
    return "<?xml version=\"1.0\"?>\n<Glabels-templates>\n" + templates + "</Glabels-templates>\n";
}

TemplateFile Read(const std::string& templates)
{
    // Parses with the standard paper table under the file name "t.xml".
    return ReadTemplateFile(File(templates), "t.xml", StandardPaperSizes());
}

// One template with the given label node body and layouts, on A4.
std::string Template(const std::string& part, const std::string& label)
{
    // The English description "Round labels" is used so that its French form can be checked in the
    // test below.
    return "<Template brand=\"Test\" part=\"" + part + "\" size=\"A4\" _description=\"Round labels\">\n" + label +
           "</Template>\n";
}

} // namespace

TEST(TemplateLength, UnitsAndRefusals)
{
    // A bare number counts as points: 72 pt = 6 pc = 1 in = 2.54 cm = 25.4 mm. Spaces around the
    // text are allowed, and so is a negative sign.
    EXPECT_DOUBLE_EQ(*ParseTemplateLength("72"), 25.4);
    EXPECT_DOUBLE_EQ(*ParseTemplateLength("72pt"), 25.4);
    EXPECT_DOUBLE_EQ(*ParseTemplateLength(" 1in "), 25.4);
    EXPECT_DOUBLE_EQ(*ParseTemplateLength("2.54cm"), 25.4);
    EXPECT_DOUBLE_EQ(*ParseTemplateLength("6pc"), 25.4);
    EXPECT_DOUBLE_EQ(*ParseTemplateLength("-3.5mm"), -3.5);
    // The refused texts are: empty, a unit alone, a spelled-out unit, a value overflowing to
    // infinity, nan or inf, a comma decimal, and a double sign.
    for (const char* bad : {"", "in", "1 inch", "1e999mm", "nan", "inf", "1,5mm", "--1"})
        EXPECT_FALSE(ParseTemplateLength(bad)) << bad;
    // Formatting keeps enough digits that parsing returns exactly the same double, even for 1/3.
    for (double v : {0.1, 66.675, 1.0 / 3, 215.9})
        EXPECT_EQ(*ParseTemplateLength(FormatTemplateLength(v)), v);
}

TEST(TemplateReader, ShapesGiveTheirBoundingBoxAndOutline)
{
    const TemplateFile file = Read(
        Template("rect", "<Label-rectangle width=\"2in\" height=\"1in\" round=\"5mm\"><Markup-margin size=\"2mm\"/>"
                         "<Layout nx=\"2\" ny=\"3\" x0=\"10mm\" y0=\"20mm\" dx=\"55mm\" dy=\"30mm\"/></Label-rectangle>") +
        Template("round", "<Label-round radius=\"20mm\"><Layout nx=\"1\" ny=\"1\" x0=\"0\" y0=\"0\"/></Label-round>") +
        Template("ellipse", "<Label-ellipse width=\"60mm\" height=\"40mm\"><Layout nx=\"1\" ny=\"1\"/></Label-ellipse>") +
        Template("card-cd", "<Label-cd radius=\"40mm\" hole=\"10mm\" width=\"80mm\" height=\"60mm\">"
                            "<Layout nx=\"1\" ny=\"2\" x0=\"5mm\" y0=\"5mm\" dx=\"0\" dy=\"70mm\"/></Label-cd>"));
    ASSERT_EQ(file.stocks.size(), 4u) << (file.unsupported.empty() ? "" : file.unsupported[0].reason);
    const LabelStock& rect = file.stocks[0];
    EXPECT_EQ(rect.Name(), "Test rect");
    // 2 in x 1 in gives 50.8 x 25.4 mm. The gaps are pitch minus size: 55 - 50.8 = 4.2 and 30 -
    // 25.4 = 4.6. The second is compared with a tolerance because of rounding in the subtraction.
    EXPECT_DOUBLE_EQ(rect.labelWidth, 50.8);
    EXPECT_DOUBLE_EQ(rect.labelHeight, 25.4);
    EXPECT_DOUBLE_EQ(rect.outline.cornerRadius, 5);
    EXPECT_DOUBLE_EQ(rect.markupMargin, 2);
    EXPECT_EQ(rect.columns, 2);
    EXPECT_EQ(rect.rows, 3);
    EXPECT_DOUBLE_EQ(rect.gapX, 55 - 50.8);
    EXPECT_NEAR(rect.gapY, 30 - 25.4, 1e-12);
    EXPECT_DOUBLE_EQ(rect.pageWidth, 210);
    EXPECT_EQ(rect.descriptionFr, "Étiquettes rondes");
    EXPECT_EQ(file.stocks[1].outline.shape, LabelShape::Round);
    // A round label of radius 20 mm has a 40 mm bounding box.
    EXPECT_DOUBLE_EQ(file.stocks[1].labelHeight, 40);
    EXPECT_EQ(file.stocks[2].outline.shape, LabelShape::Ellipse);
    // The cd label keeps its given 80 x 60 mm box and its 10 mm hole. With a 70 mm pitch, the gap
    // between its two rows is 70 - 60 = 10 mm.
    const LabelStock& disc = file.stocks[3];
    EXPECT_EQ(disc.outline.shape, LabelShape::Disc);
    EXPECT_DOUBLE_EQ(disc.labelWidth, 80);
    EXPECT_DOUBLE_EQ(disc.labelHeight, 60);
    EXPECT_DOUBLE_EQ(disc.outline.holeRadius, 10);
    EXPECT_EQ(disc.rows, 2);
    EXPECT_DOUBLE_EQ(disc.gapY, 10);
}

TEST(TemplateReader, LayoutsFitOneGridOrGiveAReason)
{
    struct Case {
        const char* name;
        const char* layouts;
        const char* reason;   // empty: loads
        int columns, rows;
    };
    // Labels 50 x 30 mm on A4.
    const Case cases[] = {
        {"one grid", R"(<Layout nx="3" ny="8" x0="10mm" y0="10mm" dx="60mm" dy="35mm"/>)", "", 3, 8},
        {"two halves side by side",
         R"(<Layout nx="1" ny="8" x0="10mm" y0="10mm" dy="35mm"/><Layout nx="2" ny="8" x0="70mm" y0="10mm" dx="60mm" dy="35mm"/>)",
         "", 3, 8},
        {"staggered rows",
         R"(<Layout nx="3" ny="4" x0="10mm" y0="10mm" dx="60mm" dy="70mm"/><Layout nx="3" ny="4" x0="30mm" y0="45mm" dx="60mm" dy="70mm"/>)",
         "staggered layouts", 0, 0},
        {"uneven columns",
         R"(<Layout nx="2" ny="1" x0="0mm" y0="0mm" dx="60mm"/><Layout nx="1" ny="1" x0="150mm" y0="0mm"/>)",
         "staggered layouts", 0, 0},
        {"butting by a rounding", R"(<Layout nx="1" ny="9" x0="10mm" y0="5mm" dy="29.8mm"/>)", "", 1, 9},
        {"overlapping", R"(<Layout nx="3" ny="1" x0="0" y0="0" dx="40mm"/>)", "labels overlap", 0, 0},
        {"same place twice", R"(<Layout nx="1" ny="1" x0="5mm"/><Layout nx="1" ny="1" x0="5mm"/>)", "labels overlap", 0, 0},
        {"off the page", R"(<Layout nx="4" ny="1" x0="10mm" y0="0" dx="55mm"/>)", "labels run off the page", 0, 0},
        {"within a millimetre of the edge", R"(<Layout nx="1" ny="1" x0="160.9mm" y0="267.9mm"/>)", "", 1, 1},
        {"left of the page", R"(<Layout nx="1" ny="1" x0="-2mm"/>)", "labels run off the page", 0, 0},
        {"no layout", "", "no layout", 0, 0},
        {"too many", R"(<Layout nx="200" ny="100" dx="1" dy="1"/>)", "too many labels on one sheet", 0, 0},
        {"bad count", R"(<Layout nx="two" ny="1"/>)", "bad nx \"two\"", 0, 0},
        {"bad length", R"(<Layout nx="1" ny="1" x0="3furlongs"/>)", "bad x0 \"3furlongs\"", 0, 0},
    };
    for (const Case& c : cases) {
        const TemplateFile file =
            Read(Template("p", std::string("<Label-rectangle width=\"50mm\" height=\"30mm\">") + c.layouts +
                                   "</Label-rectangle>"));
        // An empty reason means the template must load as one stock with the given grid.
        if (*c.reason == '\0') {
            ASSERT_EQ(file.stocks.size(), 1u) << c.name << ": " << file.unsupported.at(0).reason;
            EXPECT_EQ(file.stocks[0].columns, c.columns) << c.name;
            EXPECT_EQ(file.stocks[0].rows, c.rows) << c.name;
        } else {
            ASSERT_EQ(file.unsupported.size(), 1u) << c.name;
            EXPECT_EQ(file.unsupported[0].reason, c.reason) << c.name;
            // Every refused case is reported at the line of its Template element.
            EXPECT_EQ(file.unsupported[0].file, "t.xml:3") << c.name;
        }
    }
}

TEST(TemplateReader, PagesAndTemplatesThatCannotBeUsed)
{
    const std::string label = "<Label-rectangle width=\"50mm\" height=\"30mm\"><Layout nx=\"1\" ny=\"1\"/></Label-rectangle>";
    // Templates are, in order: a roll on a custom page, US letter, an unknown paper name, a custom
    // page with no width, an unknown label element, a negative radius, and no part. Only the first
    // two load, and the reasons follow the file's order.
    const TemplateFile file = Read(
        "<Template brand=\"B\" part=\"roll\" size=\"Other\" width=\"62mm\" height=\"40mm\">" + label + "</Template>\n"
        "<Template brand=\"B\" part=\"letter\" size=\"us-letter\">" + label + "</Template>\n"
        "<Template brand=\"B\" part=\"odd\" size=\"Folio\">" + label + "</Template>\n"
        "<Template brand=\"B\" part=\"nosize\" size=\"Other\">" + label + "</Template>\n"
        "<Template brand=\"B\" part=\"shape\" size=\"A4\"><Label-star/></Template>\n"
        "<Template brand=\"B\" part=\"negative\" size=\"A4\"><Label-round radius=\"-3mm\"/></Template>\n"
        "<Template brand=\"B\" size=\"A4\">" + label + "</Template>\n");
    ASSERT_EQ(file.stocks.size(), 2u);
    EXPECT_DOUBLE_EQ(file.stocks[0].pageWidth, 62);
    // The paper name resolves to its standard spelling, "US-Letter", with a height of 279.4 mm.
    EXPECT_EQ(file.stocks[1].paper, "US-Letter");
    EXPECT_DOUBLE_EQ(file.stocks[1].pageHeight, 279.4);
    std::vector<std::string> reasons;
    for (const UnsupportedStock& u : file.unsupported)
        reasons.push_back(u.reason);
    EXPECT_EQ(reasons, (std::vector<std::string>{"unknown paper size \"Folio\"", "no width", "no label of a known shape",
                                                 "bad radius \"-3mm\"", "no part"}));
}

TEST(TemplateReader, DamagedFileGivesOneWarningWithItsLine)
{
    const struct {
        std::string text;
        std::string warning;
    } cases[] = {
        {"<?xml version=\"1.0\"?>\n<Glabels-templates>\n<Template part=\"a\">\n</Glabels-templates>\n", "bad.xml:4: "},
        {"<?xml version=\"1.0\"?>\n\n<Glabels-paper-sizes/>\n", "bad.xml:3: not a template file"},
        {"", "bad.xml:1: "},
        {std::string("<a>\0</a>", 8), "bad.xml:1: "},
    };
    for (const auto& c : cases) {
        const TemplateFile file = ReadTemplateFile(c.text, "bad.xml", StandardPaperSizes());
        // rfind with position 0 can only match at the start, so this checks that the warning
        // begins with the expected prefix.
        EXPECT_EQ(file.warning.rfind(c.warning, 0), 0u) << file.warning;
        EXPECT_TRUE(file.stocks.empty() && file.unsupported.empty());
    }
}

TEST(StockCatalogue, AliasesCopyTheirBrandsPartAcrossFiles)
{
    StockCatalogue catalogue(LabelSizeTable("Photo", "Carte"));
    // The aliases are read before the file that defines 5160, so they can only be resolved by
    // Finish, once every file is in.
    catalogue.AddFile(File("<Template brand=\"Avery\" part=\"8160\" equiv=\"5160\"/>\n"
                           "<Template brand=\"Avery\" part=\"9999\" equiv=\"nothing\"/>\n"
                           "<Template brand=\"Other\" part=\"7\" equiv=\"5160\"/>\n"),
                      "aliases.xml");
    catalogue.AddFile(File("<Template brand=\"Avery\" part=\"5160\" size=\"US-Letter\"><Label-rectangle "
                           "width=\"2.625in\" height=\"1in\"><Layout nx=\"3\" ny=\"10\" x0=\"0.1875in\" y0=\"0.5in\" "
                           "dx=\"2.75in\" dy=\"1in\"/></Label-rectangle></Template>\n"),
                      "avery.xml");
    catalogue.AddFile("not xml", "broken.xml");
    catalogue.Finish();
    // Only Avery 8160 and Avery 5160 are added. "Other 7" finds no 5160 of its own brand and, like
    // "nothing", ends up unsupported, giving the count of 2.
    ASSERT_EQ(catalogue.Stocks().size(), std::size_t(LabelSizeCount + 2));
    EXPECT_TRUE(catalogue.Stocks().front().builtIn);
    const LabelStock* alias = catalogue.Find("avery 8160");
    ASSERT_NE(alias, nullptr);
    EXPECT_EQ(alias->equivalentOf, "5160");
    EXPECT_EQ(alias->columns * alias->rows, 30);
    // The alias keeps its own file and line, not those of the template it copies.
    EXPECT_EQ(alias->file, "aliases.xml:3");
    ASSERT_EQ(catalogue.Unsupported().size(), 2u);
    EXPECT_EQ(catalogue.Unsupported()[0].reason, "equivalent of unknown part \"nothing\"");
    // A file that is not XML adds only a warning, and the other files still load.
    EXPECT_EQ(catalogue.Warnings(), std::vector<std::string>{"broken.xml:1: No document element found"});
}

TEST(TemplateWriter, OwnStockReadsBackWithTheSameGeometry)
{
    // The folder is cleared first so that the single-stock and single-file checks below see only
    // this run's output.
    const auto folder = std::filesystem::temp_directory_path() / "tessaly-own-stocks";
    std::filesystem::remove_all(folder);
    LabelStock base;
    base.brand = "Mine & co";
    base.part = "shelf/1 \"big\"";
    base.descriptionEn = "Shelf <labels>";
    base.descriptionFr = "Étiquettes d'étagère";
    base.pageWidth = 215.9;
    base.pageHeight = 279.4;
    base.labelWidth = 66.675;
    base.labelHeight = 25.4;
    base.outerMarginX = 4.7625;
    base.outerMarginY = 12.7;
    base.gapX = 3.175;
    base.gapY = -0.1;
    base.columns = 3;
    base.rows = 10;
    // Four copies of one sheet, each with a different outline. The gap of -0.1 mm checks that a
    // negative gap survives writing.
    std::vector<LabelStock> stocks(4, base);
    stocks[0].outline = {LabelShape::Rectangle, 1.5, 0};
    stocks[1].outline = {LabelShape::Round, 0, 0};
    stocks[1].labelHeight = stocks[1].labelWidth;
    stocks[1].rows = 3;
    stocks[2].outline = {LabelShape::Ellipse, 0, 0};
    stocks[3].outline = {LabelShape::Disc, 33.3375, 10};   // a card-sized disc, clipped top and bottom
    for (const LabelStock& stock : stocks) {
        const auto path = SaveOwnStock(folder, stock);
        // Each character that is not safe in a file name becomes an underscore, so "Mine & co" and
        // the quoted part with its slash give the same name every time. Each save therefore
        // replaces the previous file.
        EXPECT_EQ(path.filename(), "Mine___co-shelf_1__big_.template");
        // A catalogue built without a size table has no built-in stocks, so the saved stock is the
        // only entry.
        StockCatalogue catalogue;
        catalogue.Load({folder});
        ASSERT_EQ(catalogue.Stocks().size(), 1u) << catalogue.Unsupported().at(0).reason;
        LabelStock back = catalogue.Stocks()[0];
        EXPECT_EQ(back.Name(), stock.Name());
        EXPECT_EQ(back.descriptionEn, stock.descriptionEn);
        EXPECT_EQ(back.descriptionFr, stock.descriptionFr);
        EXPECT_EQ(back.outline.shape, stock.outline.shape);
        EXPECT_DOUBLE_EQ(back.outline.cornerRadius, stock.outline.cornerRadius);
        EXPECT_DOUBLE_EQ(back.outline.holeRadius, stock.outline.holeRadius);
        // All eight lengths are compared through member pointers, each within 1e-9 mm of what was
        // saved.
        for (auto length : {&LabelStock::labelWidth, &LabelStock::labelHeight, &LabelStock::pageWidth,
                            &LabelStock::pageHeight, &LabelStock::outerMarginX, &LabelStock::outerMarginY,
                            &LabelStock::gapX, &LabelStock::gapY})
            EXPECT_NEAR(back.*length, stock.*length, 1e-9);
        EXPECT_EQ(back.columns, stock.columns);
        EXPECT_EQ(back.rows, stock.rows);
    }
    // One file is left after four saves to the same name, and no leftover temporary file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << "no temporary file is left";
    std::filesystem::remove_all(folder);
}

TEST(StockFit, TheLabelIsCentredOnTheStocksCellsOrRefused)
{
    LabelStock stock;
    stock.brand = "AVERY";
    stock.part = "5160";
    stock.labelWidth = 66.675;
    stock.labelHeight = 25.4;
    stock.pageWidth = 215.9;
    stock.pageHeight = 279.4;
    stock.outerMarginX = 4.7625;
    stock.outerMarginY = 12.7;
    stock.gapX = 3.175;
    stock.columns = 3;
    stock.rows = 10;
    // An exact fit keeps the stock's counts and margins and names the layout "brand part".
    const auto exact = std::get<SheetLayout>(FitLabelToStock(stock, 66.675, 25.4, false));
    EXPECT_EQ(exact.fixedColumns, 3);
    EXPECT_EQ(exact.fixedRows, 10);
    EXPECT_DOUBLE_EQ(exact.outerMarginX, 4.7625);
    EXPECT_EQ(exact.stockName, "AVERY 5160");

    // A label 0.4 mm smaller each way is centred in the stock's cell. The margins grow by 0.2 and
    // the gap by 0.4, so the pitch of 66.675 + 3.175 stays the same.
    const auto smaller = std::get<SheetLayout>(FitLabelToStock(stock, 66.275, 25.0, false));
    EXPECT_NEAR(smaller.outerMarginX, 4.7625 + 0.2, 1e-12);
    EXPECT_NEAR(smaller.gapX, 3.175 + 0.4, 1e-12);
    EXPECT_NEAR(smaller.outerMarginY, 12.7 + 0.2, 1e-12);
    EXPECT_NEAR(smaller.labelWidth + smaller.gapX, stock.labelWidth + stock.gapX, 1e-12) << "same pitch";

    // Turned a quarter: the label 25.4 x 66.675 covers the stock's cell; rows count from the bottom.
    const auto turned = std::get<SheetLayout>(FitLabelToStock(stock, 25.4, 66.675, true));
    // Ten turned rows take 10 x 25.4 = 254 mm, counted from the bottom, so the top margin becomes
    // 279.4 - 12.7 - 254 = 12.7 mm.
    EXPECT_NEAR(turned.outerMarginY, 279.4 - 12.7 - 254, 1e-9);

    // A label 0.675 mm narrower is refused with a message giving both sizes. A label of the
    // stock's size that is marked as turned is refused too.
    const auto refused = FitLabelToStock(stock, 66.0, 25.4, false);
    ASSERT_TRUE(std::holds_alternative<std::string>(refused));
    EXPECT_EQ(std::get<std::string>(refused),
              "the label is 66 x 25.4 mm on the sheet, but the stock AVERY 5160 takes 66.675 x 25.4 mm labels");
    EXPECT_TRUE(std::holds_alternative<std::string>(FitLabelToStock(stock, 66.675, 25.4, true)));
}

TEST(TemplateReader, AFileMayNotPlaceMoreThanAMillionLabels)
{
    std::string templates;
    // Each template places 100 x 100 = 10,000 labels and fits its page, since 99 x 1.5 + 1 = 149.5
    // mm. The first 100 reach a million in the file, and the 101st is refused.
    for (int i = 0; i < 101; ++i)   // 100 x 100 labels of 1 x 1 mm each, within a 200 mm page
        templates += "<Template brand=\"B\" part=\"" + std::to_string(i) +
                     "\" size=\"Other\" width=\"200mm\" height=\"200mm\"><Label-rectangle width=\"1mm\" "
                     "height=\"1mm\"><Layout nx=\"100\" ny=\"100\" dx=\"1.5mm\" dy=\"1.5mm\"/></Label-rectangle></Template>\n";
    const TemplateFile file = Read(templates);
    EXPECT_EQ(file.stocks.size(), 100u);
    ASSERT_EQ(file.unsupported.size(), 1u);
    EXPECT_EQ(file.unsupported[0].reason, "too many labels in the file");
}
