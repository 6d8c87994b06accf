// Child-element values of the storage XML: Booleans, integers, colours, floats, strings, points
// and binary data, with default omission on writing and read defaults on reading.
#include "document/storage/XmlValues.h"

#include <charconv>
#include <cstring>

namespace tessaly::document {

namespace {

// Only space, tab, CR and LF count as blanks.
std::string_view Trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string_view NodeText(const pugi::xml_node& element)
{
    return element.child_value();   // the first text or CDATA child
}

} // namespace

std::string FormatBool(bool value)
{
    return value ? "True" : "False";
}

std::optional<bool> ParseBool(std::string_view text)
{
    // An empty text gives no value, so the Read functions fall back to their default.
    if (text.empty())
        return std::nullopt;
    // Only the first character is looked at: "Yes", "no" and "TRUE" all parse. The text is not
    // trimmed, so " True" gives no value.
    switch (text.front()) {
    case 'F': case 'f': case 'N': case 'n':
        return false;
    case 'T': case 't': case 'Y': case 'y':
        return true;
    default:
        return std::nullopt;
    }
}

std::string FormatInteger(std::int64_t value)
{
    return std::to_string(value);
}

std::optional<std::int32_t> ParseInteger(std::string_view text)
{
    // The accepted form is blanks, an optional sign, an optional "$" or "0x"/"0X" prefix, then
    // digits.
    text = Trimmed(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (!text.empty() && text.front() == '$') {
        base = 16;
        text.remove_prefix(1);
    } else if (text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    // Rejects a second sign, as in "+-5" or "-$-1", and a prefix with no digits after it.
    if (text.empty() || text.front() == '-' || text.front() == '+')
        return std::nullopt;
    std::uint64_t magnitude = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    // All of the text must be consumed, so "12px" gives no value. Hex digits may be upper or lower
    // case.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        return std::nullopt;
    if (base == 16) {
        // Hexadecimal is a 32-bit pattern: "$FFFFFFFF" is -1.
        if (magnitude > 0xFFFFFFFFull)
            return std::nullopt;
        // "$80000000" becomes INT32_MIN. With a sign the pattern is negated modulo 2^32: "-$1"
        // gives 0xFFFFFFFF, which is -1.
        const auto pattern = static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
        return negative ? static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(pattern))
                        : pattern;
    }
    // The negative range reaches one further: "-2147483648" parses, "2147483648" gives no value.
    if (magnitude > (negative ? 2147483648ull : 2147483647ull))
        return std::nullopt;
    return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(magnitude)
                                              : static_cast<std::int64_t>(magnitude));
}

std::string FormatHex(std::uint32_t value, int digits)
{
    char buffer[16];
    // to_chars writes lowercase digits. Sixteen bytes hold the at most eight hex digits of a
    // 32-bit value.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, 16).ptr;
    std::string hex(buffer, end);
    for (char& c : hex)
        if (c >= 'a' && c <= 'f')
            c = static_cast<char>(c - 'a' + 'A');
    // Pads only and never shortens. FormatHex(255, 8) gives "$000000FF", while FormatHex(0x1234,
    // 2) gives "$1234".
    if (static_cast<int>(hex.size()) < digits)
        hex.insert(0, static_cast<size_t>(digits) - hex.size(), '0');
    return "$" + hex;
}

pugi::xml_node FindValue(const pugi::xml_node& node, std::string_view key)
{
    // Looks only at direct children, skips non-element nodes, and the first match wins when a key
    // repeats.
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element && key == child.name())
            return child;
    // A null node. Reading its text gives "", so callers fall back to their defaults.
    return {};
}

std::string_view ValueText(const pugi::xml_node& node, std::string_view key)
{
    // A missing key gives an empty view.
    return NodeText(FindValue(node, key));
}

pugi::xml_node AddElement(pugi::xml_node node, std::string_view key)
{
    pugi::xml_node element = node.append_child(pugi::node_element);
    char name[64];   // keys are short: no string to allocate for the terminated copy
    // Keys of up to 63 characters fit with their terminator in the stack copy. Longer keys build a
    // string.
    if (key.size() < sizeof name) {
        std::memcpy(name, key.data(), key.size());
        name[key.size()] = '\0';
        element.set_name(name);
    } else {
        element.set_name(std::string(key).c_str());
    }
    return element;
}

pugi::xml_node AddValue(pugi::xml_node node, std::string_view key, std::string_view text)
{
    pugi::xml_node element = AddElement(node, key);
    // An empty text adds no text child, so the element is left empty.
    if (!text.empty())
        element.append_child(pugi::node_pcdata).set_value(text.data(), text.size());
    return element;
}

void SetIndexAttribute(pugi::xml_node element, int index)
{
    // Reuses an existing Index attribute, so calling this again keeps a single one.
    pugi::xml_attribute attribute = element.attribute("Index");
    if (!attribute)
        attribute = element.append_attribute("Index");
    attribute.set_value(index);
}

bool ReadBool(const pugi::xml_node& node, std::string_view key, bool readDefault)
{
    // A missing, empty or unparsable value gives readDefault.
    return ParseBool(ValueText(node, key)).value_or(readDefault);
}

