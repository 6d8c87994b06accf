// The window as an installed program uses it: the manual behind "Aide", projects given on the
// command line or dropped on the window, and the about box naming the program folder.
#include "app/CommandLine.h"
#include "app/MainWindow.h"
#include "app/ManualWindow.h"
#include "app/ProjectCommands.h"
#include "app/ProjectDrop.h"
#include "app/TempFolder.h"

#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QWindow>
#include <gtest/gtest.h>

using namespace tessaly::app;

namespace {

// Opens the main window on a temporary program folder and collects every warning and project error
// text in messages instead of showing it. RunStartup is called last, after both hooks are set, so
// messages raised at startup are caught too.
struct Session {
    explicit Session(const TempFolder& folder) : window(folder.path())
    {
        window.showWarning = [this](const QString&, const QString& text) { messages << text; };
        window.projects().showError = [this](const QString& text) { messages << text; };
        window.RunStartup();
    }
    TForm1 window;
    QStringList messages;
};

QString ManualShownFor(int language)
{
    TempFolder folder;
    // A 236-byte parameter record of zeros in which only byte 4 is set, to the interface language
    // the window reads at startup.
    QByteArray record(236, '\0');
    record[4] = char(language);
    folder.write("TESSALY.PAR", record);
    Session session(folder);
    session.window.findChild<QToolButton*>("spaide")->click();
    auto* manual = session.window.findChild<ManualWindow*>();
    // A missing or hidden manual window returns a marker text, so the caller's startsWith check
    // fails and prints that marker.
    if (!manual || !manual->isVisible())
        return "<no manual window>";
    return manual->browser()->toPlainText();
}

} // namespace

TEST(InstalledWindow, HelpShowsTheManualInTheInterfaceLanguage)
{
    // Language 1 is expected to give the French manual and language 2 the English one.
    const QString french = ManualShownFor(1);
    EXPECT_TRUE(french.startsWith("Manuel de Tessaly")) << french.left(80).toStdString();
    EXPECT_TRUE(french.contains("tessaly-batch"));
    const QString english = ManualShownFor(2);
    EXPECT_TRUE(english.startsWith("Tessaly manual")) << english.left(80).toStdString();
    EXPECT_TRUE(english.contains("~/.local/share/tessaly"));
}

TEST(InstalledWindow, AMissingManualIsSaidWithItsPath)
{
    // The text lookup knows only text 531; the window fills its %1 with the path of the file it
    // could not read, and every other number gives an empty text.
    ManualWindow manual([](int n) { return n == 531 ? QStringLiteral("missing: %1") : QString(); });
    QStringList shown;
    manual.showError = [&](const QString& text) { shown << text; };
    EXPECT_FALSE(manual.ShowManual("/nonexistent/manual.fr.md"));
    EXPECT_EQ(shown, QStringList{"missing: /nonexistent/manual.fr.md"});
    EXPECT_FALSE(manual.isVisible());
    // Language 2 picks the English manual in the folder's manual subfolder; language 7 gives the
    // French file.
    EXPECT_TRUE(ManualFile("/usr/share/tessaly/", 2).endsWith("/usr/share/tessaly/manual/manual.en.md"));
    EXPECT_TRUE(ManualFile("/usr/share/tessaly/", 7).endsWith("manual.fr.md"));
}

