// The print tab: start-label messages, the print-mode tabs and label count, and the print and
// preview commands driving the print service with a recording sink.
#include "LabelSheetFixture.h"

#include "app/PrintTab.h"
#include "app/Tfapercupage.h"
#include "labelshapes/BarcodeShape.h"
#include "lang/UIText.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QFile>
#include <QTemporaryDir>
#include <QPrinterInfo>

namespace tessaly::app {
namespace {

using sheet::PrintTab;

// Counts the copies on every sheet handed to it.
class CountingSink final : public print::SheetSink {
public:
    // Keeps a reference to the fixture's vector, which must outlive the sink.
    explicit CountingSink(std::vector<int>& sheets) : sheets_(sheets) {}
    void PrintSheet(document::TdtpDocument& document, QSizeF) override
    {
        // The child count of the sheet being printed is the number of labels placed on it.
        sheets_.push_back(document.CurrentPage()->ChildCount());
    }

private:
    std::vector<int>& sheets_;
};

// One row per quantity, in the columns num, f1 and quantite: num counts from 1, f1 is "value1",
// "value2" and so on, and quantite is the text given.
data::RowSet Rows(const std::vector<const char*>& quantities)
{
    data::RowSet rows({"num", "f1", "quantite"});
    int num = 0;
    for (const char* quantity : quantities) {
        rows.beginRow();
        rows.addValue(std::to_string(++num));
        rows.addValue("value" + std::to_string(num));
        rows.addValue(quantity);
    }
    return rows;
}

// A barcode shape on the label, its value fixed or from record field 1.
void AddBarcode(document::TdtpDocument& label, std::int32_t valueType)
{
    auto shape = std::make_unique<labelshapes::TdtpBarCodeShape>();
    shape->SetInsertionDefaults();
    shape->SetText(QStringLiteral("123"));
    values::ValueSource source;
    // The test that reads a record field passes 2; the field read is always field 1, whose values
    // are "value1" and up.
    source.valueType = valueType;
    source.fieldNumber = 1;
    shape->SetSource(source);
    shape->SetBounds(2, 2, 40, 15);
    label.Pages(0)->AddChild(std::move(shape));
}

// The print tab wired as the main window wires it, onto an "AVERY L7164/J8164" sheet (12 labels).
struct PrintTabFixture : ::testing::Test {
    // Every text number is looked up in the built-in table, so captions and warnings here are in
    // its default wording.
    PrintTabFixture() : tab([](int n) { return QString::fromStdString(lang::UIText(n)); })
    {
        sheet.fields.BuildSizeList();
        // The size list must be built before a sheet is chosen from it.
        sheet.choose(1);
        tab.labelDocument = [this] { return &sheet.document; };
        tab.sheetLayout = [this] { return sheet.fields.layout(); };
        tab.labelsPerPage = [this] { return sheet.fields.LabelsPerPage(); };
        tab.articleList = [this] { return &list; };
        tab.printerName = [] { return QStringLiteral("none"); };
        // Records the printer name, the force-size flag and the sheet size in millimetres the tab
        // asked for, then hands out a sink that counts labels per sheet.
        tab.makeSink = [this](const QString& printer, bool force, QSizeF sheetMm) -> std::unique_ptr<print::SheetSink> {
            sinkPrinter = printer;
            sinkForce = force;
            sinkSheet = sheetMm;
            return std::make_unique<CountingSink>(sheets);
        };
        tab.showWarning = [this](const QString& caption, const QString& text) { warnings << caption + "|" + text; };
        // Counts the preview's shapes, then rejects the window, so the test goes on without
        // waiting for a user.
        tab.showPreview = [this](Tfapercupage& preview) {
            previewShapes = preview.dtpPrintPreview().ShapeCount();
            preview.reject();
        };
        // No progress window, so a run returns without showing anything; one test turns it on
        // later.
        tab.showProgress = false;
    }

