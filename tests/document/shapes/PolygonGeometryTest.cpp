// Points of the polygon shapes: quarter arcs, ellipses, rounded corners and every arrow end.
#include "document/core/EffectShape.h"
#include "document/shapes/LineShape.h"
#include "document/shapes/RectangleShapes.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cmath>

namespace tessaly::document {
namespace {

void ExpectPoints(const TdtpPointList& actual, const TdtpPointList& expected, const char* name)
{
    ASSERT_EQ(actual.size(), expected.size()) << name;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i].x(), expected[i].x(), 1e-4) << name << " point " << i;
        EXPECT_NEAR(actual[i].y(), expected[i].y(), 1e-4) << name << " point " << i;
    }
}

TEST(QuarterArc, SegmentCountFollowsTheArcLengthInPixels)
{
    const struct {
        double sizePx;
        size_t segments;
    } cases[] = {{0, 1}, {0.3, 1}, {1, 2}, {4, 3}, {10, 4}, {60, 19}, {100, 16}, {1e12, 4096}};
    for (const auto& c : cases) {
        const TdtpPointList arc = QuarterArcPoints(c.sizePx);
        ASSERT_EQ(arc.size(), c.segments + 1) << c.sizePx;
        EXPECT_EQ(arc.front(), QPointF(1, 0));
        EXPECT_EQ(arc.back(), QPointF(0, 1));
    }
}

TEST(EllipsePoints, ReachTheFourExtremesAndStayInsideTheBox)
{
    for (const double dpm : {1.0, 5.905512, 11.811024}) {
        const TdtpPointList points = EllipsePoints(40, 30, dpm);
        EXPECT_EQ(points.size() % 4, 0u);
        for (const QPointF extreme : {QPointF(40, 15), QPointF(20, 30), QPointF(0, 15), QPointF(20, 0)}) {
            const bool found = std::any_of(points.begin(), points.end(), [&](QPointF p) {
                return std::abs(p.x() - extreme.x()) < 1e-9 && std::abs(p.y() - extreme.y()) < 1e-9;
            });
            EXPECT_TRUE(found) << extreme.x() << "," << extreme.y() << " at " << dpm;
        }
        const TdtpPointBounds b = PointBounds({points});
        EXPECT_NEAR(b.Left, 0, 1e-9);
        EXPECT_NEAR(b.Top, 0, 1e-9);
        EXPECT_NEAR(b.Right, 40, 1e-9);
        EXPECT_NEAR(b.Bottom, 30, 1e-9);
    }
}

TEST(RoundRect, CornerRadiiAreLimitedToHalfTheSize)
{
    const struct {
        float width, height, cornerWidth, cornerHeight;
        bool percentage;
        double rx, ry;
    } cases[] = {
        {40, 30, 30, 7.5f, false, 20, 7.5},  // wider than half the width
        {40, 30, 10, 50, false, 10, 15},
        {40, 30, 25, 100, true, 10, 15},     // percentages of the size, 100 % is still half
        {40, 30, -5, 0, false, 0, 0},        // no negative radius
    };
    for (const auto& c : cases) {
        TdtpRoundRectShape shape;
        shape.SetBounds(0, 0, c.width, c.height);
        shape.SetCornerPropertiesArePercentage(c.percentage);
        shape.SetCornerWidth(c.cornerWidth);
        shape.SetCornerHeight(c.cornerHeight);
        EXPECT_NEAR(shape.CornerRadii().x(), c.rx, 1e-6) << c.cornerWidth;
        EXPECT_NEAR(shape.CornerRadii().y(), c.ry, 1e-6) << c.cornerHeight;
    }
}

