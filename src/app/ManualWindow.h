// "Aide": the user manual shipped with the program, shown in a window of its own.
#pragma once

#include <QDialog>

#include <functional>

class QTextBrowser;

namespace tessaly::app {

// The manual of `language` (2 English, anything else French) in the installed data folder
// `sharedData` (ending with '/'): manual/manual.en.md or manual/manual.fr.md.
QString ManualFile(const QString& sharedData, int language);

// The installed data folder of the running executable (share/tessaly beside its bin folder).
QString RunningSharedDataFolder();

class ManualWindow : public QDialog {
    Q_OBJECT
public:
    // `text` returns interface text n.
    explicit ManualWindow(const std::function<QString(int)>& text, QWidget* parent = nullptr);

    // Loads `file` (Markdown; its links to other pages and pictures are followed) and shows
    // the window; false, with a message, when the file is missing.
    bool ShowManual(const QString& file);

    QTextBrowser* browser() const { return browser_; }

    // Messages, replaceable by tests.
    std::function<void(const QString& text)> showError;

private:
    std::function<QString(int)> text_;
    QTextBrowser* browser_ = nullptr;
};

} // namespace tessaly::app
