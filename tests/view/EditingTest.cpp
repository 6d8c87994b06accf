// Designing with the mouse and keys on the document view: selection, moves, resizes from every
// handle, rotation, rubber band, insertion by click and by drag, arrow keys, Ctrl-drag copies;
// each action is one undo step that gives the page's XML back exactly.
#include "view/DocumentView.h"
#include "view/ViewEditing.h"

#include "document/editing/EditingSupport.h"
#include "document/shapes/TextShape.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace tessaly::view {
namespace {

using namespace tessaly::document;
using test::EditRectShape;
using test::MakeAt;
using test::PageXml;

class EditingTest : public ::testing::Test {
protected:
    // Each test starts from a 100 × 80 mm page at 4 pixels per millimetre, holding one 40 × 20
    // shape at (10, 10). The undo history is cleared, so adding that shape is not a step, and
    // `original` keeps the page XML that undo must restore.
    EditingTest()
    {
        view.resize(800, 600);
        view.Document().SetPageWidth(100);
        view.Document().SetPageHeight(80);
        view.show();
        view.SetScreenDpm(4);  // a millimetre is four pixels: every pixel position is a quarter mm
        view.UpdateScrollExtent();
        shape = Add(10, 10, 40, 20);
        view.Document().ClearUndo();
        original = Xml();
    }
    TdtpShape* Add(float left, float top, float width, float height)
    {
        auto owned = MakeAt<EditRectShape>(left, top, width, height);
        TdtpShape* raw = owned.get();
        view.Document().AddShape(std::move(owned));
        return raw;
    }
    QPoint Px(double x, double y) const
    {
        const TdtpPage* page = view.Document().CurrentPage();
        return view.Document().DocToScreen(page->LocalToDoc({x, y}));
    }
    // sendEvent delivers at once, so the state can be checked right after the call without
    // processing events.
    void Send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = view.viewport();
        QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), button, buttons, modifiers);
        QApplication::sendEvent(target, &event);
    }
    // The drag makes four equal moves and ends exactly on `to`. A click is a drag of length zero:
    // a press, four moves on the spot and a release.
    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, modifiers);
        for (int i = 1; i <= 4; ++i)
            Send(QEvent::MouseMove, from + (to - from) * i / 4, Qt::NoButton, Qt::LeftButton, modifiers);
        Send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, modifiers);
    }
    void Click(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { Drag(at, at, modifiers); }
    QByteArray Xml() const { return PageXml(*view.Document().CurrentPage()); }
    TdtpInteraction& Editing() { return view.EditingInteraction().Editing(); }
    // The XML must have changed, one Undo must restore it byte for byte, and an undo count of 0
    // afterwards shows that the whole action was a single step.
    void ExpectOneUndoStepBack()
    {
        EXPECT_NE(Xml(), original);
        ASSERT_TRUE(Editing().Undo());
        EXPECT_EQ(Xml(), original) << Xml().toStdString();
        EXPECT_EQ(view.Document().UndoCount(), 0);
    }
    void ExpectBounds(const TdtpShape* s, QRectF expected)
    {
        EXPECT_NEAR(s->DocLeft(), expected.left(), 1e-3);
        EXPECT_NEAR(s->DocTop(), expected.top(), 1e-3);
        EXPECT_NEAR(s->DocWidth(), expected.width(), 1e-3);
        EXPECT_NEAR(s->DocHeight(), expected.height(), 1e-3);
    }

    TdtpDocumentView view;
    TdtpShape* shape;
    QByteArray original;
};

