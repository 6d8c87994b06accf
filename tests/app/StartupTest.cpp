/*
 * Runs the main window TForm1 through start-up and closing in a temporary program folder, and
 * checks what start-up reads and what closing writes. It covers the 236-byte parameter file, the
 * language file, the marker file that locks the design, the default label projects and the
 * automation CSV files that import, print and, for one name, close the program. Session sets the
 * warning hook before RunStartup so messages are collected instead of shown. Print tests set
 * PrintTab's makeSink to hand each sheet to a counting or failing sink, and call processEvents so
 * work queued during start-up runs before the checks. Automation runs are expected to write their
 * messages to "tessaly.log" with no box.
 */
#include "app/DatabasePage.h"
#include "app/MainWindow.h"
#include "app/ProjectCommands.h"
#include "document/core/Document.h"
#include "document/core/Page.h"
#include "data/ArticleBase.h"
#include "data/csv/ImportSettings.h"
#include "app/PrintTab.h"
#include "app/Tfapercupage.h"
#include "view/DocumentView.h"
#include "print/SheetSinks.h"
#include <QCoreApplication>
#include "app/TempFolder.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

#include <QRegularExpression>

using tessaly::app::TForm1;

namespace {

// Runs the window through start-up and closing in the given program folder.
struct Session {
    explicit Session(const TempFolder& folder) : window(folder.path())
    {
        // Set before RunStartup, because start-up itself may warn; the caption and text are joined
        // with ": ".
        window.showWarning = [this](const QString& caption, const QString& text) { warnings << caption + ": " + text; };
        window.RunStartup();
    }
    TForm1 window;
    QStringList warnings;
};

} // namespace

TEST(Startup, WithoutFilesClosingWritesFrenchParameterFile)
{
    TempFolder folder;
    {
        Session session(folder);
        // With no files at all, the design is editable and the title is plain.
        EXPECT_TRUE(session.window.designEnabled());
        EXPECT_EQ(session.window.windowTitle(), "Tessaly");
        session.window.close();
        EXPECT_TRUE(session.warnings.isEmpty());
    }
    const QByteArray bytes = folder.read("TESSALY.PAR");
    // Closing writes the parameter file at its fixed size of 236 bytes, starting with the same
    // eight bytes as the French case of the damaged-file test.
    ASSERT_EQ(bytes.size(), 236);
    EXPECT_EQ(bytes.left(8), QByteArray("\x03TLY\x01\x00\x00\x00", 8));
}

TEST(Startup, LanguageIsWrittenBackUnchanged)
{
    TempFolder folder;
    QByteArray record(236, '\0');
    // Byte 4 holds the language; byte 230 is set to a byte no test interprets, to check that
    // unread bytes are written back too.
    record[4] = 2;
    record[230] = 0x5A;
    folder.write("TESSALY.PAR", record);
    {
        Session session(folder);
        EXPECT_EQ(session.window.parameters().language(), 2);
        session.window.close();
    }
    const QByteArray bytes = folder.read("TESSALY.PAR");
    ASSERT_EQ(bytes.size(), 236);
    EXPECT_EQ(bytes[4], 2);
    EXPECT_EQ(bytes[230], 0x5A);
}

TEST(Startup, UnknownStoredPrinterLeavesNoSelection)
{
    TempFolder folder;
    QByteArray record(236, '\0');
    record[4] = 1;
    // The count at byte 8 matches the seven letters of the printer name written from byte 9.
    record[8] = 7;
    record.replace(9, 7, "nowhere");
    folder.write("TESSALY.PAR", record);
    Session session(folder);
    auto* printers = session.window.findChild<QComboBox*>("CombImprimante");
    ASSERT_NE(printers, nullptr);
    // A stored printer that does not exist leaves the printer list with no current entry.
    EXPECT_EQ(printers->currentIndex(), -1);
}

