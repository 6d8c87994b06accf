/*
 * Drives the project commands without a window: saving a label and its sheet layout to a project
 * archive, opening it again, starting a new label and choosing the default label at start-up.
 * ProjectSession builds the commands on a temporary program folder and a LabelSheet fixture, and
 * replaces every dialog with a lambda. Each lambda answers from a field the test sets beforehand
 * (the file to choose, the yes/no answer, the barcode quality) and records what was asked, shown
 * or started in. A test sets those fields, calls a command, then checks both the fixture's fields
 * and page and the files left in the folder.
 */
#include "app/ProjectCommands.h"
#include "app/TempFolder.h"
#include "LabelSheetFixture.h"
#include "labelshapes/ExtendedTextShape.h"
#include "labelshapes/LabelShapes.h"

#include <QDir>
#include <QFileInfo>
#include <QRadioButton>
#include <gtest/gtest.h>

using tessaly::app::ProjectCommands;
using tessaly::sheet::Unit;

namespace {

// The window's project commands in a temporary program folder, with dialogs answered by the test.
struct ProjectSession {
    // Builds the commands on the folder path and the sheet's fields, with a text lookup that turns
    // a text number into its interface string.
    ProjectSession() : commands(folder.path(), sheet.fields, [](int n) { return QString::fromStdString(tessaly::lang::UIText(n)); })
    {
        // The "doc" folder is made up front because the file dialogs are expected to start in it;
        // one test deletes it to check that the commands make it again.
        QDir(folder.path()).mkdir("doc");
        // Records the folder each dialog starts in and returns fileToChoose; an empty fileToChoose
        // plays the part of a cancelled dialog.
        commands.chooseOpenFile = [this](const QString&, const QString& start) { dialogFolders << start; return fileToChoose; };
        // The save dialog shares the open dialog's lambda, so dialogFolders lists the start
        // folders of both kinds of dialog in call order.
        commands.chooseSaveFile = commands.chooseOpenFile;
        // Every yes/no question, such as the one before overwriting a file or before a new label,
        // is recorded and answered with the current value of answer.
        commands.askYesNo = [this](const QString&, const QString& text) { questions << text; return answer; };
        // Unsaved changes are always discarded here, so no command waits on that choice.
        commands.askUnsavedChanges = [] { return ProjectCommands::UnsavedChoice::Discard; };
        commands.showError = [this](const QString& text) { errors << text; };
        commands.showWarning = [this](const QString& text) { warnings << text; };
        // The fine barcode quality is read and written through fine, so a test can see a saved
        // project bring it back.
        commands.fineBarcodeQuality = [this] { return fine; };
        commands.setFineBarcodeQuality = [this](bool value) { fine = value; };
    }

    // A label of its own size with one shape, to tell labels apart.
    void drawLabel(float width, float height)
    {
        // Starts a fresh document, then gives its page the requested size and a single shape, so
        // the page size tells which label is loaded and ShapeCount goes from 0 to 1.
        sheet.document.NewDocument();
        sheet.document.CurrentPage()->SetPageSize(width, height);
        auto shape = std::make_unique<tessaly::document::TdtpShape>();
        shape->SetBounds(1, 2, 3, 4);
        sheet.document.AddShape(std::move(shape));
    }

    // folder and sheet are declared before commands because the constructor passes them to
    // commands, and members are built in declaration order.
    TempFolder folder;
    LabelSheet sheet;
    ProjectCommands commands;
    QString fileToChoose;
    QStringList dialogFolders, questions, errors, warnings;
    bool answer = true;
    bool fine = false;
};

} // namespace