// (30, 20) is the centre of the 10..50 × 10..30 shape, and (70, 55) is the centre of `other`,
// which spans 60..80 × 50..60. (5, 70) hits nothing, so that click clears the selection.
TEST_F(EditingTest, ClickShiftClickAndEmptyClick)
{
    TdtpShape* other = Add(60, 50, 20, 10);
    Click(Px(30, 20));
    EXPECT_TRUE(shape->Selected());
    EXPECT_EQ(view.Document().FocusedShape(), shape);
    Click(Px(70, 55), Qt::ShiftModifier);
    EXPECT_TRUE(shape->Selected() && other->Selected());
    Click(Px(70, 55));  // on a shape already selected: the selection stays together
    EXPECT_EQ(view.Document().SelectionCount(), 2);
    Click(Px(5, 70));
    EXPECT_EQ(view.Document().SelectionCount(), 0);
}

TEST_F(EditingTest, DraggingTheBodyMovesEverySelectedShape)
{
    TdtpShape* other = Add(60, 50, 20, 10);
    // `other` is added after the constructor's snapshot, so the history and `original` are taken
    // again to include it.
    view.Document().ClearUndo();
    original = Xml();
    shape->SetSelected(true);
    other->SetSelected(true);
    // The drag is 10 mm right and 5 mm down, which is 40 by 20 pixels at 4 px/mm. Both shapes move
    // by it.
    Drag(Px(30, 20), Px(40, 25));
    ExpectBounds(shape, {20, 15, 40, 20});
    ExpectBounds(other, {70, 55, 20, 10});
    EXPECT_TRUE(view.Document().Modified());
    ExpectOneUndoStepBack();
}

struct HandleCase {
    const char* name;
    int code;
    // At 4 px/mm, the test's (8, 12) pixel drag is (2, 3) mm. For example, TopLeft moves left from
    // 10 to 12 and top from 10 to 13, which shrinks the shape to 38 × 17.
    QRectF expected;  // after a drag of (+2 mm, +3 mm)
};

class HandleDragTest : public EditingTest, public ::testing::WithParamInterface<HandleCase> {};

TEST_P(HandleDragTest, ResizesFromTheHandle)
{
    const HandleCase& c = GetParam();
    Click(Px(30, 20));
    shape->UpdateHandles();
    const TdtpHandle* grabbed = nullptr;
    // Handle positions are local to the unrotated shape at (10, 10), so adding 10 gives page
    // millimetres.
    for (const TdtpHandle& h : shape->HandlePainter()->Handles)
        if (h.Kind == c.code) grabbed = &h;
    ASSERT_TRUE(grabbed);
    const QPoint at = Px(10 + grabbed->X, 10 + grabbed->Y);
    // The hit test at the handle must report the case's kind, so the drag is known to grab that
    // handle and not the body.
    EXPECT_EQ(Editing().HitTestAt(at).first, c.code);
    Drag(at, at + QPoint(8, 12));
    ExpectBounds(shape, c.expected);
    ExpectOneUndoStepBack();
}