TEST(Startup, LabelDocumentTakesTheWindowsDesignSettings)
{
    TempFolder folder;
    Session session(folder);
    const tessaly::document::TdtpDocument& label = session.window.Fdocument();
    EXPECT_EQ(label.PrintQuality(), tessaly::document::TdtpPrintQualityType::pqMedium);
    EXPECT_FLOAT_EQ(label.RenderDPI(), 300);
    EXPECT_FALSE(label.ShowMargins());
}

TEST(Startup, PreviewRulersFollowAChangeOfUnit)
{
    TempFolder folder;
    Session session(folder);
    const auto* preview = session.window.printTab()->previewWindow()->view();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->RulerUnits(), tessaly::view::TRulerUnit::ruMilli);
    // The unit buttons are found on the window, and each click must reach the preview rulers as
    // well.
    session.window.findChild<QRadioButton*>("raunitinch")->click();
    EXPECT_EQ(preview->RulerUnits(), tessaly::view::TRulerUnit::ruInch);
    session.window.findChild<QRadioButton*>("raunitmm")->click();
    EXPECT_EQ(preview->RulerUnits(), tessaly::view::TRulerUnit::ruMilli);
}

TEST(Startup, MarkerFileLocksTheDesign)
{
    TempFolder folder;
    // The marker file only needs to exist; even empty, it disables design and the save button.
    folder.write("tessalypb.syp", QByteArray());
    Session session(folder);
    EXPECT_FALSE(session.window.designEnabled());
    EXPECT_FALSE(session.window.findChild<QToolButton*>("spsauve")->isEnabled());
}

TEST(Startup, OpeningAProjectNeverUnlocksALockedDesign)
{
    TempFolder folder;
    {
        Session maker(folder);   // saved while editable: the label stores no read-only flag
        ASSERT_TRUE(maker.window.projects().SaveProjectTo(folder.file("open.tly")));
    }
    // The marker is written after the project is saved, so the project itself carries no lock.
    folder.write("tessalypb.syp", QByteArray());
    Session session(folder);
    ASSERT_TRUE(session.window.Fdocument().ReadOnly());
    // The open dialog is replaced, so clicking the open button loads the project directly.
    session.window.projects().chooseOpenFile = [&](const QString&, const QString&) { return folder.file("open.tly"); };
    session.window.findChild<QToolButton*>("spcharge")->click();
    EXPECT_EQ(session.window.projects().currentProjectFile(), folder.file("open.tly"));
    // Opening the project clears neither the read-only document nor the locked design.
    EXPECT_TRUE(session.window.Fdocument().ReadOnly());
    EXPECT_FALSE(session.window.designEnabled());
}

TEST(Startup, ADamagedParameterFileIsReadOnceAndApplied)
{
    struct Case {
        QByteArray bytes;
        int language;
        const char* help;
    };
    const Case cases[] = {
        {QByteArray("\x03TLY\x02\x00\x00\x00", 8), 2, "Help"},   // English, cut after the language
        {QByteArray("\x03T", 2), 1, "Aide"},                         // not even a language: French
    };
    for (const Case& c : cases) {
        TempFolder folder;
        folder.write("TESSALY.PAR", c.bytes);
        {
            Session session(folder);
            EXPECT_EQ(session.window.parameters().language(), c.language);
            EXPECT_EQ(session.window.findChild<QToolButton*>("spaide")->text(), c.help);
            // Even with a damaged parameter file, the database grid shows column 1, and every tab
            // of both tab widgets has a caption.
            EXPECT_TRUE(session.window.databasePage()->columnShown(1)) << "the grid keeps its design columns";
            for (const char* name : {"pcprincipal", "pcutilitaires"}) {
                const auto* tabs = session.window.findChild<QTabWidget*>(QLatin1String(name));
                for (int i = 0; i < tabs->count(); ++i)
                    EXPECT_FALSE(tabs->tabText(i).isEmpty()) << name << " " << i;
            }
            session.window.close();
        }
        const QByteArray written = folder.read("TESSALY.PAR");
        ASSERT_EQ(written.size(), 236);
        // Closing writes a full 236-byte file that keeps the language read from the damaged one.
        EXPECT_EQ(written[4], char(c.language)) << "the language choice survives the damaged file";
    }
}

