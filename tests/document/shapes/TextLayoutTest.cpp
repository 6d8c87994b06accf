// Text layout: measuring, spans, word wrap, auto-size anchors, resizing by font scaling, undo names.
#include "ShapesTestSupport.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace tessaly::document {
namespace {

using test::AddShape;

// Each test gets a new fixture and so an empty document. AddShape takes the shapes AddText makes,
// and the raw pointers it returns are used only while that document lives.
class TextLayoutTest : public ::testing::Test {
protected:
    // Defaults to the single-line text shape; memo tests pass TdtpMemoShape. The zero width and
    // height leave the size to auto-size, which is on by default, so after SetText the box is the
    // measured text at (20, 20) unless a corner is given.
    template <class T = TdtpTextShape>
    T* AddText(const QString& text, float left = 20, float top = 20)
    {
        auto shape = std::make_unique<T>();
        shape->SetBounds(left, top, 0, 0);
        T* raw = AddShape(document, std::move(shape));
        raw->SetText(text);
        return raw;
    }
    TdtpDocument document;
};

// An empty text and a one-letter text both measure as "Www", so neither collapses to a zero or
// sliver-wide box; the first check keeps the width above 1 mm.
TEST_F(TextLayoutTest, EmptyTextMeasuresAsWww)
{
    TdtpTextShape* empty = AddText(QString());
    TdtpTextShape* www = AddText(QStringLiteral("Www"));
    EXPECT_GT(empty->DocWidth(), 1.0f);
    EXPECT_FLOAT_EQ(empty->DocWidth(), www->DocWidth());
    EXPECT_FLOAT_EQ(empty->DocHeight(), www->DocHeight());
    TdtpTextShape* i = AddText(QStringLiteral("i"));
    EXPECT_FLOAT_EQ(i->DocWidth(), www->DocWidth());  // short texts take the size of "Www" too
}

// The default font height is 12 mm, so the expected cell is 12 × 1.117 ≈ 13.4 mm, give or take
// 0.3. Auto-size widens the box as the text grows, and under the default left alignment the left
// edge holds.
TEST_F(TextLayoutTest, HeightIsTheFontCellAndWidthGrowsWithText)
{
    TdtpTextShape* shape = AddText(QStringLiteral("Tessaly labels"));
    EXPECT_NEAR(shape->DocHeight(), 12.0 * 1.117, 0.3);  // Liberation Sans: ascent + descent = 1.117 em
    const float width = shape->DocWidth();
    shape->SetText(QStringLiteral("Tessaly labels, longer"));
    EXPECT_GT(shape->DocWidth(), width);
    EXPECT_FLOAT_EQ(shape->DocLeft(), 20);  // left aligned: the left edge stays
}

// Points are 1/72 inch: 12 × 25.4 / 72 = 4.2333 mm, the unit GetFontHeight reports.
TEST_F(TextLayoutTest, FontHeightPointsConvertToMillimetres)
{
    TdtpTextShape* shape = AddText(QStringLiteral("x"));
    shape->SetFontHeightPoints(12);
    EXPECT_NEAR(shape->GetFontHeight(), 4.2333, 1e-4);
}

// CharPos is 1-based. "\r\n" counts as one break, and a lone "\r" or "\n" also ends a line, so the
// spans of "A\rB\nC" start at 1, 3 and 5. An empty text still has one empty span at 1, and a break
// at the very end opens an empty last span.
TEST_F(TextLayoutTest, MemoSpansFollowLineBreaks)
{
    struct Case { const char* text; std::vector<std::pair<int, int>> spans; };  // (CharPos, CharCount)
    const Case cases[] = {
        {"A\r\n\r\nB", {{1, 1}, {4, 0}, {6, 1}}},
        {"A\rB\nC", {{1, 1}, {3, 1}, {5, 1}}},
        {"", {{1, 0}}},
        {"AB\r\n", {{1, 2}, {5, 0}}},
    };
    for (const Case& c : cases) {
        auto* memo = AddText<TdtpMemoShape>(QString::fromLatin1(c.text));
        ASSERT_EQ(memo->SpanCount(), int(c.spans.size())) << c.text;
        for (int i = 0; i < memo->SpanCount(); ++i) {
            EXPECT_EQ(memo->Spans(i).CharPos, c.spans[size_t(i)].first) << c.text << " span " << i;
            EXPECT_EQ(memo->Spans(i).CharCount, c.spans[size_t(i)].second) << c.text << " span " << i;
        }
        // Each span, empty ones included, takes one line height, so the auto-sized height is the
        // span count times LineHeightMm.
        EXPECT_NEAR(memo->DocHeight(), memo->SpanCount() * memo->LineHeightMm(), 1e-4);
    }
}

// At a 4 mm font, widths of 15 and 22 mm force the breaks listed, while 200 mm holds the whole
// text on one line.
TEST_F(TextLayoutTest, WordWrapCutsAtSpacesAndHyphens)
{
    struct Case { const char* text; float width; std::vector<QString> lines; };
    const Case cases[] = {
        {"Hello World", 15, {"Hello", "World"}},           // the space is dropped
        {"Hello   World", 15, {"Hello", "World"}},         // so are runs of spaces
        {"well-known words", 22, {"well-known", "words"}},
        {"twenty-two", 15, {"twenty-", "two"}},            // a hyphen stays on its line
        {"Hello World", 200, {"Hello World"}},             // wide enough: one span
        {"Unbreakable", 12, {}},                           // cut by characters; checked below
    };
    for (const Case& c : cases) {
        auto* memo = AddText<TdtpMemoShape>(QString());
        memo->SetFontHeight(4);
        memo->SetWordWrap(true);
        memo->SetAutoSize(false);
        memo->SetBounds(0, 0, c.width, 50);
        memo->SetText(QString::fromLatin1(c.text));
        QStringList lines;
        for (int i = 0; i < memo->SpanCount(); ++i)
            lines << memo->Spans(i).Text();
        // An empty list marks "Unbreakable": with no space or hyphen it is cut between characters,
        // and the pieces must join back to the full text, so no character is lost.
        if (c.lines.empty()) {
            EXPECT_GE(lines.size(), 2) << c.text;
            EXPECT_EQ(lines.join(QString()), QString::fromLatin1(c.text));
        } else {
            EXPECT_EQ(lines, QStringList(c.lines.begin(), c.lines.end())) << c.text;
        }
    }
}

// Word i is 1 + i % 9 copies of letter 'a' + i % 26, followed by '-' when i % 5 is 0 and by a
// space otherwise: "a-", "bb ", "ccc ". The wrap must be greedy: every line but the last fits
// under 120 mm, and one more letter or word would not.
TEST_F(TextLayoutTest, LongParagraphsWrapIntoTheLongestLinesThatFit)
{
    QString words;
    for (int i = 0; words.size() < 4000; ++i)
        words += QString(1 + i % 9, QLatin1Char('a' + i % 26)) + QLatin1Char(i % 5 ? ' ' : '-');
    for (const QString& text : {QString(4000, QLatin1Char('m')), words}) {
        auto* memo = AddText<TdtpMemoShape>(QString());
        memo->SetAutoSize(false);
        memo->SetBounds(10, 10, 120, 20);  // wider than any of the words
        memo->SetWordWrap(true);
        QElapsedTimer clock;
        clock.start();
        memo->SetText(text);
        EXPECT_LT(clock.elapsed(), 5000);  // a few measurements per line, not one per character
        const auto width = [&](int pos, int count) { return memo->MeasureText(pos, count).width(); };
        ASSERT_GT(memo->SpanCount(), 50);
        // The last span is left out because it ends the text and need not be full.
        for (int i = 0; i + 1 < memo->SpanCount(); ++i) {
            const TdtpTextSpan& span = memo->Spans(i);
            EXPECT_LT(width(span.CharPos, span.CharCount), 120) << i;
            const int next = memo->Spans(i + 1).CharPos;
            if (text[0] == QLatin1Char('m')) {  // one word: cut where one more letter would not fit
                EXPECT_EQ(next, span.CharPos + span.CharCount) << i;
                EXPECT_GE(width(span.CharPos, span.CharCount + 1), 120) << i;
            } else {  // words: cut after a hyphen or before a space, and the next word would not fit
                // CharPos is 1-based, so index CharPos + CharCount - 2 is the span's last
                // character and CharPos + CharCount - 1 is the one just after it. The line must
                // end on its hyphen or be followed by the dropped space.
                const QChar last = text[span.CharPos + span.CharCount - 2];
                EXPECT_TRUE(last == QLatin1Char('-') || text[span.CharPos + span.CharCount - 1] == QLatin1Char(' ')) << i;
                int end = next - 1;  // 0-based end of the next word, its hyphen kept
                while (end < text.size() && text[end] != QLatin1Char(' ') && text[end] != QLatin1Char('-'))
                    ++end;
                if (end < text.size() && text[end] == QLatin1Char('-'))
                    ++end;
                // The count runs from the span's first character through the break and the whole
                // next word. Reaching 120 mm shows that the next word could not have joined this
                // line.
                EXPECT_GE(width(span.CharPos, end - span.CharPos + 1), 120) << i;
            }
        }
    }
}

// With word wrap on, auto-size keeps the 40 mm width and sets only the height, here to at least
// two lines of the 12 mm font.
TEST_F(TextLayoutTest, WordWrapKeepsTheWidthUnderAutoSize)
{
    auto* memo = AddText<TdtpMemoShape>(QString());
    memo->SetWordWrap(true);
    memo->SetBounds(0, 0, 40, 10);
    memo->SetText(QStringLiteral("Hello World again"));
    EXPECT_FLOAT_EQ(memo->DocWidth(), 40);
    EXPECT_NEAR(memo->DocHeight(), memo->SpanCount() * memo->LineHeightMm(), 1e-4);
    EXPECT_GE(memo->SpanCount(), 2);
}

// Alignment decides which edge auto-size holds fixed: left/top hold the top-left corner, right
// holds the right edge, centre holds the horizontal centre and bottom holds the bottom edge. A 20
// mm font and a longer text make the box grow, so a moved anchor would show.
TEST_F(TextLayoutTest, AutoSizeKeepsTheAlignmentAnchor)
{
    struct Case { int alignment, vertAlign; bool keepsRight, keepsBottom, keepsCentre; };
    const Case cases[] = {
        {taLeft, vaTop, false, false, false},
        {taRight, vaTop, true, false, false},
        {taCenter, vaTop, false, false, true},
        {taLeft, vaBottom, false, true, false},
    };
    for (const Case& c : cases) {
        TdtpTextShape* shape = AddText(QStringLiteral("Short"));
        shape->SetAlignment(c.alignment);
        shape->SetVertAlign(c.vertAlign);
        const QRectF before = shape->BoundingBox();
        shape->SetFontHeight(20);
        shape->SetText(QStringLiteral("A much longer text"));
        const QRectF after = shape->BoundingBox();
        ASSERT_GT(after.width(), before.width());
        if (c.keepsRight) EXPECT_NEAR(after.right(), before.right(), 1e-3);
        else if (c.keepsCentre) EXPECT_NEAR(after.center().x(), before.center().x(), 1e-3);
        else EXPECT_NEAR(after.left(), before.left(), 1e-4);
        if (c.keepsBottom) EXPECT_NEAR(after.bottom(), before.bottom(), 1e-3);
        else EXPECT_NEAR(after.top(), before.top(), 1e-4);
    }
}

// With auto-size on, doubling the box scales the font from 12 to 24 rather than stretching the
// text. Auto-size then measures at that font, so the box comes out close to twice the old size,
// not exactly twice.
TEST_F(TextLayoutTest, ResizingAnAutoSizedLineScalesItsFont)
{
    TdtpTextShape* shape = AddText(QStringLiteral("Label"));
    const float width = shape->DocWidth(), height = shape->DocHeight();
    shape->SetBounds(shape->DocLeft(), shape->DocTop(), width * 2, height * 2);
    EXPECT_FLOAT_EQ(shape->GetFontHeight(), 24);
    EXPECT_NEAR(shape->DocHeight(), 2 * height, 0.3);  // auto-size gives the final size
    EXPECT_NEAR(shape->DocWidth(), 2 * width, 0.6);
}

// With auto-size off, SetBounds keeps the 100 × 30 box and the 12 mm font and moves the spans
// instead. Right alignment puts the span's end, X + Width, at the box width.
TEST_F(TextLayoutTest, WithoutAutoSizeTheBoxIsKeptAndSpansRealigned)
{
    TdtpTextShape* shape = AddText(QStringLiteral("Label"));
    shape->SetAutoSize(false);
    shape->SetAlignment(taRight);
    shape->SetBounds(0, 0, 100, 30);
    EXPECT_FLOAT_EQ(shape->GetFontHeight(), 12);
    EXPECT_FLOAT_EQ(shape->DocWidth(), 100);
    EXPECT_NEAR(shape->Spans(0).X + shape->Spans(0).Width, 100, 1e-4);
}

// Steps run in order, so each old value is what the previous step left: the second FontStyle step
// reads "BS" from the first. Old values are strings: style as letters, empty for none, booleans as
// True/False, colours in decimal. ClearUndo drops the records made while the shape was built.
TEST_F(TextLayoutTest, SettersRecordTheirOldValuesUnderTheirNames)
{
    TdtpTextShape* shape = AddText(QStringLiteral("Old"));
    document.ClearUndo();
    struct Step { std::function<void()> change; const char* name; const char* oldValue; };
    const Step steps[] = {
        {[&] { shape->SetText(QStringLiteral("New é")); }, "Text", "Old"},
        {[&] { shape->SetFontName(QStringLiteral("Times New Roman")); }, "FontName", "Arial"},
        {[&] { shape->SetFontHeight(5); }, "FontHeight", "12"},
        {[&] { shape->SetFontStyle(fsBold | fsStrikeOut); }, "FontStyle", ""},
        {[&] { shape->SetFontStyle(fsItalic); }, "FontStyle", "BS"},
        {[&] { shape->SetFontColor(0x0000FF); }, "FontColor", "0"},
        {[&] { shape->SetAlignment(taCenter); }, "Alignment", "0"},
        {[&] { shape->SetVertAlign(vaBottom); }, "VertAlign", "0"},
        {[&] { shape->SetWordWrap(true); }, "WordWrap", "False"},
        {[&] { shape->SetWordSpacing(1); }, "WordSpacing", "0"},
        {[&] { shape->SetCharacterSpacing(0.5f); }, "CharacterSpacing", "0"},
        {[&] { shape->SetUseKerning(true); }, "UseKerning", "False"},
        {[&] { shape->SetAutoSize(false); }, "AutoSize", "True"},
    };
    for (const Step& step : steps) {
        const int before = document.UndoCount();
        step.change();
        ASSERT_EQ(document.UndoCount(), before + 1) << step.name;
        const TdtpCommand& record = document.UndoItem(document.UndoCount() - 1);
        EXPECT_EQ(record.Name, QLatin1String(step.name));
        EXPECT_EQ(record.OldValue, QString::fromUtf8(step.oldValue)) << step.name;
        EXPECT_EQ(record.ShapeId, shape->ShapeId());
    }
    const int count = document.UndoCount();
    shape->SetUseKerning(true);  // unchanged: no record
    shape->SetLineHeight(2);     // never recorded
    EXPECT_EQ(document.UndoCount(), count);
}

// Property names match in any case and fall through to base shape names such as DocLeft. Values
// parse loosely: "bu" gives bold and underline, "yes" is true and "7,5" takes a comma as the
// decimal point. An unparsable FontHeight leaves 7.5 in place.
TEST_F(TextLayoutTest, ApplyPropertyTakesNamesIgnoringCase)
{
    TdtpTextShape* shape = AddText(QStringLiteral("x"));
    shape->ApplyProperty(QStringLiteral("fontstyle"), QStringLiteral("bu"));
    shape->ApplyProperty(QStringLiteral("TEXT"), QStringLiteral("Grüße"));
    shape->ApplyProperty(QStringLiteral("wordwrap"), QStringLiteral("yes"));
    shape->ApplyProperty(QStringLiteral("FontHeight"), QStringLiteral("7,5"));
    shape->ApplyProperty(QStringLiteral("FontColor"), QStringLiteral("255"));
    shape->ApplyProperty(QStringLiteral("FontHeight"), QStringLiteral("garbage"));  // ignored
    shape->ApplyProperty(QStringLiteral("DocLeft"), QStringLiteral("3"));           // base names still work
    EXPECT_EQ(shape->GetFontStyle(), unsigned(fsBold | fsUnderline));
    EXPECT_EQ(shape->Text(), QStringLiteral("Grüße"));
    EXPECT_TRUE(shape->WordWrap());
    EXPECT_FLOAT_EQ(shape->GetFontHeight(), 7.5f);
    EXPECT_EQ(shape->GetFontColor(), 255u);
    EXPECT_FLOAT_EQ(shape->DocLeft(), 3);
}

// Undoing SetText also restores the auto-sized box, not just the text. ClearUndo leaves the text
// change as the only record to undo.
TEST_F(TextLayoutTest, UndoRestoresTextAndSize)
{
    TdtpTextShape* shape = AddText(QStringLiteral("Short"));
    const QRectF before = shape->BoundingBox();
    document.ClearUndo();
    shape->SetText(QStringLiteral("Considerably longer"));
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(shape->Text(), QStringLiteral("Short"));
    EXPECT_EQ(shape->BoundingBox(), before);
}

// The offset is one line: font height 12 × line height 1.5 = 18 mm down, and none across.
TEST_F(TextLayoutTest, PasteOffsetIsOneLineDown)
{
    TdtpTextShape* shape = AddText(QStringLiteral("x"));
    shape->SetLineHeight(1.5f);
    float dx = -1, dy = -1;
    shape->GetPasteOffset(dx, dy);
    EXPECT_EQ(dx, 0);
    EXPECT_FLOAT_EQ(dy, 18);
}

// Lines splits on a lone "\n" too. SetLines joins with "\r\n", so a trailing empty line leaves a
// trailing break and a third, empty span.
TEST_F(TextLayoutTest, MemoLinesMirrorTheText)
{
    auto* memo = AddText<TdtpMemoShape>(QStringLiteral("one\ntwo"));
    EXPECT_EQ(memo->Lines(), (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
    memo->SetLines({QStringLiteral("a"), QStringLiteral("b"), QString()});
    EXPECT_EQ(memo->Text(), QStringLiteral("a\r\nb\r\n"));
    EXPECT_EQ(memo->SpanCount(), 3);
}

}  // namespace
}  // namespace tessaly::document
