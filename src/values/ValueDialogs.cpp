// Rules of the two value-source dialogs, kept free of widgets.
#include "values/ValueDialogs.h"

#include "values/IntegerText.h"
#include "values/KeyCompletion.h"

#include <algorithm>
#include <utility>

namespace tessaly::values {

namespace {

// Returns the box text itself when ParseInteger accepts it, not a reformatted number: "12" stays
// "12", while "abc" with fallback "0" gives "0".
QString integerOr(const QString& box, const char* fallback)
{
    return ParseInteger(box) ? box : QString::fromLatin1(fallback);
}

// A box that ParseInteger rejects counts as 0.
std::int32_t integerValue(const QString& box)
{
    return ParseInteger(box).value_or(0);
}

} // namespace

// Delegates to the const overload so the switch exists only once. The const_cast only removes the
// const that std::as_const added, because *this is non-const here.
typvaleurspeciale& ValueSettingsRecords::For(PanelKind kind)
{
    return const_cast<typvaleurspeciale&>(std::as_const(*this).For(kind));
}

const typvaleurspeciale& ValueSettingsRecords::For(PanelKind kind) const
{
    // Text, and any value outside the listed enumerators, falls through to the text record.
    switch (kind) {
    case PanelKind::Barcode: return barcode;
    case PanelKind::DataMatrix: return dataMatrix;
    case PanelKind::Text: break;
    }
    return text;
}

KeyChoice KeyChoiceFor(PanelKind panel, barcode::TBarcodeType type, const QString& storedKeyType)
{
    KeyChoice choice;
    // Panels other than Barcode get the default choice: hidden, no entries, selected 0.
    if (panel != PanelKind::Barcode)
        return choice;
    choice.entries = OfferedKeyTypes(type);
    // The group is shown only when the symbology offers something besides the empty entry.
    choice.visible = choice.entries.size() > 1;
    // indexOf gives -1 for a stored key type that is no longer offered. std::max turns that into
    // 0, the empty entry.
    choice.selected = std::max<int>(0, choice.entries.indexOf(storedKeyType));
    return choice;
}

std::int32_t PrepareSpecialDialog(typvaleurspeciale& record)
{
    // A record that has never had a kind opens on the DateTime tab.
    if (record.kind == 0)
        record.kind = static_cast<std::int32_t>(SpecialKind::DateTime);
    return record.kind;
}

void ChooseSpecialKind(typvaleurspeciale& record, std::int32_t kind)
{
    // Choosing the kind the record already has keeps its parameters, so the dialog shows the
    // previous values again.
    if (record.kind == kind)
        return;
    record.kind = kind;
    // Switching kind clears both parameter arrays. Prefix, suffix and keyType are left as they
    // were.
    record.text = {};
    record.number = {};
}

std::int32_t OffsetValue(const QString& box)
{
    return integerValue(box);
}

QString LeaveStartBox(const QString& box)
{
    return integerOr(box, "0");
}

QString LeaveIncrementBox(const QString& box)
{
    return integerOr(box, "0");
}

QString LeaveDigitsBox(const QString& box)
{
    const auto digits = ParseInteger(box);
    if (!digits)
        return QStringLiteral("1");
    // Clamps only from above: "25" becomes "10". "0" and negative integers pass through unchanged.
    return *digits > kMaxDigitsChoice ? QString::number(kMaxDigitsChoice) : box;
}

typvaleurspeciale SpecialSettingsFromControls(std::int32_t kind, const SpecialDialogControls& controls)
{
    typvaleurspeciale settings;
    settings.kind = kind;
    // DateTime layout: the format goes in text[0] and the day, month and year offsets in
    // number[0..2], with number[3] set to 0.
    if (kind == static_cast<std::int32_t>(SpecialKind::DateTime)) {
        settings.text[0] = controls.format;
        settings.number = {OffsetValue(controls.offsetDays), OffsetValue(controls.offsetMonths),
                           OffsetValue(controls.offsetYears), 0};
    } else if (kind == static_cast<std::int32_t>(SpecialKind::Counter)) {
        // The restart-each-record flag is stored as the letter "O" or "N".
        settings.text[0] = controls.restartEachRecord ? QStringLiteral("O") : QStringLiteral("N");
        const auto mode = controls.perLabel ? CounterMode::PerLabel : CounterMode::PerRecord;
        // The number layout is start, mode, increment, digits. Each box goes through its Leave
        // rule first, so digits "25" gives 10 and start "x" gives 0.
        settings.number = {integerValue(LeaveStartBox(controls.start)), static_cast<std::int32_t>(mode),
                           integerValue(LeaveIncrementBox(controls.increment)),
                           integerValue(LeaveDigitsBox(controls.digits))};
    }
    // Any other kind returns only the kind, with default text and numbers.
    return settings;
}

QString SpecialDialogExample(std::int32_t kind, const SpecialDialogControls& controls,
                             const Tvaleurspeciale& calculator)
{
    // Uses the same conversion as OK, so the example matches what would be stored.
    return calculator.Preview(SpecialSettingsFromControls(kind, controls));
}

void StoreSpecialDialog(typvaleurspeciale& record, const SpecialDialogControls& controls, PanelKind panel)
{
    // Uses record.kind rather than a passed kind, so ChooseSpecialKind or PrepareSpecialDialog
    // must already have set it.
    const typvaleurspeciale parameters = SpecialSettingsFromControls(record.kind, controls);
    if (record.kind == static_cast<std::int32_t>(SpecialKind::DateTime)) {
        record.text[0] = parameters.text[0];
        // Copies only three numbers for DateTime, so record.number[3] keeps its previous value.
        std::copy_n(parameters.number.begin(), 3, record.number.begin());
    } else if (record.kind == static_cast<std::int32_t>(SpecialKind::Counter)) {
        record.text[0] = parameters.text[0];
        record.number = parameters.number;
    }
    record.prefix = controls.prefix;
    record.suffix = controls.suffix;
    // Non-barcode panels keep whatever keyType they already held.
    if (panel == PanelKind::Barcode)
        record.keyType = controls.keyType;
}

FieldDialogState OpenFieldDialog(const typvaleurspeciale& record, PanelKind panel, barcode::TBarcodeType type)
{
    // Aggregate initialisation in field order: prefix, suffix, key.
    return {record.prefix, record.suffix, KeyChoiceFor(panel, type, record.keyType)};
}

void AcceptFieldDialog(typvaleurspeciale& record, PanelKind panel, const QString& prefix,
                       const QString& suffix, const QString& keyListText)
{
    record.prefix = prefix;
    record.suffix = suffix;
    // As in StoreSpecialDialog, only a barcode panel's record takes the key type.
    if (panel == PanelKind::Barcode)
        record.keyType = keyListText;
}

} // namespace tessaly::values