TEST(RoundRect, CornersAreArcsOfTheClampedRadius)
{
    TdtpRoundRectShape shape;
    shape.SetBounds(0, 0, 40, 30);
    shape.SetCornerWidth(30);  // radius 20
    shape.SetCornerHeight(10);
    const TdtpPointList& points = shape.Points().front();
    const TdtpPointBounds b = PointBounds(shape.Points());
    EXPECT_NEAR(b.Right - b.Left, 40, 1e-9);
    EXPECT_NEAR(b.Bottom - b.Top, 30, 1e-9);
    for (const QPointF& p : points) {
        // Every point lies on an arc around a corner centre or on a straight side.
        const double dx = p.x() < 20 ? 20 - p.x() : p.x() - 20;
        const double dy = p.y() < 10 ? 10 - p.y() : p.y() > 20 ? p.y() - 20 : 0;
        if (dy > 0)
            EXPECT_NEAR(std::hypot(dx / 20, dy / 10), 1, 1e-9) << p.x() << "," << p.y();
        else
            EXPECT_NEAR(dx, 20, 1e-9) << p.x() << "," << p.y();
    }
    EXPECT_TRUE(std::none_of(points.begin(), points.end(), [](QPointF p) { return p == QPointF(0, 0); }));
}

// The end at (20, 0) of a line from (0, 0), 1 mm wide, with a head 5 mm wide and 7 mm long: the
// head's base B is at x 13, the body corners q and p at y -0.5 and 0.5.
TEST(ArrowEnd, EachStyleGivesItsOutline)
{
    const double u = 7 - (std::sqrt(2.8 * 2.8 + 1) + 1.4);  // where the open head's inner edge starts
    const struct {
        const char* name;
        TdtpArrowStyle style;
        double width, length, lineLength;
        TdtpPointList expected;
    } cases[] = {
        {"flat", TdtpArrowStyle::NoArrow, 5, 7, 20, {{20, -0.5}, {20, 0.5}}},
        {"arrow", TdtpArrowStyle::Arrow, 5, 7, 20, {{13, -0.5}, {13, -2.5}, {20, 0}, {13, 2.5}, {13, 0.5}}},
        {"diamond", TdtpArrowStyle::Diamond, 5, 7, 20, {{13, -0.5}, {16.5, -2.5}, {20, 0}, {16.5, 2.5}, {13, 0.5}}},
        {"rectangle", TdtpArrowStyle::Rectangle, 5, 7, 20,
         {{13, -0.5}, {13, -2.5}, {20, -2.5}, {20, 2.5}, {13, 2.5}, {13, 0.5}}},
        {"open arrow", TdtpArrowStyle::OpenArrow, 5, 7, 20,
         {{13, -0.5}, {13 + u, -0.5}, {13, -0.5 - u / 2.8}, {13, -2.5}, {20, 0}, {13, 2.5}, {13, 0.5 + u / 2.8},
          {13 + u, 0.5}, {13, 0.5}}},
        {"head as wide as the line is flat", TdtpArrowStyle::Arrow, 1, 7, 20, {{20, -0.5}, {20, 0.5}}},
        {"short line: head of 0.7 of the length", TdtpArrowStyle::Arrow, 5, 7, 5,
         {{1.5, -0.5}, {1.5, -2.5}, {5, 0}, {1.5, 2.5}, {1.5, 0.5}}},
    };
    for (const auto& c : cases) {
        TdtpPointList points;
        AppendArrowEnd(points, {c.lineLength, 0}, {0, 0}, 1, {c.style, c.width, c.length}, 10);
        ExpectPoints(points, c.expected, c.name);
    }
}

TEST(ArrowEnd, CurvedHeadsStayOnTheirCurveAndOutOfTheBody)
{
    TdtpPointList oval;
    AppendArrowEnd(oval, {20, 0}, {0, 0}, 1, {TdtpArrowStyle::Oval, 5, 7}, 10);
    ASSERT_GT(oval.size(), 8u);
    EXPECT_EQ(oval.front(), QPointF(13, -0.5));
    EXPECT_EQ(oval.back(), QPointF(13, 0.5));
    for (size_t i = 1; i + 1 < oval.size(); ++i) {
        const QPointF p = oval[i];
        EXPECT_NEAR(std::hypot((p.x() - 16.5) / 3.5, p.y() / 2.5), 1, 1e-9);
        EXPECT_FALSE(p.x() < 16.5 && std::abs(p.y()) <= 0.5) << "inside the body: " << p.x() << "," << p.y();
    }
    EXPECT_TRUE(std::any_of(oval.begin(), oval.end(), [](QPointF p) { return p == QPointF(20, 0); }));

    TdtpPointList stealth;
    AppendArrowEnd(stealth, {20, 0}, {0, 0}, 1, {TdtpArrowStyle::StealthArrow, 5, 7}, 10);
    ASSERT_GT(stealth.size(), 9u);  // more than the straight open head
    EXPECT_EQ(stealth.front(), QPointF(13, -0.5));
    EXPECT_EQ(stealth.back(), QPointF(13, 0.5));
    // Mirror image about the line, the tip in the middle.
    for (size_t i = 0; i < stealth.size(); ++i) {
        const QPointF a = stealth[i], b = stealth[stealth.size() - 1 - i];
        EXPECT_NEAR(a.x(), b.x(), 1e-9);
        EXPECT_NEAR(a.y(), -b.y(), 1e-9);
    }
    EXPECT_EQ(stealth[stealth.size() / 2], QPointF(20, 0));
    // The hollow back stays inside the head: no point beyond the edges from the barbs to the tip.
    for (const QPointF& p : stealth)
        EXPECT_LE(std::abs(p.y()), 2.5 * (20 - p.x()) / 7 + 1e-9) << p.x() << "," << p.y();
}