INSTANTIATE_TEST_SUITE_P(EveryHandle, HandleDragTest,
                         ::testing::Values(HandleCase{"TopLeft", hcTopLeft, {12, 13, 38, 17}},
                                           HandleCase{"Left", hcLeft, {12, 10, 38, 20}},
                                           HandleCase{"BottomLeft", hcBottomLeft, {12, 10, 38, 23}},
                                           HandleCase{"Bottom", hcBottom, {10, 10, 40, 23}},
                                           HandleCase{"BottomRight", hcBottomRight, {10, 10, 42, 23}},
                                           HandleCase{"Right", hcRight, {10, 10, 42, 20}},
                                           HandleCase{"TopRight", hcTopRight, {10, 13, 42, 17}},
                                           HandleCase{"Top", hcTop, {10, 13, 40, 17}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditingTest, RotationHandleTurnsInStepsOfTheStepAngle)
{
    view.Document().SetStepAngle(15);
    Click(Px(30, 20));
    const QPoint handle = Px(30, 5);  // 5 mm above the middle of the top edge
    EXPECT_EQ(Editing().HitTestAt(handle).first, hcRotate);
    Drag(handle, handle + QPoint(40, 20));
    EXPECT_GT(shape->DocAngle(), 0);
    // A remainder near 0 means the angle is a whole multiple of 15 degrees.
    EXPECT_NEAR(std::remainder(shape->DocAngle(), 15.0), 0, 1e-3) << shape->DocAngle();
    // turned about its centre
    const QPointF centre = shape->LocalToParent({20, 10});
    EXPECT_NEAR(centre.x(), 30, 1e-3);
    EXPECT_NEAR(centre.y(), 20, 1e-3);
    ExpectOneUndoStepBack();
}

TEST_F(EditingTest, RubberBandSelectsWhatItTouches)
{
    TdtpShape* other = Add(60, 50, 20, 10);
    TdtpShape* far = Add(85, 5, 10, 10);
    // The band from (5, 5) to (62, 52) encloses `shape` and only overlaps the top-left corner of
    // `other`; `far` at 85..95 lies outside. Touching is enough to select.
    Drag(Px(5, 5), Px(62, 52));
    EXPECT_TRUE(shape->Selected());
    EXPECT_TRUE(other->Selected());
    EXPECT_FALSE(far->Selected());
    Drag(Px(2, 75), Px(2, 75));  // a band of no area selects nothing
    EXPECT_EQ(view.Document().SelectionCount(), 0);
}

TEST_F(EditingTest, InsertionByClickAndByDrag)
{
    // An insertion by click keeps the shape's 12 × 6 size and puts its top-left corner at the
    // clicked point.
    Editing().InsertShapeByClick(MakeAt<EditRectShape>(0, 0, 12, 6));
    EXPECT_EQ(Editing().Mode(), TdtpInteractionMode::imInsertPending);
    Click(Px(60, 40));
    ASSERT_EQ(view.Document().ShapeCount(), 2);
    ExpectBounds(view.Document().Shapes(1), {60, 40, 12, 6});
    EXPECT_TRUE(view.Document().Shapes(1)->Selected());
    ASSERT_TRUE(Editing().Undo());
    EXPECT_EQ(Xml(), original);

    Editing().InsertShapeByDrag(MakeAt<EditRectShape>(0, 0, 12, 6));
    Drag(Px(70, 60), Px(50, 45));  // dragged up and left: the frame is normalised
    ASSERT_EQ(view.Document().ShapeCount(), 2);
    // The drag corners (70, 60) and (50, 45) give left 50, top 45, width 20 and height 15.
    ExpectBounds(view.Document().Shapes(1), {50, 45, 20, 15});
    ExpectOneUndoStepBack();
}

// A click with no movement inserts nothing yet; the frame then follows the mouse until the next
// click. Going from (20, 20) to (30, 28) gives 10 × 8.
TEST_F(EditingTest, InsertionFrameFollowsAfterAClickWithoutMovement)
{
    Editing().InsertShapeByDrag(MakeAt<EditRectShape>(0, 0, 12, 6));
    Click(Px(20, 20));
    EXPECT_EQ(view.Document().ShapeCount(), 1);
    Send(QEvent::MouseMove, Px(30, 28), Qt::NoButton, Qt::NoButton);
    Click(Px(30, 28));
    ASSERT_EQ(view.Document().ShapeCount(), 2);
    ExpectBounds(view.Document().Shapes(1), {20, 20, 10, 8});
}

TEST_F(EditingTest, EscapeCancelsAPendingInsertion)
{
    Editing().InsertShapeByClick(MakeAt<EditRectShape>(0, 0, 12, 6));
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_EQ(Editing().Mode(), TdtpInteractionMode::imIdle);
    // The insertion was cancelled, so this click adds no shape.
    Click(Px(60, 40));
    EXPECT_EQ(view.Document().ShapeCount(), 1);
}

TEST_F(EditingTest, ArrowKeysMoveTheSelection)
{
    Click(Px(30, 20));
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_Right);
    QTest::keyClick(&view, Qt::Key_Down, Qt::ShiftModifier);
    // Right moves the shape 0.1 mm and Shift+Down moves it 1 mm. Each key is its own undo step,
    // hence two undos.
    ExpectBounds(shape, {10.1, 11, 40, 20});
    ASSERT_TRUE(Editing().Undo());
    ASSERT_TRUE(Editing().Undo());
    EXPECT_EQ(Xml(), original);
}

TEST_F(EditingTest, CtrlDragLeavesTheShapeAndAddsAMovedCopy)
{
    Click(Px(30, 20));
    // The (5, 5) mm Ctrl-drag leaves the original at (10, 10) and adds a copy at (15, 15). The
    // selection moves to the copy, and the whole action is one undo step.
    Drag(Px(30, 20), Px(35, 25), Qt::ControlModifier);
    ASSERT_EQ(view.Document().ShapeCount(), 2);
    ExpectBounds(shape, {10, 10, 40, 20});
    ExpectBounds(view.Document().Shapes(1), {15, 15, 40, 20});
    EXPECT_FALSE(shape->Selected());
    EXPECT_TRUE(view.Document().Shapes(1)->Selected());
    ExpectOneUndoStepBack();
}

TEST_F(EditingTest, DoubleClickEditsATextTypedThroughKeysAndInputMethod)
{
    auto owned = std::make_unique<TdtpTextShape>();
    owned->SetBounds(10, 50, 0, 0);
    TdtpTextShape* text = owned.get();
    view.Document().AddShape(std::move(owned));
    text->SetText(QStringLiteral("Old"));
    view.Document().ClearUndo();
    original = Xml();
    const float oldWidth = text->DocWidth();
    const QPoint inside = Px(10 + text->DocWidth() / 2, 50 + text->DocHeight() / 2);
    // A click comes before the double-click, as in a real double-click. The double-click then
    // opens the text for editing.
    Click(inside);
    Send(QEvent::MouseButtonDblClick, inside, Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, inside, Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(view.Document().EditedShape(), text);
    view.setFocus();
    for (QChar c : QStringLiteral("Grüße 12 €")) {  // replaces the text, all selected at the start
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&view, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&view, &release);
    }
    // An input-method commit adds its text at the caret, the same way typed keys do.
    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral("é"));  // a dead key or an input method composes it
    QApplication::sendEvent(&view, &composed);
    EXPECT_EQ(text->Text(), QStringLiteral("Grüße 12 €é"));
    EXPECT_GT(text->DocWidth(), oldWidth);  // sized to its text while typing
    // The click at (90, 5) is away from every shape.
    Click(Px(90, 5));  // a press outside ends the edit, keeping the text
    EXPECT_EQ(view.Document().EditedShape(), nullptr);
    EXPECT_EQ(text->Text(), QStringLiteral("Grüße 12 €é"));
    ExpectOneUndoStepBack();
    EXPECT_EQ(text->Text(), QStringLiteral("Old"));
}

TEST_F(EditingTest, DeleteWaitsUntilTheDragIsOver)
{
    Click(Px(30, 20));
    view.setFocus();
    // The press and move start a drag of (10, 5) mm. Delete during the drag changes nothing; after
    // the release the shape sits at (20, 15), and a second Delete removes it.
    Send(QEvent::MouseButtonPress, Px(30, 20), Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseMove, Px(40, 25), Qt::NoButton, Qt::LeftButton);
    QTest::keyClick(&view, Qt::Key_Delete);
    EXPECT_EQ(view.Document().ShapeCount(), 1);
    Send(QEvent::MouseButtonRelease, Px(40, 25), Qt::LeftButton, Qt::NoButton);
    ExpectBounds(shape, {20, 15, 40, 20});
    QTest::keyClick(&view, Qt::Key_Delete);
    EXPECT_EQ(view.Document().ShapeCount(), 0);
}

}  // namespace
}  // namespace tessaly::view
