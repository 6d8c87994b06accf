// Text layout: measuring at 300 DPI, splitting into spans with word wrap, alignment, auto-size and
// resizing by font scaling.
#include "document/shapes/TextBaseShape.h"

#include "document/core/Document.h"
#include "document/shapes/TextFonts.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tessaly::document {
namespace {

// Em heights beyond this many pixels are not measured (a damaged file must not stall the layout).
constexpr double kMaxMeasurePixels = 200000;

bool IsLineBreak(QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); }

// Undo stays suspended while auto-size moves the shape: the record of the setter that caused it
// is enough to go back.
class UndoSuspension {
public:
    explicit UndoSuspension(TdtpDocument* document) : FDocument(document)
    {
        if (FDocument) FDocument->SuspendUndo();
    }
    ~UndoSuspension()
    {
        if (FDocument) FDocument->ResumeUndo();
    }
    UndoSuspension(const UndoSuspension&) = delete;
    UndoSuspension& operator=(const UndoSuspension&) = delete;

private:
    TdtpDocument* FDocument;
};

// The largest count in 0..rest for which `fits` holds, taking the widths of a text's prefixes as
// growing with their length: doubling counts, then halving the gap. A long paragraph costs a few
// measurements of about one line each instead of one measurement of the whole rest per character.
template <class Fits>
int LongestFittingPrefix(int rest, const Fits& fits)
{
    int good = 0, bad = 0;
    for (int c = 1; c <= rest; c = std::min(2 * c, rest)) {
        if (!fits(c)) {
            bad = c;
            break;
        }
        good = c;
        if (c == rest)
            return rest;
    }
    while (bad - good > 1) {
        const int middle = good + (bad - good) / 2;
        (fits(middle) ? good : bad) = middle;
    }
    return good;
}

}  // namespace

QFont TdtpTextBaseShape::PrepareMeasureFont() const
{
    QFont font = StyledFont(GetFontName(), GetFontStyle(), FUseKerning);
    const double pixels = std::min(std::round(double(FFontHeight) * kMeasureDpm), kMaxMeasurePixels);
    font = WithEmPixels(font, pixels >= 1 ? int(pixels) : 1);
    font.setLetterSpacing(QFont::AbsoluteSpacing, FCharacterSpacing * kMeasureDpm);
    font.setWordSpacing(FWordSpacing * kMeasureDpm);
    return font;
}

QFont TdtpTextBaseShape::PrepareDrawFont(float dpm) const
{
    QFont font = StyledFont(GetFontName(), GetFontStyle(), FUseKerning);
    const double pixels = std::min(std::round(double(FFontHeight) * dpm), kMaxMeasurePixels);
    font = WithCellPixels(font, pixels >= 1 ? int(pixels) : 1);
    font.setLetterSpacing(QFont::AbsoluteSpacing, double(FCharacterSpacing) * dpm);
    font.setWordSpacing(double(FWordSpacing) * dpm);
    return font;
}

QSizeF TdtpTextBaseShape::MeasureText(int charPos, int charCount) const
{
    if (!(std::round(double(FFontHeight) * kMeasureDpm) >= 1))
        return {0, 0};  // no font height: nothing to measure
    const QFont font = PrepareMeasureFont();
    QSize extent = PixelExtent(font, FText.mid(charPos - 1, std::max(0, charCount)));
    const QSize minimum = PixelExtent(font, QStringLiteral("Www"));
    if (extent.width() < minimum.width())
        extent = minimum;  // empty and very short texts still have a size
    return {extent.width() / kMeasureDpm, extent.height() / kMeasureDpm};
}

void TdtpTextBaseShape::AddSpan(int start, int count)
{
    std::unique_ptr<TdtpTextSpan> span = CreateSpan();
    span->CharPos = start + 1;
    span->CharCount = count;
    const QSizeF size = MeasureText(span->CharPos, count);
    span->Width = float(size.width());
    span->Height = float(size.height());
    FSpans.push_back(std::move(span));
}