TEST(ProjectCommands, SaveThenOpenRestoresLabelAndLayout)
{
    ProjectSession session;
    // Index 1 of the size list fills the eight fields with a 63.50 by 72.00 label on a 210 by 297
    // page with 7.00 and 4.50 outer margins.
    session.sheet.choose(1);
    session.sheet.fields.setVerticalOrientation(true);
    session.drawLabel(63.5, 72);
    session.fine = true;
    // Remembered so the reopened project can be checked for the same size list entry.
    const int sizeIndex = session.sheet.fields.sizeListIndex();
    session.fileToChoose = session.folder.file("doc/label");   // the extension is added
    session.commands.SaveProject();
    const QString saved = session.folder.file("doc/label.tly");
    ASSERT_TRUE(QFile::exists(saved));
    EXPECT_EQ(session.commands.currentProjectFile(), saved);
    // The save dialog started in the "doc" folder, given with its trailing slash.
    EXPECT_EQ(session.dialogFolders, QStringList{session.folder.file("doc/")});

    // Every setting is changed after the new project, so each later equality proves the open
    // restored it rather than kept it.
    session.commands.NewProject();
    session.sheet.choose(0);
    session.sheet.fields.setVerticalOrientation(false);
    session.fine = false;
    EXPECT_TRUE(session.commands.currentProjectFile().isEmpty());
    EXPECT_EQ(session.sheet.document.ShapeCount(), 0);

    session.fileToChoose = saved;
    for (int time = 0; time < 2; ++time) {   // opening twice gives the same result
        session.commands.OpenProjectDialog();
        EXPECT_EQ(session.sheet.pageSize(), QSizeF(63.5, 72));
        EXPECT_EQ(session.sheet.document.ShapeCount(), 1);
        // The eight texts are, in order, label width and height, page width and height, outer
        // margins X and Y, and gaps X and Y.
        EXPECT_EQ(session.sheet.texts(), QStringList({"63.50", "72.00", "210.00", "297.00", "7.00", "4.50", "0.00", "0.00"}));
        EXPECT_EQ(session.sheet.fields.sizeListIndex(), sizeIndex);
        EXPECT_TRUE(session.sheet.fields.verticalOrientation());
        EXPECT_TRUE(session.fine);
        EXPECT_EQ(session.commands.currentProjectFile(), saved);
    }
    EXPECT_TRUE(session.errors.isEmpty());
    // Saving leaves its scratch file in the "tempsv" folder of the program folder.
    EXPECT_TRUE(QFile::exists(session.folder.file("tempsv/sv1.tp")));
}

TEST(ProjectCommands, InchProjectReopensUnconvertedWithItsStoredPage)
{
    ProjectSession session;
    // The unit is switched before the size is chosen, so the fields show and store inches when the
    // project is saved.
    session.sheet.fields.ChangeUnit(Unit::Inch);
    session.sheet.choose(1);
    session.drawLabel(100, 50);   // the page stored in "sv1.tp" differs from the fields
    const QString saved = session.folder.file("inch.tly");
    // SaveProjectTo writes to the given path with no dialog.
    ASSERT_TRUE(session.commands.SaveProjectTo(saved));

    // Clicking the millimetre button and choosing another size makes the state before opening
    // differ in both unit and lengths.
    session.sheet.fields.unitGroup()->findChild<QRadioButton*>("raunitmm")->click();
    session.sheet.choose(0);
    Unit ruler = Unit::Millimetre;
    session.sheet.fields.setLabelRulerUnits = [&](Unit unit) { ruler = unit; };

    ASSERT_TRUE(session.commands.OpenProject(saved));
    EXPECT_TRUE(session.sheet.fields.unitGroup()->findChild<QRadioButton*>("raunitinch")->isChecked());
    // Opening sets the label rulers to the project's unit through setLabelRulerUnits.
    EXPECT_EQ(ruler, Unit::Inch);
    EXPECT_EQ(session.sheet.texts(), QStringList({"2.50", "2.83", "8.27", "11.69", "0.28", "0.18", "0.00", "0.00"}));
    // The page keeps the 100 by 50 stored with the label; it is not rebuilt from the fields, which
    // would give 2.50 inches, that is 63.5 mm, wide.
    EXPECT_EQ(session.sheet.pageSize(), QSizeF(100, 50));
    EXPECT_TRUE(session.sheet.fields.ready());
}

TEST(ProjectCommands, LengthsSavedInInchesReopenAsSaved)
{
    ProjectSession session;
    session.sheet.choose(1);   // typed in millimetres: 72 mm high, a 4.5 mm margin
    session.sheet.fields.ChangeUnit(Unit::Inch);
    const QString saved = session.folder.file("inch.tly");
    ASSERT_TRUE(session.commands.SaveProjectTo(saved));
    session.sheet.choose(0);
    ASSERT_TRUE(session.commands.OpenProject(saved));
    // Field 5 is the outer margin Y.
    EXPECT_EQ(session.sheet.texts()[5], QStringLiteral("0.18"));
    // Behind the two decimals shown the lengths are those saved: 4.5 mm is not 0.18 inches.
    session.sheet.fields.unitGroup()->findChild<QRadioButton*>("raunitmm")->click();
    // Had the margin been stored as the 0.18 shown, millimetres would read 0.18 × 25.4 = 4.572,
    // shown as 4.57; seeing 4.50 proves the saved length was kept.
    EXPECT_EQ(session.sheet.texts(), QStringList({"63.50", "72.00", "210.00", "297.00", "7.00", "4.50", "0.00", "0.00"}));
}

