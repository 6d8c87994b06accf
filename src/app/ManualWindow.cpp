/*
 * Finds the user manual for a language under the installed data folder and shows it in a dialog
 * holding a text browser. ManualFile picks the Markdown file, RunningSharedDataFolder derives the
 * folder from the executable's directory, and ShowManual checks that the file exists before
 * loading it. A missing file is reported through the replaceable showError hook, and the window
 * stays hidden.
 */
#include "app/ManualWindow.h"

#include "folders/ProgramFolderRule.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace tessaly::app {

namespace {
constexpr int kManualTitleText = 530;
constexpr int kManualMissingText = 531;
constexpr int kEnglish = 2;
} // namespace

QString ManualFile(const QString& sharedData, int language)
{
    // Only language 2 selects English; any other value, such as 0 or 1, gets manual.fr.md.
    return sharedData + (language == kEnglish ? QStringLiteral("manual/manual.en.md") : QStringLiteral("manual/manual.fr.md"));
}

QString RunningSharedDataFolder()
{
    const auto folder = folders::SharedDataFolder(QCoreApplication::applicationDirPath().toStdString());
    return QString::fromStdString(folder.string());
}

ManualWindow::ManualWindow(const std::function<QString(int)>& text, QWidget* parent)
    : QDialog(parent), text_(text)
{
    setObjectName(QStringLiteral("ManualWindow"));
    setWindowTitle(text_(kManualTitleText));
    auto* layout = new QVBoxLayout(this);
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("manualText"));
    // Web addresses go to the desktop's browser; the manual's own pages stay in the window.
    browser_->setOpenExternalLinks(true);
    layout->addWidget(browser_);
    resize(760, 640);
    // The default hook shows a warning box titled like the window; tests swap it out to capture
    // the message.
    showError = [this](const QString& message) { QMessageBox::warning(this, windowTitle(), message); };
}

bool ManualWindow::ShowManual(const QString& file)
{
    // isFile is false both for a missing path and for a folder, and in either case the path fills
    // the placeholder of text 531.
    if (!QFileInfo(file).isFile()) {
        showError(text_(kManualMissingText).arg(file));
        return false;
    }
    // Naming the Markdown resource type forces Markdown parsing, and relative links and pictures
    // resolve against the manual file's own folder.
    browser_->setSource(QUrl::fromLocalFile(file), QTextDocument::MarkdownResource);
    show();
    // Raising after show brings an already open manual window to the front.
    raise();
    return true;
}

} // namespace tessaly::app
