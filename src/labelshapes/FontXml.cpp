// The barcode shape's text font in the document XML.
#include "labelshapes/FontXml.h"

#include "document/storage/XmlValues.h"

#include <algorithm>

namespace tessaly::labelshapes {

using namespace tessaly::document;

namespace {

// Larger sizes make no sense on a label and would overflow the height computation.
constexpr int kMaxFontPoints = 1000;

} // namespace

void WriteFontElement(const document::XmlOut& node, std::string_view key, const barcode::TFontSpec& font)
{
    // The element is added even when every child is at its default, so an all-default font gives
    // an empty element rather than none.
    const document::XmlOut element = AddElement(node, key);
    WriteString(element, "Name", QString::fromStdString(font.Name), QString());
    WriteColour(element, "Color", font.Color, 0);
    WriteBool(element, "Bold", font.Bold, false);
    WriteBool(element, "Italic", font.Italic, false);
    WriteBool(element, "Underline", font.Underline, false);
    WriteBool(element, "Strikeout", font.StrikeOut, false);
    WriteInteger(element, "Size", font.Size(), 0);
    WriteInteger(element, "Charset", font.Charset, 0);
}

void ReadFontElement(const pugi::xml_node& node, std::string_view key, barcode::TFontSpec& font)
{
    // A missing element returns before any field is touched. Once the element exists, each absent
    // child sets its field to the default, so a partial element resets the other fields.
    const pugi::xml_node element = FindValue(node, key);
    if (!element)
        return;
    // The face name goes through QString to the std::string that TFontSpec holds.
    font.Name = ReadString(element, "Name").toStdString();
    font.Color = ReadColour(element, "Color", 0);
    font.Bold = ReadBool(element, "Bold", false);
    font.Italic = ReadBool(element, "Italic", false);
    font.Underline = ReadBool(element, "Underline", false);
    font.StrikeOut = ReadBool(element, "Strikeout", false);
    // Clamping keeps the size in 0..1000: a stored -5 reads as 0 and 5000 as 1000.
    font.SetSize(std::clamp(ReadInteger(element, "Size", 0), 0, kMaxFontPoints));
    font.Charset = ReadInteger(element, "Charset", 0);
}

} // namespace tessaly::labelshapes
