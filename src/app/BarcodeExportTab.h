// The barcode image tab (`Tabexportation`): one linear barcode drawn independently of the
// label, shown, copied to the clipboard and saved as a metafile, TIFF, SVG or PNG file.
#pragma once

#include "barcode/AsBarcode.h"
#include "export/BarcodeFormats.h"
#include "export/BarcodeImage.h"

#include <QFont>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tessaly::app {

// Controls: exportcombcb1type, exportEvaleurCodeBarre, exportecb1haut, exportecb1epaisseur,
// exportchcb1affichertexte, exportcombcb1texteposition, exportlabcb1fonte with exportbt1cb1fonte
// in exportgcb1fonte, exportCombtypefichierexport with exportbExporter in
// exportgtypefichierexport, exportbclipboard, the image exportIAffichage and its size
// exportlabinfotailleimage, and spexportclipboard, which opens the label export window.
class BarcodeExportTab : public QWidget {
    Q_OBJECT
public:
    // `text` returns interface text n (captions 134 … 139, 154, 157, 159 … 161, 171, 172, 185,
    // 199, 266, 267, 359, 360, 364; messages 43, 361, 362).
    explicit BarcodeExportTab(std::function<QString(int)> text, QWidget* parent = nullptr);

    // Regenerates the image from the controls; runs on every change of them.
    void DrawExportBarcode();
    // The image onto the clipboard (with its SVG form beside it).
    void exportbclipboardClick();
    // `ExportBarcodeImage` with the chosen file type: asks for the file, writes it, and says
    // why when it could not be written (nothing is left behind then).
    void exportbExporterClick();
    // The font dialog; on OK the export font, its name and size shown, and a redraw.
    void exportbt1cb1fonteClick();

    const exporting::ExportBarcodeImage& drawn() const { return drawn_; }
    // `ExportFont`: none until one is chosen.
    const std::optional<barcode::TFontSpec>& exportFont() const { return exportFont_; }
    // The file types offered, in list order: only those with a writer.
    const std::vector<exporting::BarcodeFileFormat>& fileFormats() const { return formats_; }

    // ---- hooks; tests replace them ----
    // The font dialog: the chosen font, or nothing when cancelled.
    std::function<std::optional<QFont>(const QFont& current)> chooseFont;
    // The save dialog for `format`: the file name, or empty when cancelled.
    std::function<QString(const exporting::BarcodeFileFormat& format)> chooseFile;
    std::function<void(const QString& caption, const QString& text)> showWarning;
    // spexportclipboard: shows the label export window.
    std::function<void()> openLabelExport;

private:
    QWidget* buildSettings();
    QWidget* buildImage();
    exporting::ExportBarcodeRequest request() const;
    bool refuseEmptyImage();

    std::function<QString(int)> text_;
    std::vector<exporting::BarcodeFileFormat> formats_;
    exporting::ExportBarcodeImage drawn_;
    std::optional<barcode::TFontSpec> exportFont_;
    QComboBox* type_ = nullptr;
    QLineEdit* value_ = nullptr;
    QComboBox* height_ = nullptr;
    QComboBox* module_ = nullptr;
    QCheckBox* showText_ = nullptr;
    QComboBox* position_ = nullptr;
    QLabel* fontName_ = nullptr;
    QComboBox* fileType_ = nullptr;
    QLabel* image_ = nullptr;
    QLabel* sizeInfo_ = nullptr;
};

} // namespace tessaly::app
