/*
 * Builds the about dialog from top to bottom. It shows a heading, the version string compiled in
 * as TESSALY_VERSION, the descriptive text, and one selectable line that gives the program folder
 * with a note saying whether the copy is portable or installed. Every label is centred, and a
 * single OK button accepts the dialog. All interface texts come from the caller's `text` lookup by
 * number.
 */
#include "app/AboutBox.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QVBoxLayout>

namespace tessaly::app {

namespace {
constexpr int kWhatItDoesText = 303;
constexpr int kProgramFolderText = 527;
constexpr int kPortableText = 533;
constexpr int kInstalledText = 534;

// Portable when the folder is the executable's own.
QString FolderLine(const std::function<QString(int)>& text, const QString& programFolder)
{
    // The two paths are compared as QDir directories rather than as raw strings. A differently
    // spelled path to the executable's own folder therefore still counts as portable.
    const bool portable = QDir(programFolder) == QDir(QCoreApplication::applicationDirPath());
    // The folder goes into %1 of text 527 with native separators. A newline then joins it to the
    // portable or installed note, so both sit in one label.
    return text(kProgramFolderText).arg(QDir::toNativeSeparators(programFolder)) + QLatin1Char('\n') +
           text(portable ? kPortableText : kInstalledText);
}
} // namespace

Tfapropos::Tfapropos(const std::function<QString(int)>& text, const QString& programFolder, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Tfapropos"));
    setWindowTitle(QStringLiteral("Tessaly"));
    auto* layout = new QVBoxLayout(this);
    auto* name = new QLabel(QStringLiteral("<h2>Tessaly</h2>"), this);
    name->setObjectName(QStringLiteral("labnomlogiciel"));
    auto* version = new QLabel(QStringLiteral("Version %1").arg(QStringLiteral(TESSALY_VERSION)), this);
    version->setObjectName(QStringLiteral("labversion"));
    auto* about = new QLabel(text(kWhatItDoesText), this);
    auto* folder = new QLabel(FolderLine(text, programFolder), this);
    folder->setObjectName(QStringLiteral("labdossier"));
    // Only the folder label is made selectable, so the path can be copied out of the dialog.
    folder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    for (QLabel* label : {name, version, about, folder}) {
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

} // namespace tessaly::app
