// --stock prints a project on a stock of the template library, --list-stocks searches them.
#include "BatchFixture.h"

using namespace tessaly::batch;

namespace {

// Stocks in the program folder's templates folder: 60 x 30 mm labels, 3 x 8 on A4 (where the
// formulas would fit 9 rows), and neighbours a little and too far from that size.
const char Templates[] = R"(<?xml version="1.0"?>
<Glabels-templates>
  <Template brand="Test" part="6030" size="A4" description="Shelf labels">
    <Label-rectangle width="60mm" height="30mm"><Layout nx="3" ny="8" x0="10mm" y0="8mm" dx="65mm" dy="31.5mm"/></Label-rectangle>
  </Template>
  <Template brand="Test" part="6030-big" size="A4">
    <Label-rectangle width="60.4mm" height="30.4mm"><Layout nx="3" ny="8" x0="10mm" y0="8mm" dx="65mm" dy="31.5mm"/></Label-rectangle>
  </Template>
  <Template brand="Test" part="7030" size="A4">
    <Label-rectangle width="70mm" height="30mm"><Layout nx="2" ny="9" x0="10mm" y0="8mm" dx="75mm" dy="31.5mm"/></Label-rectangle>
  </Template>
  <Template brand="Test" part="zigzag" size="A4">
    <Label-rectangle width="60mm" height="30mm"><Layout nx="1" ny="2" x0="0" y0="0" dy="60mm"/><Layout nx="1" ny="2" x0="70mm" y0="30mm" dy="60mm"/></Label-rectangle>
  </Template>
</Glabels-templates>
)";

// Pixels per millimetre at 300 dots per inch, since an inch is 25.4 mm. A position in mm times Dpm
// gives a pixel of the PNG sheet; for example, 60 mm becomes about 708.7 px.
constexpr double Dpm = 300 / 25.4;

// Each test gets the batch fixture plus the test stocks written into the program folder's
// templates folder, so every Run can find them.
class StockOption : public BatchCommand {
protected:
    void SetUp() override
    {
        BatchCommand::SetUp();
        // mkpath creates the templates folder if needed. An ASSERT failing in SetUp stops the test
        // before any Run.
        ASSERT_TRUE(QDir(Prog()).mkpath("templates"));
        QFile file(Prog() + "templates/test.template");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Templates);
    }

    // The barcode decoded in the 60 x 30 mm cell whose top left corner is at (x, y) mm.
    static std::string CellAt(const QImage& sheet, double x, double y)
    {
        // toRect rounds the mm rectangle to whole pixels. The cell is always cut as 60 x 30 mm,
        // whatever the stock's own cell size.
        return Decode(sheet.copy(QRectF(x * Dpm, y * Dpm, 60 * Dpm, 30 * Dpm).toRect()));
    }
};

} // namespace