    void SetField(const char* name, const char* text) { tab.field(name)->setText(QString::fromLatin1(text)); }

    LabelSheet sheet;
    app::PrintTab tab;
    data::ArticleList list;
    std::vector<int> sheets;
    QString sinkPrinter;
    bool sinkForce = false;
    QSizeF sinkSheet;
    QStringList warnings;
    int previewShapes = -1;
};

TEST_F(PrintTabFixture, ControlsCarryTheirNamesAndDesignValues)
{
    // Every count and start field starts at 1.
    for (const char* name : {"enbpageaimprimer", "enbetiquette", "enuetidebut", "enuetidebutbase"})
        EXPECT_EQ(tab.field(name)->text(), "1") << name;
    for (const char* name : {"raqualitebasse", "raqualitemoyenne", "raqualitehaute", "raqualitemaxi", "chforcetaille",
                             "pagetypeimpression", "tabimppage", "tabimpetiquette", "tabbase", "chsautpageenreg",
                             "cbrupturepagechamp", "cbrupturelignechamps", "labnbetiaimprimer", "Spapercu", "SpImprime"})
        EXPECT_NE(tab.findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
    ASSERT_NE(tab.barcodeQualityGroup(), nullptr);
    EXPECT_EQ(tab.barcodeQualityGroup()->objectName(), "gqualitecodebarre");
    EXPECT_TRUE(tab.barcodeQualityGroup()->findChild<QRadioButton*>("racbnormale")->isChecked());
    // The database tab is active at first, and quality level 1 matches the lowest quality button;
    // choosing the high button gives level 3.
    EXPECT_EQ(tab.activeTab(), PrintTab::Database);
    EXPECT_EQ(tab.qualityLevel(), 1);
    tab.findChild<QRadioButton*>("raqualitehaute")->setChecked(true);
    EXPECT_EQ(tab.qualityLevel(), 3);
}

TEST_F(PrintTabFixture, StartLabelOutsideTheSheetIsRefusedWithItsMessage)
{
    struct Case {
        PrintTab tab;
        const char* field;
        const char* start;
        bool accepted;
    };
    // On the labels tab the start label must lie within the 12 labels of a sheet: 12 passes, while
    // 13, 0 and a non-number are refused. The pages tab takes 99, so it does not check that field.
    const Case cases[] = {
        {PrintTab::Labels, "enuetidebut", "12", true},      {PrintTab::Labels, "enuetidebut", "13", false},
        {PrintTab::Labels, "enuetidebut", "0", false},      {PrintTab::Labels, "enuetidebut", "x", false},
        {PrintTab::Database, "enuetidebutbase", "1", true}, {PrintTab::Database, "enuetidebutbase", "-1", false},
        {PrintTab::Pages, "enuetidebut", "99", true},
    };
    // The caption and the text, joined by "|" as showWarning records them.
    const QString message = QStringLiteral("Operation Impossible|Saisie Invalide\nLe n° de l'etiquette de depart est incorrect");
    for (const Case& c : cases) {
        warnings.clear();
        sheets.clear();
        tab.setActiveTab(c.tab);
        SetField(c.field, c.start);
        SetField("enbetiquette", "1");
        // PrintCommand gives an empty optional when the command is refused before printing.
        const bool printed = tab.PrintCommand().has_value();
        EXPECT_EQ(printed, c.accepted) << c.field << " " << c.start;
        EXPECT_EQ(warnings, c.accepted ? QStringList() : QStringList{message}) << c.start;
        if (!c.accepted) {
            EXPECT_TRUE(sheets.empty());
        }
    }
}

TEST_F(PrintTabFixture, PrintCommandRunsTheActiveTab)
{
    tab.setActiveTab(PrintTab::Labels);
    SetField("enbetiquette", "5");
    SetField("enuetidebut", "11");
    tab.findChild<QCheckBox*>("chforcetaille")->setChecked(true);
    const auto result = tab.PrintCommand();
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->Completed()) << result->error.toStdString();
    // Starting at label 11 of 12 with 5 labels: the first sheet gets labels 11 and 12, and the
    // remaining 3 go on the second.
    EXPECT_EQ(sheets, (std::vector<int>{2, 3}));
    EXPECT_EQ(sinkPrinter, "none");
    EXPECT_TRUE(sinkForce);
    // The chosen sheet is passed as 210 by 297 millimetres.
    EXPECT_NEAR(sinkSheet.width(), 210, 1e-6);
    EXPECT_NEAR(sinkSheet.height(), 297, 1e-6);

    // With the progress window, as the print button runs it.
    sheets.clear();
    tab.showProgress = true;
    tab.setActiveTab(PrintTab::Pages);
    SetField("enbpageaimprimer", "3");
    ASSERT_TRUE(tab.PrintCommand());
    // Three pages of 12 labels each, all full.
    EXPECT_EQ(sheets, (std::vector<int>{12, 12, 12}));
}

TEST_F(PrintTabFixture, DatabaseRunPrintsEveryQuantityAndKeepsTheCurrentRow)
{
    // Quantities 2, 0 and 3 give 5 labels. Started at label 3, they fill labels 3 to 7 of a single
    // sheet, and the row moved to before printing is current afterwards.
    list.setRows(Rows({"2", "0", "3"}));
    list.moveTo(1);
    SetField("enuetidebutbase", "3");
    const auto result = tab.PrintCommand();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->labelsPlaced, 5);
    EXPECT_EQ(sheets, (std::vector<int>{5}));
    EXPECT_EQ(list.currentRow(), std::optional<std::size_t>(1));
}

TEST_F(PrintTabFixture, LabelsPrintedWithoutTheirCodeAreNamedAtTheEnd)
{
    // An EAN-13 of field 1: "value1" ... are no digits, so every label goes out without it.
    auto ean = std::make_unique<labelshapes::TdtpBarCodeShape>();
    ean->SetInsertionDefaults();
    ean->Barcode().SetTyp(barcode::bcCodeEAN13);
    ean->SetTextAff(QStringLiteral("[*1*]"));
    values::ValueSource source;
    source.valueType = 2;
    source.fieldNumber = 1;
    ean->SetSource(source);
    ean->SetBounds(2, 2, 40, 15);
    sheet.document.Pages(0)->AddChild(std::move(ean));
    tab.makeSink = [](const QString&, bool, QSizeF) -> std::unique_ptr<print::SheetSink> {
        return std::make_unique<print::ImageSheetSink>(2.f, [](const QImage&, int) {});
    };
    // 23 records of quantity 1, one label each, more than fit on one sheet of 12.
    list.setRows(Rows(std::vector<const char*>(23, "1")));
    const auto result = tab.PrintCommand();
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->Completed()) << result->error.toStdString();
    EXPECT_EQ(result->labelsPlaced, 23);   // the run went on
    ASSERT_EQ(result->failures.size(), 23u);
    ASSERT_EQ(warnings.size(), 1);
    const QStringList lines = warnings[0].split(QLatin1Char('\n'));
    // Only the first 20 failures are listed, and 23 minus 20 leaves the "3 autre(s)" of the last
    // line.
    ASSERT_EQ(lines.size(), 22);   // the heading, 20 labels, how many more
    EXPECT_TRUE(lines[0].endsWith(QString::fromStdString(lang::UIText(284)))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("feuille 1, étiquette 1, fiche 1, TdtpBarCodeShape : ")))
        << lines[1].toStdString();
    // Record 20 lands on sheet 2 as label 8, since 12 labels fill sheet 1 and 20 minus 12 is 8.
    EXPECT_TRUE(lines[20].startsWith(QStringLiteral("feuille 2, étiquette 8, fiche 20,"))) << lines[20].toStdString();
    EXPECT_EQ(lines[21], QStringLiteral("... et 3 autre(s)"));

    // Values that encode print without a message.
    warnings.clear();
    // With no rows, no label is placed and none can fail, so no warning is raised.
    list.setRows(data::RowSet({"num", "f1", "quantite"}));
    ASSERT_TRUE(tab.PrintCommand());
    EXPECT_TRUE(warnings.isEmpty());
}

