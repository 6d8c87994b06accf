// Lines and freehand shapes driven through the interaction with viewport pixels: a line inserted by
// dragging runs from the press to the release point, a point handle moves its end in one undo
// step, and freehand strokes keep no list of a single point.
#include "document/editing/Interaction.h"

#include "document/shapes/FreehandShape.h"
#include "document/shapes/LineShape.h"
#include "document/shapes/RectangleShapes.h"
#include "document/storage/XmlWriter.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

namespace tessaly::document {
namespace {

// Compact XML of the whole page; equal bytes before and after an undo mean the page is fully
// restored.
QByteArray PageXml(const TdtpPage& page)
{
    return SaveXmlText(page, "Page", XmlForm::Compact);
}

// Fixture with a 100 by 80 mm page; Pixel and PageMm convert between viewport pixels and
// millimetres measured from the current page's own position.
class PolygonEditingTest : public ::testing::Test {
protected:
    PolygonEditingTest()
    {
        document.SetPageWidth(100);
        document.SetPageHeight(80);
    }
    // Viewport pixel of a point in page millimetres, and back.
    QPoint Pixel(QPointF pageMm) const { return document.DocToScreen(pageMm + PageOrigin()); }
    QPointF PageMm(QPoint pixel) const { return document.ScreenToDoc(pixel) - PageOrigin(); }
    // The page's position in document coordinates; subtracting it makes every test point relative
    // to the page's top left corner.
    QPointF PageOrigin() const { return {document.CurrentPage()->DocLeft(), document.CurrentPage()->DocTop()}; }
    // Press, a move to the midpoint, a move to the target and a release, all with the left button
    // held, like a short mouse drag.
    void Drag(QPoint from, QPoint to)
    {
        editing.MouseDown(Qt::LeftButton, Qt::NoModifier, from);
        editing.MouseMove(Qt::LeftButton, Qt::NoModifier, (from + to) / 2);
        editing.MouseMove(Qt::LeftButton, Qt::NoModifier, to);
        editing.MouseUp(Qt::LeftButton, Qt::NoModifier, to);
    }
    void Key(int key)
    {
        editing.KeyDown(key, Qt::NoModifier);
    }
    // Declared before editing, so the document already exists when editing is constructed from it.
    TdtpDocument document;
    TdtpInteraction editing{document};
};

// Compares each axis within 1e-3 mm and names the case in any failure.
void ExpectNearPoint(QPointF actual, QPointF expected, const char* name)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-3) << name;
    EXPECT_NEAR(actual.y(), expected.y(), 1e-3) << name;
}

TEST_F(PolygonEditingTest, ShapesAreHitOnTheirOutlineAndFill)
{
    auto frame = std::make_unique<TdtpRectangleShape>();
    frame->SetBounds(20, 20, 40, 30);
    TdtpRectangleShape* raw = frame.get();
    document.AddShape(std::move(frame));
    auto line = std::make_unique<TdtpLineShape>();
    line->SetLinePoints({10, 70}, {90, 70});
    TdtpLineShape* rawLine = line.get();
    document.AddShape(std::move(line));
    const struct {
        const char* name;
        bool fill;
        QPointF at;
        bool hit;
    } cases[] = {
        {"filled frame inside", true, {40, 35}, true},
        {"frame without fill inside", false, {40, 35}, false},
        {"frame without fill on its edge", false, {20.1, 35}, true},
        {"outside", true, {62, 35}, false},
    };
    // The same frame is tested with fill on and off; without fill only its outline is hit, here
    // 0.1 mm inside the left edge at x = 20.
    for (const auto& c : cases) {
        raw->SetUseFill(c.fill);
        EXPECT_EQ(raw->HitTest(Pixel(c.at)), c.hit) << c.name;
    }
    // The line runs along y = 70, and a point 2 mm below it misses.
    EXPECT_TRUE(rawLine->HitTest(Pixel({50, 70})));
    EXPECT_FALSE(rawLine->HitTest(Pixel({50, 72})));
}

TEST_F(PolygonEditingTest, LineInsertedByDraggingRunsFromPressToRelease)
{
    const struct {
        const char* name;
        QPointF press, release;
    } cases[] = {
        {"right and down", {20, 20}, {60, 50}}, {"leftward", {60, 20}, {20, 50}},
        {"leftward and up", {60, 50}, {20, 20}}, {"upward", {20, 50}, {60, 20}},
        {"horizontal leftward", {70, 30}, {10, 30}},
    };
    for (const auto& c : cases) {
        // Each case arms a fresh line and adds a new shape, so the last shape is the one just
        // drawn.
        editing.InsertShapeByDrag(std::make_unique<TdtpLineShape>());
        const QPoint press = Pixel(c.press), release = Pixel(c.release);
        Drag(press, release);
        ASSERT_GT(document.ShapeCount(), 0) << c.name;
        auto* line = dynamic_cast<TdtpLineShape*>(document.Shapes(document.ShapeCount() - 1));
        ASSERT_TRUE(line) << c.name;
        // The expected ends are the pressed pixels mapped back, since rounding to whole pixels
        // moves them off the exact millimetre values.
        ExpectNearPoint(line->LinePoint(0), PageMm(press), c.name);
        ExpectNearPoint(line->LinePoint(1), PageMm(release), c.name);
        EXPECT_GT(line->DocHeight(), 0.5f) << c.name;  // a flat line gets a 1 mm box, not a slope
    }
}

