// The extended curved text: its stored keys and its per-label value.
#include "labelshapes/CurvedTextShape.h"

#include "document/storage/XmlValues.h"

#include <string>

namespace tessaly::labelshapes {

using namespace tessaly::document;

// The base curved-text keys come first. The four special texts and numbers are stored under
// 1-based keys, Fvaleurspeciale1 to 4 and Fvaleurspecialeint1 to 4.
void TdtpTextecourbeetenduShape::SaveToXml(const XmlOut& node) const
{
    TdtpCurvedText::SaveToXml(node);
    WriteString(node, "FTextFormatA", FTextFormatA, QString());
    WriteInteger(node, "Ftypevaleur", FSource.valueType, 0);
    WriteInteger(node, "Fnuchamp", FSource.fieldNumber, 0);
    WriteInteger(node, "Ftypevaleurspeciale", FSource.special.kind, 0);
    for (int i = 0; i < 4; ++i)
        WriteString(node, "Fvaleurspeciale" + std::to_string(i + 1), FSource.special.text[i], QString());
    for (int i = 0; i < 4; ++i)
        WriteInteger(node, "Fvaleurspecialeint" + std::to_string(i + 1), FSource.special.number[i], 0);
}

// Mirrors SaveToXml key for key. A missing key gives an empty string or 0, which is the default
// SaveToXml writes.
void TdtpTextecourbeetenduShape::LoadFromXml(const pugi::xml_node& node)
{
    TdtpCurvedText::LoadFromXml(node);
    FTextFormatA = ReadString(node, "FTextFormatA");
    FSource.valueType = ReadInteger(node, "Ftypevaleur", 0);
    FSource.fieldNumber = ReadInteger(node, "Fnuchamp", 0);
    FSource.special.kind = ReadInteger(node, "Ftypevaleurspeciale", 0);
    for (int i = 0; i < 4; ++i)
        FSource.special.text[i] = ReadString(node, "Fvaleurspeciale" + std::to_string(i + 1));
    for (int i = 0; i < 4; ++i)
        FSource.special.number[i] = ReadInteger(node, "Fvaleurspecialeint" + std::to_string(i + 1), 0);
}

values::ShapeValueInfo TdtpTextecourbeetenduShape::ValueInfo() const
{
    // During design Text() still holds the placeholder; after ResolveValue it holds the label's
    // value.
    return {values::ShapeKind::CurvedText, FSource.valueType, Text()};
}

void TdtpTextecourbeetenduShape::ResolveValue(const values::ResolveContext& context)
{
    // Unlike the code shapes, the text is always replaced, so each printed copy gets the value of
    // its own label.
    SetText(values::ResolveCurvedText(FSource, Text(), context));
}

} // namespace tessaly::labelshapes