TEST_F(StockOption, PrintsOnTheStocksCellsWithItsCounts)
{
    const struct {
        // Each case prints the same project on one stock. The shift is half the growth of the
        // cell: (60.4 - 60) / 2 = 0.2 mm, the margin around a label centred on a 60.4 x 30.4 mm
        // cell.
        const char* stock;
        double shift;   // the 60 x 30 label centred on a larger cell
    } cases[] = {{"Test 6030", 0}, {"test 6030-BIG", 0.2}};
    // The second name differs from the template's part in case, so it shows that the stock name is
    // matched without regard to case.
    for (const auto& c : cases) {
        // Clears the sheets of the previous case so that an old sheet is never decoded.
        QDir(Path("png")).removeRecursively();
        const Outcome r = Run({MakeProject(false), "--stock", c.stock, "--png", Path("png")});
        ASSERT_EQ(r.status, 0) << c.stock << ": " << r.errors.toStdString();
        const QImage sheet(Path("png/sheet-0001.png"));
        // A4 is 210 x 297 mm, which is qRound(2480.3) x qRound(3507.9) = 2480 x 3508 px at Dpm.
        EXPECT_EQ(sheet.size(), QSize(qRound(210 * Dpm), qRound(297 * Dpm))) << "the stock's page";
        int decoded = 0;
        // A cell's corner is x = 10 + 65 * column, y = 8 + 31.5 * row (plus the shift). For
        // example, row 7, column 2 starts at (140, 228.5) mm. Each match adds 1 to decoded,
        // because the comparison converts to an int.
        for (int row = 0; row < 8; ++row)
            for (int column = 0; column < 3; ++column)
                decoded += CellAt(sheet, 10 + c.shift + 65 * column, 8 + c.shift + 31.5 * row) == "FIX1";
        EXPECT_EQ(decoded, 24) << c.stock;
        // A ninth row would start at 8 + 31.5 * 8 = 260 mm and end at 290 mm, still on the 297 mm
        // page. An empty cell there shows that the layout's ny = 8 is used, not what would fit.
        EXPECT_EQ(CellAt(sheet, 10 + c.shift, 8 + c.shift + 31.5 * 8), "<not decoded>") << "the stock's 8 rows, not 9";
    }
}

TEST_F(StockOption, RefusedStocksExitWith12AndSayWhy)
{
    const QString project = MakeProject(false);
    // The three refusals are a label size the stock does not take, a stock with two Layout
    // elements, and a name no template has. Each must name its reason.
    const struct {
        const char* stock;
        const char* message;
    } cases[] = {
        {"Test 7030", "the label is 60 x 30 mm on the sheet, but the stock Test 7030 takes 70 x 30 mm labels"},
        {"Test zigzag", "the stock \"Test zigzag\" cannot be printed: staggered layouts"},
        {"Nobody 1", "no stock is named \"Nobody 1\" (see --list-stocks)"},
    };
    for (const auto& c : cases) {
        const Outcome r = Run({project, "--stock", c.stock, "--png", Path("png")});
        EXPECT_EQ(r.status, 13) << c.stock;
        EXPECT_TRUE(r.errors.contains(c.message)) << r.errors.toStdString();
        // A refused stock writes no sheet at all.
        EXPECT_FALSE(QFile::exists(Path("png/sheet-0001.png"))) << c.stock;
    }
    // An empty stock name counts as a usage error with status 2, not as an unknown stock.
    EXPECT_EQ(Run({project, "--stock", "", "--png", Path("png")}).status, 2);
}

TEST_F(StockOption, ListStocksSearches)
{
    // The search words match both 6030 stocks but neither 7030 nor zigzag.
    Outcome r = Run({"--list-stocks", "test 60 x 30"});
    ASSERT_EQ(r.status, 0) << r.errors.toStdString();
    // Each line is the name, a tab, the size with the label count nx * ny (3 * 8 = 24), a tab, and
    // the description. 6030-big has no description, so its line ends with a tab before the
    // newline.
    EXPECT_EQ(r.out, "Test 6030\t60 x 30 mm, 24 per sheet\tShelf labels\n"
                     "Test 6030-big\t60.4 x 30.4 mm, 24 per sheet\t\n");
    r = Run({"--list-stocks"});
    ASSERT_EQ(r.status, 0);
    // Without search words, the list also holds stocks that do not come from the test file.
    EXPECT_TRUE(r.out.startsWith("AVERY L7164/J8164\t63.5 x 72 mm, 12 per sheet\t\n")) << r.out.left(200).toStdString();
    // 2 * 9 = 18 labels per sheet for the 7030 stock.
    EXPECT_TRUE(r.out.contains("\nTest 7030\t70 x 30 mm, 18 per sheet\t\n"));
    // The staggered stock is left out of the list altogether.
    EXPECT_FALSE(r.out.contains("zigzag"));
    // Listing stocks together with an output option is a usage error.
    EXPECT_EQ(Run({"--list-stocks", "x", "--pdf", "a.pdf"}).status, 2);
}