TEST_F(PrintTabFixture, PdfFileDestinationAsksForTheFileAndWritesIt)
{
    // The tab's own sink choice, as the window uses it.
    app::PrintTab defaults([](int n) { return QString::fromStdString(lang::UIText(n)); });
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("labels.pdf"));
    int asked = 0;
    defaults.choosePdfFile = [&] {
        ++asked;
        // An empty name stands for a cancelled file choice.
        return asked == 1 ? QString() : file;   // the first time the user cancels
    };
    defaults.showWarning = [this](const QString& caption, const QString& text) { warnings << caption + "|" + text; };
    // The tab uses the default tab's own sink factory, which writes the PDF file chosen through
    // choosePdfFile.
    tab.makeSink = defaults.makeSink;
    tab.printerName = [&] { return defaults.PdfDestinationName(); };
    // The PDF destination is named in the built-in table's wording.
    EXPECT_EQ(defaults.PdfDestinationName(), QStringLiteral("Fichier PDF"));
    tab.setActiveTab(PrintTab::Pages);
    SetField("enbpageaimprimer", "2");

    EXPECT_FALSE(tab.PrintCommand());   // cancelled: nothing printed, no message
    EXPECT_FALSE(QFile::exists(file));
    const auto result = tab.PrintCommand();
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->Completed()) << result->error.toStdString();
    // Two pages asked, two sheets printed, into a file starting with the PDF signature.
    EXPECT_EQ(result->sheetsPrinted, 2);
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
    EXPECT_TRUE(warnings.isEmpty());

    // Without any printer installed, a printer destination says so instead of doing nothing.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        tab.printerName = [] { return QStringLiteral("none"); };
        EXPECT_FALSE(tab.PrintCommand());
        // Text 259 is the caption and text 289 the message.
        EXPECT_EQ(warnings, QStringList{QString::fromStdString(lang::UIText(259) + "|" + lang::UIText(289))});
    }
}

