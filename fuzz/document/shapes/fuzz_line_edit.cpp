// libFuzzer target: TdtpLineEdit driven by arbitrary input. The first byte picks single or multi-line;
// the rest is a list of operations: editing keys with modifiers, typed characters, pasted texts
// (as from the clipboard, any UTF-16), caret moves, layouts that fit the text or do not, and texts
// set from outside. After each operation the caret and anchor must lie in the text, the text must
// not grow past the maximum through typing, and inserted text must bring no control character
// other than the CR LF line breaks of a multi-line text.
#include "document/shapes/LineEdit.h"

#include <cstdint>
#include <cstdlib>

using tessaly::document::TdtpLineEdit;

namespace {

class Input {
public:
    Input(const uint8_t* data, size_t size) : FData(data), FSize(size) {}
    bool Empty() const { return FPos >= FSize; }
    uint8_t Byte() { return FPos < FSize ? FData[FPos++] : 0; }
    QString Text()  // a length byte, then that many UTF-16 code units of two bytes
    {
        const int length = Byte();
        QString text;
        for (int i = 0; i < length && !Empty(); ++i)
            text += QChar(char16_t(Byte() | (Byte() << 8)));
        return text;
    }

private:
    const uint8_t* FData;
    size_t FSize;
    size_t FPos = 0;
};

constexpr int kKeys[] = {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Left, Qt::Key_Right, Qt::Key_Up,
                         Qt::Key_Down,      Qt::Key_Home,   Qt::Key_End,  Qt::Key_A,     Qt::Key_C,
                         Qt::Key_X,         Qt::Key_V,      Qt::Key_Z,    Qt::Key_Return};

// A layout as a text shape gives it: one line per text line, x = column. With `garbage` the line of
// each place comes from the input instead.
void SetLayout(TdtpLineEdit& editor, Input& in, bool garbage, int sizeChange)
{
    const QString& text = editor.Text();
    std::vector<QPointF> positions;
    std::vector<int> lines;
    int line = 0, column = 0;
    for (int i = 0; i <= text.size() + sizeChange && i >= 0; ++i) {
        positions.emplace_back(column, line);
        lines.push_back(garbage ? int(in.Byte() % 5) - 1 : line);
        if (i < text.size() && text[i] == QLatin1Char('\n')) {
            ++line;
            column = 0;
        } else {
            ++column;
        }
    }
    editor.SetLayout(std::move(positions), std::move(lines));
}

void Check(const TdtpLineEdit& editor, int limit, bool clean)
{
    const QString& text = editor.Text();
    if (editor.CaretPos() < 0 || editor.CaretPos() > text.size() || editor.Anchor() < 0 || editor.Anchor() > text.size())
        std::abort();
    if (text.size() > limit)
        std::abort();
    if (!clean)
        return;
    for (const QChar c : text) {
        const bool lineBreak = c == QLatin1Char('\r') || c == QLatin1Char('\n');
        if ((c.unicode() < 32 || (c.unicode() >= 127 && c.unicode() <= 159)) && !(lineBreak && editor.MultiLine()))
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Input in(data, size);
    TdtpLineEdit editor(QString(), in.Byte() & 1);
    bool clean = true;  // no text came from outside the editor's filter yet
    int limit = TdtpLineEdit::kMaxLength;
    while (!in.Empty()) {
        const uint8_t op = in.Byte();
        switch (op % 8) {
        case 0:
        case 1: {
            const int key = kKeys[in.Byte() % std::size(kKeys)];
            const uint8_t m = in.Byte();
            editor.KeyDown(key, Qt::KeyboardModifiers((m & 1 ? Qt::ShiftModifier : 0) | (m & 2 ? Qt::ControlModifier : 0)));
            break;
        }
        case 2: editor.InsertChar(QChar(char16_t(in.Byte() | (in.Byte() << 8)))); break;
        case 3: editor.InsertText(in.Text()); break;
        case 4: {
            const int count = in.Byte() + 1;  // a long paste, to reach the maximum length
            editor.InsertText(in.Text().repeated(count));
            break;
        }
        case 5: editor.SetCaret(int(in.Byte()) - 8, in.Byte() & 1); break;
        case 6: SetLayout(editor, in, op & 8, (op & 16) ? int(in.Byte() % 3) - 1 : 0); break;
        case 7:
            if (op & 8) {
                editor.SelectWordAt(int(in.Byte()) - 8);
            } else {
                editor.SetText(in.Text());  // from outside: anything goes
                clean = false;
                limit = std::max(limit, int(editor.Text().size()));
            }
            break;
        }
        Check(editor, limit, clean);
    }
    return 0;
}
