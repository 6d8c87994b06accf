// Thirty stocks of the machine's template library printed with a 0.3 mm frame on every label:
// at 300 DPI every frame edge lies within 0.2 mm of where the template's own layouts put it.
#include "BatchFixture.h"

#include "document/shapes/RectangleShapes.h"
#include "sheet/StockCatalogue.h"
#include "sheet/TemplateLength.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstdlib>

using namespace tessaly;
using namespace tessaly::batch;

namespace {

// The folder the glabels-data package installs. The test is skipped when it is absent, or fails
// when CI is set.
const std::filesystem::path Library = "/usr/share/libglabels-3.0/templates";
// Pixels per millimetre at 300 DPI, about 11.81.
constexpr double Dpm = 300 / 25.4;

// Across makers, paper sizes (A4, US-Letter, custom single-label media) and shapes. Stocks whose
// labels overlap slightly are left out: their frames merge where the labels meet.
const char* const Stocks[] = {
    "Avery 5160",        "Avery L7163",       "Avery 3274.2",      "Avery 5931-Disc", "Avery L7676",
    "Avery 8293",        "Avery L7165",       "Avery 5163",        "Dymo 11352",      "Brother DK-1201",
    "Brother DK-1202",   "Herma 4283",        "Herma 4606",        "Zweckform 3474",  "Zweckform 32010",
    "Uline S-5044",      "Avery 5167", "Online Labels OL5375", "Endisch 6406342x", "JAC 105148",
    "Hisago ELM001",     "Geha P10",         "Hama 50150",        "Hisago A4TL", "Igepa EA-1050x1480",
    "Begalabel AC-100",    "Rayfilm 0102",     "SheetLabels SL1", "Worldlabel WL-75", "Ascom A4/24/MKII",
};

// A label's place on the sheet in millimetres, measured from the sheet's top-left corner.
struct Box {
    double left, top, width, height;
};

// Where the template's layouts put each label: read straight from the file, not through the
// catalogue's grid.
std::vector<Box> TemplateBoxes(const sheet::LabelStock& stock)
{
    // Drops whatever follows the last ':' in the stock's file. With no colon, rfind gives npos and
    // the whole string is kept.
    const std::string file = stock.file.substr(0, stock.file.rfind(':'));
    pugi::xml_document document;
    EXPECT_TRUE(document.load_file(file.c_str()));
    // A stock listed as equivalent to another part is looked up under that part's template, which
    // holds the layouts.
    const std::string part = stock.equivalentOf.empty() ? stock.part : stock.equivalentOf;
    // An absent attribute counts as 0 mm, so a layout without x0 or dy starts at the sheet edge or
    // repeats in place.
    const auto mm = [](const pugi::xml_node& node, const char* name) {
        return node.attribute(name) ? *sheet::ParseTemplateLength(node.attribute(name).value()) : 0.0;
    };
    std::vector<Box> boxes;
    // Only templates whose brand and part both match are read. Layout elements are taken from
    // under each child of the template.
    for (const pugi::xml_node& t : document.document_element().children("Template")) {
        if (t.attribute("brand").value() != stock.brand || t.attribute("part").value() != part)
            continue;
        // Rows outer, columns inner: nx 3 and ny 10 give 30 boxes row by row, each of the stock's
        // label size.
        for (const pugi::xml_node& label : t.children())
            for (const pugi::xml_node& layout : label.children("Layout"))
                for (int j = 0; j < layout.attribute("ny").as_int(); ++j)
                    for (int i = 0; i < layout.attribute("nx").as_int(); ++i)
                        boxes.push_back({mm(layout, "x0") + i * mm(layout, "dx"), mm(layout, "y0") + j * mm(layout, "dy"),
                                         stock.labelWidth, stock.labelHeight});
    }
    return boxes;
}

// The centre, in millimetres, of the dark run crossing the line from `from` to `to` (mm), or
// not-a-number when the line crosses no dark pixel.
double DarkCentre(const QImage& sheet, QPointF from, QPointF to)
{
    double sum = 0;
    int count = 0;
    // Four samples per pixel along the line: a 2 mm line gives ceil(2 × 11.811 × 4) = 95 steps, so
    // 96 samples.
    const int steps = int(std::ceil(QLineF(from, to).length() * Dpm * 4));
    for (int s = 0; s <= steps; ++s) {
        const QPointF p = from + (to - from) * (double(s) / steps);
        // Millimetres to pixels by truncation. Samples off the image are skipped, and a sample
        // counts as dark below grey 128.
        const QPoint pixel(int(p.x() * Dpm), int(p.y() * Dpm));
        if (sheet.rect().contains(pixel) && qGray(sheet.pixel(pixel)) < 128) {
            // Each dark sample adds its distance from `from`, so the mean is the run's middle
            // along the line.
            sum += QLineF(from, p).length();
            ++count;
        }
    }
    return count ? sum / count : std::nan("");
}

class StockFrames : public BatchCommand {
protected:
    // One label of the stock's own size with a 0.3 mm unfilled outline over its full bounds. An
    // ellipse frame touches its box only at the middle of each side, which is where the edges are
    // probed.
    QString FramedProject(const sheet::LabelStock& stock)
    {
        document::TdtpDocument label;
        label.SetUndoEnabled(false);
        label.SetPageWidth(float(stock.labelWidth));
        label.SetPageHeight(float(stock.labelHeight));
        std::unique_ptr<document::TdtpPolygonShape> frame;
        if (stock.outline.shape == sheet::LabelShape::Rectangle)
            frame = std::make_unique<document::TdtpRectangleShape>();
        else
            frame = std::make_unique<document::TdtpEllipseShape>();
        frame->SetUseFill(false);
        frame->SetOutlineWidth(0.3f);
        frame->SetBounds(0, 0, float(stock.labelWidth), float(stock.labelHeight));
        label.Pages(0)->AddChild(std::move(frame));
        return SaveProject(label, "frames.tly");
    }
};

} // namespace