// A destination whose second sheet cannot go out.
class FailingSink final : public print::SheetSink {
public:
    void PrintSheet(document::TdtpDocument&, QSizeF) override
    {
        // The first sheet prints; the second throws, so the run stops part way.
        if (++sheets_ == 2)
            throw std::runtime_error("disk full");
    }

private:
    int sheets_ = 0;
};

TEST_F(PrintTabFixture, AFailedRunSaysWhyInTheInterfaceLanguage)
{
    tab.setActiveTab(PrintTab::Pages);
    SetField("enbpageaimprimer", "3");
    tab.makeSink = [](const QString&, bool, QSizeF) { return std::make_unique<FailingSink>(); };
    const auto result = tab.PrintCommand();
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->Completed());
    // The exception's text ends the failure message.
    EXPECT_EQ(warnings, QStringList{QStringLiteral("Erreur|L'impression s'est arrêtée avant la fin : disk full")});

    // The window's PDF destination: a name without extension gets ".pdf"; a file that cannot be
    // written is reported.
    app::PrintTab defaults([](int n) { return QString::fromStdString(lang::UIText(n)); });
    QTemporaryDir folder;
    // A path without extension; the file written is expected to be "labels.pdf".
    QString chosen = folder.filePath(QStringLiteral("labels"));
    defaults.choosePdfFile = [&] { return chosen; };
    tab.makeSink = defaults.makeSink;
    tab.printerName = [&] { return defaults.PdfDestinationName(); };
    warnings.clear();
    ASSERT_TRUE(tab.PrintCommand());
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("labels.pdf"))));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    // The "missing" folder does not exist, so the file cannot be written. The run is then reported
    // not completed, with one failure message.
    chosen = folder.filePath(QStringLiteral("missing/labels.pdf"));
    const auto failed = tab.PrintCommand();
    ASSERT_TRUE(failed);
    EXPECT_FALSE(failed->Completed());
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].startsWith(QStringLiteral("Erreur|L'impression s'est arrêtée avant la fin : ")))
        << warnings[0].toStdString();
}

