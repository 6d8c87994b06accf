// A changed label is never dropped without asking: closing the window, Quit and Open ask to save,
// discard or cancel; an unchanged label and an unattended automation run never ask.
#include "app/MainWindow.h"
#include "app/PrintTab.h"
#include "app/ProjectCommands.h"
#include "app/TempFolder.h"
#include "document/core/Document.h"
#include "document/core/Shape.h"
#include "print/SheetSinks.h"

#include <QCoreApplication>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace tessaly::app {
namespace {

using Choice = ProjectCommands::UnsavedChoice;

// The project's file and question dialogs are replaced by callbacks. The question callback counts
// each call and returns `answer`, which is Cancel unless a test sets it. The folder is declared
// before the window because the window is built on its path.
struct UnsavedLabel : ::testing::Test {
    UnsavedLabel() : window(folder.path())
    {
        // Warnings are silenced so that no modal box waits for a click.
        window.showWarning = [](const QString&, const QString&) {};
        window.projects().askUnsavedChanges = [this] {
            ++questions;
            return answer;
        };
        window.projects().chooseOpenFile = [this](const QString&, const QString&) { return fileToOpen; };
        window.projects().chooseSaveFile = [this](const QString&, const QString&) { return fileToSave; };
        // Run after the callbacks are set, so startup already uses them.
        window.RunStartup();
    }
    void changeLabel()
    {
        // Adding a shape is what makes the document count as changed.
        auto shape = std::make_unique<document::TdtpShape>();
        shape->SetBounds(1, 2, 3, 4);
        window.Fdocument().AddShape(std::move(shape));
    }
    void click(const char* name) { QTest::mouseClick(window.findChild<QToolButton*>(QLatin1String(name)), Qt::LeftButton); }
    bool closed() const { return QFile::exists(folder.file("TESSALY.PAR")); }   // the shutdown wrote it

    TempFolder folder;
    TForm1 window;
    int questions = 0;
    Choice answer = Choice::Cancel;
    QString fileToOpen, fileToSave;
};

TEST_F(UnsavedLabel, AnUnchangedLabelClosesWithoutAQuestion)
{
    EXPECT_TRUE(window.close());
    EXPECT_EQ(questions, 0);
    EXPECT_TRUE(closed());
}

TEST_F(UnsavedLabel, CloseAndQuitAskAndCancelKeepsTheWindowAndTheLabel)
{
    changeLabel();
    // `QWidget::close` returns false when the close is refused, here by the cancelled question.
    EXPECT_FALSE(window.close());
    click("Squitter");
    // One question for the close and one for Quit.
    EXPECT_EQ(questions, 2);
    EXPECT_FALSE(closed());
    EXPECT_EQ(window.Fdocument().ShapeCount(), 1);

    answer = Choice::Discard;
    click("Squitter");
    EXPECT_EQ(questions, 3);
    EXPECT_TRUE(closed());
}

TEST_F(UnsavedLabel, SavingFromTheQuestionWritesTheProjectBeforeClosing)
{
    changeLabel();
    answer = Choice::Save;
    fileToSave.clear();   // the save dialog cancelled: the window stays
    EXPECT_FALSE(window.close());
    EXPECT_FALSE(closed());
    // Given without an extension; the check below expects ".tly" to be added.
    fileToSave = folder.file("kept");
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(QFile::exists(folder.file("kept.tly")));
    EXPECT_TRUE(closed());
}

TEST_F(UnsavedLabel, OpenAsksBeforeReplacingAChangedLabel)
{
    fileToSave = folder.file("other.tly");
    // The project is saved while the label is still empty, so opening it later gives zero shapes.
    ASSERT_TRUE(window.projects().SaveProjectTo(fileToSave));   // an empty label to open
    fileToOpen = fileToSave;
    changeLabel();
    click("spcharge");
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(window.Fdocument().ShapeCount(), 1) << "cancelled: the changed label stays";

    answer = Choice::Discard;
    click("spcharge");
    EXPECT_EQ(questions, 2);
    EXPECT_EQ(window.Fdocument().ShapeCount(), 0);
    // The label just opened is unchanged, so opening again asks nothing.
    click("spcharge");   // the label just opened is unchanged
    EXPECT_EQ(questions, 2);
}

// Takes the sheets of a run without printing them.
struct NoSink : print::SheetSink {
    // Drops each sheet, so the run prints nothing.
    void PrintSheet(document::TdtpDocument&, QSizeF) override {}
};

TEST(UnsavedLabelAutomation, APrintAndQuitRunNeverAsks)
{
    TempFolder folder;
    // This file is written before startup; the run it starts prints and then quits.
    folder.write("impdataautoprintquit.csv", "A1,B1\r\n");
    TForm1 window(folder.path());
    int questions = 0;
    window.projects().askUnsavedChanges = [&] {
        ++questions;
        return Choice::Cancel;
    };
    window.printTab()->showProgress = false;
    // Every sheet of the run goes to a NoSink.
    window.printTab()->makeSink = [](const QString&, bool, QSizeF) { return std::make_unique<NoSink>(); };
    window.RunStartup();
    auto shape = std::make_unique<document::TdtpShape>();
    shape->SetBounds(1, 2, 3, 4);
    window.Fdocument().AddShape(std::move(shape));   // changed before the queued close
    // Lets the queued close run; it must finish without calling the question callback.
    QCoreApplication::processEvents();
    EXPECT_EQ(questions, 0);
    EXPECT_EQ(folder.read("TESSALY.PAR").size(), 236) << "the window closed";
}

} // namespace
} // namespace tessaly::app