TEST(Startup, GarbageFilesNeverStopStartUp)
{
    TempFolder folder;
    folder.write("TESSALY.PAR", QByteArray("\xff\xfe", 2));
    // A parameter file and a language file made of bytes that mean nothing must not stop start-up.
    folder.write("tessaly.lg", QByteArray("\x00\x01;;\r\n\xff", 7));
    Session session(folder);
    EXPECT_EQ(session.window.windowTitle(), "Tessaly");
    // After start-up, with no close, the two-byte parameter file is no longer in the folder.
    EXPECT_FALSE(QFile::exists(folder.file("TESSALY.PAR")));
}

TEST(Startup, UnwritableFolderWarnsAndStillCloses)
{
    // A folder that does not exist makes writing on close fail.
    TForm1 window(QStringLiteral("/nonexistent-tessaly-folder/"));
    QStringList warnings;
    window.showWarning = [&](const QString& caption, const QString& text) { warnings << caption + ": " + text; };
    window.RunStartup();
    EXPECT_TRUE(window.close());
    // Closing still succeeds, with exactly one warning saying the file was not saved.
    EXPECT_EQ(warnings, QStringList{"Fichier non sauvegardé !!: Il y a eu un problème"});
}

TEST(Startup, CommandButtonsCarryTheirNames)
{
    TempFolder folder;
    Session session(folder);
    for (const char* name : {"spcharge", "spsauve", "spbuttonnouveau", "sbinfos", "spaide", "Squitter"})
        EXPECT_NE(session.window.findChild<QToolButton*>(name), nullptr) << name;
    for (const char* name : {"Tabparaetiquette", "TabParapage", "Tabparametres", "tabbasedonnees", "Tabexportation", "tabutilitaires"})
        EXPECT_NE(session.window.findChild<QWidget*>(name), nullptr) << name;
}

TEST(Startup, DatabaseCommandsAreShownAndTheSettingsButtonIsOnTheParametersPage)
{
    TempFolder folder;
    Session session(folder);
    QWidget* database = session.window.findChild<QWidget*>("tabbasedonnees");
    for (const char* name : {"Spchargebase", "spsauvebase", "gvidebase", "sAjout", "smodif", "ssupprime"}) {
        QWidget* control = database->findChild<QWidget*>(name);
        ASSERT_NE(control, nullptr) << name;
        // The database commands must exist and not be hidden.
        EXPECT_FALSE(control->isHidden()) << name;
    }
    QWidget* parameters = session.window.findChild<QWidget*>("Tabparametres");
    // The database settings button is found on the parameters tab.
    EXPECT_NE(parameters->findChild<QAbstractButton*>("spparabase"), nullptr);
}

TEST(Startup, LanguageFileTextsAndFontReachTheControls)
{
    TempFolder folder;
    // The language file is semicolon-separated lines: the first names a language, the second the
    // font the controls take, then a third line.
    QByteArray file = "x;Deutsch\r\nx;Liberation Serif\r\nx;0\r\n";
    for (int i = 4; i <= 10; ++i)
        file += "-\r\n";
    file += "Charger une sauvegarde;Laden\r\n";   // text 1: hint of spcharge
    for (int n = 2; n <= 3; ++n)
        file += "a;b\r\n";
    file += "Infos;Info\r\n";                      // text 4: caption of sbinfos
    folder.write("tessaly.lg", file);
    Session session(folder);
    auto* open = session.window.findChild<QToolButton*>("spcharge");
    // The second column of each text line reaches the controls, as tooltip or caption.
    EXPECT_EQ(open->toolTip(), "Laden");
    EXPECT_EQ(session.window.findChild<QToolButton*>("sbinfos")->text(), "Info");
    EXPECT_EQ(open->font().family(), "Liberation Serif");
}

