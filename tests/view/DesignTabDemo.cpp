// Shows the design tab with a label of texts at a zoom, for looking at it under xvfb:
//   view_demo [zoom percent] [seconds] [--shots DIR]
// With --shots it plays a selection, a rotation, a rubber band and a text edit with synthetic mouse
// and key events and saves a screenshot of each into DIR.
#include "app/DesignTab.h"
#include "view/ViewEditing.h"

#include "document/shapes/FreehandShape.h"
#include "document/shapes/LineShape.h"
#include "document/shapes/RectangleShapes.h"
#include "document/shapes/TextShape.h"

#include <QApplication>
#include <cmath>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

using namespace tessaly;

namespace {

void Mouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    // A move reports no triggering button, while press, release and double-click report the left
    // one; `buttons` gives the buttons held after the event, so callers pass NoButton on a
    // release. Processing events after each send lets the view repaint and run its timers before
    // the next step.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
    QApplication::processEvents();
}

// Each character goes out as a key press with key code 0 and the character as its text, with no
// release. Events are processed once at the end, so the whole string is in before the next shot.
void Type(QWidget* target, const QString& text)
{
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
    }
    QApplication::processEvents();
}

// Pending events are processed first so the grab shows the state after the last event. The zoom is
// truncated into the file name: folder "shots", name "selection" and zoom 150.7 give
// "shots/selection-150.png".
void Shoot(QWidget& window, const QString& folder, const QString& name, float zoom)
{
    QApplication::processEvents();
    window.grab().save(QStringLiteral("%1/%2-%3.png").arg(folder, name).arg(int(zoom)));
}

// Inserts a line by dragging leftward, moves its first point by its handle, then draws two
// freehand strokes.
void PlayLineScenes(app::DesignTab& tab, const QString& folder, float zoom)
{
    // The scenes share the view, its viewport and its document with PlayScenes. Here `px` takes
    // millimetres local to the current page and returns viewport pixels.
    view::TdtpDocumentView* view = tab.Fdocument();
    QWidget* port = view->viewport();
    auto& doc = view->Document();
    const auto px = [&](double x, double y) { return doc.DocToScreen(doc.CurrentPage()->LocalToDoc({x, y})); };
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(view, &escape);  // ends the text edit
    auto line = std::make_unique<document::TdtpLineShape>();
    line->Arrow(1).SetStyle(document::TdtpArrowStyle::Arrow);
    line->SetLineWidth(0.5f);
    // The editing interaction takes ownership of the line. The press, moves and release that
    // follow give its two ends: from (58, 8) leftward and down to (40, 22).
    view->EditingInteraction().Editing().InsertShapeByDrag(std::move(line));
    Mouse(port, QEvent::MouseButtonPress, px(58, 8), Qt::LeftButton);
    Mouse(port, QEvent::MouseMove, px(50, 14), Qt::LeftButton);
    Mouse(port, QEvent::MouseMove, px(40, 22), Qt::LeftButton);
    Mouse(port, QEvent::MouseButtonRelease, px(40, 22), Qt::NoButton);
    Shoot(tab, folder, QStringLiteral("line-inserted"), zoom);
    // A second press at (58, 8), where the first drag started, lands on the line's first point.
    // The shot before the release captures the point in mid-drag.
    Mouse(port, QEvent::MouseButtonPress, px(58, 8), Qt::LeftButton);
    Mouse(port, QEvent::MouseMove, px(58, 14), Qt::LeftButton);
    Mouse(port, QEvent::MouseMove, px(60, 20), Qt::LeftButton);
    Shoot(tab, folder, QStringLiteral("line-point-dragging"), zoom);
    Mouse(port, QEvent::MouseButtonRelease, px(60, 20), Qt::NoButton);
    Shoot(tab, folder, QStringLiteral("line-point-moved"), zoom);
    // The freehand shape is inserted by click, so the press and release at (45, 30) place it
    // before any stroke is drawn.
    view->EditingInteraction().Editing().InsertShapeByClick(std::make_unique<document::TdtpFreehandShape>());
    Mouse(port, QEvent::MouseButtonPress, px(45, 30), Qt::LeftButton);
    Mouse(port, QEvent::MouseButtonRelease, px(45, 30), Qt::NoButton);
    // Each stroke is a wave from x 40 to x 60 in 20 steps of 1 mm, with y offset by 3·sin(i/3);
    // for example, i = 3 gives y + 2.52. The second stroke runs 6 mm below the first. Each release
    // is at the last move's point.
    for (int stroke = 0; stroke < 2; ++stroke) {
        const double y = 30 + stroke * 6;
        Mouse(port, QEvent::MouseButtonPress, px(40, y), Qt::LeftButton);
        for (int i = 1; i <= 20; ++i)
            Mouse(port, QEvent::MouseMove, px(40 + i, y + 3 * std::sin(i / 3.0)), Qt::LeftButton);
        Mouse(port, QEvent::MouseButtonRelease, px(60, y + 3 * std::sin(20 / 3.0)), Qt::NoButton);
    }
    Shoot(tab, folder, QStringLiteral("freehand-drawing"), zoom);
    // The shot taken after Return is saved as freehand-done.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(view, &enter);
    Shoot(tab, folder, QStringLiteral("freehand-done"), zoom);
}