TEST_F(PrintTabFixture, FieldThatIsNoIntegerStopsTheCommand)
{
    tab.setActiveTab(PrintTab::Pages);
    // "2x" is not an integer, so nothing is printed and the warning quotes the text as typed.
    SetField("enbpageaimprimer", "2x");
    EXPECT_FALSE(tab.PrintCommand());
    EXPECT_TRUE(sheets.empty());
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains("2x"));
}

TEST_F(PrintTabFixture, PrintModeTabsFollowTheLabelContent)
{
    // A plain label: pages and labels, no database tab.
    tab.Pactiveonglettypesourceimpression();
    EXPECT_TRUE(tab.tabShown(PrintTab::Pages));
    EXPECT_TRUE(tab.tabShown(PrintTab::Labels));
    EXPECT_FALSE(tab.tabShown(PrintTab::Database));
    EXPECT_NE(tab.activeTab(), PrintTab::Database);

    // A label reading a record field: the database tab alone, with the number of labels.
    list.setRows(Rows({"2", "0", "x", "4"}));
    list.moveTo(2);
    AddBarcode(sheet.document, 2);
    tab.Pactiveonglettypesourceimpression();
    EXPECT_FALSE(tab.tabShown(PrintTab::Pages));
    EXPECT_FALSE(tab.tabShown(PrintTab::Labels));
    EXPECT_TRUE(tab.tabShown(PrintTab::Database));
    EXPECT_EQ(tab.activeTab(), PrintTab::Database);
    EXPECT_EQ(tab.labelCountLabel()->text(), "Nbre etiquettes qui vont être imprimées 7");
    EXPECT_EQ(list.currentRow(), std::optional<std::size_t>(2));
    EXPECT_TRUE(warnings.isEmpty());
}

TEST_F(PrintTabFixture, PreviewFillsOneSheetAndLeavesNoCopiesBehind)
{
    // Shapes cache themselves on the print grid, so symbols show their printed size.
    tab.previewWindow()->dtpPrintPreview().SetRenderDpm(document::kDpm150);
    ASSERT_TRUE(tab.PreviewCommand());
    EXPECT_FLOAT_EQ(tab.previewWindow()->dtpPrintPreview().RenderDpm(), document::kDpm300);

    tab.setActiveTab(PrintTab::Labels);
    SetField("enbetiquette", "3");
    // Run twice: the second preview must again show one sheet, so no shapes are left over from the
    // first.
    for (int i = 0; i < 2; ++i) {
        previewShapes = -1;
        ASSERT_TRUE(tab.PreviewCommand());
        // Though 3 labels were asked, the preview fills the whole sheet of 12. Its shapes are
        // cleared once the window closes, and the label count field then reads 12.
        EXPECT_EQ(previewShapes, 12);
        EXPECT_EQ(tab.previewWindow()->dtpPrintPreview().ShapeCount(), 0);
        EXPECT_EQ(tab.field("enbetiquette")->text(), "12");
    }
    // Previews never reach the print sink.
    EXPECT_TRUE(sheets.empty());
}

TEST_F(PrintTabFixture, DatabasePreviewShowsTheFirstSheetOfTheList)
{
    list.setRows(Rows({"2", "3"}));
    ASSERT_TRUE(tab.PreviewCommand());
    // Quantities 2 and 3 give 5 labels, all on the first sheet.
    EXPECT_EQ(previewShapes, 5);
}

} // namespace
} // namespace tessaly::app
