// The two passes of the export image: measure the bars, then paint them centred in the image.
#include "export/BarcodeImage.h"

#include "barcode/qt/BarcodePainter.h"
#include "labelshapes/BarcodeShape.h"

#include <QPainter>

#include <algorithm>
#include <exception>

namespace tessaly::exporting {

namespace {

using namespace tessaly::barcode;

// Largest image the tab builds; a longer code is refused rather than filling memory.
constexpr qint64 kMaxImagePixels = qint64(1) << 26;

TAsBarcode MakeBarcode(const ExportBarcodeRequest& request, const TFontSpec& font, int left, int top)
{
    TAsBarcode barcode;
    barcode.SetModul(request.module);
    barcode.SetRatio(2.0);
    barcode.SetTyp(request.type);
    barcode.SetText(request.value);
    barcode.SetTop(top);
    barcode.SetLeft(left);
    barcode.SetAngle(0);
    barcode.SetHeight(request.height);
    barcode.SetShowText(request.showText ? bcoCode : bcoNone);
    barcode.SetShowTextPosition(request.position);
    barcode.SetShowTextFont(font);
    return barcode;
}

bool TextAbove(TShowTextPosition position)
{
    return position == stpTopLeft || position == stpTopRight || position == stpTopCenter;
}

} // namespace

QString ExportBarcodeImage::SizeInformation() const
{
    return QString::number(barcodeWidth) + QStringLiteral(" X ") + QString::number(barHeight + textHeight);
}

int ExportBarHeight(const QString& field)
{
    bool isNumber = false;
    const int height = field.trimmed().toInt(&isNumber);
    return isNumber && height >= 1 && height <= kMaxExportBarHeight ? height : 10;
}

ExportBarcodeImage DrawExportBarcode(const ExportBarcodeRequest& request)
{
    ExportBarcodeImage result;
    result.barHeight = request.height;
    const TFontSpec fontSpec = labelshapes::PrintedTextFont(request.font.value_or(TFontSpec{}));
    // Texts are measured on an image, as they are drawn on one.
    const QImage probe(1, 1, QImage::Format_RGB32);
    result.font = textLineFont(fontSpec, &probe);
    result.textColor = colorFromValue(fontSpec.Color);
    int textWidth = 0;
    if (request.showText) {
        const MeasureText measure = measureWith(result.font, &probe);
        result.textHeight = measure("ABCD").height;
        textWidth = measure(request.value).width;
    }
    const int h = request.height;
    const int top = request.showText && TextAbove(request.position) ? result.textHeight + 30 : 30;
    try {
        // Pass 1: the width of the bars alone.
        TAsBarcode measured = MakeBarcode(request, fontSpec, 10, top);
        const int width = measured.Layout(measureWith(result.font, &probe)).width;
        if (width <= 0)
            return result;
        // Pass 2: the image around the wider of bars and text, the bars indented by a tenth.
        const int wider = std::max(width, textWidth);
        const QSize size(wider * 20 / 100 + wider + 30, h * 20 / 100 + h + 2 * result.textHeight + 50);
        if (qint64(size.width()) * size.height() > kMaxImagePixels) {
            result.error = QStringLiteral("The image would be too large");
            return result;
        }
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        TAsBarcode painted = MakeBarcode(request, fontSpec, wider * 10 / 100 + 10, top);
        result.geometry = painted.Layout(measureWith(result.font, &image));
        QPainter painter(&image);
        drawGeometry(painter, result.geometry, result.font, result.textColor);
        painter.end();
        result.barcodeWidth = result.geometry.width;
        result.image = image;
    } catch (const std::exception& error) {
        // Any failure of the engine leaves the image empty and hidden.
        result = ExportBarcodeImage{};
        result.barHeight = request.height;
        result.error = QString::fromStdString(error.what());
    }
    return result;
}

} // namespace tessaly::exporting
