// The barcode image tab and the label export window driven as a user drives them: typing a
// value, choosing lists, the clipboard, every file type, the font button, the messages of a
// failed export, and the main window's wiring of both.
#define ZX_USE_UTF8 1
#include "app/BarcodeExportTab.h"
#include "app/MainWindow.h"
#include "app/TempFolder.h"
#include "app/Tfexportimage.h"
#include "document/core/Document.h"
#include "labelshapes/BarcodeShape.h"
#include "labelshapes/LabelShapes.h"
#include "lang/UIText.h"
#include "print/PrintedRunSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace tessaly::app {
namespace {

// Looks up interface string n; the tests compare against these rather than literal text.
QString Text(int n) { return QString::fromStdString(lang::UIText(n)); }

using print::testing::Decode;

// Finds a named child; a missing one records a non-fatal failure naming it and still returns the
// null pointer.
template <class T>
T* Child(const QWidget& parent, const char* name)
{
    T* child = parent.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

struct ExportTabFixture : ::testing::Test {
    // The tab takes Text as its string source, and both dialogs are replaced by hooks so no window
    // opens.
    ExportTabFixture() : tab(&Text)
    {
        tab.showWarning = [this](const QString& caption, const QString& text) { warnings << caption + "|" + text; };
        // Records which file type asked for a name and answers with nextFile, which Export sets
        // before clicking.
        tab.chooseFile = [this](const exporting::BarcodeFileFormat& format) {
            asked << format.item;
            return nextFile;
        };
    }

    // Code 128 B of `value`, typed into the value box.
    void Type(const char* value)
    {
        // Uses the enum value as the combo index, so this relies on the list following the enum's
        // order.
        Child<QComboBox>(tab, "exportcombcb1type")->setCurrentIndex(int(barcode::bcCode128B));
        QLineEdit* edit = Child<QLineEdit>(tab, "exportEvaleurCodeBarre");
        edit->clear();
        // Typed key by key, as a user would, so each keystroke reaches the tab's change handling.
        QTest::keyClicks(edit, QString::fromLatin1(value));
    }

    void Export(const char* item, const QString& file)
    {
        // The file type is chosen by its shown text, and the name the dialog hook will return is
        // set before the click.
        Child<QComboBox>(tab, "exportCombtypefichierexport")->setCurrentText(QString::fromLatin1(item));
        nextFile = file;
        QTest::mouseClick(Child<QPushButton>(tab, "exportbExporter"), Qt::LeftButton);
    }

    BarcodeExportTab tab;
    QStringList warnings;
    QStringList asked;
    QString nextFile;
};

TEST_F(ExportTabFixture, StartsWithTheFirstItemsAndOffersOnlyWrittenFileTypes)
{
    EXPECT_EQ(Child<QComboBox>(tab, "exportcombcb1type")->currentText(), QStringLiteral("Code_2_5_interleaved"));
    // 23 symbologies, 20 heights and 29 thicknesses, starting on the first type, height 10 and
    // thickness 2.
    EXPECT_EQ(Child<QComboBox>(tab, "exportcombcb1type")->count(), 23);
    EXPECT_EQ(Child<QComboBox>(tab, "exportecb1haut")->currentText(), QStringLiteral("10"));
    EXPECT_EQ(Child<QComboBox>(tab, "exportecb1haut")->count(), 20);
    EXPECT_EQ(Child<QComboBox>(tab, "exportecb1epaisseur")->currentText(), QStringLiteral("2"));
    EXPECT_EQ(Child<QComboBox>(tab, "exportecb1epaisseur")->count(), 29);
    EXPECT_FALSE(Child<QCheckBox>(tab, "exportchcb1affichertexte")->isChecked());
    EXPECT_EQ(Child<QComboBox>(tab, "exportcombcb1texteposition")->currentText(), Text(134));
    EXPECT_EQ(Child<QLineEdit>(tab, "exportEvaleurCodeBarre")->maxLength(), 100);
    QStringList types;
    auto* fileTypes = Child<QComboBox>(tab, "exportCombtypefichierexport");
    for (int i = 0; i < fileTypes->count(); ++i)
        types << fileTypes->itemText(i);
    // Only these four types are offered, in this order, with the first selected.
    EXPECT_EQ(types, (QStringList{"WMF", "TIFF", "SVG", "PNG"}));
    EXPECT_EQ(fileTypes->currentIndex(), 0);
    EXPECT_FALSE(tab.drawn().Visible());  // nothing typed yet
}

TEST_F(ExportTabFixture, TypingAValueDrawsTheImageAndEveryChangeRedrawsIt)
{
    Type("EXPORT-1");
    ASSERT_TRUE(tab.drawn().Visible());
    EXPECT_EQ(tab.drawn().image.height(), 62);
    EXPECT_EQ(Child<QLabel>(tab, "exportIAffichage")->pixmap().size(), tab.drawn().image.size());
    // The size label reads the barcode width, " X " and the bar height, 10 by default.
    EXPECT_EQ(Child<QLabel>(tab, "exportlabinfotailleimage")->text(),
              QString::number(tab.drawn().barcodeWidth) + QStringLiteral(" X 10"));
    // Decoding with ZXing checks that the drawn bars carry the typed value.
    EXPECT_EQ(Decode(tab.drawn().image, ZXing::BarcodeFormat::Code128), "EXPORT-1");

    const int narrow = tab.drawn().barcodeWidth;
    Child<QComboBox>(tab, "exportecb1epaisseur")->setCurrentText(QStringLiteral("4"));
    // Thickness 4 against the default 2 doubles the barcode width.
    EXPECT_EQ(tab.drawn().barcodeWidth, 2 * narrow);
    auto* height = Child<QComboBox>(tab, "exportecb1haut");
    // The height's edit text is read as a whole number: "120" gives 120, and anything else falls
    // back to 10.
    height->setEditText(QStringLiteral("120"));
    EXPECT_EQ(tab.drawn().barHeight, 120);
    height->setEditText(QStringLiteral("abc"));  // not a whole number: 10
    EXPECT_EQ(tab.drawn().barHeight, 10);
    QTest::mouseClick(Child<QCheckBox>(tab, "exportchcb1affichertexte"), Qt::LeftButton);
    EXPECT_GT(tab.drawn().textHeight, 0);
    // "Haut Gauche", the first item: the text above moves the bars down by its height.
    EXPECT_EQ(tab.drawn().geometry.bars.front().corners[0].y, 30 + tab.drawn().textHeight);
    // With the text below, at index 5, the first bar's top is back at 30, where it sits with no
    // text above.
    Child<QComboBox>(tab, "exportcombcb1texteposition")->setCurrentIndex(5);  // "Bas Centre"
    EXPECT_EQ(tab.drawn().geometry.bars.front().corners[0].y, 30);

    // A value the symbology refuses hides the image.
    Child<QComboBox>(tab, "exportcombcb1type")->setCurrentIndex(int(barcode::bcCodeEAN13));
    EXPECT_FALSE(tab.drawn().Visible());
    // The preview label is checked against the tab, since the tab itself is never shown.
    EXPECT_FALSE(Child<QLabel>(tab, "exportIAffichage")->isVisibleTo(&tab));
}

TEST_F(ExportTabFixture, ClipboardGetsTheImageAndItsSvg)
{
    Type("CLIP");
    QTest::mouseClick(Child<QPushButton>(tab, "exportbclipboard"), Qt::LeftButton);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    // The clipboard image may come back in another format, so it is converted to RGB32 before
    // comparing.
    EXPECT_EQ(qvariant_cast<QImage>(data->imageData()).convertToFormat(QImage::Format_RGB32), tab.drawn().image);
    // The SVG form is placed under image/svg+xml as well and begins with an XML declaration.
    EXPECT_TRUE(data->data(QStringLiteral("image/svg+xml")).startsWith("<?xml"));
}

TEST_F(ExportTabFixture, EveryFileTypeIsWrittenUnderTheChosenName)
{
    Type("FILES");
    QTemporaryDir folder;
    // Each type writes its own file, and the file dialog must be asked once per export, in the
    // order used.
    for (const char* item : {"WMF", "TIFF", "SVG", "PNG"}) {
        const QString file = folder.filePath(QStringLiteral("code.") + QString::fromLatin1(item).toLower());
        Export(item, file);
        EXPECT_GT(QFileInfo(file).size(), 0) << item;
    }
    EXPECT_EQ(asked, (QStringList{"WMF", "TIFF", "SVG", "PNG"}));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    EXPECT_EQ(Decode(QImage(folder.filePath(QStringLiteral("code.png"))), ZXing::BarcodeFormat::Code128), "FILES");
    QFile tiff(folder.filePath(QStringLiteral("code.tiff")));
    ASSERT_TRUE(tiff.open(QIODevice::ReadOnly));
    // The TIFF must start with the little-endian TIFF header bytes.
    EXPECT_EQ(tiff.read(4), QByteArray("II*\0", 4));
    QFile metafile(folder.filePath(QStringLiteral("code.wmf")));
    ASSERT_TRUE(metafile.open(QIODevice::ReadOnly));
    // The file written for the WMF item is checked for the " EMF" signature at bytes 40 to 43.
    EXPECT_EQ(metafile.read(44).mid(40), QByteArray(" EMF"));
}

TEST_F(ExportTabFixture, AFailedExportSaysWhyAndLeavesNoFile)
{
    Type("FAIL");
    QTemporaryDir folder;
    // A name inside a folder that does not exist makes the write fail.
    const QString file = folder.filePath(QStringLiteral("missing/code.tif"));
    Export("TIFF", file);
    ASSERT_EQ(warnings.size(), 1);
    // The message is compared only up to the %1 in string 361, since what follows is filled in by
    // the export.
    EXPECT_TRUE(warnings[0].startsWith(Text(172) + "|" + Text(361).section(QStringLiteral("%1"), 0, 0))) << warnings[0].toStdString();
    EXPECT_FALSE(QFile::exists(file));
    // No partial file may be left anywhere in the folder.
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST_F(ExportTabFixture, NothingToExportIsSaidInsteadOfWritingAnEmptyPicture)
{
    // With no value drawn, neither button asks for a file; each gives string 362 under caption
    // 172.
    QTest::mouseClick(Child<QPushButton>(tab, "exportbExporter"), Qt::LeftButton);
    QTest::mouseClick(Child<QPushButton>(tab, "exportbclipboard"), Qt::LeftButton);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(warnings, (QStringList{Text(172) + "|" + Text(362), Text(172) + "|" + Text(362)}));
}

TEST_F(ExportTabFixture, TheChosenFontIsShownAndUsed)
{
    Type("FONT");
    QTest::mouseClick(Child<QCheckBox>(tab, "exportchcb1affichertexte"), Qt::LeftButton);
    const int smallText = tab.drawn().textHeight;
    // Before any choice the font label shows string 360.
    EXPECT_EQ(Child<QLabel>(tab, "exportlabcb1fonte")->text(), Text(360));
    // The font dialog hook returns a chosen font, which the label shows as the name then the size
    // in brackets.
    tab.chooseFont = [](const QFont&) { return std::optional<QFont>(QFont(QStringLiteral("Liberation Serif"), 24)); };
    QTest::mouseClick(Child<QPushButton>(tab, "exportbt1cb1fonte"), Qt::LeftButton);
    EXPECT_EQ(Child<QLabel>(tab, "exportlabcb1fonte")->text(), QStringLiteral("Liberation Serif(24)"));
    ASSERT_TRUE(tab.exportFont().has_value());
    EXPECT_EQ(tab.exportFont()->Name, "Liberation Serif");
    // A 24-point font draws taller text than the default did.
    EXPECT_GT(tab.drawn().textHeight, smallText);
    // Cancelling the dialog keeps the font.
    tab.chooseFont = [](const QFont&) { return std::optional<QFont>(); };
    QTest::mouseClick(Child<QPushButton>(tab, "exportbt1cb1fonte"), Qt::LeftButton);
    EXPECT_EQ(tab.exportFont()->Name, "Liberation Serif");
}

// The label export window on a 63.5 x 72 mm label with a barcode.
struct LabelExportFixture : ::testing::Test {
    LabelExportFixture() : window(&Text)
    {
        // Label shapes are registered before any is built; undo is off, and one Code 128 B barcode
        // reading "LABEL" fills most of the page.
        labelshapes::RegisterLabelShapes();
        label.SetPageWidth(63.5f);
        label.SetPageHeight(72);
        label.SetUndoEnabled(false);
        auto shape = std::make_unique<labelshapes::TdtpBarCodeShape>();
        shape->SetInsertionDefaults();
        shape->Barcode().SetTyp(barcode::bcCode128B);
        shape->SetText(QStringLiteral("LABEL"));
        shape->SetTextAff(QStringLiteral("LABEL"));
        shape->SetBounds(4, 4, 55, 30);
        label.Pages(0)->AddChild(std::move(shape));
        // The window draws whatever page labelPage returns, warnings are collected, and the file
        // hook records its filter and returns nextFile.
        window.labelPage = [this] { return label.CurrentPage(); };
        window.showWarning = [this](const QString& caption, const QString& text) { warnings << caption + "|" + text; };
        window.chooseFile = [this](const QString& filter) {
            filters = filter;
            return nextFile;
        };
    }

    document::TdtpDocument label;
    Tfexportimage window;
    QStringList warnings;
    QString filters;
    QString nextFile;
};

TEST_F(LabelExportFixture, LevelFiveAtEveryShowingAndTheClipboardGetsTheLabel)
{
    auto* levels = Child<QComboBox>(window, "comblisteniveauresolution");
    EXPECT_EQ(levels->count(), 20);
    // Index 11 is picked before showing, and showing puts the level back to 5.
    levels->setCurrentIndex(11);
    window.show();
    EXPECT_EQ(levels->currentText(), QStringLiteral("5"));
    QTest::mouseClick(Child<QPushButton>(window, "bclipboard"), Qt::LeftButton);
    // At level 5 the label gives 63.5 × 5 = 317.5, rounded to 318, by 72 × 5 = 360 pixels.
    EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(318, 360));
    // Changed again, then hidden and shown: the reset to 5 happens at every showing.
    levels->setCurrentIndex(11);
    window.hide();
    window.show();
    EXPECT_EQ(window.level(), 5);
    window.hide();
}

TEST_F(LabelExportFixture, ExporterSavesPngOrPdfAndSaysWhyWhenItCannot)
{
    QTemporaryDir folder;
    window.show();
    Child<QComboBox>(window, "comblisteniveauresolution")->setCurrentIndex(11);  // 12 px/mm
    nextFile = folder.filePath(QStringLiteral("label.png"));
    QTest::mouseClick(Child<QPushButton>(window, "bExporter"), Qt::LeftButton);
    // The filter offers PNG first, then PDF, and no GIF.
    EXPECT_TRUE(filters.startsWith(QStringLiteral("PNG (*.png);;PDF (*.pdf)"))) << filters.toStdString();
    EXPECT_FALSE(filters.contains(QStringLiteral("gif"))) << filters.toStdString();
    const QImage png(nextFile);
    // At 12 pixels per millimetre, 63.5 × 12 = 762 and 72 × 12 = 864.
    EXPECT_EQ(png.size(), QSize(762, 864));
    EXPECT_EQ(Decode(png, ZXing::BarcodeFormat::Code128), "LABEL");
    nextFile = folder.filePath(QStringLiteral("label.pdf"));
    QTest::mouseClick(Child<QPushButton>(window, "bExporter"), Qt::LeftButton);
    QFile pdf(nextFile);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    EXPECT_TRUE(warnings.isEmpty());
    // A missing folder gives one warning and writes no file.
    nextFile = folder.filePath(QStringLiteral("missing/label.pdf"));
    QTest::mouseClick(Child<QPushButton>(window, "bExporter"), Qt::LeftButton);
    EXPECT_EQ(warnings.size(), 1);
    EXPECT_FALSE(QFile::exists(nextFile));
    window.hide();
}

// One current row whose field 2 holds `value`.
class OneRow final : public data::CurrentRecordSource {
public:
    // A record source with one current record: field 2 holds the value, every other field is
    // empty, and record number and quantity are 1.
    explicit OneRow(std::string value) : value_(std::move(value)) {}
    bool hasCurrentRecord() const override { return true; }
    std::string fieldValue(int n) const override { return n == 2 ? value_ : std::string(); }
    std::int64_t recordNumber() const override { return 1; }
    std::optional<std::int64_t> quantity() const override { return 1; }

private:
    std::string value_;
};

TEST_F(LabelExportFixture, TheLabelIsExportedWithTheValuesAOneLabelPrintGives)
{
    // The barcode takes field 2; its design value is a sample its caption does not show.
    auto* code = static_cast<labelshapes::TdtpBarCodeShape*>(label.CurrentPage()->GetChild(0));
    // The barcode is switched to record field 2; its design text is only a sample and its caption
    // shows the field marker.
    values::ValueSource source = code->Source();
    source.valueType = static_cast<std::int32_t>(values::ValueType::RecordField);
    source.fieldNumber = 2;
    code->SetSource(source);
    code->SetText(QStringLiteral("1234567890"));
    code->SetTextAff(QStringLiteral("[*2*]"));
    struct Case {
        barcode::TBarcodeType type;
        ZXing::BarcodeFormat format;
        const char* row;   // null: no current row
        std::string decoded;
    };
    // With no row the Code 128 bars carry the caption's text, and the EAN-13 symbol cannot be
    // decoded at all.
    const Case cases[] = {
        {barcode::bcCode128B, ZXing::BarcodeFormat::Code128, "ART-77", "ART-77"},
        {barcode::bcCode128B, ZXing::BarcodeFormat::Code128, nullptr, "[*2*]"},   // bars and caption agree
        {barcode::bcCodeEAN13, ZXing::BarcodeFormat::EAN13, "4006381333931", "4006381333931"},
        {barcode::bcCodeEAN13, ZXing::BarcodeFormat::EAN13, nullptr, print::testing::kNotDecoded},
    };
    Child<QComboBox>(window, "comblisteniveauresolution")->setCurrentIndex(11);  // 12 px/mm
    for (const Case& c : cases) {
        code->Barcode().SetTyp(c.type);
        // The row lives for one iteration; the hook captures it by reference and is called only
        // inside bclipboardClick in that same iteration.
        std::optional<OneRow> row;
        if (c.row)
            row.emplace(c.row);
        window.currentRecord = [&]() -> const data::CurrentRecordSource* { return row ? &*row : nullptr; };
        window.bclipboardClick();
        EXPECT_EQ(Decode(QApplication::clipboard()->image(), c.format), c.decoded) << (c.row ? c.row : "no row");
    }
    EXPECT_EQ(code->Text(), QStringLiteral("1234567890")) << "the design label is left as it was";
}

TEST(ExportInMainWindow, TheTabIsShownAndItsButtonOpensTheLabelExportWindow)
{
    TempFolder folder;
    TForm1 window(folder.path());
    window.showWarning = [](const QString&, const QString&) {};
    window.RunStartup();
    auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("pcprincipal"));
    ASSERT_NE(tabs, nullptr);
    // The export tab is found by object name in the main tab widget and must be visible, titled
    // with string 268.
    const int index = tabs->indexOf(window.findChild<QWidget*>(QStringLiteral("Tabexportation")));
    ASSERT_GE(index, 0);
    EXPECT_TRUE(tabs->isTabVisible(index));
    EXPECT_EQ(tabs->tabText(index), Text(268));
    bool opened = false;
    // The button opens the export window and blocks until it closes; this zero timer, with the
    // window as context, runs inside that wait, checks the window is shown at level 5 and rejects
    // it so the click returns.
    QTimer::singleShot(0, window.exportImage(), [&] {
        opened = window.exportImage()->isVisible();
        EXPECT_EQ(window.exportImage()->level(), 5);
        window.exportImage()->reject();
    });
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("spexportclipboard")), Qt::LeftButton);
    EXPECT_TRUE(opened);
}

} // namespace
} // namespace tessaly::app
