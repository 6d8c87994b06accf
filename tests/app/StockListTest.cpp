// The stock list: read in the background, searched, a stock chosen fills the sheet fields with
// its counts and outline; a length typed by hand ends the choice; the user's own stock is
// written and read back with the same geometry.
#include "LabelSheetFixture.h"

#include "app/StockListDialog.h"
#include "project/LayoutRecord.h"
#include "sheet/SheetGrid.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>

using namespace tessaly;

namespace {

// Two templates in the glabels XML format: a disc stock of 1 x 2 labels and a rectangle stock of 3
// x 9. The tests derive their expected numbers from these attributes, so a change here means
// changing the expected values below.
const char Templates[] = R"(<?xml version="1.0"?>
<Glabels-templates>
  <Template brand="Test" part="CD2" size="A4" description="CD/DVD labels">
    <Label-cd radius="58.5mm" hole="20.5mm"><Layout nx="1" ny="2" x0="46.5mm" y0="21.5mm" dx="0" dy="137mm"/></Label-cd>
  </Template>
  <Template brand="Test" part="6030" size="A4">
    <Label-rectangle width="60mm" height="30mm"><Layout nx="3" ny="9" x0="10mm" y0="8mm" dx="65mm" dy="31.5mm"/></Label-rectangle>
  </Template>
</Glabels-templates>
)";

// Members are built in declaration order. The folder must exist before the library takes its path,
// the sheet before the library's size-table callback can reach it, and the library before the
// dialog that is bound to it.
struct StockList {
    StockList()
        : library(folder.path().toStdString(), [this] { return sheet.fields.sizeTable(); }),
          dialog(library, [](int n) { return QString::fromStdString(lang::UIText(n)); })
    {
        // The template file is written after the library is constructed but before Load, which is
        // when the folders are read.
        std::ofstream(folder.filePath("test.template").toStdString()) << Templates;
        // Only the temporary folder is listed, so an empty search shows the built-in sizes plus
        // exactly these two templates.
        library.folders = {folder.path().toStdString()};
        // SaveOwnStock writes here; the second test checks for a file under "own".
        dialog.ownStockFolder = folder.filePath("own").toStdString();
        // Gives the dialog the sheet's present layout, converted to millimetres.
        dialog.currentLayout = [this] { return sheet::InMillimetres(sheet.fields.layout()); };
    }

    void Load()
    {
        // The spy is made before Load so that a `loaded` signal sent during the call is still
        // counted; `wait` runs the event loop for up to 20 s.
        QSignalSpy loaded(&library, &app::StockLibrary::loaded);
        library.Load();
        ASSERT_TRUE(loaded.wait(20000));
    }

    // `setText` emits the line edit's change signal, and the grid is filtered from it.
    void Search(const QString& text) { dialog.findChild<QLineEdit*>("edStockSearch")->setText(text); }
    QTableWidget* Grid() { return dialog.findChild<QTableWidget*>("gridStocks"); }

    QTemporaryDir folder;
    LabelSheet sheet;
    app::StockLibrary library;
    app::StockListDialog dialog;
};

} // namespace

TEST(StockList, ChoosingAStockFillsTheSheetWithItsCountsAndOutline)
{
    StockList list;
    // Refilling before the catalogue is read leaves the grid empty.
    list.dialog.Refill();
    EXPECT_EQ(list.Grid()->rowCount(), 0) << "nothing until the catalogue is read";
    list.Load();
    list.Search("");
    EXPECT_EQ(list.Grid()->rowCount(), sheet::LabelSizeCount + 2);
    EXPECT_EQ(list.Grid()->item(0, 0)->text(), "AVERY L7164/J8164") << "the built-in stocks first";
    // The match is on the description and ignores case: "cd/dvd" finds "CD/DVD labels".
    list.Search("cd/dvd");
    ASSERT_EQ(list.Grid()->rowCount(), 1);
    // Radius 58.5 mm gives a 117 x 117 mm outline; column 2 holds the label count, nx 1 x ny 2.
    EXPECT_EQ(list.Grid()->item(0, 1)->text(), "117 x 117 mm");
    EXPECT_EQ(list.Grid()->item(0, 2)->text(), "2");
    list.dialog.ChooseCurrent();
    ASSERT_TRUE(list.dialog.chosen());

    LabelSheet& sheet = list.sheet;
    int changes = 0;
    // The counter is hooked after the choice, so it counts only the stock changes made by
    // ApplyStock and later.
    sheet.fields.stockChanged = [&changes] { ++changes; };
    sheet.fields.ApplyStock(*list.dialog.chosen());
    // Label 117 x 117, A4 page 210 x 297, margins x0 46.5 and y0 21.5, horizontal gap 0 for a
    // single column, vertical gap dy 137 − 117 = 20.
    EXPECT_EQ(sheet.texts(), QStringList({"117.00", "117.00", "210.00", "297.00", "46.50", "21.50", "0.00", "20.00"}));
    // The page size follows the label, so the design surface is one disc.
    EXPECT_EQ(sheet.pageSize(), QSizeF(117, 117));
    const sheet::SheetLayout layout = sheet.fields.layout();
    EXPECT_EQ(sheet::SheetGrid(layout).LabelsPerPage(), 2);
    EXPECT_EQ(layout.outline.shape, sheet::LabelShape::Disc);
    EXPECT_EQ(layout.stockName, "Test CD2");
    EXPECT_EQ(changes, 1);

    // Saved and opened again through the project's layout record.
    const auto record = project::MakeLayoutRecord(layout, sheet.fields.sizeListIndex(), false);
    LabelSheet reopened;
    // Round trip: record encoded, decoded and turned back into a layout in millimetres, then shown
    // on a fresh sheet.
    reopened.fields.ShowLayout(project::ToSheetLayout(*project::DecodeLayoutRecord(project::EncodeLayoutRecord(record)),
                                                      sheet::Unit::Millimetre));
    EXPECT_EQ(reopened.fields.stockName(), "Test CD2");
    // The hole value from the template, 20.5, comes through the round trip unchanged.
    EXPECT_EQ(reopened.fields.labelOutline().holeRadius, 20.5);

    // A margin typed by hand: the sheet is the user's own, its counts follow the formulas.
    QLineEdit* margin = sheet.fields.lengthField(5);
    margin->setText("21.60");
    // Qt's `setText` does not emit `textEdited`, so it is emitted here to act as typing.
    emit margin->textEdited("21.60");
    EXPECT_EQ(sheet.fields.stockName(), "");
    // Zero fixed rows means the counts are now worked out from the lengths.
    EXPECT_EQ(sheet.fields.layout().fixedRows, 0);
    EXPECT_EQ(changes, 2);
}