TEST(Startup, EnglishColumnWithoutLanguageFile)
{
    TempFolder folder;
    QByteArray record(236, '\0');
    record[4] = 2;
    folder.write("TESSALY.PAR", record);
    Session session(folder);
    // Language 2 without a language file gives "Help" for help, while the infos button keeps
    // "Infos".
    EXPECT_EQ(session.window.findChild<QToolButton*>("spaide")->text(), "Help");
    EXPECT_EQ(session.window.findChild<QToolButton*>("sbinfos")->text(), "Infos");
}

TEST(Startup, DefaultLabelOpensAndLocksOnlyFromTheLockedName)
{
    struct Case {
        const char* file;
        bool locked;
    };
    for (const Case& c : {Case{"deflab.tly", false}, Case{"deflabb.tly", true}}) {
        TempFolder folder;
        {
            Session maker(folder);
            // The page is given a size of its own, 42 by 17, so its width proves which label was
            // opened.
            maker.window.Fdocument().CurrentPage()->SetPageSize(42, 17);
            ASSERT_TRUE(maker.window.projects().SaveProjectTo(folder.file(c.file)));
        }
        // Removes any parameter file the first window left, so the second start depends only on
        // the label file.
        QFile::remove(folder.file("TESSALY.PAR"));
        Session session(folder);
        // Only the file named "deflabb.tly" locks the design and makes the document read-only.
        EXPECT_EQ(session.window.designEnabled(), !c.locked) << c.file;
        EXPECT_EQ(session.window.Fdocument().ReadOnly(), c.locked) << c.file;
        EXPECT_FLOAT_EQ(session.window.Fdocument().PageWidth(), 42) << c.file;
    }
}

TEST(Startup, DamagedLockedDefaultLabelLeavesTheDesignOpen)
{
    TempFolder folder;
    // 300 bytes of junk under the locked default name.
    folder.write("deflabb.tly", QByteArray(300, '\x5a'));
    TForm1 window(folder.path());
    QStringList messages;
    window.showWarning = [&](const QString&, const QString& text) { messages << text; };
    window.projects().showError = [&](const QString& text) { messages << text; };
    window.RunStartup();
    EXPECT_TRUE(window.designEnabled());
    EXPECT_FALSE(window.Fdocument().ReadOnly());
    // The damaged locked label gives a single message, leaves the design open and the document
    // editable.
    EXPECT_EQ(messages, QStringList{QString::fromUtf8("Impossible de lire l'archive")});
    EXPECT_FALSE(QFile::exists(folder.file("tessaly.log"))) << "no automation file: the message is a box";
}

TEST(Startup, AutomationFileReplacesTheTableAndStays)
{
    TempFolder folder;
    folder.write("impdataauto.csv", "A1,B1,C1\r\nA2,B2,C2\r\n");
    folder.write("impdataautoprintquit.csv", "X,Y,Z\r\n");
    {
        Session first(folder);
        first.window.close();
    }
    Session session(folder);
    // The mode-1 file wins; the table holds exactly its records again after a second start.
    EXPECT_EQ(session.window.articleBase().list().rowCount(), 2u);
    // The automation file stays in the folder after import.
    EXPECT_TRUE(QFile::exists(folder.file("impdataauto.csv")));
}

namespace {

// Counts the sheets a run hands over instead of printing them.
struct CountingSink : tessaly::print::SheetSink {
    explicit CountingSink(int& sheets) : sheets(sheets) {}
    // Counts each sheet handed over; sheets is a reference, so the counter must outlive the sink.
    void PrintSheet(tessaly::document::TdtpDocument&, QSizeF) override { ++sheets; }
    int& sheets;
};

} // namespace

