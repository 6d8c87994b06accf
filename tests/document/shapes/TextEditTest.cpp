// In-place editing of text shapes on a document page: typing with auto-size, cancel and accept
// keys, the caret placed by the mouse, the end of the edit by a press outside, painting of the
// caret and selection, and the caret blink.
#include "ShapesTestSupport.h"

#include "document/shapes/LineEdit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace tessaly::document {
namespace {

using test::AddShape;

// The screen resolution `kDpm150` and the window at (0, 0) fix the mapping from shape millimetres
// to viewport pixels. The pixel checks below rely on this mapping, with `kDpm150` serving as
// pixels per millimetre.
class TextEditTest : public ::testing::Test {
protected:
    TextEditTest()
    {
        document.SetScreenDpm(kDpm150);
        document.SetWindowPosition(0, 0);
    }

    // Each shape is placed at (20, 20) with zero size and gets its text only after it is on the
    // page. The tests then read the size the shape takes from that text.
    template <class T = TdtpTextShape>
    T* AddText(const QString& text)
    {
        auto shape = std::make_unique<T>();
        shape->SetBounds(20, 20, 0, 0);
        T* raw = AddShape(document, std::move(shape));
        raw->SetText(text);
        return raw;
    }

    // Sends one `KeyPress` per UTF-16 unit of the text.
    static void Type(TdtpShape& shape, const QString& text)
    {
        for (QChar c : text)
            shape.KeyPress(c);
    }

    static int Key(TdtpShape& shape, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        shape.KeyDown(key, modifiers);
        return key;
    }

    // The viewport pixel over the caret place `index`, a third of the way into its character and
    // half way down the line.
    static QPoint ScreenOfChar(const TdtpTextBaseShape& shape, int index)
    {
        // `CharPositions` holds one more entry than there are characters, so `index + 1` is valid
        // for every character index. For example, x 2.0 and next 5.0 give a point at 3.0. That
        // point lies left of the character's middle, so a press there lands the caret before the
        // character.
        const auto& positions = shape.CharPositions();
        const double x = positions[size_t(index)].x(), next = positions[size_t(index) + 1].x();
        const QPointF local(x + (next - x) / 3, positions[size_t(index)].y() + shape.LineHeightMm() / 2);
        // The point is floored to whole pixels after mapping, so the same index works when the
        // shape is turned.
        const QPointF screen = shape.LocalToScreen(local);
        return {int(std::floor(screen.x())), int(std::floor(screen.y()))};
    }