TEST(StockList, OwnStockSavedAndReadBack)
{
    StockList list;
    list.Load();
    list.Search("6030");
    list.dialog.ChooseCurrent();
    list.sheet.fields.ApplyStock(*list.dialog.chosen());
    // Answers the name question without a dialog; returning true accepts the name.
    list.dialog.askStockName = [](sheet::LabelStock& stock) {
        stock.brand = "Mine";
        stock.part = "shelf 2";
        stock.descriptionEn = "Shelf labels";
        return true;
    };
    // The own folder is added to the library's folders, so the re-read after saving finds the new
    // file.
    list.library.folders.push_back(list.folder.filePath("own").toStdString());   // one of the user's folders
    // The spy is made before saving because the save starts the library's re-read.
    QSignalSpy loaded(&list.library, &app::StockLibrary::loaded);
    list.dialog.SaveOwnStock();
    // The file name is brand and part joined by a dash, with the space in "shelf 2" written as an
    // underscore.
    EXPECT_TRUE(QFile::exists(list.folder.filePath("own/Mine-shelf_2.template")));
    ASSERT_TRUE(loaded.wait(20000)) << "the library is read again";
    const sheet::LabelStock* own = list.library.Catalogue()->Find("Mine shelf 2");
    ASSERT_NE(own, nullptr);
    const sheet::LabelStock* original = list.library.Catalogue()->Find("Test 6030");
    EXPECT_EQ(own->columns, 3);
    EXPECT_EQ(own->rows, 9);
    // Each length of the saved stock is read through a member pointer and must match the template
    // it came from within 1e-4.
    for (auto length : {&sheet::LabelStock::labelWidth, &sheet::LabelStock::labelHeight, &sheet::LabelStock::pageWidth,
                        &sheet::LabelStock::pageHeight, &sheet::LabelStock::outerMarginX,
                        &sheet::LabelStock::outerMarginY, &sheet::LabelStock::gapX, &sheet::LabelStock::gapY})
        EXPECT_NEAR(own->*length, original->*length, 1e-4);
    EXPECT_EQ(list.Grid()->item(0, 0)->text(), "Mine shelf 2") << "the list shows the stock saved";
}

TEST(StockList, TurningTheLabelKeepsALibraryStocksSheet)
{
    StockList list;
    list.Load();
    list.Search("6030");
    list.dialog.ChooseCurrent();
    LabelSheet& sheet = list.sheet;
    auto* orientation = sheet.fields.pageGroup()->findChild<QCheckBox*>("chorientation");
    // Ticking the box before the stock is applied means the stock arrives already turned.
    orientation->click();   // ticked before the stock is applied, then cleared again
    sheet.fields.ApplyStock(*list.dialog.chosen());
    // The label turned a quarter: 30 x 60 mm on the design surface, the same 3 x 9 cells, rows
    // placed from the bottom edge (297 - 8 - 9 x 31.5 + 1.5 below the last row).
    EXPECT_EQ(sheet.texts(), QStringList({"30.00", "60.00", "210.00", "297.00", "10.00", "7.00", "5.00", "1.50"}));
    // The same 3 x 9 cells give 27 labels.
    EXPECT_EQ(sheet.fields.LabelsPerPage(), 27);
    // Turning back restores the template's lengths, with the top margin at 8 again, and the stock
    // name stays.
    orientation->click();
    EXPECT_EQ(sheet.texts(), QStringList({"60.00", "30.00", "210.00", "297.00", "10.00", "8.00", "5.00", "1.50"}));
    EXPECT_EQ(sheet.fields.stockName(), "Test 6030");

    // A stock read back from a project is only known by its counts: turning ends it.
    const sheet::SheetLayout layout = sheet.fields.layout();
    LabelSheet reopened;
    // The layout alone is shown, with no stock chosen through the dialog.
    reopened.fields.ShowLayout(layout);
    reopened.fields.pageGroup()->findChild<QCheckBox*>("chorientation")->click();
    EXPECT_EQ(reopened.fields.stockName(), "");
    // Zero fixed columns means the counts now follow the lengths.
    EXPECT_EQ(reopened.fields.layout().fixedColumns, 0);
}
