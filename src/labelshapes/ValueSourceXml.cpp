// Stored keys of value sources.
#include "labelshapes/ValueSourceXml.h"

#include "document/storage/XmlValues.h"

#include <string>

namespace tessaly::labelshapes {

namespace {

std::string numberedKey(const char* stem, int index)
{
    // Keys are numbered from 1: index 0 with "Fvaleurspeciale" gives "Fvaleurspeciale1", and index
    // 3 gives "Fvaleurspeciale4".
    return stem + std::to_string(index + 1);
}

} // namespace

using namespace tessaly::document;

void WriteValueType(const document::XmlOut& node, const values::ValueSource& source)
{
    // Only these two keys are written, and each is left out when it is 0.
    WriteInteger(node, "Ftypevaleur", source.valueType, 0);
    WriteInteger(node, "Fnuchamp", source.fieldNumber, 0);
}

void ReadValueType(const pugi::xml_node& node, values::ValueSource& source)
{
    source.valueType = ReadInteger(node, "Ftypevaleur", 0);
    source.fieldNumber = ReadInteger(node, "Fnuchamp", 0);
}

void WriteSpecialSettings(const document::XmlOut& node, const values::typvaleurspeciale& settings)
{
    // These are the same keys that ReadSpecialSettings reads. The extended text shape writes the
    // kind and the parameters itself and skips the key type.
    WriteInteger(node, "Ftypevaleurspeciale", settings.kind, 0);
    WriteSpecialParameters(node, settings);
    WriteString(node, "Ftypechecksum", settings.keyType, QString());
}

void WriteSpecialParameters(const document::XmlOut& node, const values::typvaleurspeciale& settings)
{
    // Four texts, then four numbers, with all texts written before any number.
    for (int i = 0; i < 4; ++i)
        WriteString(node, numberedKey("Fvaleurspeciale", i), settings.text[i], QString());
    for (int i = 0; i < 4; ++i)
        WriteInteger(node, numberedKey("Fvaleurspecialeint", i), settings.number[i], 0);
    WriteString(node, "Fprefixe", settings.prefix, QString());
    WriteString(node, "Fsuffixe", settings.suffix, QString());
}

void ReadSpecialSettings(const pugi::xml_node& node, values::typvaleurspeciale& settings)
{
    // Every field is assigned here, so nothing from the previous settings survives a load.
    settings.kind = ReadInteger(node, "Ftypevaleurspeciale", 0);
    for (int i = 0; i < 4; ++i)
        settings.text[i] = ReadString(node, numberedKey("Fvaleurspeciale", i));
    for (int i = 0; i < 4; ++i)
        settings.number[i] = ReadInteger(node, numberedKey("Fvaleurspecialeint", i), 0);
    settings.prefix = ReadString(node, "Fprefixe");
    settings.suffix = ReadString(node, "Fsuffixe");
    // Read here even though the extended text shape clears it right after.
    settings.keyType = ReadString(node, "Ftypechecksum");
}

} // namespace tessaly::labelshapes