// Plays the editing scenes on the first and the third text of the label.
void PlayScenes(app::DesignTab& tab, const QString& folder, float zoom)
{
    view::TdtpDocumentView* view = tab.Fdocument();
    QWidget* port = view->viewport();
    auto& doc = view->Document();
    // Index 0 is "Tessaly", the first shape main adds; the other texts, the memo and the frames
    // come after it.
    document::TdtpShape* text = doc.Shapes(0);
    // Points are given in the local coordinates of a shape or of the page, so they stay on that
    // shape wherever it lies on screen.
    const auto px = [&](const document::TdtpShape* s, double x, double y) { return doc.DocToScreen(s->LocalToDoc({x, y})); };
    const QPoint inside = px(text, text->DocWidth() / 2, text->DocHeight() / 2);
    Mouse(port, QEvent::MouseButtonPress, inside, Qt::LeftButton);
    Mouse(port, QEvent::MouseButtonRelease, inside, Qt::NoButton);
    Shoot(tab, folder, QStringLiteral("selection"), zoom);
    // This point is 5 mm above the middle of the top edge, where EditingTest hits the rotation
    // handle. The moves after it are in screen pixels, so the angle turned depends on the zoom.
    const QPoint rotation = px(text, text->DocWidth() / 2, -5);
    Mouse(port, QEvent::MouseButtonPress, rotation, Qt::LeftButton);
    Mouse(port, QEvent::MouseMove, rotation + QPoint(30, 10), Qt::LeftButton);
    Mouse(port, QEvent::MouseMove, rotation + QPoint(60, 30), Qt::LeftButton);
    Shoot(tab, folder, QStringLiteral("rotating"), zoom);
    Mouse(port, QEvent::MouseButtonRelease, rotation + QPoint(60, 30), Qt::NoButton);
    Shoot(tab, folder, QStringLiteral("rotated"), zoom);
    // The band runs from page (2, 30) to page (45, 62) in millimetres. Only the middle move is a
    // pixel offset.
    const QPoint corner = px(doc.CurrentPage(), 2, 30);
    Mouse(port, QEvent::MouseButtonPress, corner, Qt::LeftButton);
    Mouse(port, QEvent::MouseMove, corner + QPoint(40, 40), Qt::LeftButton);
    Mouse(port, QEvent::MouseMove, px(doc.CurrentPage(), 45, 62), Qt::LeftButton);
    Shoot(tab, folder, QStringLiteral("rubberband"), zoom);
    Mouse(port, QEvent::MouseButtonRelease, px(doc.CurrentPage(), 45, 62), Qt::NoButton);
    Shoot(tab, folder, QStringLiteral("selected-by-band"), zoom);
    // Index 2 is the third text main adds, "Prix: 12,50 EUR".
    document::TdtpShape* memo = doc.Shapes(2);
    // The point lies 90 % of the way across the text, near its end.
    const QPoint inMemo = px(memo, memo->DocWidth() * 0.9, memo->DocHeight() / 2);
    // The press and release select the text. The double-click and second release then follow the
    // order Qt delivers for a real double-click, and they open the text for editing.
    Mouse(port, QEvent::MouseButtonPress, inMemo, Qt::LeftButton);
    Mouse(port, QEvent::MouseButtonRelease, inMemo, Qt::NoButton);
    Mouse(port, QEvent::MouseButtonDblClick, inMemo, Qt::LeftButton);
    Mouse(port, QEvent::MouseButtonRelease, inMemo, Qt::NoButton);
    Type(view, QStringLiteral(" Grüße 12 €"));
    Shoot(tab, folder, QStringLiteral("editing"), zoom);
    // The text edit opened here is still active when the line scenes start.
    PlayLineScenes(tab, folder, zoom);
}