std::int32_t ReadInteger(const pugi::xml_node& node, std::string_view key,
                         std::int32_t readDefault)
{
    return ParseInteger(ValueText(node, key)).value_or(readDefault);
}

std::uint32_t ReadColour(const pugi::xml_node& node, std::string_view key,
                         std::uint32_t readDefault)
{
    return ReadHex(node, key, readDefault);
}

std::uint32_t ReadHex(const pugi::xml_node& node, std::string_view key, std::uint32_t readDefault)
{
    // Decimal text is accepted too. A negative decimal becomes its 32-bit pattern ("-1" gives
    // 0xFFFFFFFF), and text outside the int32 range gives the default.
    const auto value = ParseInteger(ValueText(node, key));
    return value ? static_cast<std::uint32_t>(*value) : readDefault;
}

double ReadFloat(const pugi::xml_node& node, std::string_view key, double readDefault)
{
    return ParseFloat(ValueText(node, key)).value_or(readDefault);
}

QString ReadString(const pugi::xml_node& node, std::string_view key, const QString& readDefault)
{
    // Only a missing element gives the default. A present but empty element yields an empty
    // string, unlike the other readers, where empty text falls back to the default.
    const pugi::xml_node element = FindValue(node, key);
    if (!element)
        return readDefault;
    const std::string_view text = NodeText(element);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QPointF ReadPoint(const pugi::xml_node& element)
{
    // A missing coordinate reads as 0, which matches WritePoint omitting zero coordinates.
    return {ReadFloat(element, "X", 0), ReadFloat(element, "Y", 0)};
}

QByteArray BinaryText(const pugi::xml_node& element, BinaryEncoding encoding)
{
    const std::string_view text = NodeText(element);
    // A null element passes an empty text to the decoder.
    return encoding == BinaryEncoding::Base64 ? DecodeBase64(text) : DecodeBinHex(text);
}

QByteArray ReadBinary(const pugi::xml_node& node, std::string_view key)
{
    return BinaryText(FindValue(node, key));
}

QByteArray ReadBinaryData(const pugi::xml_node& node, std::string_view key)
{
    const pugi::xml_node data = FindValue(node, key);
    if (!data)
        return {};
    // A missing or blank Filter reads as Base64, while any name other than Base64 or BinHex
    // throws.
    const std::string_view filter = Trimmed(ValueText(data, "Filter"));
    BinaryEncoding encoding = BinaryEncoding::Base64;
    if (filter == "BinHex")
        encoding = BinaryEncoding::BinHex;
    else if (!filter.empty() && filter != "Base64")
        throw StorageError("Unsupported binary encoding");
    QByteArray bytes = BinaryText(FindValue(data, "Buffer"), encoding);
    // A stated size shorter than the decoded text cuts off stray trailing bytes.
    const std::int32_t size = ReadInteger(data, "Size", -1);
    if (size >= 0 && size < bytes.size())
        bytes.truncate(size);
    return bytes;
}

// ---- Writing, into a tree or straight into text ----

namespace {

// Node is either pugi::xml_node or const XmlOut&. The same logic therefore builds a tree or
// streams text through the matching AddElement and AddValue overloads.
template <class Node>
void WriteBoolTo(const Node& node, std::string_view key, bool value, std::optional<bool> writeDefault)
{
    // An empty optional never equals a value, so with no writeDefault the Boolean is always
    // written.
    if (value != writeDefault)
        AddValue(node, key, value ? "True" : "False");
}

template <class Node>
void WriteIntegerTo(const Node& node, std::string_view key, std::int64_t value,
                    std::optional<std::int64_t> writeDefault)
{
    if (value != writeDefault) {
        // Twenty-four characters hold any int64 with its sign.
        char text[24];
        const auto end = std::to_chars(text, text + sizeof text, value).ptr;
        AddValue(node, key, std::string_view(text, size_t(end - text)));
    }
}

template <class Node>
void WriteHexTo(const Node& node, std::string_view key, std::uint32_t value, int digits,
                std::optional<std::uint32_t> writeDefault)
{
    if (value != writeDefault)
        AddValue(node, key, FormatHex(value, digits));
}

template <class Node>
void WriteFloatTo(const Node& node, std::string_view key, double value, std::optional<double> writeDefault)
{
    // A NaN never equals the default, so it is always written.
    if (!writeDefault || value != *writeDefault) {
        char text[kFloatTextSize];
        AddValue(node, key, std::string_view(text, FormatFloatTo(text, value)));
    }
}

template <class Node>
void WriteStringTo(const Node& node, std::string_view key, const QString& value,
                   const std::optional<QString>& writeDefault)
{
    // With no writeDefault the string is always written, even when empty.
    if (value == writeDefault)
        return;
    // Most stored strings are short and ASCII (class names, shape names): those are copied
    // without building a byte array.
    char ascii[128];
    const qsizetype size = value.size();
    if (size <= qsizetype(sizeof ascii)) {
        const QChar* text = value.constData();
        // Each UTF-16 unit is ORed into `all`, so any unit of 0x80 or above (for example é, 0xE9)
        // sends the string to the UTF-8 path. Strings over 128 units always take that path.
        char16_t all = 0;
        for (qsizetype i = 0; i < size; ++i) {
            all |= text[i].unicode();
            ascii[i] = char(text[i].unicode());
        }
        if (all < 0x80) {
            AddValue(node, key, std::string_view(ascii, static_cast<size_t>(size)));
            return;
        }
    }
    const QByteArray utf8 = value.toUtf8();
    AddValue(node, key, std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

template <class Node>
void WritePointTo(const Node& node, std::string_view key, QPointF point)
{
    // The point's element is always written, and both coordinates at zero leave it empty.
    const Node element = AddElement(node, key);
    WriteFloatTo(element, "X", point.x(), 0.0);
    WriteFloatTo(element, "Y", point.y(), 0.0);
}

std::string EncodeBinary(QByteArrayView bytes, BinaryEncoding encoding)
{
    return encoding == BinaryEncoding::Base64 ? EncodeBase64(bytes) : EncodeBinHex(bytes);
}

template <class Node>
void WriteBinaryDataTo(const Node& node, std::string_view key, QByteArrayView bytes)
{
    const Node data = AddElement(node, key);
    // Size is always written, with no default to omit it, and Filter is always "Base64".
    WriteIntegerTo(data, "Size", bytes.size(), std::nullopt);
    AddValue(data, "Filter", "Base64");
    SetBinaryText(AddElement(data, "Buffer"), bytes);
}

} // namespace

// Defines every public writer twice, once over tree nodes and once over stream elements, each
// forwarding to the shared templates above.
#define TESSALY_WRITE_OVERLOADS(Node)                                                                \
    void WriteBool(Node node, std::string_view key, bool value, std::optional<bool> writeDefault)    \
    {                                                                                                \
        WriteBoolTo(node, key, value, writeDefault);                                                 \
    }                                                                                                \
    void WriteInteger(Node node, std::string_view key, std::int64_t value,                           \
                      std::optional<std::int64_t> writeDefault)                                      \
    {                                                                                                \
        WriteIntegerTo(node, key, value, writeDefault);                                              \
    }                                                                                                \
    void WriteColour(Node node, std::string_view key, std::uint32_t value,                           \
                     std::optional<std::uint32_t> writeDefault)                                      \
    {                                                                                                \
        WriteHexTo(node, key, value, 8, writeDefault);                                               \
    }                                                                                                \
    void WriteHex(Node node, std::string_view key, std::uint32_t value, int digits,                  \
                  std::optional<std::uint32_t> writeDefault)                                         \
    {                                                                                                \
        WriteHexTo(node, key, value, digits, writeDefault);                                          \
    }                                                                                                \
    void WriteFloat(Node node, std::string_view key, double value, std::optional<double> writeDefault) \
    {                                                                                                \
        WriteFloatTo(node, key, value, writeDefault);                                                \
    }                                                                                                \
    void WriteString(Node node, std::string_view key, const QString& value,                          \
                     std::optional<QString> writeDefault)                                            \
    {                                                                                                \
        WriteStringTo(node, key, value, writeDefault);                                               \
    }                                                                                                \
    void WritePoint(Node node, std::string_view key, QPointF point) { WritePointTo(node, key, point); } \
    void WriteBinary(Node node, std::string_view key, QByteArrayView bytes)                          \
    {                                                                                                \
        SetBinaryText(AddElement(node, key), bytes);                                                 \
    }                                                                                                \
    void WriteBinaryData(Node node, std::string_view key, QByteArrayView bytes)                      \
    {                                                                                                \
        WriteBinaryDataTo(node, key, bytes);                                                         \
    }

TESSALY_WRITE_OVERLOADS(pugi::xml_node)
TESSALY_WRITE_OVERLOADS(const XmlOut&)
#undef TESSALY_WRITE_OVERLOADS

void SetBinaryText(pugi::xml_node element, QByteArrayView bytes, BinaryEncoding encoding)
{
    const std::string text = EncodeBinary(bytes, encoding);
    // An empty encoded text adds no CDATA child, which leaves the element empty.
    if (!text.empty())
        element.append_child(pugi::node_cdata).set_value(text.data(), text.size());
}

void SetBinaryText(const XmlOut& element, QByteArrayView bytes, BinaryEncoding encoding)
{
    // Binary skips an empty text in the same way.
    element.Binary(EncodeBinary(bytes, encoding));
}

XmlOut AddElement(const XmlOut& node, std::string_view key)
{
    // Lets the shared templates open a child element on a stream element exactly as they would on
    // a tree node.
    return node.Element(key);
}

void AddValue(const XmlOut& node, std::string_view key, std::string_view text)
{
    node.Value(key, text);
}

void SetIndexAttribute(const XmlOut& element, int index)
{
    char text[16];
    // Sixteen characters hold any int with its sign.
    const auto end = std::to_chars(text, text + sizeof text, index).ptr;
    // Attribute replaces an earlier Index, so calling this again keeps a single one, as in the
    // tree version.
    element.Attribute("Index", std::string_view(text, size_t(end - text)));
}

} // namespace tessaly::document