TEST(ProjectCommands, DamagedProjectKeepsTheCurrentLabel)
{
    ProjectSession session;
    session.drawLabel(40, 30);
    ASSERT_TRUE(session.commands.SaveProjectTo(session.folder.file("good.tly")));
    const QByteArray good = session.folder.read("good.tly");
    session.folder.write("garbage.tly", "this is not a project archive");
    // The first half of a valid archive gives a truncated file beside the one that is not an
    // archive at all.
    session.folder.write("cut.tly", good.left(good.size() / 2));

    // Choosing size 1 and drawing a 20 by 10 label makes the current state differ from the saved
    // 40 by 30 one.
    session.sheet.choose(1);
    session.drawLabel(20, 10);
    // Each damaged file must give exactly one error and leave page, shape and fields as they were.
    for (const char* name : {"garbage.tly", "cut.tly"}) {
        session.errors.clear();
        session.commands.OpenProject(session.folder.file(name));
        EXPECT_EQ(session.errors.size(), 1) << name;
        EXPECT_EQ(session.sheet.pageSize(), QSizeF(20, 10)) << name;
        EXPECT_EQ(session.sheet.document.ShapeCount(), 1) << name;
        EXPECT_EQ(session.sheet.fields.lengthField(0)->text(), "63.50") << name;
    }
    // A damaged file makes OpenProject return false.
    EXPECT_FALSE(session.commands.OpenProject(session.folder.file("garbage.tly")));
    session.errors.clear();
    // A file that does not exist also returns false, but shows no error.
    EXPECT_FALSE(session.commands.OpenProject(session.folder.file("missing.tly")));
    EXPECT_TRUE(session.errors.isEmpty());
}

TEST(ProjectCommands, SavingOverAnExistingFileAsksFirst)
{
    ProjectSession session;
    session.folder.write("doc/old.tly", "previous project");
    session.fileToChoose = session.folder.file("doc/old.tly");
    // With the answer no, the existing file keeps its content and no project becomes current.
    session.answer = false;
    session.commands.SaveProject();
    ASSERT_EQ(session.questions.size(), 1);
    EXPECT_EQ(session.folder.read("doc/old.tly"), "previous project");
    EXPECT_TRUE(session.commands.currentProjectFile().isEmpty());

    // With the answer yes, the same call overwrites the file and makes it the current project.
    session.answer = true;
    session.commands.SaveProject();
    EXPECT_NE(session.folder.read("doc/old.tly"), "previous project");
    EXPECT_EQ(session.commands.currentProjectFile(), session.fileToChoose);
}

TEST(ProjectCommands, FailedSaveKeepsThePreviousProject)
{
    ProjectSession session;
    session.folder.write("old.tly", "previous project");
    // A plain file takes the path of the "tempsv" scratch folder, so the save fails before the
    // target is touched.
    session.folder.write("tempsv", "a file where the scratch folder should be");
    EXPECT_FALSE(session.commands.SaveProjectTo(session.folder.file("old.tly")));
    EXPECT_EQ(session.errors.size(), 1);
    EXPECT_EQ(session.folder.read("old.tly"), "previous project");
    EXPECT_TRUE(session.commands.currentProjectFile().isEmpty());
}

TEST(ProjectCommands, NewAsksAndKeepsTheLayout)
{
    ProjectSession session;
    session.sheet.choose(1);
    session.drawLabel(20, 10);
    // Refusing the question leaves the drawn shape in place.
    session.answer = false;
    session.commands.NewProject();
    EXPECT_EQ(session.sheet.document.ShapeCount(), 1);
    session.answer = true;
    session.commands.NewProject();
    EXPECT_EQ(session.sheet.document.ShapeCount(), 0);
    // The new label takes its size from the layout fields (63.5 by 72), not from the 20 by 10
    // label it replaces, and its default left margin is 0.
    EXPECT_EQ(session.sheet.pageSize(), QSizeF(63.5, 72));
    EXPECT_EQ(session.sheet.document.DefaultMarginLeft(), 0);
    EXPECT_EQ(session.sheet.fields.lengthField(0)->text(), "63.50");
}