TEST(InstalledWindow, ADroppedProjectOpens)
{
    TempFolder folder;
    Session session(folder);
    ASSERT_TRUE(session.window.projects().SaveProjectTo(folder.file("first.tly")));
    ASSERT_TRUE(QFile::copy(folder.file("first.tly"), folder.file("Second.TLY")));

    QMimeData data;
    // Of a text file and a project, the project is picked, even though its extension is in
    // capitals.
    data.setUrls({QUrl::fromLocalFile(folder.file("notes.txt")), QUrl::fromLocalFile(folder.file("Second.TLY"))});
    EXPECT_EQ(DroppedProject(&data), folder.file("Second.TLY"));
    // As the windowing system delivers a drag: to the window, which finds the widget under the
    // pointer that takes drops.
    session.window.show();
    QWindow* window = session.window.windowHandle();
    ASSERT_NE(window, nullptr);
    // The point is in window coordinates, since the events go to the window handle rather than to
    // a widget.
    const QPoint where(session.window.width() / 2, session.window.height() - 5);
    QDragEnterEvent enter(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    // In Qt, the drop itself reaches a widget only after that widget has accepted the enter event.
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &drop);
    EXPECT_TRUE(drop.isAccepted());
    // Runs events still queued after the drop before the current project is checked.
    QApplication::processEvents();
    EXPECT_EQ(session.window.projects().currentProjectFile(), folder.file("Second.TLY"));

    QMimeData text;
    text.setUrls({QUrl::fromLocalFile(folder.file("notes.txt"))});
    // A drop that holds no project file yields an empty path.
    EXPECT_TRUE(DroppedProject(&text).isEmpty());
    EXPECT_TRUE(session.messages.isEmpty()) << session.messages.join('\n').toStdString();
}

TEST(InstalledWindow, AProjectNamedOnTheCommandLineOpensOrIsSaidMissing)
{
    TempFolder folder;
    Session session(folder);
    ASSERT_TRUE(session.window.projects().SaveProjectTo(folder.file("saved.tly")));
    ASSERT_TRUE(QFile::copy(folder.file("saved.tly"), folder.file("given.tly")));
    session.window.projects().OpenProjectFile(folder.file("given.tly"));
    EXPECT_EQ(session.window.projects().currentProjectFile(), folder.file("given.tly"));
    // A missing file raises exactly one message naming its path and leaves the project opened
    // before as the current one.
    session.window.projects().OpenProjectFile(folder.file("absent.tly"));
    ASSERT_EQ(session.messages.size(), 1);
    EXPECT_TRUE(session.messages[0].contains(folder.file("absent.tly")));
    EXPECT_EQ(session.window.projects().currentProjectFile(), folder.file("given.tly"));
}

TEST(InstalledWindow, TheAboutBoxNamesTheProgramFolder)
{
    TempFolder folder;
    Session session(folder);
    auto* line = session.window.findChild<QLabel*>("labdossier");
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->text().contains(folder.path())) << line->text().toStdString();
    // Not the executable's folder: the installed mode's wording.
    EXPECT_TRUE(line->text().contains("Programme installé")) << line->text().toStdString();
}

TEST(CommandLine, TakesOneProjectAndTheTwoQuestions)
{
    struct Case {
        QStringList arguments;
        QString project;
        bool help;
        bool version;
        bool refused;
    };
    // Each row gives the arguments and the expected project, help, version and refusal. "-h" keeps
    // the project given with it. "--" makes the next argument a project even when it starts with a
    // dash. A second project refuses the line, yet the first is still kept.
    const Case cases[] = {
        {{}, "", false, false, false},
        {{"a.tly"}, "a.tly", false, false, false},
        {{"--help"}, "", true, false, false},
        {{"-h", "a.tly"}, "a.tly", true, false, false},
        {{"--version"}, "", false, true, false},
        {{"--", "-odd.tly"}, "-odd.tly", false, false, false},
        {{"--bogus"}, "", false, false, true},
        {{"a.tly", "b.tly"}, "a.tly", false, false, true},
    };
    for (const Case& c : cases) {
        const CommandLine line = ParseCommandLine(c.arguments);
        const std::string name = c.arguments.join(' ').toStdString();
        EXPECT_EQ(line.project, c.project) << name;
        EXPECT_EQ(line.help, c.help) << name;
        EXPECT_EQ(line.version, c.version) << name;
        EXPECT_EQ(!line.error.isEmpty(), c.refused) << name;
    }
    // The help text names the program folder passed to it.
    EXPECT_TRUE(CommandLineHelp("/home/u/.local/share/tessaly/").contains("Program folder: /home/u/.local/share/tessaly/"));
}
