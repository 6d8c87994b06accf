// SVG text written by hand: rectangles for the bars, a text element per text placement.
#include "export/SvgWriter.h"

#include "export/ExportError.h"

#include "barcode/qt/BarcodePainter.h"

#include <QFontMetrics>

#include <algorithm>

namespace tessaly::exporting {

namespace {

QString ColourText(std::uint32_t value)
{
    return barcode::colorFromValue(value).name(QColor::HexRgb);
}

// XML escapes; control characters, which XML 1.0 cannot carry, are shown as spaces.
QString Escaped(QString text)
{
    for (QChar& c : text) {
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0))
            c = QLatin1Char(' ');
    }
    return text.toHtmlEscaped();
}

// The cells a bar covers, as painting fills and outlines its polygon: columns left .. right and
// rows top .. bottom of its corners, both included.
QString BarRect(const barcode::BarPolygon& bar)
{
    int left = bar.corners[0].x, right = left, top = bar.corners[0].y, bottom = top;
    for (const barcode::Point& p : bar.corners) {
        left = std::min(left, p.x); right = std::max(right, p.x);
        top = std::min(top, p.y); bottom = std::max(bottom, p.y);
    }
    return QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"%5\"/>\n")
        .arg(left).arg(top).arg(right - left + 1).arg(bottom - top + 1).arg(ColourText(bar.color));
}

} // namespace

QByteArray EncodeBarcodeSvg(const ExportBarcodeImage& drawn)
{
    if (!drawn.Visible())
        throw ExportError("There is no barcode image to write");
    const int width = drawn.image.width(), height = drawn.image.height();
    QString svg = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"%1\" height=\"%2\" "
        "viewBox=\"0 0 %1 %2\" shape-rendering=\"crispEdges\">\n"
        "<rect x=\"0\" y=\"0\" width=\"%1\" height=\"%2\" fill=\"#ffffff\"/>\n").arg(width).arg(height);
    for (const barcode::BarPolygon& bar : drawn.geometry.bars)
        svg += BarRect(bar);
    if (!drawn.geometry.texts.empty()) {
        // Painting puts a text's top-left corner at its placement; SVG places the baseline.
        const QFontMetrics metrics(drawn.font, &drawn.image);
        svg += QStringLiteral("<g font-family=\"%1\" font-size=\"%2\" fill=\"%3\">\n")
                   .arg(Escaped(drawn.font.family()))
                   .arg(drawn.font.pixelSize())
                   .arg(drawn.textColor.name(QColor::HexRgb));
        for (const barcode::TextPlacement& text : drawn.geometry.texts) {
            svg += QStringLiteral("<text x=\"%1\" y=\"%2\" xml:space=\"preserve\">%3</text>\n")
                       .arg(text.at.x)
                       .arg(text.at.y + metrics.ascent())
                       .arg(Escaped(barcode::fromWindows1252(text.text)));
        }
        svg += QStringLiteral("</g>\n");
    }
    svg += QStringLiteral("</svg>\n");
    return svg.toUtf8();
}

} // namespace tessaly::exporting
