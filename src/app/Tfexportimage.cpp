// The label export window: a level list and three buttons.
#include "app/Tfexportimage.h"

#include "app/PanelControls.h"
#include "app/WaitCursor.h"

#include "export/ExportError.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

namespace tessaly::app {

namespace {

constexpr int kExportText = 172;
constexpr int kClipboardText = 266;
constexpr int kCloseText = 301;
constexpr int kLevelText = 357;
constexpr int kTitleText = 358;
constexpr int kNotSavedText = 361;
constexpr int kSaveTitleText = 363;
// The level preselected at each showing; its list index is one less, 4.
constexpr int kLevelOnShowing = 5;
// Levels offered run from 1 to this, one list entry each, so entry i holds level i + 1.
constexpr int kHighestLevel = 20;

} // namespace

Tfexportimage::Tfexportimage(std::function<QString(int)> text, QWidget* parent)
    : QDialog(parent), text_(std::move(text)), formats_(exporting::LabelFileFormats())
{
    setObjectName(QStringLiteral("Tfexportimage"));
    setWindowTitle(text_(kTitleText));
    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel(text_(kLevelText), this);
    caption->setObjectName(QStringLiteral("labniveauresolution"));
    levels_ = new QComboBox(this);
    levels_->setObjectName(QStringLiteral("comblisteniveauresolution"));
    for (int level = 1; level <= kHighestLevel; ++level)
        levels_->addItem(QString::number(level));
    caption->setBuddy(levels_);
    layout->addWidget(caption);
    layout->addWidget(levels_);
    auto* buttons = new QHBoxLayout;
    auto* clipboard = NewNamedButton(this, "bclipboard", text_(kClipboardText));
    auto* save = NewNamedButton(this, "bExporter", text_(kExportText));
    auto* close = NewNamedButton(this, "sretour", text_(kCloseText));
    buttons->addWidget(clipboard);
    buttons->addWidget(save);
    buttons->addStretch(1);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(clipboard, &QPushButton::clicked, this, &Tfexportimage::bclipboardClick);
    connect(save, &QPushButton::clicked, this, &Tfexportimage::bExporterClick);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    // The default save dialog. Its first default suffix comes from the first format; exec gives an
    // empty string when the dialog is cancelled or nothing is selected.
    chooseFile = [this](const QString& filter) {
        QFileDialog dialog(this, text_(kSaveTitleText), QString(), filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(formats_.front().extension);
        // A name typed without its extension gets the one of the file type chosen.
        connect(&dialog, &QFileDialog::filterSelected, &dialog, [this, &dialog](const QString& chosen) {
            for (const exporting::LabelFileFormat& format : formats_)
                if (format.filter == chosen)
                    dialog.setDefaultSuffix(format.extension);
        });
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().constFirst()
                                                                                       : QString();
    };
}

void Tfexportimage::showEvent(QShowEvent* event)
{
    // Every showing resets the choice to level 5 (index 4), whatever was chosen before.
    levels_->setCurrentIndex(kLevelOnShowing - 1);
    QDialog::showEvent(event);
}

int Tfexportimage::level() const
{
    // List index to level: index 4 gives 5 pixels per millimetre.
    return levels_->currentIndex() + 1;
}

void Tfexportimage::warnNotSaved(const QString& reason)
{
    // Without a showWarning hook the failure passes silently; the reason is put into message text
    // 361 through QString::arg.
    if (showWarning)
        showWarning(text_(kExportText), text_(kNotSavedText).arg(reason));
}

void Tfexportimage::bclipboardClick()
{
    // Without a labelPage hook, or when it returns null, the click does nothing.
    const document::TdtpPage* page = labelPage ? labelPage() : nullptr;
    if (!page)
        return;
    try {
        // The WaitCursor object lives only for the try block, so it has ended before the catch
        // handler shows any warning.
        const WaitCursor wait;
        // RenderLabelBitmap runs before setImage, so a render that throws ExportError leaves the
        // clipboard as it was.
        QApplication::clipboard()->setImage(exporting::RenderLabelBitmap(*page, float(level()), record()));
    } catch (const exporting::ExportError& error) {
        warnNotSaved(QString::fromLocal8Bit(error.what()));
    }
}

void Tfexportimage::bExporterClick()
{
    const document::TdtpPage* page = labelPage ? labelPage() : nullptr;
    // Nothing to save without a page or without any file format to offer.
    if (!page || formats_.empty())
        return;
    QStringList filters;
    for (const exporting::LabelFileFormat& format : formats_)
        filters << format.filter;
    // The filters are joined with ";;", the separator Qt file dialogs use between entries; a
    // missing hook or a cancel gives an empty name and ends the click.
    const QString file = chooseFile ? chooseFile(filters.join(QStringLiteral(";;"))) : QString();
    if (file.isEmpty())
        return;
    try {
        const WaitCursor wait;
        // LabelFormatForFile picks the format from the chosen file name among formats_, and that
        // format writes the page at the selected level with the current record.
        exporting::LabelFormatForFile(formats_, file).write(file, *page, float(level()), record());
    } catch (const exporting::ExportError& error) {
        warnNotSaved(QString::fromLocal8Bit(error.what()));
    }
}

} // namespace tessaly::app
