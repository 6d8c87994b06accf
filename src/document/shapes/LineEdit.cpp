// TdtpLineEdit: caret movement, selection, deletion, typing and the plain-text clipboard.
#include "document/shapes/LineEdit.h"

#include <QClipboard>
#include <QGuiApplication>

#include <limits>

namespace tessaly::document {
namespace {

bool IsCrLfAt(const QString& text, int pos)
{
    // Both checks are bounds-checked, so a negative position or one at the last character returns
    // false.
    return pos >= 0 && pos + 1 < text.size() && text[pos] == QLatin1Char('\r') && text[pos + 1] == QLatin1Char('\n');
}

bool IsSurrogatePairAt(const QString& text, int pos)
{
    return pos >= 0 && pos + 1 < text.size() && text[pos].isHighSurrogate() && text[pos + 1].isLowSurrogate();
}

// Characters that a text shape cannot show: C0 and C1 controls and DEL.
bool IsControl(QChar c) { return c.unicode() < 32 || (c.unicode() >= 127 && c.unicode() <= 159); }

// There is no clipboard without an application instance, so the clipboard operations then do
// nothing.
QClipboard* Clipboard() { return QGuiApplication::instance() ? QGuiApplication::clipboard() : nullptr; }

}  // namespace

TdtpLineEdit::TdtpLineEdit(const QString& text, bool multiLine) : FText(text), FMultiLine(multiLine) {}

void TdtpLineEdit::SetText(const QString& text)
{
    FText = text;
    // Caret and anchor are clamped into the new text, so a shorter text cannot leave them past its
    // end.
    FCaret = std::clamp(FCaret, 0, int(FText.size()));
    FAnchor = std::clamp(FAnchor, 0, int(FText.size()));
}

void TdtpLineEdit::SetCaret(int pos, bool extend)
{
    FCaret = std::clamp(pos, 0, int(FText.size()));
    // With extend, the anchor stays put and the selection runs from it to the new caret.
    if (!extend)
        FAnchor = FCaret;
}

void TdtpLineEdit::SelectAll()
{
    FAnchor = 0;
    FCaret = int(FText.size());
}

void TdtpLineEdit::SelectWordAt(int pos)
{
    pos = std::clamp(pos, 0, int(FText.size()));
    // Word characters are letters and digits. In "ab cd", position 1 selects 0 to 2. At a position
    // between two spaces the selection is empty.
    const auto inWord = [this](int i) { return i >= 0 && i < FText.size() && FText[i].isLetterOrNumber(); };
    int start = pos, end = pos;
    while (inWord(start - 1))
        --start;
    while (inWord(end))
        ++end;
    FAnchor = start;
    FCaret = end;
}

void TdtpLineEdit::SetLayout(std::vector<QPointF> positions, std::vector<int> lines)
{
    FPositions = std::move(positions);
    FLines = std::move(lines);
}

bool TdtpLineEdit::UsesLayout() const
{
    // The layout needs one entry per caret position, which is the text size plus one: "ab" needs
    // 3. A line value of −1 marks a position inside a line break.
    const size_t count = size_t(FText.size()) + 1;
    // If the sizes do not match, or the editor is single-line, the keys fall back to stepping by
    // character.
    return FMultiLine && FPositions.size() == count && FLines.size() == count;
}

int TdtpLineEdit::LineOf(int pos) const
{
    if (!UsesLayout())
        return -1;
    for (int i = pos; i >= 0; --i)  // inside a line break: the line it ends
        if (FLines[size_t(i)] >= 0)
            return FLines[size_t(i)];
    // If no earlier position has a line, the first later one decides.
    for (size_t i = size_t(pos); i < FLines.size(); ++i)
        if (FLines[i] >= 0)
            return FLines[i];
    return -1;
}

int TdtpLineEdit::LineEdge(int line, bool last) const
{
    int found = -1;
    for (int i = 0; i < int(FLines.size()); ++i)
        if (FLines[size_t(i)] == line) {
            found = i;
            if (!last)
                break;
        }
    // Returns −1 when the line has no position, and SetCaret then clamps it to 0.
    return found;
}

int TdtpLineEdit::Vertical(int pos, int step) const
{
    const int line = LineOf(pos);
    // The Up key on the first line leaves the caret where it is. The Down key on the last line
    // finds no candidate, and best stays at pos.
    if (line < 0 || line + step < 0)
        return pos;  // no line there: the caret stays
    const double x = FPositions[size_t(pos)].x();
    int best = pos;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (int i = 0; i < int(FLines.size()); ++i) {
        if (FLines[size_t(i)] != line + step)
            continue;
        const double distance = std::abs(FPositions[size_t(i)].x() - x);
        // Of the target line's positions, the one with the nearest x wins. The strict comparison
        // lets the earliest position win a tie.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

// One character back; a CR LF line break and a surrogate pair are stepped over as one.
int TdtpLineEdit::StepLeft(int pos) const
{
    if (pos <= 0)
        return 0;
    if (IsCrLfAt(FText, pos - 2) || IsSurrogatePairAt(FText, pos - 2))
        return pos - 2;
    return pos - 1;
}

int TdtpLineEdit::StepRight(int pos) const
{
    if (pos >= FText.size())
        return int(FText.size());
    if (IsCrLfAt(FText, pos) || IsSurrogatePairAt(FText, pos))
        return pos + 2;
    return pos + 1;
}

bool TdtpLineEdit::KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool layout = UsesLayout();
    switch (key) {
    case Qt::Key_Backspace: Backspace(); return true;
    case Qt::Key_Delete: Delete(); return true;
    case Qt::Key_Left: SetCaret(StepLeft(FCaret), shift); return true;
    case Qt::Key_Right: SetCaret(StepRight(FCaret), shift); return true;
    case Qt::Key_Up: SetCaret(layout ? Vertical(FCaret, -1) : StepLeft(FCaret), shift); return true;
    case Qt::Key_Down: SetCaret(layout ? Vertical(FCaret, 1) : StepRight(FCaret), shift); return true;
    // Ctrl, or having no layout, sends Home and End to the ends of the whole text. Otherwise they
    // go to the ends of the caret's line.
    case Qt::Key_Home: SetCaret(layout && !ctrl ? LineEdge(LineOf(FCaret), false) : 0, shift); return true;
    case Qt::Key_End:
        SetCaret(layout && !ctrl ? LineEdge(LineOf(FCaret), true) : int(FText.size()), shift);
        return true;
    default: break;
    }
    // Navigation keys are handled with or without Ctrl, so Ctrl+Left moves exactly as Left does.
    if (!ctrl)
        return false;
    switch (key) {
    case Qt::Key_A: SelectAll(); return true;
    case Qt::Key_C: CopyToClipboard(); return true;
    case Qt::Key_X: CutToClipboard(); return true;
    case Qt::Key_V: PasteFromClipboard(); return true;
    default: return false;
    }
}

bool TdtpLineEdit::InsertChar(QChar c)
{
    // CR and LF count as controls here, so line breaks only arrive through InsertText. A false
    // return leaves the key to the caller.
    if (IsControl(c))
        return false;
    ReplaceSelection(QString(c));
    return true;
}

void TdtpLineEdit::InsertText(const QString& text) { ReplaceSelection(FilterText(text, FMultiLine)); }

void TdtpLineEdit::ReplaceSelection(const QString& text)
{
    const int start = SelStart();
    // The selection is replaced, so its length counts as free room. With the text 3 below
    // kMaxLength and 2 characters selected, the room is 5.
    const int room = std::max(0, kMaxLength - int(FText.size()) + SelLength());
    QString kept = text.left(room);
    if (kept.size() < text.size() && !kept.isEmpty() && (kept.back().isHighSurrogate() || kept.back() == QLatin1Char('\r')))
        kept.chop(1);  // a surrogate pair or a CR LF is not cut in two
    FText.replace(start, SelLength(), kept);
    // The caret lands after the inserted text with the selection collapsed.
    FCaret = FAnchor = start + int(kept.size());
}

void TdtpLineEdit::Backspace()
{
    // At position 0 with nothing selected, this replaces an empty selection and changes nothing.
    if (SelLength() > 0 || FCaret == 0) {
        ReplaceSelection({});
        return;
    }
    int start = FCaret - 1;
    // A line break is CR LF: removing its LF takes the CR in front with it. A lone CR is a line
    // break of its own and stays.
    if (IsCrLfAt(FText, start - 1) || IsSurrogatePairAt(FText, start - 1))
        --start;
    FText.remove(start, FCaret - start);
    FCaret = FAnchor = start;
}

void TdtpLineEdit::Delete()
{
    // With nothing selected, the caret moves one step right, so the deletion takes the next
    // character, CR LF or surrogate pair. At the end of the text it does nothing.
    if (SelLength() == 0)
        FCaret = StepRight(FCaret);
    ReplaceSelection({});
}

void TdtpLineEdit::CopyToClipboard() const
{
    QClipboard* clipboard = Clipboard();
    if (!clipboard || SelLength() == 0)
        return;
    QString text = SelectedText();
    // This converts only the copied text; the stored text keeps CR LF.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));  // the line breaks other programs expect
    clipboard->setText(text);
}

void TdtpLineEdit::CutToClipboard()
{
    if (SelLength() == 0)
        return;
    CopyToClipboard();
    // The selection is removed even when no clipboard exists and nothing was copied.
    ReplaceSelection({});
}

void TdtpLineEdit::PasteFromClipboard()
{
    if (QClipboard* clipboard = Clipboard())
        InsertText(clipboard->text());
}

QString TdtpLineEdit::FilterText(const QString& text, bool multiLine)
{
    QString kept;
    kept.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Each CR, LF or CR LF becomes one CR LF in a multi-line editor and is dropped in a
        // single-line one. "a\nb\r\nc" gives "a\r\nb\r\nc" or "abc", and "\r\r" gives two breaks.
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (multiLine)
                kept += QStringLiteral("\r\n");
            if (IsCrLfAt(text, i))
                ++i;
        } else if (!IsControl(c)) {
            kept += c;
        }
    }
    return kept;
}

}  // namespace tessaly::document