TEST_F(PolygonEditingTest, DraggedPointHandleMovesThatPointInOneUndoStep)
{
    auto made = std::make_unique<TdtpLineShape>();
    made->SetLinePoints({20, 20}, {60, 40});
    made->Arrow(1).SetStyle(TdtpArrowStyle::Arrow);
    TdtpLineShape* line = made.get();
    document.AddShape(std::move(made));
    // Clearing undo first makes the drag the only undo step, which UndoCount checks after one
    // undo.
    document.ClearUndo();
    // Selected so that the line shows the point handles the drag grabs.
    line->SetSelected(true);
    const QByteArray before = PageXml(*document.CurrentPage());
    // The press lands on the second end point, where its handle is.
    const QPoint grab = Pixel({60, 40}), drop = Pixel({30, 70});
    const QPointF fixed = line->LinePoint(0);
    Drag(grab, drop);
    ExpectNearPoint(line->LinePoint(0), fixed, "unmoved end");
    // The point moves by the mouse's way from the press (the press hit the handle, not its centre).
    ExpectNearPoint(line->LinePoint(1), QPointF(60, 40) + PageMm(drop) - PageMm(grab), "moved end");
    const QByteArray after = PageXml(*document.CurrentPage());
    ASSERT_NE(after, before);
    ASSERT_TRUE(document.Undo());
    // Undo restores the page byte for byte and leaves no step, so the drag took exactly one.
    EXPECT_EQ(PageXml(*document.CurrentPage()), before);
    EXPECT_EQ(document.UndoCount(), 0);
    ASSERT_TRUE(document.Redo());
    EXPECT_EQ(PageXml(*document.CurrentPage()), after);
}

TEST_F(PolygonEditingTest, FreehandStrokesLeaveNoListOfOnePoint)
{
    // The click at 30, 30 places the freehand shape and leaves it as the edited shape, ready for
    // strokes.
    editing.InsertShapeByClick(std::make_unique<TdtpFreehandShape>());
    editing.MouseDown(Qt::LeftButton, Qt::NoModifier, Pixel({30, 30}));
    editing.MouseUp(Qt::LeftButton, Qt::NoModifier, Pixel({30, 30}));
    ASSERT_EQ(document.ShapeCount(), 1);
    auto* freehand = dynamic_cast<TdtpFreehandShape*>(document.Shapes(0));
    ASSERT_TRUE(freehand);
    ASSERT_EQ(document.EditedShape(), freehand);
    const QByteArray inserted = PageXml(*document.CurrentPage());
    // A stroke, a click without movement, a stroke far outside the first, then a click again.
    Drag(Pixel({10, 10}), Pixel({30, 25}));
    editing.MouseDown(Qt::LeftButton, Qt::NoModifier, Pixel({50, 50}));
    editing.MouseUp(Qt::LeftButton, Qt::NoModifier, Pixel({50, 50}));
    Drag(Pixel({80, 70}), Pixel({90, 60}));
    // A final press with no release, followed by Return, ends editing; the press must not leave a
    // list either.
    editing.MouseDown(Qt::LeftButton, Qt::NoModifier, Pixel({40, 40}));
    Key(Qt::Key_Return);
    EXPECT_EQ(document.EditedShape(), nullptr);
    const TdtpPointLists& lists = freehand->Points();
    // Only the two dragged strokes remain, each with at least two points.
    ASSERT_EQ(lists.size(), 2u);
    for (const TdtpPointList& list : lists)
        EXPECT_GE(list.size(), 2u);
    // The box sits on the points: from (10, 10) to (90, 70).
    const QRectF bounds = freehand->GetPointsBounds();
    // GetPointsBounds is in the shape's local coordinates and starts at 0, 0; the shape's width
    // and height match its size, 80 by 60 mm here.
    EXPECT_NEAR(bounds.left(), 0, 1e-4);
    EXPECT_NEAR(bounds.top(), 0, 1e-4);
    EXPECT_NEAR(freehand->DocWidth(), bounds.width(), 1e-3);
    EXPECT_NEAR(freehand->DocHeight(), bounds.height(), 1e-3);
    // Mapped to the page, the first stored point is the first press, rounded through its pixel.
    ExpectNearPoint(freehand->LocalToParent(lists[0].front()), PageMm(Pixel({10, 10})), "first point");
    // The drawing is one undo step back to the shape as inserted.
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(PageXml(*document.CurrentPage()), inserted);
}

TEST_F(PolygonEditingTest, FreehandCancelledOrEmptyRemovesItself)
{
    // Escape after a real stroke and Return after a stroke that never moved both remove the shape;
    // each round starts again from an empty page because the round before removed its shape.
    for (const int key : {Qt::Key_Escape, Qt::Key_Return}) {
        editing.InsertShapeByClick(std::make_unique<TdtpFreehandShape>());
        editing.MouseDown(Qt::LeftButton, Qt::NoModifier, Pixel({30, 30}));
        editing.MouseUp(Qt::LeftButton, Qt::NoModifier, Pixel({30, 30}));
        ASSERT_EQ(document.ShapeCount(), 1);
        if (key == Qt::Key_Escape)
            Drag(Pixel({10, 10}), Pixel({30, 25}));
        else  // a click only: nothing drawn
            Drag(Pixel({10, 10}), Pixel({10, 10}));
        Key(key);
        EXPECT_EQ(document.ShapeCount(), 0) << key;
        EXPECT_EQ(document.EditedShape(), nullptr);
    }
}

}  // namespace
}  // namespace tessaly::document