void TdtpTextBaseShape::WrapLine(int lineStart, int lineEnd)
{
    // The last space or hyphen at or before each index of the line (-1: none), so that cutting a
    // candidate back costs nothing however long the line is.
    std::vector<int> lastBreak(size_t(lineEnd - lineStart), -1);
    for (int i = lineStart, last = -1; i < lineEnd; ++i) {
        if (FText[i] == QLatin1Char(' ') || FText[i] == QLatin1Char('-'))
            last = i;
        lastBreak[size_t(i - lineStart)] = last;
    }
    const auto fits = [this](int pos, int count) { return MeasureText(pos + 1, count).width() < DocWidth(); };
    // Cuts the candidate back to the last space or hyphen before its last character (kept), or by
    // one character when there is none, and drops its trailing blanks.
    const auto cutBack = [&](int pos, int count) {
        const int cut = lastBreak[size_t(pos + count - 2 - lineStart)];
        count = cut >= pos ? cut - pos + 1 : count - 1;
        while (count > 0 && FText[pos + count - 1].isSpace())
            --count;
        return count;
    };
    int pos = lineStart;
    do {
        int count = lineEnd - pos;
        // Widths grow with the text, so the candidates longer than the longest prefix that fits are
        // passed without measuring them; the measuring loop then only confirms the one found.
        const int fitting = LongestFittingPrefix(count, [&](int c) { return fits(pos, c); });
        while (count > 1 && count > fitting)
            count = cutBack(pos, count);
        while (count > 1 && !fits(pos, count))
            count = cutBack(pos, count);
        AddSpan(pos, count);
        const int before = pos;
        pos += count;
        while (pos < lineEnd && (FText[pos] == QLatin1Char(' ') || IsLineBreak(FText[pos])))
            ++pos;
        if (pos == before)
            ++pos;  // a blank that is neither skipped nor kept (a tab) must not stop the loop
    } while (pos < lineEnd);
}

void TdtpTextBaseShape::BuildSpans()
{
    FSpans.clear();
    FEditLayoutStale = true;
    if (!FMultiLine) {
        AddSpan(0, int(FText.size()));
        return;
    }
    const int length = int(FText.size());
    int start = 0;
    while (true) {
        int end = start;
        while (end < length && !IsLineBreak(FText[end]))
            ++end;
        if (FWordWrap)
            WrapLine(start, end);
        else
            AddSpan(start, end - start);
        if (end >= length)
            break;
        start = end + ((FText[end] == QLatin1Char('\r') && end + 1 < length && FText[end + 1] == QLatin1Char('\n')) ? 2 : 1);
    }
}

QSizeF TdtpTextBaseShape::TextBlockSize() const
{
    if (FSpans.empty())
        return {0, 0};
    double width = 0;
    for (const auto& span : FSpans)
        width = std::max(width, double(span->Width));
    const double height = FMultiLine ? FSpans.size() * double(LineHeightMm()) : double(FSpans.front()->Height);
    return {width, height};
}

void TdtpTextBaseShape::LayoutSpans()
{
    FEditLayoutStale = true;  // the caret positions of an open editor follow the spans
    const float width = DocWidth(), height = DocHeight();
    const float blockHeight = float(TextBlockSize().height());
    float y = 0;
    if (FVertAlign == vaCenter) y = (height - blockHeight) / 2;
    else if (FVertAlign == vaBottom) y = height - blockHeight;
    for (auto& span : FSpans) {
        span->X = 0;
        if (FAlignment == taRight) span->X = width - span->Width;
        else if (FAlignment == taCenter) span->X = (width - span->Width) / 2;
        span->Y = y;
        y += LineHeightMm();
    }
}

QRectF TdtpTextBaseShape::AutoSizeBounds() const
{
    QSizeF block = TextBlockSize();
    if (block.width() == 0 && block.height() == 0)
        block = MeasureText(1, 0);
    const float newWidth = (FMultiLine && FWordWrap) ? DocWidth() : float(block.width());
    const float newHeight = float(block.height());
    float left = DocLeft(), top = DocTop();
    if (FAlignment == taRight) left += DocWidth() - newWidth;
    else if (FAlignment == taCenter) left += (DocWidth() - newWidth) / 2;
    if (FVertAlign == vaCenter) top += (DocHeight() - newHeight) / 2;
    else if (FVertAlign == vaBottom) top += DocHeight() - newHeight;
    return {left, top, newWidth, newHeight};
}

void TdtpTextBaseShape::ApplyAutoSize()
{
    const QRectF bounds = AutoSizeBounds();
    const UndoSuspension suspended(Document());
    FAutoSizing = true;
    try {
        SetBounds(float(bounds.left()), float(bounds.top()), float(bounds.width()), float(bounds.height()));
    } catch (...) {
        FAutoSizing = false;
        throw;
    }
    FAutoSizing = false;
}

void TdtpTextBaseShape::Relayout()
{
    BuildSpans();
    if (FAutoSize)
        ApplyAutoSize();
    LayoutSpans();
}

void TdtpTextBaseShape::SetSize(float width, float height)
{
    if (FAutoSizing || !(DocHeight() > 0)) {
        TdtpEffectShape::SetSize(width, height);
        if (!FAutoSizing)
            LayoutSpans();
        return;
    }
    if (FScaleFontWithHeight && FAutoSize && !FMultiLine) {
        // An auto-sized single line is resized by scaling its font; auto-size gives the final size.
        SetFontHeight(FFontHeight * (height / DocHeight()));
        return;
    }
    if (FScaleFontWithHeight && FAutoSize)
        SetFontHeight(FFontHeight * (height / DocHeight()));
    TdtpEffectShape::SetSize(width, height);
    if (FMultiLine)
        Relayout();
    else
        LayoutSpans();
}

}  // namespace tessaly::document
