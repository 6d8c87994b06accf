// tessaly-batch: prints a saved project without a window (see --help).
#include "batch/BatchOptions.h"
#include "batch/BatchRun.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <unistd.h>

namespace {

// Standard error belongs to the tool's own messages, which scripts and cron mails read: the Qt
// libraries' diagnostics ("QStandardPaths: XDG_RUNTIME_DIR not set ...") are left out. A fatal
// one still says why the program stops.
void KeepQtDiagnosticsOut(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

int main(int argc, char* argv[])
{
    // Decided before the application object exists: it already warns while starting.
    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (!tessaly::batch::TakeVerboseOption(arguments))
        qInstallMessageHandler(KeepQtDiagnosticsOut);
    // Without a display the offscreen platform still gives fonts and painting.
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication application(argc, argv);
    // Again without the options Qt took for itself (-platform ...).
    arguments.assign(argv + 1, argv + argc);
    tessaly::batch::TakeVerboseOption(arguments);
    // Portable beside a writable executable, else the user's data folder (see --help).
    const auto folder = tessaly::folders::ChooseProgramFolder(QCoreApplication::applicationDirPath().toStdString(),
                                                              tessaly::folders::EnvironmentOfProcess());
    return tessaly::batch::RunBatchCommand(arguments, folder, std::cout, std::cerr, isatty(STDERR_FILENO) != 0);
}
