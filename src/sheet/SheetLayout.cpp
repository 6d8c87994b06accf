// Field arithmetic of the sheet layout: reading, showing, converting, the label page size.
#include "sheet/SheetLayout.h"

#include <cfloat>
#include <cmath>

namespace tessaly::sheet {
namespace {

// Pointers to one layout's eight lengths in the order of LengthTexts, so each function below can
// walk them by index alongside the texts. The pointers are valid only while that layout lives, and
// they need a non-const layout, which is why callers with a const argument work on a copy.
std::array<double*, 8> LengthsOf(SheetLayout& layout)
{
    return {&layout.labelWidth, &layout.labelHeight, &layout.pageWidth, &layout.pageHeight,
            &layout.outerMarginX, &layout.outerMarginY, &layout.gapX, &layout.gapY};
}

} // namespace

std::string SheetLayoutProblem(const SheetLayout& layout)
{
    static constexpr const char* kNames[] = {"label width", "label height", "page width", "page height",
                                             "outer margin X", "outer margin Y", "gap X", "gap Y"};
    // The checks run on the millimetre copy, so the 10-metre limit holds in any displayed unit: a
    // value of 500 with a unit factor of 25.4 becomes 12700 mm and is refused.
    SheetLayout mm = InMillimetres(layout);
    const auto lengths = LengthsOf(mm);
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        const double length = *lengths[i];
        const bool size = i < 4;   // the first four are sizes, the rest margins and gaps
        // Not-a-number and infinity fail for every length; zero is refused only for the four
        // sizes, while a zero margin or gap is allowed.
        if (!std::isfinite(length) || length < 0 || (size && length == 0))
            return std::string("the ") + kNames[i] + (size ? " is not a positive number" : " is not a number of 0 or more");
        // Tested only once the first test has passed, so the message names the first faulty length
        // and its first fault.
        if (length > kMaxSheetLengthMm)
            return std::string("the ") + kNames[i] + " is longer than 10 metres";
    }
    return {};
}

SheetLayout ReadSheetLayout(const LengthTexts& texts, bool verticalOrientation, Unit unit, char decimalSeparator)
{
    SheetLayout layout;
    const auto lengths = LengthsOf(layout);
    // A text that does not parse stores 0, which SheetLayoutProblem then reports if it is one of
    // the four sizes.
    for (std::size_t i = 0; i < texts.size(); ++i)
        *lengths[i] = ParseLength(texts[i], decimalSeparator).value_or(0.0);
    layout.verticalOrientation = verticalOrientation;
    layout.unit = unit;
    return layout;
}

LengthTexts FormatSheetLayout(const SheetLayout& layout, char decimalSeparator)
{
    SheetLayout copy = layout;
    const auto lengths = LengthsOf(copy);
    LengthTexts texts;
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] = FormatLength(*lengths[i], decimalSeparator);
    return texts;
}

SheetLayout InMillimetres(const SheetLayout& layout)
{
    SheetLayout mm = layout;
    // The factor turns the displayed unit into millimetres; PredefinedSizeTexts divides by it to
    // go the other way.
    const double factor = UnitFactor(layout.unit);
    for (double* length : LengthsOf(mm))
        *length *= factor;
    mm.unit = Unit::Millimetre;
    return mm;
}

LengthTexts PredefinedSizeTexts(const LabelSizeTable& table, int entry, Unit unit, char decimalSeparator)
{
    SheetLayout mm;   // entry 0: its defaults are the full A4 page without margins or gaps
    // The table's lengths are taken as millimetres and divided by the unit factor below, so they
    // appear in `unit`.
    if (entry != 0)
        CopySheetLengths(table.Entry(entry), mm);
    const double factor = UnitFactor(unit);
    for (double* length : LengthsOf(mm))
        *length /= factor;
    return FormatSheetLayout(mm, decimalSeparator);
}

LengthTexts ConvertLengthTexts(const LengthTexts& texts, Unit from, Unit to, char decimalSeparator)
{
    LengthTexts converted;
    for (std::size_t i = 0; i < texts.size(); ++i)
        converted[i] = ConvertLengthText(texts[i], from, to, decimalSeparator);
    return converted;
}

float LabelPageLength(double displayed, Unit unit)
{
    const double mm = displayed * UnitFactor(unit);
    // Written as !(mm > 0) so that not-a-number falls here with zero and negatives, giving 1 mm.
    if (!(mm > 0))
        return 1.0f;
    // Clamped before narrowing, since a double beyond the float range cannot be converted to a
    // float.
    return mm > FLT_MAX ? FLT_MAX : static_cast<float>(mm);
}

std::optional<LabelPageSize> LabelPageSizeFromTexts(std::string_view widthText, std::string_view heightText,
                                                    Unit unit, char decimalSeparator)
{
    const auto width = ParseLength(widthText, decimalSeparator);
    const auto height = ParseLength(heightText, decimalSeparator);
    // Both texts must parse; one bad text discards the other's value too.
    if (!width || !height)
        return std::nullopt;
    return LabelPageSize{LabelPageLength(*width, unit), LabelPageLength(*height, unit)};
}

SheetLayout StockLayout(const LabelStock& stock)
{
    SheetLayout layout;
    CopySheetLengths(stock, layout);
    // Built-in stocks leave the counts at 0, so SheetGrid recomputes them from the formulas.
    if (!stock.builtIn) {
        layout.fixedColumns = stock.columns;
        layout.fixedRows = stock.rows;
    }
    layout.outline = stock.outline;
    layout.stockName = stock.Name();
    return layout;
}

bool CheckStartLabel(PrintTab activeTab, std::string_view startLabelText, int labelsPerPage)
{
    if (activeTab == PrintTab::Pages)
        return true;
    // Unparsed text becomes 0 and fails the range check; with 14 labels per page, 1 to 14 pass and
    // 15 is refused.
    const int start = ParseInteger(startLabelText).value_or(0);
    return start >= 1 && start <= labelsPerPage;
}

} // namespace tessaly::sheet