    QImage PaintEditDecorations(TdtpTextBaseShape& shape) const
    {
        // Only `PaintSelection` draws on this white image, so every non-white pixel is caret,
        // selection or edit border.
        QImage image(800, 500, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        shape.PaintSelection(painter);
        return image;
    }

    TdtpDocument document;
};

TEST_F(TextEditTest, TypingReplacesTheTextAndAutoSizeFollows)
{
    TdtpTextShape* shape = AddText(QStringLiteral("ab"));
    const float width = shape->DocWidth();
    // Starting the edit selects all of "ab", so the first typed character replaces it.
    document.StartShapeEdit(shape);
    ASSERT_EQ(document.EditedShape(), shape);
    ASSERT_TRUE(shape->Editing());
    EXPECT_EQ(shape->SelLength(), 2);  // everything selected at the start

    // Ten characters with non-ASCII letters and the euro sign, giving eleven caret positions. The
    // last position must stay inside the grown width.
    const QString typed = QStringLiteral("Grüße 12 €");
    Type(*shape, typed);
    EXPECT_EQ(shape->Text(), typed);
    EXPECT_EQ(shape->CaretIndex(), typed.size());
    EXPECT_GT(shape->DocWidth(), width);
    ASSERT_EQ(shape->CharPositions().size(), size_t(typed.size()) + 1);  // the positions follow
    EXPECT_GT(shape->CharPositions().back().x(), shape->CharPositions()[5].x());
    EXPECT_LE(shape->CharPositions().back().x(), shape->DocWidth() + 1e-3);

    // Backspace deletes the last character. Home then moves the caret to 0, where "«" is inserted.
    EXPECT_EQ(Key(*shape, Qt::Key_Backspace), 0);  // consumed
    EXPECT_EQ(shape->Text(), QStringLiteral("Grüße 12 "));
    EXPECT_EQ(Key(*shape, Qt::Key_Home), 0);
    Type(*shape, QStringLiteral("«"));
    EXPECT_EQ(shape->Text(), QStringLiteral("«Grüße 12 "));
    // Character 0x7f arriving through `KeyPress` must change nothing.
    QChar control(u'\x7f');  // the text of the Delete key
    shape->KeyPress(control);
    EXPECT_EQ(shape->Text(), QStringLiteral("«Grüße 12 "));
}

TEST_F(TextEditTest, KeysThatEndTheEdit)
{
    // `memo` picks `TdtpMemoShape` over `TdtpTextShape`. `ends` says whether the key finishes the
    // edit. `text` is the text expected afterwards: "Label" when cancelled, "Labelxyz" when
    // accepted, and a CRLF added when Enter in a memo breaks the line.
    struct Case { const char* name; bool memo; int key; Qt::KeyboardModifiers modifiers; bool ends; const char* text; };
    const Case cases[] = {
        {"escape cancels", false, Qt::Key_Escape, Qt::NoModifier, true, "Label"},
        {"ctrl+break cancels", true, Qt::Key_Pause, Qt::ControlModifier, true, "Label"},
        {"enter accepts a single line", false, Qt::Key_Return, Qt::NoModifier, true, "Labelxyz"},
        {"tab accepts", true, Qt::Key_Tab, Qt::NoModifier, true, "Labelxyz"},
        {"f2 accepts", false, Qt::Key_F2, Qt::NoModifier, true, "Labelxyz"},
        {"enter in a memo breaks the line", true, Qt::Key_Enter, Qt::NoModifier, false, "Labelxyz\r\n"},
    };
    for (const Case& c : cases) {
        TdtpTextBaseShape* shape = c.memo ? static_cast<TdtpTextBaseShape*>(AddText<TdtpMemoShape>(QStringLiteral("Label")))
                                          : AddText(QStringLiteral("Label"));
        const float width = shape->DocWidth();
        document.StartShapeEdit(shape);
        EXPECT_EQ(Key(*shape, Qt::Key_End), 0);
        Type(*shape, QStringLiteral("xyz"));
        EXPECT_EQ(Key(*shape, c.key, c.modifiers), 0) << c.name;
        EXPECT_EQ(shape->Text(), QString::fromLatin1(c.text)) << c.name;
        EXPECT_EQ(document.EditedShape() == nullptr, c.ends) << c.name;
        EXPECT_EQ(shape->Editing(), !c.ends) << c.name;
        // Only the cancelled cases restore "Label", and with it the width measured before the
        // edit.
        if (c.ends && QString::fromLatin1(c.text) == QStringLiteral("Label")) {
            EXPECT_FLOAT_EQ(shape->DocWidth(), width) << c.name;  // the size comes back with the text
        }
        // Ends any edit still open, as in the memo Enter case, so the next case's `StartShapeEdit`
        // begins from no edited shape.
        document.EndShapeEdit(true);
    }
}

TEST_F(TextEditTest, MousePressPlacesTheCaretOnTheCharacter)
{
    // Turned by 90°, the shape is hit-tested through the same `LocalToScreen` mapping, so each
    // character index must still be found.
    for (const float angle : {0.0f, 90.0f}) {
        TdtpTextShape* shape = AddText(QStringLiteral("Tessaly"));
        shape->SetDocAngle(angle);
        document.StartShapeEdit(shape);
        for (int i = 0; i < 7; ++i) {
            const QPoint p = ScreenOfChar(*shape, i);
            EXPECT_EQ(shape->EditCursor(p), Qt::IBeamCursor);
            shape->MouseDown(Qt::LeftButton, Qt::NoModifier, p.x(), p.y());
            shape->MouseUp(Qt::LeftButton, Qt::NoModifier, p.x(), p.y());
            EXPECT_EQ(shape->CaretIndex(), i) << "angle " << angle;
            EXPECT_EQ(shape->SelLength(), 0);
        }
        // A click at 2 followed by a Shift-click at 5 selects characters 2 to 4. Dragging from 5
        // back to 2 selects the same three characters, with the caret at the end where the drag
        // stopped.
        const QPoint c2 = ScreenOfChar(*shape, 2), c5 = ScreenOfChar(*shape, 5);
        shape->MouseDown(Qt::LeftButton, Qt::NoModifier, c2.x(), c2.y());
        shape->MouseUp(Qt::LeftButton, Qt::NoModifier, c2.x(), c2.y());
        shape->MouseDown(Qt::LeftButton, Qt::ShiftModifier, c5.x(), c5.y());  // Shift extends
        shape->MouseUp(Qt::LeftButton, Qt::NoModifier, c5.x(), c5.y());
        EXPECT_EQ(shape->SelStart(), 2);
        EXPECT_EQ(shape->SelLength(), 3);
        shape->MouseDown(Qt::LeftButton, Qt::NoModifier, c5.x(), c5.y());  // dragging selects
        shape->MouseMove(Qt::NoModifier, c2.x(), c2.y());
        shape->MouseUp(Qt::LeftButton, Qt::NoModifier, c2.x(), c2.y());
        EXPECT_EQ(shape->SelStart(), 2);
        EXPECT_EQ(shape->SelLength(), 3);
        EXPECT_EQ(shape->CaretIndex(), 2);
        // "Tessaly" is one word, so a double click anywhere in it selects all 7 characters.
        shape->MouseDblClick(Qt::LeftButton, Qt::NoModifier, c2.x(), c2.y());  // a word
        EXPECT_EQ(shape->SelLength(), 7);
        document.EndShapeEdit(true);
    }
}

TEST_F(TextEditTest, PressOutsideEndsTheEditAccepting)
{
    TdtpTextShape* shape = AddText(QStringLiteral("Label"));
    document.StartShapeEdit(shape);
    Type(*shape, QStringLiteral("xy"));
    // This point is 5 mm right of the shape, beyond the 1 mm edit border, so it shows the arrow
    // cursor. A press there ends the edit accepting "xy", which replaced the whole text selected
    // at the start.
    const QPointF outside = shape->LocalToScreen({shape->DocWidth() + 5, shape->DocHeight() / 2});
    EXPECT_EQ(shape->EditCursor(outside.toPoint()), Qt::ArrowCursor);
    shape->MouseDown(Qt::LeftButton, Qt::NoModifier, int(outside.x()), int(outside.y()));
    EXPECT_EQ(document.EditedShape(), nullptr);
    EXPECT_FALSE(shape->Editing());
    EXPECT_EQ(shape->Text(), QStringLiteral("xy"));
}

TEST_F(TextEditTest, TextSetFromOutsideReachesTheEditor)
{
    TdtpTextShape* shape = AddText(QStringLiteral("Label"));
    document.StartShapeEdit(shape);
    const QPoint p = ScreenOfChar(*shape, 2);
    shape->MouseDown(Qt::LeftButton, Qt::NoModifier, p.x(), p.y());
    // The new text reaches the editor while the caret stays at index 2. The typed X therefore
    // gives "DiXfferent", with 11 positions for 10 characters.
    shape->SetText(QStringLiteral("Different"));  // an undo or the element panel
    Type(*shape, QStringLiteral("X"));
    EXPECT_EQ(shape->Text(), QStringLiteral("DiXfferent"));
    ASSERT_EQ(shape->CharPositions().size(), 11u);
}

TEST_F(TextEditTest, ShapeWithoutAllowEditEndsAtOnce)
{
    TdtpTextShape* shape = AddText(QStringLiteral("Label"));
    // With editing disallowed, `StartShapeEdit` never enters the edit and fires `OnDblClick` once
    // instead.
    shape->SetAllowEdit(false);
    int doubleClicks = 0;
    shape->OnDblClick = [&](TdtpShape*) { ++doubleClicks; };
    document.StartShapeEdit(shape);
    EXPECT_EQ(document.EditedShape(), nullptr);
    EXPECT_FALSE(shape->Editing());
    EXPECT_EQ(doubleClicks, 1);
}

TEST_F(TextEditTest, PaintSelectionDrawsCaretSelectionAndBorder)
{
    TdtpTextShape* shape = AddText(QStringLiteral("Tessaly"));
    document.StartShapeEdit(shape);
    const QPoint p = ScreenOfChar(*shape, 3);
    shape->MouseDown(Qt::LeftButton, Qt::NoModifier, p.x(), p.y());
    ASSERT_EQ(shape->CaretIndex(), 3);

    // The caret is found by its exact colour. It must sit on position 3's screen x, start at the
    // line top, be one line height times `kDpm150` tall and be at most 3 pixels wide.
    const QRgb caretColour = ColorToRgb(0x800000);
    QImage image = PaintEditDecorations(*shape);
    const QRect caret = test::InkBox(image, [&](QRgb c) { return c == caretColour; });
    ASSERT_FALSE(caret.isNull());
    const QPointF top = shape->LocalToScreen(shape->CharPositions()[3]);
    EXPECT_NEAR(caret.center().x(), top.x(), 2);
    EXPECT_NEAR(caret.top(), top.y(), 1.5);
    EXPECT_NEAR(caret.height(), shape->LineHeightMm() * kDpm150, 2);
    EXPECT_LE(caret.width(), 3);
    EXPECT_TRUE(test::InkBox(image, [](QRgb c) { return qGray(c) == 128; }).isNull());  // nothing selected

    // The black edit border has its top-left corner at local (-1, -1), 1 mm outside the shape.
    const QRect frame = test::InkBox(image, [](QRgb c) { return c == qRgb(0, 0, 0); });  // HandleEdgeColor
    const QPointF corner = shape->LocalToScreen({-1, -1});
    EXPECT_NEAR(frame.left(), corner.x(), 1.5);
    EXPECT_NEAR(frame.top(), corner.y(), 1.5);

    // Shift+End selects from the caret at 3 to the end at 7. The grey hatching has sparse pixels,
    // so its extent is checked against positions 3 and 7 only to within 8 pixels.
    EXPECT_EQ(Key(*shape, Qt::Key_End, Qt::ShiftModifier), 0);
    image = PaintEditDecorations(*shape);
    const QRect hatch = test::InkBox(image, [](QRgb c) { return c == qRgb(128, 128, 128); });
    ASSERT_FALSE(hatch.isNull());
    EXPECT_NEAR(hatch.left(), top.x(), 8);  // the hatching has a pixel every few columns
    EXPECT_NEAR(hatch.right(), shape->LocalToScreen(shape->CharPositions()[7]).x(), 8);

    shape->SetPaintEditBorder(false);
    image = PaintEditDecorations(*shape);
    EXPECT_TRUE(test::InkBox(image, [](QRgb c) { return c == qRgb(0, 0, 0); }).isNull());
}

TEST_F(TextEditTest, CaretBlinksAndRepaintsWhileEditing)
{
    TdtpTextShape* shape = AddText(QStringLiteral("Label"));
    std::vector<QRect> invalidated;
    document.OnInvalidate = [&](TdtpDocument*, const QRect& rect) { invalidated.push_back(rect); };
    document.StartShapeEdit(shape);
    // The repaint on starting the edit must cover the edit border, 1 mm round the shape.
    EXPECT_TRUE(shape->CaretVisible());
    // The repaints reach the edit border 1 mm round the shape.
    const QRect border = QPolygonF({shape->LocalToScreen({-1, -1}), shape->LocalToScreen({shape->DocWidth() + 1.0, shape->DocHeight() + 1.0})})
                             .boundingRect().toAlignedRect();
    ASSERT_FALSE(invalidated.empty());
    EXPECT_TRUE(invalidated.back().contains(border));
    invalidated.clear();
    // An immediate `Animate` finds no change of blink phase and invalidates nothing. After a 450
    // ms wait, the next call hides the caret and asks for a repaint.
    shape->Animate();
    EXPECT_TRUE(invalidated.empty());  // no change of phase yet
    std::this_thread::sleep_for(std::chrono::milliseconds(450));
    shape->Animate();
    EXPECT_FALSE(shape->CaretVisible());
    EXPECT_FALSE(invalidated.empty());
    Type(*shape, QStringLiteral("a"));
    EXPECT_TRUE(shape->CaretVisible());  // typing shows the caret again
    document.EndShapeEdit(true);
    invalidated.clear();
    // Once the edit has ended, `Animate` asks for no repaint.
    shape->Animate();
    EXPECT_TRUE(invalidated.empty());
}

TEST_F(TextEditTest, HostileTextsArePastedAndEditedSafely)
{
    // The texts cover stacked combining marks, lone surrogates, mixed right-to-left script, a
    // joined emoji with zero-width characters, control characters with every kind of line break,
    // and a 5000-character run.
    const QString texts[] = {
        QStringLiteral("e\u0301\u0301\u0301 combining"),
        QString(QChar(0xD800)) + QStringLiteral("lone") + QChar(0xDC00),
        QStringLiteral("\u05E9\u05DC\u05D5\u05DD abc \u0645\u0631\u062D\u0628\u0627"),  // right to left
        QStringLiteral("\U0001F469\u200D\U0001F469\u200D\U0001F467 \u200B\u200E|"),
        QStringLiteral("a\tb\x01c\r\nd\re\n\x7f"),
        QString(5000, QLatin1Char('W')),
    };
    QClipboard* clipboard = QGuiApplication::clipboard();
    for (const bool memo : {false, true}) {
        for (const QString& pasted : texts) {
            TdtpTextBaseShape* shape = memo ? static_cast<TdtpTextBaseShape*>(AddText<TdtpMemoShape>(QStringLiteral("x")))
                                            : AddText(QStringLiteral("x"));
            // The memo gets a fixed 30 × 30 mm box with word wrap, so pasted text wraps onto
            // several lines.
            if (memo) {
                shape->SetAutoSize(false);
                shape->SetBounds(20, 20, 30, 30);
                shape->SetWordWrap(true);
            }
            document.StartShapeEdit(shape);
            clipboard->setText(pasted);
            const QPointF middle = shape->LocalToScreen({shape->DocWidth() / 2, shape->DocHeight() / 2});
            // Paste, move, select to the end, move up and down, delete both ways and paste again.
            // After each key, a Shift-click in the middle and a paint of the decorations follow.
            const std::pair<int, Qt::KeyboardModifiers> keys[] = {
                {Qt::Key_V, Qt::ControlModifier}, {Qt::Key_Home, Qt::NoModifier}, {Qt::Key_Right, Qt::NoModifier},
                {Qt::Key_Right, Qt::NoModifier}, {Qt::Key_End, Qt::ShiftModifier}, {Qt::Key_Down, Qt::NoModifier},
                {Qt::Key_Up, Qt::ShiftModifier}, {Qt::Key_Backspace, Qt::NoModifier}, {Qt::Key_Left, Qt::NoModifier},
                {Qt::Key_Delete, Qt::NoModifier}, {Qt::Key_V, Qt::ControlModifier},
            };
            for (const auto& [key, modifiers] : keys) {
                Key(*shape, key, modifiers);
                shape->MouseDown(Qt::LeftButton, Qt::ShiftModifier, int(middle.x()), int(middle.y()));
                shape->MouseUp(Qt::LeftButton, Qt::NoModifier, int(middle.x()), int(middle.y()));
                PaintEditDecorations(*shape);
                // After every step, the length stays within `kMaxLength`, the caret lies in
                // 0..length, and there are length + 1 finite character positions.
                const int length = int(shape->Text().size());
                ASSERT_LE(length, TdtpLineEdit::kMaxLength);
                ASSERT_GE(shape->CaretIndex(), 0);
                ASSERT_LE(shape->CaretIndex(), length);
                ASSERT_EQ(shape->CharPositions().size(), size_t(length) + 1);
                for (const QPointF& p : shape->CharPositions())
                    ASSERT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y()));
            }
            // Characters below 32 from the pasted text must not survive, except CR and LF in a
            // memo.
            for (const QChar c : shape->Text())  // only printable characters, and line breaks in a memo
                EXPECT_TRUE(c.unicode() >= 32 || (memo && (c == QLatin1Char('\r') || c == QLatin1Char('\n'))));
            document.EndShapeEdit(true);
        }
    }
}

}  // namespace
}  // namespace tessaly::document
