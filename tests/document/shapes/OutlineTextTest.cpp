// Outline texts: glyphs from the installed fonts, the arc, the waves and the quadrilateral they
// are bent into, multi-line outline texts and their painting.
#include "ShapesTestSupport.h"

#include "document/shapes/TransformText.h"

#include <QPainterPath>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace tessaly::document {
namespace {

using test::AddShape;
using test::InkBox;

template <class T>
T* AddText(TdtpDocument& document, const QString& text, float fontHeight = 10)
{
    RegisterTransformTextClasses();
    auto shape = std::make_unique<T>();
    shape->SetBounds(10, 10, 40, 30);
    T* raw = AddShape(document, std::move(shape));
    raw->SetFontName(QStringLiteral("Arial"));
    raw->SetFontHeight(fontHeight);
    raw->SetText(text);
    return raw;
}

QPointF Mm(TFixedPoint p) { return {FromFixed(p.X), FromFixed(p.Y)}; }

TEST(Glyphs, OutlinesAreFlattenedClosedContoursAndBlankOrMissingGlyphsHaveNone)
{
    TdtpFont font(QStringLiteral("Arial"), 0);
    EXPECT_GT(font.Ascent(), 800);  // em 1000
    EXPECT_GT(font.Descent(), 150);
    const TdtpGlyph& o = font.GetGlyph(u'o');
    ASSERT_EQ(o.Outline.size(), 2u);  // outer and inner ring
    for (const TFixedContour& contour : o.Outline) {
        EXPECT_EQ(contour.front(), contour.back());
        EXPECT_GT(contour.size(), 8u);
        for (const TFixedPoint& p : contour) {
            EXPECT_GE(FromFixed(p.X), o.OriginX - 1);
            EXPECT_LE(FromFixed(p.X), o.OriginX + o.BlackBoxWidth + 1);
            EXPECT_LE(FromFixed(p.Y), 15);  // above the baseline (y downward), round overshoot aside
        }
    }
    EXPECT_GT(o.Advance, 400);
    EXPECT_FALSE(font.GetGlyph(u' ').HasOutline);
    EXPECT_GT(font.GetGlyph(u' ').Advance, 0);
    EXPECT_FALSE(font.GetGlyph(char16_t(0xE000)).HasOutline);  // glyph 0: no "missing" box
}

TEST(Glyphs, QuadraticControlPointIsRecoveredAndHalvesStayWithinTolerance)
{
    QPainterPath path;
    path.moveTo(0, 0);
    path.quadTo(500, 1000, 1000, 0);  // Qt keeps it as a cubic
    const TFixedPolygon outline = FlattenGlyphPath(path);
    ASSERT_EQ(outline.size(), 1u);
    const auto curve = [](double t) {
        return QPointF(2 * (1 - t) * t * 500 + t * t * 1000, 2 * (1 - t) * t * 1000);
    };
    // Every point lies within 20 units of the true quadratic; the apex (500, 500) is on it.
    double apexDistance = 1e9;
    for (const TFixedPoint& p : outline.front()) {
        double best = 1e9;
        for (int i = 0; i <= 2000; ++i) {
            const QPointF d = Mm(p) - curve(i / 2000.0);
            best = std::min(best, std::hypot(d.x(), d.y()));
        }
        EXPECT_LE(best, 20) << Mm(p).x() << "," << Mm(p).y();
        const QPointF a = Mm(p) - QPointF(500, 500);
        apexDistance = std::min(apexDistance, std::hypot(a.x(), a.y()));
    }
    EXPECT_LT(apexDistance, 0.01);
}

// The circle through three points.
QPointF Centre(QPointF a, QPointF b, QPointF c)
{
    const double d = 2 * (a.x() * (b.y() - c.y()) + b.x() * (c.y() - a.y()) + c.x() * (a.y() - b.y()));
    const double a2 = a.x() * a.x() + a.y() * a.y(), b2 = b.x() * b.x() + b.y() * b.y(), c2 = c.x() * c.x() + c.y() * c.y();
    return {(a2 * (b.y() - c.y()) + b2 * (c.y() - a.y()) + c2 * (a.y() - b.y())) / d,
            (a2 * (c.x() - b.x()) + b2 * (a.x() - c.x()) + c2 * (b.x() - a.x())) / d};
}

TEST(CurvedText, CharacterPivotsLieOnTheCircleOfTheCurveAngle)
{
    TdtpDocument document;
    document.SetPageWidth(200);
    document.SetPageHeight(200);
    auto* text = AddText<TdtpCurvedText>(document, QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    text->SetCurveAngle(90);  // the text's width becomes a half circle
    const double width = text->MeasuredWidth();
    ASSERT_GT(width, 50);
    // The measured width is the bent outline's now; the radius comes from the straight width.
    TdtpCurvedText straight;
    straight.SetDocument(&document);
    straight.SetFontName(QStringLiteral("Arial"));
    straight.SetFontHeight(10);
    straight.SetText(text->Text());
    const double radius = straight.MeasuredWidth() * 180 / (90 * 2 * std::numbers::pi);
    // Each glyph's map sends its pivot (the centre of its black box at 0.7 of the height) onto the circle.
    const double k = 10.0 / 1000, pivotHeight = std::round(ToFixed(straight.MeasuredHeight()) * 0.7) / 65536;
    std::vector<QPointF> pivots;
    for (size_t i = 0; i < text->Placements().size(); ++i) {
        const TdtpGlyphPlacement& q = straight.Placements()[i];
        ASSERT_TRUE(text->GlyphTransforms()[i].has_value());
        const double e = FromFixed(RoundFixed((double(q.Left) + q.Right) / 2));
        const QPointF local((e - FromFixed(q.PenX)) / k, (pivotHeight - FromFixed(q.PenY)) / k);
        pivots.push_back(text->GlyphTransforms()[i]->map(local));
    }
    const QPointF centre = Centre(pivots.front(), pivots[pivots.size() / 2], pivots.back());
    for (const QPointF& pivot : pivots)
        EXPECT_NEAR(std::hypot(pivot.x() - centre.x(), pivot.y() - centre.y()), radius, 0.05);
    // Upward bow: the middle character is the highest, the ends are about one radius lower.
    EXPECT_LT(pivots[pivots.size() / 2].y(), pivots.front().y());
    EXPECT_NEAR(pivots.front().y() - centre.y(), 0, radius * 0.1);
}

TEST(CurvedText, ZeroAngleDrawsLikeAStraightOutlineAndNegativeAnglesBowDownward)
{
    TdtpDocument document;
    auto* text = AddText<TdtpCurvedText>(document, QStringLiteral("Curve"));
    auto* plain = AddText<TdtpTransFormText>(document, QStringLiteral("Curve"));
    ASSERT_EQ(text->Outline().size(), plain->Outline().size());
    // Normalised: the same contours, moved so that they start at (0, 0).
    const QPointF shift = Mm(plain->Outline()[0][0]) - Mm(text->Outline()[0][0]);
    for (size_t c = 0; c < text->Outline().size(); ++c)
        for (size_t i = 0; i < text->Outline()[c].size(); ++i) {
            const QPointF d = Mm(plain->Outline()[c][i]) - Mm(text->Outline()[c][i]) - shift;
            ASSERT_LT(std::hypot(d.x(), d.y()), 1e-3);
        }
    text->SetCurveAngle(-60);
    ASSERT_TRUE(document.Undo());
    EXPECT_FLOAT_EQ(text->CurveAngle(), 0);
    ASSERT_TRUE(document.Redo());
    EXPECT_FLOAT_EQ(text->CurveAngle(), -60);
    const auto& glyphs = text->GlyphTransforms();
    const double first = glyphs.front()->map(QPointF(0, 0)).y(), middle = glyphs[2]->map(QPointF(0, 0)).y();
    EXPECT_GT(middle, first);  // the middle sags below the ends
}

// A wavy text left where the wave puts it, so that points compare with the straight outline.
class UnmovedWavyText : public TdtpWavyText {
public:
    UnmovedWavyText() { SetNormalize(false); }
};

TEST(WavyText, BaselineFollowsTheWave)
{
    TdtpDocument document;
    auto* flat = AddText<UnmovedWavyText>(document, QStringLiteral("Waves on a line"), 6);
    auto* wavy = AddText<UnmovedWavyText>(document, QStringLiteral("Waves on a line"), 6);
    const TWaveTransform wave{20, 3, 2};
    wavy->SetWaves(wave, {});
    ASSERT_EQ(flat->Outline().size(), wavy->Outline().size());
    size_t points = 0;
    for (size_t c = 0; c < flat->Outline().size(); ++c)
        for (size_t i = 0; i < flat->Outline()[c].size(); ++i, ++points) {
            const QPointF a = Mm(flat->Outline()[c][i]), b = Mm(wavy->Outline()[c][i]);
            ASSERT_NEAR(b.x(), a.x(), 1e-4);
            ASSERT_NEAR(b.y() - a.y(), -2 * std::sin(2 * std::numbers::pi / 20 * (a.x() + 3)), 1e-4);
        }
    EXPECT_GT(points, 200u);  // edges were cut into 1 mm pieces so the letters bend
    // A wave of length 0 changes nothing.
    wavy->SetWaves({0, 3, 2}, {});
    EXPECT_EQ(wavy->Outline(), flat->Outline());
}

TEST(ProjectiveText, TextFillsItsFourCornersAndACornerDragRefitsTheShape)
{
    TdtpDocument document;
    document.SetPageWidth(100);
    document.SetPageHeight(100);
    auto* text = AddText<TdtpProjectiveText>(document, QStringLiteral("HHHH"));
    text->SetCorners({QPointF(10, 0), QPointF(30, 0), QPointF(0, 30), QPointF(40, 30)});
    double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
    for (const TFixedContour& contour : text->Outline())
        for (const TFixedPoint& p : contour) {
            const QPointF q = Mm(p);
            left = std::min(left, q.x());
            right = std::max(right, q.x());
            top = std::min(top, q.y());
            bottom = std::max(bottom, q.y());
            // Inside the trapezoid: between its slanted sides at that height.
            const double v = q.y() / 30;
            EXPECT_GE(q.x(), 10 * (1 - v) - 0.01);
            EXPECT_LE(q.x(), 30 + 10 * v + 0.01);
        }
    // Capital H reaches from the left to the right edge and from near the top to the baseline.
    EXPECT_LT(left, 3);
    EXPECT_GT(right, 37);
    EXPECT_GE(top, -0.01);
    EXPECT_LE(bottom, 30.01);
    EXPECT_GT(bottom - top, 15);
    EXPECT_FLOAT_EQ(text->GetFontHeight(), 30);

    // Dragging the bottom-right corner further out re-fits the shape to the corners' box.
    text->SetSelected(true);
    text->UpdateHandles();
    text->Drag().HandleIndex = 3;
    TdtpHandle& handle = text->HandlePainter()->Handles[3];
    handle.DragX = 50;
    handle.DragY = 40;
    const float oldLeft = text->DocLeft();
    text->ApplyDragGeometry();
    EXPECT_FLOAT_EQ(text->DocWidth(), 50);
    EXPECT_FLOAT_EQ(text->DocHeight(), 40);
    EXPECT_FLOAT_EQ(text->DocLeft(), oldLeft);
    EXPECT_FLOAT_EQ(text->GetFontHeight(), 35);

    // One undo puts the corners and the box back.
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(text->Corners()[3], QPointF(40, 30));
    EXPECT_FLOAT_EQ(text->DocWidth(), 40);
    EXPECT_FLOAT_EQ(text->DocHeight(), 30);
    EXPECT_FLOAT_EQ(text->GetFontHeight(), 30);
}

TEST(PolygonMemo, LinesBreakAtLineBreaksWordsWrapInsideTheBoxAndInkStaysInside)
{
    TdtpDocument document;
    document.SetPageWidth(100);
    document.SetPageHeight(100);
    auto* memo = AddText<TdtpPolygonMemo>(document, QStringLiteral("First\r\nSecond\r\n\r\nFourth"), 5);
    EXPECT_TRUE(memo->MultiLine());
    EXPECT_FALSE(memo->WordWrap());
    ASSERT_EQ(memo->SpanCount(), 4);
    EXPECT_EQ(memo->Spans(1).Text(), QStringLiteral("Second"));
    EXPECT_EQ(memo->Spans(2).CharCount, 0);
    EXPECT_NEAR(memo->Spans(1).Y - memo->Spans(0).Y, memo->LineHeightMm(), 1e-4);

    // With word wrap on, the words go to the next line where the next one would pass the width.
    memo->SetAutoSize(false);
    memo->SetBounds(10, 10, 30, 60);
    memo->SetWordWrap(true);
    memo->SetText(QStringLiteral("one two three four five six seven eight nine ten"));
    ASSERT_GT(memo->SpanCount(), 2);
    for (int i = 0; i < memo->SpanCount(); ++i) {
        EXPECT_LT(memo->Spans(i).Width, 30);
        EXPECT_FALSE(memo->Spans(i).Text().startsWith(QLatin1Char(' ')));
        if (i + 1 < memo->SpanCount()) {
            // The next word would not have fitted on this line.
            const QString next = memo->Spans(i + 1).Text().section(QLatin1Char(' '), 0, 0);
            EXPECT_GE(memo->MeasureText(memo->Spans(i).CharPos, memo->Spans(i).CharCount + 1 + int(next.size())).width(), 30);
        }
    }
    const QImage page = document.RenderPageImage(0, kDpm300);
    const QRect ink = InkBox(page, [](QRgb p) { return qGray(p) < 200; });
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.left(), 10 * kDpm300 - 1);
    EXPECT_GE(ink.top(), 10 * kDpm300 - 1);
    EXPECT_LE(ink.right(), 40 * kDpm300 + 1);
    EXPECT_LE(ink.bottom(), 70 * kDpm300 + 1);
}

TEST(PolygonText, WithoutADocumentItMeasuresNothingAndUnderlineAddsOneBarPerCharacter)
{
    RegisterTransformTextClasses();
    TdtpPolygonText loose;
    loose.SetText(QStringLiteral("abc"));
    EXPECT_EQ(loose.MeasureText(1, 3), QSizeF(0, 0));

    TdtpDocument document;
    auto* plain = AddText<TdtpTransFormText>(document, QStringLiteral("a b"));
    auto* underlined = AddText<TdtpTransFormText>(document, QStringLiteral("a b"));
    underlined->SetFontStyle(fsUnderline);
    EXPECT_EQ(underlined->Outline().size(), plain->Outline().size() + 3);
    // Short texts are measured as "Www".
    auto* shortText = AddText<TdtpTransFormText>(document, QStringLiteral("i"));
    auto* www = AddText<TdtpTransFormText>(document, QStringLiteral("Www"));
    EXPECT_DOUBLE_EQ(shortText->MeasuredWidth(), www->MeasuredWidth());
}

}  // namespace
}  // namespace tessaly::document
