// Drag geometry: the resize handles as a table, aspect keeping, the 1 mm floor, rotation snapping,
// and moving through a turned shape.
#include "document/editing/DragGeometry.h"
#include "document/editing/Interaction.h"

#include "document/core/TestShapes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tessaly::document {
namespace {

using test::MakeAt;

// One resize case: the handle code, the mouse move in millimetres and the rectangle expected after
// it.
struct ResizeCase {
    const char* name;
    int code;
    float dx, dy;
    QRectF expected;  // left, top, width, height
};

class ResizeTest : public ::testing::TestWithParam<ResizeCase> {};

// The shape sits at 10, 20 with size 40 × 20; the last two fields of the drag input are the alt
// flag and the rotation step, both off here, and the result is read from shape->Drag().
TEST_P(ResizeTest, HandleGivesRectangle)
{
    const ResizeCase& c = GetParam();
    auto shape = MakeAt(10, 20, 40, 20);
    ComputeDragGeometry(*shape, {c.code, c.dx, c.dy, false, 0});
    const TdtpDragGeometry& g = shape->Drag();
    EXPECT_NEAR(g.Left, c.expected.left(), 1e-4);
    EXPECT_NEAR(g.Top, c.expected.top(), 1e-4);
    EXPECT_NEAR(g.Width, c.expected.width(), 1e-4);
    EXPECT_NEAR(g.Height, c.expected.height(), 1e-4);
    EXPECT_EQ(g.Angle, 0);
}

// The left handle moved by 2, 3 puts the left edge at 12 and cuts the width to 38 while ignoring
// dy; RightPastLeft would give a width of -20 and keeps 1 with the left at 10, and TopPastBottom
// stops the top at 40 - 1 = 39.
INSTANTIATE_TEST_SUITE_P(
    Handles, ResizeTest,
    ::testing::Values(ResizeCase{"Move", hcBody, 5, -3, {15, 17, 40, 20}},
                      ResizeCase{"TopLeft", hcTopLeft, 2, 3, {12, 23, 38, 17}},
                      ResizeCase{"Left", hcLeft, 2, 3, {12, 20, 38, 20}},
                      ResizeCase{"BottomLeft", hcBottomLeft, 2, 3, {12, 20, 38, 23}},
                      ResizeCase{"Bottom", hcBottom, 2, 3, {10, 20, 40, 23}},
                      ResizeCase{"BottomRight", hcBottomRight, 2, 3, {10, 20, 42, 23}},
                      ResizeCase{"Right", hcRight, 2, 3, {10, 20, 42, 20}},
                      ResizeCase{"TopRight", hcTopRight, 2, 3, {10, 23, 42, 17}},
                      ResizeCase{"Top", hcTop, 2, 3, {10, 23, 40, 17}},
                      // a side pulled past the opposite one stops at 1 mm
                      ResizeCase{"RightPastLeft", hcRight, -60, 0, {10, 20, 1, 20}},
                      ResizeCase{"TopPastBottom", hcTop, 0, 30, {10, 39, 40, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// With the 2 : 1 aspect locked, dragging the right edge by 10 gives a width of 50 and a height of
// 25, and the extra 5 is split above and below, so the top goes from 0 to -2.5.
TEST(DragGeometryTest, RightEdgeWithAspectKeepsVerticalCentre)
{
    auto shape = MakeAt(0, 0, 40, 20);
    shape->LockAspect();
    ComputeDragGeometry(*shape, {hcRight, 10, 0, false, 0});
    const TdtpDragGeometry& g = shape->Drag();
    EXPECT_NEAR(g.Width, 50, 1e-3);
    EXPECT_NEAR(g.Height, 25, 1e-3);
    EXPECT_NEAR(g.Top, -2.5, 1e-3);
    EXPECT_NEAR(g.Left, 0, 1e-3);
}

// Moving a shape turned by 90° still shifts it by the mouse's own 5, 7 (10 to 15 and 10 to 17),
// and the angle stays 90.
TEST(DragGeometryTest, MoveOfATurnedShapeFollowsTheMouse)
{
    auto shape = MakeAt(10, 10, 40, 20);
    shape->SetDocAngle(90);
    ComputeDragGeometry(*shape, {hcBody, 5, 7, false, 0});
    EXPECT_NEAR(shape->Drag().Left, 15, 1e-4);
    EXPECT_NEAR(shape->Drag().Top, 17, 1e-4);
    EXPECT_NEAR(shape->Drag().Angle, 90, 1e-4);
}

// One rotation case: the snap step, the alt flag and the multiple the result must land on.
struct RotateCase {
    const char* name;
    float step;
    bool alt;
    float multiple;  // 0: free
};

class RotateTest : public ::testing::TestWithParam<RotateCase> {};

// The shape is selected and its handles built before the handle list is searched for the rotation
// handle.
TEST_P(RotateTest, AngleSnapsToItsStep)
{
    const RotateCase& c = GetParam();
    auto shape = MakeAt(0, 0, 40, 20);
    shape->SetSelected(true);
    shape->UpdateHandles();
    int rotation = -1;
    for (int i = 0; i < int(shape->HandlePainter()->Handles.size()); ++i)
        if (shape->HandlePainter()->Handles[size_t(i)].Kind == hcRotate) rotation = i;
    ASSERT_GE(rotation, 0);
    // The drag is told which handle in the list is held.
    shape->Drag().HandleIndex = rotation;
    // The handle sits 15 mm above the centre; 7 mm to the right turns the shape by about −25°.
    ComputeDragGeometry(*shape, {hcRotate, 7, 0, c.alt, c.step});
    const float angle = shape->Drag().Angle;
    // atan2(7, 15) is about 25.02°, so the unsnapped angle is about -25.02°.
    const float free = float(-std::atan2(7.0, 15.0) * 180 / 3.14159265358979);
    if (c.multiple > 0)
        EXPECT_NEAR(std::remainder(angle, c.multiple), 0, 1e-3) << angle;
    else
        EXPECT_NEAR(angle, free, 1e-3);
}

// Alt flips snapping: with a step of 15 the angle snaps to 15 and alt frees it, while with no step
// it is free and alt snaps it to 5, for example -25.02° to -25°.
INSTANTIATE_TEST_SUITE_P(Steps, RotateTest,
                         ::testing::Values(RotateCase{"Step15", 15, false, 15}, RotateCase{"Step15Alt", 15, true, 0},
                                           RotateCase{"NoStep", 0, false, 0}, RotateCase{"NoStepAlt", 0, true, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

// The resize cursor follows the handle's turned direction: the top handle is north-south at 0° and
// west-east at 90°, like the bottom one, and the top-left diagonal at 45° becomes west-east.
TEST(DragGeometryTest, ResizeCursorTurnsWithTheShape)
{
    EXPECT_EQ(ResizeCursor(hcTop, 0), TdtpCursorKind::SizeNS);
    EXPECT_EQ(ResizeCursor(hcTop, 90), TdtpCursorKind::SizeWE);
    EXPECT_EQ(ResizeCursor(hcBottom, 90), TdtpCursorKind::SizeWE);
    EXPECT_EQ(ResizeCursor(hcTopLeft, 0), TdtpCursorKind::SizeNWSE);
    EXPECT_EQ(ResizeCursor(hcTopLeft, 45), TdtpCursorKind::SizeWE);
}

}  // namespace
}  // namespace tessaly::document
