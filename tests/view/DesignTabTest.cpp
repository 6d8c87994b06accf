// The design tab: the view between its rulers and the zoom buttons with their hints.
#include "app/DesignTab.h"

#include <QToolButton>
#include <QTest>

#include <gtest/gtest.h>

namespace tessaly::app {
namespace {

// The three buttons are found by object name, and their tooltips come from the text function under
// numbers 41, 44 and 45. Plus scales the screen dots per millimetre by 1.1, minus scales them
// back, and the page button makes the whole page height fit inside the viewport.
TEST(DesignTab, ZoomButtonsDriveTheViewAndCarryTheirHints)
{
    DesignTab tab([](int n) { return QStringLiteral("text %1").arg(n); });
    tab.resize(800, 600);
    tab.show();
    auto* view = tab.findChild<view::TdtpDocumentView*>(QStringLiteral("Fdocument"));
    ASSERT_TRUE(view);
    // After a reset the current scale becomes the baseline for the button steps.
    view->ResetZoom();
    const float fit = view->ScreenDpm();
    auto* plus = tab.findChild<QToolButton*>(QStringLiteral("spzoomplus"));
    auto* minus = tab.findChild<QToolButton*>(QStringLiteral("spzoommoins"));
    auto* page = tab.findChild<QToolButton*>(QStringLiteral("spzoompage"));
    ASSERT_TRUE(plus && minus && page);
    EXPECT_EQ(plus->toolTip(), QStringLiteral("text 41"));
    EXPECT_EQ(minus->toolTip(), QStringLiteral("text 44"));
    EXPECT_EQ(page->toolTip(), QStringLiteral("text 45"));
    QTest::mouseClick(plus, Qt::LeftButton);
    EXPECT_NEAR(view->ScreenDpm(), fit * 1.1, 1e-3);
    QTest::mouseClick(minus, Qt::LeftButton);
    EXPECT_NEAR(view->ScreenDpm(), fit, 1e-3);
    QTest::mouseClick(page, Qt::LeftButton);
    // Page height in millimetres times dots per millimetre is the page height in viewport pixels.
    EXPECT_LT(view->Document().PageHeight() * view->ScreenDpm(), view->viewport()->height());
}

TEST(DesignTab, RulersLineUpWithTheViewport)
{
    // An empty text function is enough here, because this test reads no hint.
    DesignTab tab({});
    tab.resize(800, 600);
    tab.show();
    view::TdtpDocumentView* view = tab.Fdocument();
    view->ResetZoom();
    // The top ruler starts where the viewport starts, so ruler pixels are viewport pixels.
    EXPECT_EQ(tab.RulerTop()->mapTo(&tab, QPoint(0, 0)).x(), view->viewport()->mapTo(&tab, QPoint(0, 0)).x());
    EXPECT_EQ(tab.RulerLeft()->mapTo(&tab, QPoint(0, 0)).y(), view->viewport()->mapTo(&tab, QPoint(0, 0)).y());
    // Each ruler's offset equals the page origin on its axis, so the ruler's zero lies on the page
    // edge.
    EXPECT_EQ(tab.RulerTop()->Offset(), view->PageOrigin().x());
    EXPECT_EQ(tab.RulerLeft()->Offset(), view->PageOrigin().y());
}

}  // namespace
}  // namespace tessaly::app

namespace tessaly::app {
namespace {

// Shift+Right moves the selected shape 1 mm, from 10 to 11. Ctrl+Z undoes; Ctrl+Y and Ctrl+Shift+Z
// both redo; the undo and redo buttons do the same. Once the document is read-only, Undo on the
// tab leaves the move in place.
TEST(DesignTab, UndoAndRedoKeysAndButtons)
{
    DesignTab tab([](int n) { return QStringLiteral("text %1").arg(n); });
    tab.resize(800, 600);
    tab.show();
    view::TdtpDocumentView* view = tab.Fdocument();
    auto shape = std::make_unique<document::TdtpShape>();
    shape->SetBounds(10, 10, 20, 10);
    document::TdtpShape* raw = shape.get();
    view->Document().AddShape(std::move(shape));
    // Clearing the undo history after the add means the first Ctrl+Z can only take back the move.
    view->Document().ClearUndo();
    raw->SetSelected(true);
    tab.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tab));  // shortcuts go to the active window
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_NEAR(raw->DocLeft(), 11, 1e-4);
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NEAR(raw->DocLeft(), 10, 1e-4);
    QTest::keyClick(view, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_NEAR(raw->DocLeft(), 11, 1e-4);
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    // After the undo returns the shape to 10, Ctrl+Shift+Z has to bring it back to 11.
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_NEAR(raw->DocLeft(), 11, 1e-4);
    auto* undo = tab.findChild<QToolButton*>(QStringLiteral("spannuler"));
    auto* redo = tab.findChild<QToolButton*>(QStringLiteral("spretablir"));
    ASSERT_TRUE(undo && redo);
    // startsWith lets the tooltip carry more text after the hint's own text.
    EXPECT_TRUE(undo->toolTip().startsWith(QStringLiteral("text 281")));
    QTest::mouseClick(undo, Qt::LeftButton);
    EXPECT_NEAR(raw->DocLeft(), 10, 1e-4);
    QTest::mouseClick(redo, Qt::LeftButton);
    EXPECT_NEAR(raw->DocLeft(), 11, 1e-4);
    view->Document().SetReadOnly(true);  // the design lock
    tab.Undo();
    EXPECT_NEAR(raw->DocLeft(), 11, 1e-4);
}

}  // namespace
}  // namespace tessaly::app
