// tessaly-batch: prints a saved project without a window (see --help).
#include "batch/BatchError.h"
#include "batch/BatchOptions.h"
#include "batch/BatchRun.h"

#include <QFontDatabase>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <new>
#include <unistd.h>

namespace {

// Standard error belongs to the tool's own messages, which scripts and cron mails read: the Qt
// libraries' diagnostics ("QStandardPaths: XDG_RUNTIME_DIR not set ...") are left out unless
// --verbose asks for them. A fatal one (no platform plugin could start, as when memory runs out
// while starting) ends the run as a failed run with its reason, not with the runtime's abort.
QtMessageHandler qtDefaultHandler = nullptr;
bool showQtDiagnostics = false;

void FilterQtDiagnostics(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "tessaly-batch: Qt could not go on: %s\n", qPrintable(message));
        std::fflush(stderr);
        std::_Exit(int(tessaly::batch::ExitCode::Output));
    }
    if (showQtDiagnostics && qtDefaultHandler)
        qtDefaultHandler(type, context, message);
}

int RunWithArguments(int argc, char* argv[]);

} // namespace

// Running out of memory while Qt starts (fonts, platform plugin) is as much a failed run as running
// out while printing: the same status and a message, never the runtime's abort.
int main(int argc, char* argv[])
{
    try {
        return RunWithArguments(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs("tessaly-batch: out of memory (std::bad_alloc)\n", stderr);
        return int(tessaly::batch::ExitCode::Output);
    }
}

namespace {

int RunWithArguments(int argc, char* argv[])
{
    // Decided before the application object exists: it already warns while starting.
    std::vector<std::string> arguments(argv + 1, argv + argc);
    showQtDiagnostics = tessaly::batch::TakeVerboseOption(arguments);
    qtDefaultHandler = qInstallMessageHandler(FilterQtDiagnostics);
    // Without a display the offscreen platform still gives fonts and painting.
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication application(argc, argv);
    // The font library reads its configuration now, before any output file is made: every run
    // needs it, and it does not survive running out of memory while it reads.
    (void)QFontDatabase::families();
    // Again without the options Qt took for itself (-platform ...).
    arguments.assign(argv + 1, argv + argc);
    tessaly::batch::TakeVerboseOption(arguments);
    // Portable beside a writable executable, else the user's data folder (see --help).
    const auto folder = tessaly::folders::ChooseProgramFolder(QCoreApplication::applicationDirPath().toStdString(),
                                                              tessaly::folders::EnvironmentOfProcess());
    return tessaly::batch::RunBatchCommand(arguments, folder, std::cout, std::cerr, isatty(STDERR_FILENO) != 0);
}

} // namespace