TEST(LineShape, OutlineRunsFromOneEndToTheOtherAndCoincidingPointsDrawNothing)
{
    TdtpLineShape line;
    line.SetLinePoints({10, 10}, {30, 10});
    EXPECT_FLOAT_EQ(line.DocHeight(), 1);  // a zero extent becomes 1 mm
    line.Arrow(1).SetStyle(TdtpArrowStyle::Arrow);
    const TdtpPointList& outline = line.Points().front();
    // The flat end at point 0 (local 0, 0), then the head at point 1 (local 20, 0).
    ExpectPoints(outline, {{0, 0.5}, {0, -0.5}, {13, -0.5}, {13, -2.5}, {20, 0}, {13, 2.5}, {13, 0.5}}, "line");

    line.SetLinePoints({10, 10}, {10, 10});
    EXPECT_TRUE(line.Points().front().empty());
}

TEST(LineShape, TurningTurnsThePointsAboutTheCentre)
{
    TdtpLineShape line;
    line.SetLinePoints({10, 20}, {30, 20});
    line.SetDocAngle(90);  // counter-clockwise on screen
    EXPECT_FLOAT_EQ(line.DocAngle(), 0);
    // The box of a horizontal line is 1 mm high: its centre is (20, 20.5).
    EXPECT_NEAR(line.LinePoint(0).x(), 19.5, 1e-4);
    EXPECT_NEAR(line.LinePoint(0).y(), 30.5, 1e-4);
    EXPECT_NEAR(line.LinePoint(1).x(), 19.5, 1e-4);
    EXPECT_NEAR(line.LinePoint(1).y(), 10.5, 1e-4);
}

TEST(LineShape, ALineInAGroupFollowsEveryResizeWithoutTurning)
{
    // A stored angle on a line (files may hold one) never turns it again: its box stays upright.
    pugi::xml_document xml;
    pugi::xml_node stored = xml.append_child("Shape");
    for (const auto& [name, value] : {std::pair{"DocLeft", "10"}, {"DocTop", "10"}, {"DocWidth", "20"},
                                      {"DocHeight", "10"}, {"DocAngle", "90"}})
        stored.append_child(name).text().set(value);
    auto owned = std::make_unique<TdtpLineShape>();
    owned->LoadFromXml(stored);
    owned->SetAnchors(anPosXProp | anSizeXProp | anTopLock);
    TdtpLineShape& line = *owned;
    const QPointF start = line.LinePoint(0), end = line.LinePoint(1);
    TdtpGroupShape group;
    group.SetBounds(0, 0, 100, 50);
    group.AddChild(std::move(owned));
    group.SetGrouped(true);
    for (const float width : {200.0f, 400.0f}) {
        group.SetBounds(0, 0, width, 50);
        const double scale = width / 100.0;
        EXPECT_NEAR(line.LinePoint(0).x(), start.x() * scale, 1e-3) << width;
        EXPECT_NEAR(line.LinePoint(0).y(), start.y(), 1e-3) << width;
        EXPECT_NEAR(line.LinePoint(1).x(), end.x() * scale, 1e-3) << width;
        EXPECT_NEAR(line.LinePoint(1).y(), end.y(), 1e-3) << width;
    }
}

}  // namespace
}  // namespace tessaly::document