// A frame round the label, and an ellipse, a rounded rectangle and a line with arrows below the texts.
void AddFrames(document::TdtpDocument& doc)
{
    // SetBounds takes left, top, width and height. On the 63.5 × 72 mm page that main sets, this
    // frame leaves a 1.5 mm margin on every side: 1.5 + 60.5 + 1.5 = 63.5 and 1.5 + 69 + 1.5 = 72.
    auto frame = std::make_unique<document::TdtpRectangleShape>();
    frame->SetBounds(1.5f, 1.5f, 60.5f, 69);
    frame->SetUseFill(false);
    frame->SetOutlineWidth(0.5f);
    doc.AddShape(std::move(frame));
    auto ellipse = std::make_unique<document::TdtpEllipseShape>();
    ellipse->SetBounds(5, 62, 14, 7);
    ellipse->SetFillColor(0x00C0FFFF);
    ellipse->SetOutlineWidth(0.3f);
    doc.AddShape(std::move(ellipse));
    auto round = std::make_unique<document::TdtpRoundRectShape>();
    round->SetBounds(22, 62, 16, 7);
    round->SetCornerWidth(2);
    round->SetCornerHeight(2);
    round->SetUseFill(false);
    round->SetOutlineWidth(0);
    doc.AddShape(std::move(round));
    auto line = std::make_unique<document::TdtpLineShape>();
    line->SetLinePoints({41, 68}, {58, 63});
    line->SetLineWidth(0.4f);
    // Arrow(0) gets an oval 3 long and 3 wide. Arrow(1) gets a stealth arrow at the size it
    // already has.
    line->Arrow(0).SetStyle(document::TdtpArrowStyle::Oval);
    line->Arrow(1).SetStyle(document::TdtpArrowStyle::StealthArrow);
    line->Arrow(0).SetLength(3);
    line->Arrow(0).SetWidth(3);
    doc.AddShape(std::move(line));
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Qt's toFloat and toInt return 0 for text that is not a number.
    const float zoom = argc > 1 ? QString::fromLatin1(argv[1]).toFloat() : 100;
    const int seconds = argc > 2 ? QString::fromLatin1(argv[2]).toInt() : 5;
    // The tab looks up each UI text by number through this function; here every text is "UI text
    // n".
    app::DesignTab tab([](int n) { return QStringLiteral("UI text %1").arg(n); });
    auto& doc = tab.Fdocument()->Document();
    doc.SetColor(0xA0A0A0);
    doc.SetPageWidth(63.5f);
    doc.SetPageHeight(72);
    const char* texts[] = {"Tessaly", "Label 63.5 x 72 mm", "Prix: 12,50 EUR", "Ref. 0042-A"};
    float top = 5;
    // The texts are stacked downward: each next top is the previous top plus that text's height
    // plus 3 mm. A first text 7 mm high would put the second at 15. The text is set after the
    // shape is added, and the height is read only after that. `raw` keeps access to the shape once
    // the document owns it.
    for (const char* text : texts) {
        auto shape = std::make_unique<document::TdtpTextShape>();
        shape->SetBounds(5, top, 0, 0);
        // Only the first text has a top below 6, since every later top is at least 8. So the first
        // text is 8 high and the others 4.
        shape->SetFontHeight(top < 6 ? 8 : 4);
        auto* raw = shape.get();
        doc.AddShape(std::move(shape));
        raw->SetText(QString::fromUtf8(text));
        top += raw->DocHeight() + 3;
    }
    auto memo = std::make_unique<document::TdtpMemoShape>();
    memo->SetBounds(5, 50, 50, 10);
    auto* rawMemo = memo.get();
    doc.AddShape(std::move(memo));
    rawMemo->SetFontHeight(3);
    rawMemo->SetAlignment(document::taCenter);
    // The \r\n splits the memo into two centred lines.
    rawMemo->SetText(QStringLiteral("Multi-line memo\r\ncentred"));
    AddFrames(doc);
    tab.resize(1000, 720);
    tab.show();
    tab.Fdocument()->SetZoomPercent(zoom);
    tab.Fdocument()->SetHelperMethod(document::TdtpHelperMethodType::hmGrid);
    // Index 0 is the program name, so a match has to be above 0 and needs an argument after it for
    // the folder. Otherwise the window only stays open for `seconds`.
    const int shots = app.arguments().indexOf(QStringLiteral("--shots"));
    if (shots > 0 && shots + 1 < app.arguments().size()) {
        const QString folder = app.arguments().at(shots + 1);
        QDir().mkpath(folder);
        tab.Fdocument()->setFocus();
        // The 300 ms delay lets the shown window settle before the first synthetic event. The
        // lambda captures `tab`, `folder` and `zoom` by reference; they live until exec returns,
        // and the lambda ends by quitting.
        QTimer::singleShot(300, &app, [&] {
            PlayScenes(tab, folder, zoom);
            app.quit();
        });
        return app.exec();
    }
    QTimer::singleShot(seconds * 1000, &app, &QApplication::quit);
    return app.exec();
}