TEST(Startup, PrintQuitAutomationImportsPrintsAndCloses)
{
    TempFolder folder;
    folder.write("impdataautoprintquit.csv", "A1,B1\r\nA2,B2\r\nA3,B3\r\n");
    TForm1 window(folder.path());
    // Warnings are silenced so the run cannot wait on a box.
    window.showWarning = [](const QString&, const QString&) {};
    int sheets = 0;
    QString printer = "unset";
    // The progress display is turned off for the run.
    window.printTab()->showProgress = false;
    // Each printer the run asks for gets a counting sink, so nothing reaches a real printer.
    window.printTab()->makeSink = [&](const QString& name, bool, QSizeF) {
        printer = name;
        return std::make_unique<CountingSink>(sheets);
    };
    window.RunStartup();
    // Lets the import, print and close queued by start-up run before the checks.
    QCoreApplication::processEvents();
    // Three records are imported from the three lines of the file.
    EXPECT_EQ(window.articleBase().list().rowCount(), 3u);
    EXPECT_EQ(sheets, 3) << "the default label fills a whole A4 sheet: one sheet per record copy";
    // The parameter file exists at full size only because the run closed the window.
    EXPECT_EQ(folder.read("TESSALY.PAR").size(), 236) << "closing wrote the parameter file";
    EXPECT_TRUE(QFile::exists(folder.file("impdataautoprintquit.csv")));
}

// An automation file that cannot be imported leaves the table as it was, prints nothing and
// says why in the log; mode 3 still closes.
TEST(Startup, AFailedAutomaticImportKeepsTheTablePrintsNothingAndLogsWhy)
{
    const struct {
        const char* file;
        // The first case puts a folder where the print file is read from; the second has a
        // quantity the import rejects.
        bool folder;            // a folder by the file's name instead of a file
        QByteArray lines;
        const char* error;
        bool closes;
    } cases[] = {
        {"impdataautoprint.csv", true, {}, "is not a regular file", false},
        {"impdataautoprintquit.csv", false, "A1,5\r\nA2,1000\r\n", "1000", true},   // quantity out of range at line 2
    };
    for (const auto& c : cases) {
        TempFolder folder;
        {
            // The existing table gets one record in its own block, so that base is gone before the
            // window opens the same folder.
            tessaly::data::ArticleBase old(folder.path().toStdString());
            tessaly::data::ArticleRecord record;
            record.num = 7;
            record.f[0] = "old";
            old.appendArticles({record});
        }
        tessaly::data::ImportSettings settings;   // field 1 from column 1, the quantity from column 2
        settings.valid = true;
        // Every field starts with no column, then field 1 is mapped to column 0 and the quantity
        // to column 1.
        settings.fieldColumn.fill(tessaly::data::kNoColumn);
        settings.fieldColumn[0] = 0;
        settings.quantitySource = 1;
        ASSERT_TRUE(tessaly::data::WriteImportSettings(folder.path().toStdString(), settings));
        if (c.folder)
            ASSERT_TRUE(QDir(folder.path()).mkdir(c.file));
        else
            folder.write(c.file, c.lines);

        TForm1 window(folder.path());
        int sheets = 0;
        window.printTab()->showProgress = false;
        window.printTab()->makeSink = [&](const QString&, bool, QSizeF) { return std::make_unique<CountingSink>(sheets); };
        window.RunStartup();
        QCoreApplication::processEvents();
        const auto& list = window.articleBase().list();
        // The failed import leaves the single old record in place.
        ASSERT_EQ(list.rowCount(), 1u) << c.file;
        EXPECT_EQ(list.value(0, "f1"), "old") << c.file;
        EXPECT_EQ(sheets, 0) << c.file;
        // Only the "printquit" file closes the window, so only that case writes the parameter
        // file.
        EXPECT_EQ(QFile::exists(folder.file("TESSALY.PAR")), c.closes) << c.file << ": closing writes it";
        const QString log = QString::fromUtf8(folder.read("tessaly.log"));
        EXPECT_TRUE(log.contains(QString::fromUtf8("Échec de l'importation automatique, la table des articles est inchangée: ")))
            << log.toStdString();
        // The log names the cause: the folder in one case, the rejected quantity in the other.
        EXPECT_TRUE(log.contains(c.error)) << log.toStdString();
        EXPECT_TRUE(log.contains(QString::fromUtf8("Rien n'a été imprimé : l'importation automatique a échoué")))
            << log.toStdString();
    }
}

