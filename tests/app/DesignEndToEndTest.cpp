// The first complete loop as a user runs it: from an empty project, a label of a text, a Code 128
// of field 1, an EAN-13 with its key from field 2, a GS1 DataMatrix ("~1" for function 1) and a
// frame is built with the design tab's tools and pages, saved, reopened and printed as a database
// run to PDF; every symbol of every printed label decodes to its record's value.
#include "app/DesignTab.h"
#include "barcode/BarcodeTypes.h"
#include "app/MainWindow.h"
#include "app/ProjectCommands.h"
#include "app/SheetFields.h"
#include "app/TempFolder.h"
#include "data/ArticleBase.h"
#include "data/Statements.h"
#include "data/csv/CsvImport.h"
#include "document/core/Document.h"
#include "print/ArticleListCursor.h"
#include "print/LabelShapeHooks.h"
#include "print/PrintCommand.h"
#include "print/SheetSinks.h"
#include "print/PrintedRunSupport.h"
#include "view/ViewEditing.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <fstream>

namespace tessaly::app {
namespace {

using namespace tessaly::print::testing;

// Records imported, and also label cells checked on the first printed page.
constexpr int kRecords = 3;
const QString kGs1Data = QStringLiteral("0109501101530003");  // AI 01 with a valid GTIN-14

// Field1(7) is "TLY-0007". Field2(7) is "400123000007", twelve digits.
QString Field1(int r) { return QStringLiteral("TLY-%1").arg(r, 4, 10, QLatin1Char('0')); }
QString Field2(int r) { return QStringLiteral("40012300%1").arg(r, 4, 10, QLatin1Char('0')); }
// EAN-13 check digit: weights alternate 1,3 from the first digit. For "400123000001", the sum
// 4+3+2+9+3 = 21 gives (10−1)%10 = 9; the outer %10 turns a sum that is a multiple of 10 into 0.
QString WithKey(const QString& twelve)
{
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += twelve[i].digitValue() * (i % 2 ? 3 : 1);
    return twelve + QString::number((10 - sum % 10) % 10);
}

struct DecodedMatrix {
    std::string text, identifier;
};

// Reads only DataMatrix from an 8-bit grayscale copy. An unreadable symbol gives empty strings,
// which then fail the checks.
DecodedMatrix DecodeMatrix(const QImage& cell)
{
    const QImage gray = cell.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView image(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                                 int(gray.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::DataMatrix);
    const ZXing::Result result = ZXing::ReadBarcode(image, hints);
    return result.isValid() ? DecodedMatrix{result.text(), result.symbologyIdentifier()} : DecodedMatrix{};
}

class DesignEndToEnd : public ::testing::Test {
protected:
    // folder is declared before window, so it exists when window is built on its path.
    DesignEndToEnd() : window(folder.path())
    {
        // Every warning is collected, and the test ends by requiring none.
        window.showWarning = [this](const QString& caption, const QString& text) { warnings << caption + ": " + text; };
        // Every yes/no question is answered yes, so save and new-project prompts do not block.
        window.projects().askYesNo = [](const QString&, const QString&) { return true; };
        window.resize(1280, 800);
        window.RunStartup();
        window.show();
        view = window.designTab()->Fdocument();
    }
    template <class T>
    T* Find(const char* name) { return window.findChild<T*>(QLatin1String(name)); }
    // Maps label millimetres through the current page to document coordinates, then to screen
    // pixels.
    QPoint Px(double x, double y)
    {
        return view->Document().DocToScreen(view->Document().CurrentPage()->LocalToDoc({x, y}));
    }
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
    {
        QWidget* port = view->viewport();
        // Moves carry no button of their own; press and release use the left button.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), QPointF(port->mapToGlobal(at)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(port, &event);
    }
    void DrawWith(const char* tool, QPointF from, QPointF to)
    {
        // Picks the tool, then drags with a midpoint move between press and release.
        QTest::mouseClick(Find<QToolButton>(tool), Qt::LeftButton);
        const QPoint a = Px(from.x(), from.y()), b = Px(to.x(), to.y());
        Mouse(QEvent::MouseButtonPress, a, Qt::LeftButton);
        Mouse(QEvent::MouseMove, (a + b) / 2, Qt::LeftButton);
        Mouse(QEvent::MouseMove, b, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, b, Qt::NoButton);
    }
    void ChooseFieldForBarcode(barcode::TBarcodeType type, int field)
    {
        // Uses the enum value as the combo index; index 1 is the value tab, and field − 1 is the
        // field's index.
        Find<QComboBox>("combtypecodebarre")->setCurrentIndex(int(type));
        Find<QTabWidget>("pccodebarretypevaleur")->setCurrentIndex(1);
        Find<QComboBox>("combchampcodebarre")->setCurrentIndex(field - 1);
    }
    void BuildLabel()
    {
        auto* sizes = Find<QComboBox>("Comblistetailleetiquette");
        sizes->setCurrentIndex(sizes->findText(QStringLiteral("AVERY 5160"), Qt::MatchStartsWith));
        window.sheetFields()->SelectPredefinedSize();
        // A fixed zoom of 8 dpm, so the millimetre points map to the same pixels on every run.
        view->SetScreenDpm(8);
        DrawWith("SpCadre", {0.5, 0.5}, {66, 25});
        DrawWith("spcodebarre", {1.5, 1}, {44, 11.5});
        ChooseFieldForBarcode(barcode::bcCode128B, 1);
        DrawWith("spcodebarre", {1.5, 12.5}, {40, 24.5});
        ChooseFieldForBarcode(barcode::bcCodeEAN13, 2);
        DrawWith("spdatamatrix", {48, 2}, {64, 18});
        Find<QLineEdit>("edvaleurdata")->setText(QStringLiteral("~1") + kGs1Data);
        QTest::mouseClick(Find<QToolButton>("spTexte"), Qt::LeftButton);
        // The text is placed by a click without a drag.
        Mouse(QEvent::MouseButtonPress, Px(46, 19.5), Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, Px(46, 19.5), Qt::NoButton);
        Find<QLineEdit>("edvaleurtexte")->setText(QStringLiteral("Tessaly"));
        Find<QLineEdit>("edtaillepolicetexte")->setText(QStringLiteral("3"));
    }
    void ImportRecords()
    {
        const std::string csv = folder.file(QStringLiteral("articles.csv")).toStdString();
        {
            std::ofstream out(csv, std::ios::binary);
            for (int r = 1; r <= kRecords; ++r)
                out << Field1(r).toStdString() << ',' << Field2(r).toStdString() << '\n';
        }
        data::ImportSettings settings;
        settings.valid = true;
        // Only columns 0 and 1 are mapped, to fields 1 and 2; each record has a quantity of one.
        settings.fieldColumn.fill(data::kNoColumn);
        settings.fieldColumn[0] = 0;
        settings.fieldColumn[1] = 1;
        settings.quantitySource = data::kQuantityOne;
        const data::ImportResult imported = data::ImportCsv(window.articleBase(), csv, settings);
        ASSERT_TRUE(imported.ok()) << imported.error;
        ASSERT_EQ(window.articleBase().prequetebase("", data::fconstruittri(0, false)), std::size_t(kRecords));
    }
    QString PrintDatabaseRun()
    {
        const QString pdf = folder.file(QStringLiteral("run.pdf"));
        values::Tvaleurspeciale calculator;
        print::RunSetup setup;
        setup.labelPage = window.Fdocument().Pages(0);
        setup.layout = window.sheetFields()->layout();
        setup.calculator = &calculator;
        setup.hooks = print::LabelShapeHooks();
        print::ArticleListCursor records(window.articleBase().list());
        print::PrintCommandInput input;
        // A database run from the first record onward.
        input.activeTab = sheet::PrintTab::Database;
        input.database.start = 1;
        print::PdfSheetSink sink(pdf);
        print::RunPrintCommand(setup, sink, &records, input);
        // Finish completes the PDF before it is rasterised.
        sink.Finish();
        return pdf;
    }

    TempFolder folder;
    TForm1 window;
    view::TdtpDocumentView* view = nullptr;
    QStringList warnings;
};

TEST_F(DesignEndToEnd, LabelBuiltWithTheToolsSavedReopenedAndPrintedScans)
{
    BuildLabel();
    // Five shapes: the frame, two barcodes, the matrix and the text.
    ASSERT_EQ(window.Fdocument().ShapeCount(), 5);
    const QString project = folder.file(QStringLiteral("article.tly"));
    ASSERT_TRUE(window.projects().SaveProjectTo(project));
    // A new project empties the document, so the reopened shapes can only come from the file.
    window.projects().NewProject();
    ASSERT_EQ(window.Fdocument().ShapeCount(), 0);
    ASSERT_TRUE(window.projects().OpenProject(project));
    ASSERT_EQ(window.Fdocument().ShapeCount(), 5);
    ImportRecords();
    const QString pdf = PrintDatabaseRun();
    const QImage page = RasterisePage(pdf, 1, folder.path());
    ASSERT_FALSE(page.isNull());
    const sheet::GridGeometry geometry = sheet::GeometryOf(window.sheetFields()->layout());
    const sheet::SheetGrid grid(geometry);
    for (int cell = 1; cell <= kRecords; ++cell) {
        const QImage pixels = page.copy(CellRectPx(grid, geometry, cell));
        EXPECT_EQ(Decode(pixels, ZXing::BarcodeFormat::Code128), Field1(cell).toStdString()) << "cell " << cell;
        EXPECT_EQ(Decode(pixels, ZXing::BarcodeFormat::EAN13), WithKey(Field2(cell)).toStdString()) << "cell " << cell;
        // The symbol with a quiet zone around it, on its own: the reader finds it best alone.
        const QRect cellRect = CellRectPx(grid, geometry, cell);
        // Crops a 12 mm square at 47 mm and 1.2 mm inside the cell, scaled by kDpm to pixels.
        const QRect symbol(cellRect.left() + int(47 * kDpm), cellRect.top() + int(1.2 * kDpm), int(12 * kDpm),
                           int(12 * kDpm));
        const DecodedMatrix matrix = DecodeMatrix(page.copy(symbol));
        // "]d2" is the symbology identifier the test requires for a GS1 DataMatrix.
        EXPECT_EQ(matrix.identifier, "]d2") << "cell " << cell << ": not read as GS1";
        // Uses find, so extra text around the data is allowed.
        EXPECT_NE(matrix.text.find(kGs1Data.toStdString()), std::string::npos) << "cell " << cell << ": " << matrix.text;
    }
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace tessaly::app
