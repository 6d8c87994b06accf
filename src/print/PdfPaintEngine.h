// The paint engine behind PdfDocument: QPainter calls become PDF content operators in the device's
// pixels (re, m/l/c and f for fills, text with the fonts' own glyphs, pictures as image objects).
// Colours and opacities are written only when they change. Strokes are filled outlines of the
// pen, as Qt's own PDF output draws them; gradient and pattern brushes are left to QPainter, which
// hands them over as pictures.
#pragma once

#include <QBrush>
#include <QFont>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <QRawFont>
#include <QTransform>

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tessaly::print {

class PdfDocument;

class PdfPaintEngine final : public QPaintEngine {
public:
    explicit PdfPaintEngine(PdfDocument& document);

    bool begin(QPaintDevice* device) override;
    bool end() override;
    void updateState(const QPaintEngineState& state) override;
    void drawRects(const QRectF* rects, int rectCount) override;
    void drawPath(const QPainterPath& path) override;
    void drawPolygon(const QPointF* points, int pointCount, PolygonDrawMode mode) override;
    void drawPixmap(const QRectF& target, const QPixmap& pixmap, const QRectF& source) override;
    void drawImage(const QRectF& target, const QImage& image, const QRectF& source,
                   Qt::ImageConversionFlags flags) override;
    void drawTextItem(const QPointF& origin, const QTextItem& item) override;
    Type type() const override { return QPaintEngine::User; }

private:
    struct Glyph {
        quint32 index;
        char32_t character;   // 0 when not known
        QPointF at;           // from the text's baseline origin
    };
    struct Run {
        QRawFont font;
        std::vector<Glyph> glyphs;
    };
    using Layout = std::vector<Run>;
    struct LayoutKey {
        QFont font;
        QString text;
        bool operator==(const LayoutKey& other) const { return text == other.text && font == other.font; }
    };
    struct LayoutHash {
        std::size_t operator()(const LayoutKey& key) const { return qHash(key.text, qHash(key.font)); }
    };
    static constexpr std::size_t kLayoutsKept = 4096;

    // The characters of a font that stand for one glyph each: the glyph and its advance.
    struct Characters {
        QRawFont font;
        std::unordered_map<char16_t, std::pair<quint32, double>> glyphs;
    };

    const Layout& LayOut(const QFont& font, const QString& text, double width);
    bool LayOutSimply(const QFont& font, const QString& text, double width, Layout& layout);
    void SetClip(std::optional<QPainterPath> clip);
    void FillColour(const QColor& colour);
    void AppendPath(const QPainterPath& path, const QTransform& matrix);
    void Fill(const QPainterPath& path, const QTransform& matrix, Qt::FillRule rule);
    void Stroke(const QPainterPath& path);
    bool HasBrush() const { return brush_.style() != Qt::NoBrush; }
    bool HasPen() const { return pen_.style() != Qt::NoPen; }

    PdfDocument& document_;
    std::string out_;
    QTransform matrix_;
    QPen pen_;
    QBrush brush_;
    double opacity_ = 1;
    bool smooth_ = false;
    std::optional<QPainterPath> clip_;   // in device pixels
    // What the content stream has set last, so unchanged settings are not written again.
    QRgb fill_ = 0;
    int alpha_ = 255;
    bool fillKnown_ = false;
    std::unordered_map<LayoutKey, Layout, LayoutHash> layouts_;
    struct FontHash {
        std::size_t operator()(const QFont& font) const { return qHash(font); }
    };
    std::unordered_map<QFont, Characters, FontHash> characters_;
};

} // namespace tessaly::print
