// DrawExportBarcode: one linear barcode, independent of the label, drawn into an image with a
// margin around it, as the export tab shows, copies and saves it.
#pragma once

#include "barcode/AsBarcode.h"
#include "barcode/Geometry.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

#include <optional>
#include <string>

namespace tessaly::exporting {

struct ExportBarcodeRequest {
    barcode::TBarcodeType type = barcode::bcCode_2_5_interleaved;
    std::string value;          // Windows-1252 bytes
    int height = 10;            // bar height in pixels
    int module = 2;             // narrow module width in pixels
    bool showText = false;
    barcode::TShowTextPosition position = barcode::stpTopLeft;
    // The font chosen for the text; without one the engine's own font is used.
    std::optional<barcode::TFontSpec> font;
};

struct ExportBarcodeImage {
    QImage image;               // null when the value cannot be encoded (the image is hidden)
    int barcodeWidth = 0;       // the width the engine reports
    int barHeight = 0;
    int textHeight = 0;         // height of "ABCD" in the font, 0 without text
    QString error;              // the engine's message when nothing could be drawn
    // What was drawn, for the vector writer: the bars and texts in image pixels.
    barcode::BarcodeGeometry geometry;
    QFont font;
    QColor textColor;

    bool Visible() const { return !image.isNull(); }
    // `exportlabinfotailleimage`: width, " X ", bar height plus text height.
    QString SizeInformation() const;
};

// The bar height field as a number: a whole number from 1 to kMaxExportBarHeight, else 10.
inline constexpr int kMaxExportBarHeight = 2000;
int ExportBarHeight(const QString& field);

// Measures, lays out and paints the barcode: image height h x 20 / 100 + h + 2 tH + 50, width
// W' x 20 / 100 + W' + 30 with W' the larger of the bars and the value's text, the bars at
// x = W' x 10 / 100 + 10 and y = 30 (tH + 30 with a text above them), on white.
ExportBarcodeImage DrawExportBarcode(const ExportBarcodeRequest& request);

} // namespace tessaly::exporting
