// The stored form of the gradient effect: colours as 8 hexadecimal digits, the direction, fill
// method and preset as their names, colour stops and the stored palette as repeated elements.
#include "document/effects/GradientEffect.h"

#include "document/core/XmlKeys.h"
#include "document/storage/XmlValues.h"

#include <algorithm>

#include <array>
#include <string_view>

namespace tessaly::document {
namespace {

// Indexed by int(FDirection), so each enum value's position in this table is its stored name.
// Reordering the table would change what stored files mean.
constexpr std::array<const char*, kGradientDirectionCount> kDirectionNames = {
    "Horizontal", "Vertical", "DiagonalUp", "DiagonalDown", "FromLeftTop",
    "FromRightTop", "FromLeftBottom", "FromRightBottom", "FromCenter"};
// Indexed by int(FFillMethod) in the same way, so the order must follow TdtpGradientFill.
constexpr std::array<const char*, kGradientFillCount> kFillNames = {"Col1 to Col2", "Col2 to Col1", "Col1-Col2-Col1",
                                                                     "Col2-Col1-Col2"};

// The index of a stored name, or `current` for a name this version does not know.
template <size_t N>
int IndexOfName(const std::array<const char*, N>& names, std::string_view text, int current)
{
    // Names must match as exact text, so a difference in case or spacing counts as an unknown
    // name.
    for (size_t i = 0; i < N; ++i)
        if (text == names[i])
            return int(i);
    return current;
}

int PresetOfName(std::string_view text, int current)
{
    // Looks through the names from GradientPresetName in index order and returns the first match.
    // An unknown name keeps current.
    for (int i = 0; i < kGradientPresetCount; ++i)
        if (text == GradientPresetName(i))
            return i;
    return current;
}

void WriteName(const XmlOut& node, const char* key, const char* name, int index)
{
    // A value of index 0 is left out of the file. LoadFromXml then finds no key and keeps the
    // value the effect already holds.
    if (index != 0)  // the first name is the default
        AddValue(node, key, name);
}

}  // namespace

void TdtpGradientEffect::SaveToXml(const XmlOut& node) const
{
    TdtpReplacementEffect::SaveToXml(node);
    WriteHex(node, "Color1", FColor1, 8, kDefaultColor1);
    WriteHex(node, "Color2", FColor2, 8, kDefaultColor2);
    // FDirection and FFillMethod index the name tables directly, so they must lie within the table
    // sizes.
    WriteName(node, "Direction", kDirectionNames[size_t(FDirection)], int(FDirection));
    WriteName(node, "FillMethod", kFillNames[size_t(FFillMethod)], int(FFillMethod));
    WriteInteger(node, "PaletteMethod", FPaletteMethod, 0);
    WriteName(node, "Preset", GradientPresetName(FPreset), FPreset);
    SaveStops(node);
    SavePalette(node);
}

void TdtpGradientEffect::LoadFromXml(const pugi::xml_node& node)
{
    TdtpReplacementEffect::LoadFromXml(node);
    FColor1 = ReadHex(node, "Color1", kDefaultColor1);
    FColor2 = ReadHex(node, "Color2", kDefaultColor2);
    // The field is assigned only when the key exists. A missing key, like an unknown name, keeps
    // the current value.
    if (FindValue(node, "Direction"))
        FDirection = TdtpGradientDirection(IndexOfName(kDirectionNames, ValueText(node, "Direction"), int(FDirection)));
    if (FindValue(node, "FillMethod"))
        FFillMethod = TdtpGradientFill(IndexOfName(kFillNames, ValueText(node, "FillMethod"), int(FFillMethod)));
    FPaletteMethod = ReadInteger(node, "PaletteMethod", 0);
    if (FindValue(node, "Preset"))
        FPreset = PresetOfName(ValueText(node, "Preset"), FPreset);
    // The stops and the stored palette are read before Update runs, so Update sees every loaded
    // field in place.
    LoadStops(node);
    LoadPalette(node);
    Update();
}

void TdtpGradientEffect::SaveStops(const XmlOut& node) const
{
    // With no stops, no ColorStops element is written, and LoadStops then reads an empty list.
    if (FStops.empty())
        return;
    XmlOut list = AddElement(node, "ColorStops");
    for (const TGradientStop& stop : FStops) {
        XmlOut element = AddElement(list, "Stop");
        WriteHex(element, "Color", stop.Color, 8);
        WriteFloat(element, "Position", stop.Position, 0.0f);
    }
}

void TdtpGradientEffect::LoadStops(const pugi::xml_node& node)
{
    FStops.clear();
    const pugi::xml_node list = FindValue(node, "ColorStops");
    // When ColorStops is missing, list is a null pugixml node. Its child is also null, so the loop
    // does not run and FStops stays empty.
    for (pugi::xml_node element = list.child("Stop"); element; element = element.next_sibling("Stop")) {
        const TGradientStop stop{ReadHex(element, "Color", 0xFF000000), ReadSingle(element, "Position", 0)};
        // Each stop goes in before the first stop with a greater position. This keeps FStops
        // sorted, as BuildStopPalette needs, and keeps equal positions in file order. For example,
        // positions 0.5, 0, 0.5 load as 0, 0.5, 0.5, with the two 0.5 stops in their stored order.
        const auto after = std::find_if(FStops.begin(), FStops.end(),
                                        [&stop](const TGradientStop& s) { return s.Position > stop.Position; });
        FStops.insert(after, stop);
    }
}

// Written only when the palette is the stored one; the other methods rebuild it on reading.
void TdtpGradientEffect::SavePalette(const XmlOut& node) const
{
    if (TdtpPaletteMethod(FPaletteMethod) != TdtpPaletteMethod::pmStored)
        return;
    XmlOut list = AddElement(node, "Palette");
    for (const QRgb entry : FBuilt)
        AddValue(list, "C", FormatHex(entry, 8));
}

void TdtpGradientEffect::LoadPalette(const pugi::xml_node& node)
{
    const pugi::xml_node list = FindValue(node, "Palette");
    size_t i = 0;
    // At most 256 entries are read and extra C elements are ignored. With fewer elements, or no
    // Palette element, the remaining entries keep their earlier values.
    for (pugi::xml_node element = list.child("C"); element && i < FBuilt.size(); element = element.next_sibling("C"))
        FBuilt[i++] = QRgb(ParseInteger(element.text().as_string()).value_or(0));  // unreadable: 0
}

}  // namespace tessaly::document