TEST(ProjectCommands, DefaultLabelPriority)
{
    struct Case {
        bool editable;   // "deflab.tly" present
        bool locked;     // "deflabb.tly" present
        QSizeF opened;
        bool lock;
    };
    // A page of 210 by 297 means no default label was opened; 30 by 20 comes from "deflab.tly" and
    // 40 by 25 from "deflabb.tly", and the locked file wins when both exist, which is also the
    // only case that returns true.
    const Case cases[] = {
        {false, false, {210, 297}, false},
        {true, false, {30, 20}, false},
        {false, true, {40, 25}, true},
        {true, true, {40, 25}, true},
    };
    for (const Case& c : cases) {
        ProjectSession session;
        // Each file is saved from a label of its own size, so the page size after opening tells
        // which one was read.
        session.drawLabel(30, 20);
        if (c.editable) {
            ASSERT_TRUE(session.commands.SaveProjectTo(session.folder.file("deflab.tly")));
        }
        session.drawLabel(40, 25);
        if (c.locked) {
            ASSERT_TRUE(session.commands.SaveProjectTo(session.folder.file("deflabb.tly")));
        }
        // Reset first so that the 40 by 25 label still loaded from the second drawLabel cannot
        // pass for an opened file.
        session.commands.ResetLabelDocument();
        EXPECT_EQ(tessaly::app::OpenDefaultLabel(session.commands), c.lock);
        EXPECT_EQ(session.sheet.pageSize(), c.opened);
    }
}

TEST(ProjectCommands, DialogsStartInTheDocFolderMadeWhenMissing)
{
    ProjectSession session;
    QDir(session.folder.file("doc")).removeRecursively();
    // With the dialogs cancelled, only the folders they started in are checked.
    session.fileToChoose.clear();   // the user cancels
    session.commands.OpenProjectDialog();
    session.commands.SaveProject();
    // Both dialogs asked for "doc/" although it had been deleted, and the folder exists again
    // afterwards.
    EXPECT_EQ(session.dialogFolders, QStringList(2, session.folder.file("doc/")));
    EXPECT_TRUE(QFileInfo(session.folder.file("doc")).isDir());
}

// A label naming a font that is not installed says so once when opened, naming the font and the
// face it prints with; opening it again in the same session does not repeat the message.
TEST(ProjectCommands, MissingFontIsNamedOnceWhenOpened)
{
    // Registers the label shape types before any extended text shape is built or read back.
    tessaly::labelshapes::RegisterLabelShapes();
    ProjectSession session;
    session.drawLabel(40, 30);
    // Two text shapes name the same missing font at heights 1 and 11, so a single warning covers
    // both.
    for (int i = 0; i < 2; ++i) {
        auto text = std::make_unique<tessaly::labelshapes::TdtpTexteetenduShape>();
        text->SetText("Tessaly");
        text->SetFontName("Police Absente 12");
        text->SetBounds(1, 1 + 10 * i, 30, 8);
        session.sheet.document.AddShape(std::move(text));
    }
    ASSERT_TRUE(session.commands.SaveProjectTo(session.folder.file("fonts.tly")));
    ASSERT_TRUE(session.commands.OpenProject(session.folder.file("fonts.tly")));
    ASSERT_EQ(session.warnings.size(), 1);
    // The warning names the missing font in quotes together with the face used in its place.
    EXPECT_TRUE(session.warnings[0].contains("\"Police Absente 12\"")) << session.warnings[0].toStdString();
    EXPECT_TRUE(session.warnings[0].contains("Liberation Sans")) << session.warnings[0].toStdString();
    // The second open of the same file adds no warning, so the message appears once per session.
    ASSERT_TRUE(session.commands.OpenProject(session.folder.file("fonts.tly")));
    EXPECT_EQ(session.warnings.size(), 1);
    EXPECT_TRUE(session.errors.isEmpty());
}
