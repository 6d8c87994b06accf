// TdtpLineEdit on its own: key sequences on single-line and multi-line texts, typing, the plain-text
// clipboard and the filter of inserted text.
#include "document/shapes/LineEdit.h"

#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace tessaly::document {
namespace {

// One step of a sequence: a key with its modifiers, or typed text (each character on its own).
struct Step {
    // Key code handed to KeyDown when Typed is null.
    int Key = 0;
    Qt::KeyboardModifiers Modifiers = Qt::NoModifier;
    // UTF-8 text sent one QChar at a time through InsertChar, so a character outside the BMP
    // arrives as two surrogate halves.
    const char* Typed = nullptr;
};
// K builds a key step and T a typing step; a step is one or the other, never both.
Step K(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { return {key, modifiers, nullptr}; }
Step T(const char* typed) { return {0, Qt::NoModifier, typed}; }
const Qt::KeyboardModifiers kShift = Qt::ShiftModifier;

// A layout as a text shape gives it, one unit per character: x = column, y = line; the LF of a
// CR LF belongs to no line.
void SetGridLayout(TdtpLineEdit& editor)
{
    const QString& text = editor.Text();
    std::vector<QPointF> positions;
    std::vector<int> lines;
    int line = 0, column = 0;
    for (int i = 0; i <= text.size(); ++i) {
        const bool insideBreak = i > 0 && text[i - 1] == QLatin1Char('\r') && i < text.size() && text[i] == QLatin1Char('\n');
        positions.emplace_back(column, line);
        lines.push_back(insideBreak ? -1 : line);
        // Any LF, lone or after a CR, starts a new line at column 0; a CR on its own advances
        // nothing.
        if (i < text.size() && text[i] == QLatin1Char('\n')) {
            ++line;
            column = 0;
        } else if (!insideBreak && i < text.size() && text[i] != QLatin1Char('\r')) {
            ++column;
        }
    }
    editor.SetLayout(std::move(positions), std::move(lines));
}

void RunSteps(TdtpLineEdit& editor, const std::vector<Step>& steps)
{
    for (const Step& step : steps) {
        // A multi-line editor gets a fresh layout before every step, since the previous step may
        // have changed the text and the layout must match it index for index.
        if (editor.MultiLine())
            SetGridLayout(editor);
        if (step.Typed) {
            for (const QChar c : QString::fromUtf8(step.Typed))
                editor.InsertChar(c);
        } else {
            // Every key in these sequences must be handled; KeyDown returns false for keys it
            // leaves alone.
            EXPECT_TRUE(editor.KeyDown(step.Key, step.Modifiers)) << "key " << step.Key;
        }
    }
}

TEST(LineEdit, KeySequences)
{
    // anchor and caret give the starting selection; expected, expectedAnchor and expectedCaret
    // give the text and selection after all steps.
    struct Case {
        const char* name;
        const char* text;
        bool multiLine;
        int anchor, caret;
        std::vector<Step> steps;
        const char* expected;
        int expectedAnchor, expectedCaret;
    };
    // In memos the column does not stick. In abc\r\nde\r\nfghij, down from 3 clamps to 7 at the
    // end of de, column 2. The next down lands on column 2 of the third line, index 9 + 2 = 11,
    // not 12.
    const Case cases[] = {
        {"typing", "", false, 0, 0, {T("Grüße €")}, "Grüße €", 7, 7},
        {"typing replaces the selection", "hello", false, 0, 5, {T("X")}, "X", 1, 1},
        {"typing in the middle", "ac", false, 1, 1, {T("b")}, "abc", 2, 2},
        {"backspace", "abc", false, 3, 3, {K(Qt::Key_Backspace)}, "ab", 2, 2},
        {"backspace at the start", "abc", false, 0, 0, {K(Qt::Key_Backspace)}, "abc", 0, 0},
        {"backspace deletes the selection", "abcdef", false, 1, 4, {K(Qt::Key_Backspace)}, "aef", 1, 1},
        {"backspace takes the CR with the LF", "ab\r\ncd", true, 4, 4, {K(Qt::Key_Backspace)}, "abcd", 2, 2},
        {"backspace leaves a lone CR", "ab\rc", true, 4, 4, {K(Qt::Key_Backspace)}, "ab\r", 3, 3},
        {"delete", "abc", false, 0, 0, {K(Qt::Key_Delete)}, "bc", 0, 0},
        {"delete at the end", "abc", false, 3, 3, {K(Qt::Key_Delete)}, "abc", 3, 3},
        {"delete a CR LF", "a\r\nb", true, 1, 1, {K(Qt::Key_Delete)}, "ab", 1, 1},
        {"delete the selection", "abcdef", false, 4, 1, {K(Qt::Key_Delete)}, "aef", 1, 1},
        {"home and end", "abc", false, 1, 1, {K(Qt::Key_End)}, "abc", 3, 3},
        {"home", "abc", false, 2, 2, {K(Qt::Key_Home)}, "abc", 0, 0},
        {"shift+home selects to the start", "abc", false, 2, 2, {K(Qt::Key_Home, kShift)}, "abc", 2, 0},
        {"left and right", "abcd", false, 2, 2, {K(Qt::Key_Left), K(Qt::Key_Left), K(Qt::Key_Right)}, "abcd", 1, 1},
        {"left at the start stays", "ab", false, 0, 0, {K(Qt::Key_Left)}, "ab", 0, 0},
        {"shift extends, typing replaces", "abcd", false, 4, 4,
         {K(Qt::Key_Left, kShift), K(Qt::Key_Left, kShift), T("X")}, "abX", 3, 3},
        {"shift+right then left drops the selection", "abcd", false, 0, 0,
         {K(Qt::Key_Right, kShift), K(Qt::Key_Right, kShift), K(Qt::Key_Left)}, "abcd", 1, 1},
        {"a CR LF is one step", "a\r\nb", true, 1, 1, {K(Qt::Key_Right)}, "a\r\nb", 3, 3},
        {"a CR LF is one step back", "a\r\nb", true, 3, 3, {K(Qt::Key_Left)}, "a\r\nb", 1, 1},
        {"a surrogate pair is one step", "a\xF0\x9F\x98\x80", false, 3, 3, {K(Qt::Key_Left), K(Qt::Key_Backspace)}, "\xF0\x9F\x98\x80", 0, 0},
        {"backspace removes a whole surrogate pair", "a\xF0\x9F\x98\x80", false, 3, 3, {K(Qt::Key_Backspace)}, "a", 1, 1},
        {"single line: up is left, down is right", "abc", false, 2, 2, {K(Qt::Key_Up), K(Qt::Key_Up), K(Qt::Key_Down)}, "abc", 1, 1},
        {"memo: down keeps the column", "abc\r\nde\r\nfghij", true, 1, 1, {K(Qt::Key_Down)}, "abc\r\nde\r\nfghij", 6, 6},
        {"memo: down to a shorter line", "abc\r\nde\r\nfghij", true, 3, 3, {K(Qt::Key_Down), K(Qt::Key_Down)},
         "abc\r\nde\r\nfghij", 11, 11},
        {"memo: up", "abc\r\nde\r\nfghij", true, 13, 13, {K(Qt::Key_Up), K(Qt::Key_Up)}, "abc\r\nde\r\nfghij", 2, 2},
        {"memo: up on the first line stays", "abc\r\nde", true, 1, 1, {K(Qt::Key_Up)}, "abc\r\nde", 1, 1},
        {"memo: shift+down selects", "abc\r\nde", true, 0, 0, {K(Qt::Key_Down, kShift)}, "abc\r\nde", 0, 5},
        {"memo: home and end of the line", "abc\r\nde\r\nf", true, 6, 6, {K(Qt::Key_End)}, "abc\r\nde\r\nf", 7, 7},
        {"memo: home of the line", "abc\r\nde\r\nf", true, 7, 7, {K(Qt::Key_Home)}, "abc\r\nde\r\nf", 5, 5},
        {"memo: ctrl+end goes to the end", "abc\r\nde", true, 1, 1, {K(Qt::Key_End, Qt::ControlModifier)}, "abc\r\nde", 7, 7},
        {"ctrl+a selects everything", "abc", false, 1, 1, {K(Qt::Key_A, Qt::ControlModifier)}, "abc", 0, 3},
    };
    for (const Case& c : cases) {
        TdtpLineEdit editor(QString::fromUtf8(c.text), c.multiLine);
        // Placing the caret and then moving it with extension sets the anchor at the first
        // position and the caret at the second; an anchor after the caret gives a backward
        // selection, as in the delete-the-selection case.
        editor.SetCaret(c.anchor);
        editor.SetCaret(c.caret, true);
        RunSteps(editor, c.steps);
        EXPECT_EQ(editor.Text(), QString::fromUtf8(c.expected)) << c.name;
        EXPECT_EQ(editor.Anchor(), c.expectedAnchor) << c.name;
        EXPECT_EQ(editor.CaretPos(), c.expectedCaret) << c.name;
    }
}

TEST(LineEdit, ControlCharactersAreNotTyped)
{
    TdtpLineEdit editor(QStringLiteral("ab"));
    editor.SetCaret(2);
    // Tab, CR, escape, DEL and a C1 control are all refused, and the text stays as it was.
    for (const char16_t c : {u'\t', u'\r', u'\x1b', u'\x7f', u'\x85'})
        EXPECT_FALSE(editor.InsertChar(QChar(c)));
    EXPECT_FALSE(editor.KeyDown(Qt::Key_X, Qt::NoModifier));  // a character key: it comes as text
    EXPECT_EQ(editor.Text(), QStringLiteral("ab"));
}

TEST(LineEdit, InsertedTextKeepsPrintableCharactersAndLineBreaksOfMemos)
{
    struct Case { const char* text; bool multiLine; const char* kept; };
    // Single-line texts drop tabs and every line break; memos keep breaks but turn LF, CR and CR
    // LF alike into CR LF.
    const Case cases[] = {
        {"x\ty\nz", false, "xyz"},
        {"x\ty\nz", true, "xy\r\nz"},
        {"a\r\nb\rc\n", true, "a\r\nb\r\nc\r\n"},
        {"a\r\nb", false, "ab"},
        {"caf\xC3\xA9 \xE2\x82\xAC", false, "caf\xC3\xA9 \xE2\x82\xAC"},
        {"\x01\x1f\x7f", true, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TdtpLineEdit::FilterText(QString::fromUtf8(c.text), c.multiLine), QString::fromUtf8(c.kept)) << c.text;
}

TEST(LineEdit, ClipboardCopiesCutsAndPastesPlainText)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Selecting 1 to 5 covers b, the CR LF and c.
    TdtpLineEdit memo(QStringLiteral("ab\r\ncd"), true);
    memo.SetCaret(1);
    memo.SetCaret(5, true);
    EXPECT_TRUE(memo.KeyDown(Qt::Key_C, Qt::ControlModifier));
    EXPECT_EQ(clipboard->text(), QStringLiteral("b\nc"));  // line breaks as other programs write them
    // Cut removes the same range, leaving a and d.
    EXPECT_TRUE(memo.KeyDown(Qt::Key_X, Qt::ControlModifier));
    EXPECT_EQ(memo.Text(), QStringLiteral("ad"));
    // Paste turns the clipboard's LF back into CR LF and puts the caret after the four inserted
    // units, at 1 + 4 = 5.
    EXPECT_TRUE(memo.KeyDown(Qt::Key_V, Qt::ControlModifier));
    EXPECT_EQ(memo.Text(), QStringLiteral("ab\r\ncd"));
    EXPECT_EQ(memo.CaretPos(), 5);

    clipboard->setText(QStringLiteral("1\t2\n3"));
    TdtpLineEdit line(QStringLiteral("[]"));
    line.SetCaret(1);
    // A single-line editor filters the pasted text: the tab and the LF are dropped, so 1, 2 and 3
    // land between the brackets.
    EXPECT_TRUE(line.KeyDown(Qt::Key_V, Qt::ControlModifier));
    EXPECT_EQ(line.Text(), QStringLiteral("[123]"));

    clipboard->setText(QStringLiteral("kept"));
    line.SetCaret(2);
    line.KeyDown(Qt::Key_C, Qt::ControlModifier);  // nothing selected: the clipboard stays
    EXPECT_EQ(clipboard->text(), QStringLiteral("kept"));
}

TEST(LineEdit, TextStopsGrowingAtTheMaximumLength)
{
    const int max = TdtpLineEdit::kMaxLength;
    // Starting two units below kMaxLength leaves room for exactly two more.
    TdtpLineEdit editor(QString(max - 2, QLatin1Char('a')), true);
    editor.SetCaret(max - 2);
    editor.InsertText(QStringLiteral("x\U0001F600"));  // the pair does not fit: it is not cut in two
    // x took one of the two free units, so one is left.
    EXPECT_EQ(editor.Text().size(), max - 1);
    editor.InsertText(QStringLiteral("\r\n"));  // neither is a line break
    EXPECT_EQ(editor.Text().size(), max - 1);
    editor.InsertChar(QLatin1Char('y'));
    // y fills the last unit and z is refused, so the length is max and the text ends in a, x, y.
    editor.InsertChar(QLatin1Char('z'));
    EXPECT_EQ(editor.Text().size(), max);
    EXPECT_TRUE(editor.Text().endsWith(QStringLiteral("axy")));
    // Shift+Left selects y; replacing one unit with one keeps the length at the limit, so z is
    // accepted this time.
    editor.KeyDown(Qt::Key_Left, Qt::ShiftModifier);
    editor.InsertChar(QLatin1Char('z'));  // replacing a selection still works
    EXPECT_TRUE(editor.Text().endsWith(QStringLiteral("axz")));
    EXPECT_EQ(editor.CaretPos(), max);
}

TEST(LineEdit, TextSetFromOutsideKeepsTheCaretWhereItFits)
{
    TdtpLineEdit editor(QStringLiteral("abcdef"));
    editor.SetCaret(2);
    editor.SetCaret(5, true);
    // The anchor 2 still fits in xyz and stays; the caret 5 is past the end and moves to 3, the
    // new length.
    editor.SetText(QStringLiteral("xyz"));
    EXPECT_EQ(editor.Anchor(), 2);
    EXPECT_EQ(editor.CaretPos(), 3);
    editor.SelectWordAt(1);
    editor.SetText(QStringLiteral("one two"));
    // Index 5 lies inside two, which spans 4 to 7 in one two.
    editor.SelectWordAt(5);
    EXPECT_EQ(editor.SelectedText(), QStringLiteral("two"));
}

}  // namespace
}  // namespace tessaly::document