TEST(Startup, AutomationRunLogsItsMessagesInsteadOfWaitingForAClick)
{
    TempFolder folder;
    // A damaged locked label together with an automation file: the error that would be a box must
    // go to the log.
    folder.write("deflabb.tly", QByteArray(300, '\x5a'));
    folder.write("impdataautoprintquit.csv", "A1,B1\r\nA2,B2\r\n");
    TForm1 window(folder.path());
    int boxes = 0;
    window.showWarning = [&](const QString&, const QString&) { ++boxes; };
    window.projects().showError = [&](const QString&) { ++boxes; };
    int sheets = 0;
    window.printTab()->showProgress = false;
    window.printTab()->makeSink = [&](const QString&, bool, QSizeF) { return std::make_unique<CountingSink>(sheets); };
    window.RunStartup();
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes, 0);
    // Two records give two sheets, so the damaged label did not stop printing.
    EXPECT_EQ(sheets, 2) << "the labels printed";
    EXPECT_EQ(folder.read("TESSALY.PAR").size(), 236) << "the program closed";
    const QString log = QString::fromUtf8(folder.read("tessaly.log"));
    // Each log line starts with a date and time in the form year-month-day hours:minutes:seconds,
    // followed by the message and a newline.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d Impossible de lire l'archive\n"))
                    .match(log)
                    .hasMatch())
        << log.toStdString();
}

TEST(Startup, AutomationRunLogsAPrintThatFailed)
{
    struct FullDisk : tessaly::print::SheetSink {
        // Every sheet throws, to see what the run does with a print that fails.
        void PrintSheet(tessaly::document::TdtpDocument&, QSizeF) override { throw std::runtime_error("disk full"); }
    };
    TempFolder folder;
    folder.write("impdataautoprintquit.csv", "A1,B1\r\n");
    TForm1 window(folder.path());
    int boxes = 0;
    window.showWarning = [&](const QString&, const QString&) { ++boxes; };
    window.printTab()->showProgress = false;
    window.printTab()->makeSink = [](const QString&, bool, QSizeF) { return std::make_unique<FullDisk>(); };
    window.RunStartup();
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes, 0);
    const QString log = QString::fromUtf8(folder.read("tessaly.log"));
    // The log gives the text of the exception raised by the sink.
    EXPECT_TRUE(log.contains(QString::fromUtf8("Erreur: L'impression s'est arrêtée avant la fin : disk full"))) << log.toStdString();
}

TEST(Startup, AutomationRunToAPdfFileLogsThatNoNameCanBeAsked)
{
    TempFolder folder;
    QByteArray record(236, '\0');
    record[4] = 1;
    // The count at byte 8 matches the eleven characters of the printer name written from byte 9.
    record[8] = 11;
    record.replace(9, 11, "Fichier PDF");
    folder.write("TESSALY.PAR", record);
    folder.write("impdataautoprintquit.csv", "A1,B1\r\n");
    TForm1 window(folder.path());
    window.printTab()->showProgress = false;
    window.RunStartup();   // a file dialog here would wait for ever
    QCoreApplication::processEvents();
    const QString log = QString::fromUtf8(folder.read("tessaly.log"));
    // The run logs that a PDF printer has no file name instead of asking for one.
    EXPECT_TRUE(log.contains(QStringLiteral("Fichier PDF: Aucun nom de fichier"))) << log.toStdString();
}