TEST_F(StockFrames, EveryFrameLiesWhereTheTemplatePutsIt)
{
    if (!std::filesystem::exists(Library)) {
        if (std::getenv("CI"))
            FAIL() << "the template library is not installed (Debian package glabels-data)";
        GTEST_SKIP() << "the template library is not installed (Debian package glabels-data)";
    }
    // The rectangle and ellipse classes must be registered before the catalogue is loaded and the
    // frame projects are saved and printed.
    document::RegisterPolygonShapeClasses();
    sheet::StockCatalogue catalogue;
    catalogue.Load({Library});
    for (const char* name : Stocks) {
        const sheet::LabelStock* stock = catalogue.Find(name);
        ASSERT_NE(stock, nullptr) << name;
        // Emptied for each stock, so an earlier stock's sheet-0001.png cannot be read in place of
        // a missing one.
        QDir(Path("png")).removeRecursively();
        const Outcome r = Run({FramedProject(*stock), "--stock", name, "--png", Path("png")});
        ASSERT_EQ(r.status, 0) << name << ": " << r.errors.toStdString();
        const QImage sheet(Path("png/sheet-0001.png"));
        const std::vector<Box> boxes = TemplateBoxes(*stock);
        // The boxes read from the file must agree in number with the catalogue's grid before any
        // edge is compared.
        ASSERT_EQ(int(boxes.size()), stock->LabelsPerSheet()) << name;
        double worst = 0;
        for (const Box& b : boxes) {
            // Each probe starts 1 mm outside the edge and ends 1 mm inside, so a frame in place
            // has its dark centre 1 mm from the start.
            const double midX = b.left + b.width / 2, midY = b.top + b.height / 2;
            // Each edge crossed at its middle, 1 mm either side.
            const double edges[][5] = {
                {b.left - 1, midY, b.left + 1, midY, 1}, {b.left + b.width - 1, midY, b.left + b.width + 1, midY, 1},
                {midX, b.top - 1, midX, b.top + 1, 1},   {midX, b.top + b.height - 1, midX, b.top + b.height + 1, 1}};
            for (const auto& e : edges) {
                const double centre = DarkCentre(sheet, {e[0], e[1]}, {e[2], e[3]});
                // A probe that finds no dark pixel scores 99 mm and fails the stock. Otherwise the
                // score is the distance from 1 mm.
                worst = std::max(worst, std::isnan(centre) ? 99.0 : std::abs(centre - 1));
            }
        }
        // The worst edge is printed for every stock, passing or not.
        std::cout << name << ": " << boxes.size() << " labels, worst edge " << worst << " mm\n";
        // 0.2 mm is about 2.4 pixels at 300 DPI.
        EXPECT_LE(worst, 0.2) << name;
    }
}
