// TdtpLineEdit: the in-place editor of a text shape without any drawing of its own: the text, the
// caret, the selection anchor and what the editing keys do to them.
#pragma once

#include <QPointF>
#include <QString>

#include <Qt>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace tessaly::document {

class TdtpLineEdit {
public:
    // Typing and pasting stop at this many characters: every change measures the whole text again,
    // and a label has no use for more (a longer text read from a file can still be shortened).
    static constexpr int kMaxLength = 4096;

    explicit TdtpLineEdit(const QString& text = {}, bool multiLine = false);

    const QString& Text() const { return FText; }
    // Replaces the text from outside (undo, a panel), keeping the caret and anchor where they fit.
    void SetText(const QString& text);
    bool MultiLine() const { return FMultiLine; }

    // ---- caret and selection (character indexes 0..length; the selection lies between the anchor
    // and the caret) ----
    int CaretPos() const { return FCaret; }
    int Anchor() const { return FAnchor; }
    int SelStart() const { return std::min(FCaret, FAnchor); }
    int SelLength() const { return std::abs(FCaret - FAnchor); }
    QString SelectedText() const { return FText.mid(SelStart(), SelLength()); }
    // Moves the caret; with `extend` the anchor stays, so the selection grows or shrinks.
    void SetCaret(int pos, bool extend = false);
    void SelectAll();
    void SelectWordAt(int pos);

    // Where each caret index is drawn (local x, y) and the line it belongs to (-1: none, as inside a
    // line break). A multi-line editor moves Up, Down, Home and End along these lines; without a
    // layout it moves as on a single line.
    void SetLayout(std::vector<QPointF> positions, std::vector<int> lines);

    // ---- editing ----
    // Navigation, deletion and clipboard keys; true when the key did something here.
    bool KeyDown(int key, Qt::KeyboardModifiers modifiers);
    // A typed or composed character; control characters are refused (false).
    bool InsertChar(QChar c);
    // Replaces the selection by `text` with what a text of this editor may hold (see FilterText).
    void InsertText(const QString& text);
    void Backspace();
    void Delete();
    void CopyToClipboard() const;
    void CutToClipboard();
    void PasteFromClipboard();

    // Characters from code 32 up (control characters 127 to 159 dropped too); a multi-line text also
    // keeps its line breaks, each written CR LF.
    static QString FilterText(const QString& text, bool multiLine);

private:
    int LineOf(int pos) const;        // the layout line of a caret index (-1 without a layout)
    int LineEdge(int line, bool last) const;
    int Vertical(int pos, int step) const;  // the caret index one line up (-1) or down (+1)
    int StepLeft(int pos) const;
    int StepRight(int pos) const;
    bool UsesLayout() const;
    void ReplaceSelection(const QString& text);

    QString FText;
    int FCaret = 0, FAnchor = 0;
    bool FMultiLine;
    std::vector<QPointF> FPositions;
    std::vector<int> FLines;
};

}  // namespace tessaly::document
