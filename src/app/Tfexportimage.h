// The label export window Tfexportimage: the designed label rendered at a chosen number of
// pixels per millimetre, copied to the clipboard or saved as a PNG, PDF, JPEG or BMP file.
#pragma once

#include "export/LabelImage.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <vector>

class QComboBox;

namespace tessaly::document {
class TdtpPage;
}

namespace tessaly::app {

// Controls: comblisteniveauresolution (items "1" … "20", "5" selected at every showing),
// bclipboard, bExporter and sretour.
class Tfexportimage : public QDialog {
    Q_OBJECT
public:
    // `text` returns interface text n (captions 172, 266, 301, 357, 358; titles and messages
    // 361, 363).
    explicit Tfexportimage(std::function<QString(int)> text, QWidget* parent = nullptr);

    // The selected level, in pixels per millimetre.
    int level() const;
    // `RenderLabelBitmap` at the level, onto the clipboard.
    void bclipboardClick();
    // `SaveLabelAsRaster`: asks for a file and saves the label in the format its name gives.
    void bExporterClick();

    // ---- hooks the window fills in; tests replace them ----
    // The label page (the current page of the label document); null: nothing to export.
    std::function<const document::TdtpPage*()> labelPage;
    // The article list whose current row fills the label's fields; null or without a row: the
    // fields show their placeholders.
    std::function<const data::CurrentRecordSource*()> currentRecord;
    // The save dialog with `filter`; empty when cancelled.
    std::function<QString(const QString& filter)> chooseFile;
    std::function<void(const QString& caption, const QString& text)> showWarning;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void warnNotSaved(const QString& reason);
    const data::CurrentRecordSource* record() const { return currentRecord ? currentRecord() : nullptr; }

    std::function<QString(int)> text_;
    std::vector<exporting::LabelFileFormat> formats_;
    QComboBox* levels_ = nullptr;
};

} // namespace tessaly::app
