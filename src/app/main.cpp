// Program entry of Tessaly.
#include "app/CommandLine.h"
#include "app/MainWindow.h"
#include "app/ProgramFolder.h"
#include "app/ProjectCommands.h"
#include "document/raster/ResourceThread.h"
#include "folders/UserFolder.h"
#include "lang/UIText.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <optional>

namespace {

constexpr int kFolderNotMadeText = 528;
constexpr int kDefaultsNotCopiedText = 529;

QString Text(int n)
{
    // Before the parameter file is read the built-in French texts apply.
    return QString::fromStdString(tessaly::lang::CurrentInterfaceLanguage().Text(n));
}

// Answers --help and --version, or refuses the command line; no value when the window starts.
std::optional<int> AnswerCommandLine(const tessaly::app::CommandLine& line, const tessaly::folders::FolderChoice& folder)
{
    if (!line.error.isEmpty()) {
        std::fprintf(stderr, "tessaly: %s\nTry 'tessaly --help'.\n", qPrintable(line.error));
        return 2;
    }
    if (line.help) {
        std::fputs(qPrintable(tessaly::app::CommandLineHelp(QString::fromStdString(tessaly::folders::DescribeChoice(folder)))),
                   stdout);
        return 0;
    }
    if (line.version) {
        std::printf("tessaly %s\n", TESSALY_VERSION);
        return 0;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
    {
        // --help and --version are answered without a display.
        QCoreApplication core(argc, argv);
        const tessaly::app::CommandLine line = tessaly::app::ParseCommandLine(core.arguments().mid(1));
        if (line.help || line.version)
            return *AnswerCommandLine(line, tessaly::app::RunningFolderChoice());
    }
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Tessaly"));
    application.setApplicationDisplayName(QStringLiteral("Tessaly"));
    application.setDesktopFileName(QStringLiteral(TESSALY_APP_ID));
    const tessaly::folders::FolderChoice folder = tessaly::app::RunningFolderChoice();
    // Again without the options Qt took for itself (-platform ...).
    const tessaly::app::CommandLine line = tessaly::app::ParseCommandLine(application.arguments().mid(1));
    if (const auto answered = AnswerCommandLine(line, folder))
        return *answered;
    const tessaly::folders::Preparation prepared = tessaly::folders::PrepareProgramFolder(folder);
    if (!prepared.Usable()) {
        QMessageBox::critical(nullptr, QStringLiteral("Tessaly"), Text(kFolderNotMadeText).arg(QString::fromStdString(prepared.error)));
        return 1;
    }
    if (!prepared.warning.empty())
        QMessageBox::warning(nullptr, QStringLiteral("Tessaly"), Text(kDefaultsNotCopiedText).arg(QString::fromStdString(prepared.warning)));
    // Trims decoded pictures that have not been used recently, for the whole session.
    tessaly::document::TdtpResourceThread::Instance().Start();
    int status = 0;
    {
        tessaly::app::TForm1 window(tessaly::app::ProgramFolder(folder));
        window.show();
        // Queued after the start-up sequence, which the first showing queued.
        if (!line.project.isEmpty())
            QTimer::singleShot(0, &window, [&window, &line] {
                if (window.isVisible())
                    window.projects().OpenProjectFile(line.project);
            });
        status = application.exec();
    }
    tessaly::document::TdtpResourceThread::Instance().Stop();
    return status;
}
