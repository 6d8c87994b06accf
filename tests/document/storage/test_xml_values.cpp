// Value encodings of the storage XML: Booleans, integers, colours, hex values, strings, binary
// data, default omission and read defaults.
#include "document/storage/XmlValues.h"
#include "document/storage/XmlWriter.h"

#include <gtest/gtest.h>

using namespace tessaly::document;

namespace {

// Writes one value into a fresh "Test" element and returns the element's compact XML.
template <typename Write> std::string Written(Write write)
{
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("Test");
    write(root);
    const QByteArray bytes = WriteXml(root, XmlForm::Compact);
    const std::string text = bytes.toStdString();
    // Everything before the element, such as the declaration line, is cut off, so each expectation
    // names only the element and its trailing newline.
    return text.substr(text.find("<Test"));
}

} // namespace

// Only the first character decides, in either case: T or Y read as true and F or N as false. A
// digit, an empty text or a leading space gives no value, so "1" and " True" are refused.
TEST(XmlValues, BooleanReadsTheFirstCharacter)
{
    const struct {
        const char* text;
        std::optional<bool> value;
    } cases[] = {
        {"True", true}, {"False", false}, {"yes", true}, {"no", false}, {"t", true},
        {"F", false},   {"1", std::nullopt}, {"", std::nullopt}, {" True", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseBool(c.text), c.value) << c.text;
}

// Surrounding spaces are allowed. A "$" or "0x" prefix reads hex as a 32-bit pattern, so
// "$FFFFFFFF" is -1, and a sign before the "$" negates the result. Anything outside 32 bits, such
// as "2147483648" or the nine hex digits of "$100000000", gives no value, as do trailing letters,
// a bare "$", a doubled sign and decimals.
TEST(XmlValues, IntegerReadsDecimalOrHex)
{
    const struct {
        const char* text;
        std::optional<std::int32_t> value;
    } cases[] = {
        {"42", 42},           {"-7", -7},           {" 12 ", 12},        {"$1F", 31},
        {"0x1f", 31},         {"$FFFFFFFF", -1},    {"$80", 128},        {"-$10", -16},
        {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt}, {"$100000000", std::nullopt}, {"", std::nullopt},
        {"12a", std::nullopt}, {"$", std::nullopt}, {"--1", std::nullopt}, {"1.5", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseInteger(c.text), c.value) << c.text;
}

TEST(XmlValues, HexAndColourTexts)
{
    // The width argument is a minimum number of hex digits. It pads 128 to "$80" but widens for
    // 0x1FF, giving three digits rather than truncating.
    EXPECT_EQ(FormatHex(128, 2), "$80");
    EXPECT_EQ(FormatHex(255, 2), "$FF");
    EXPECT_EQ(FormatHex(0x1FF, 2), "$1FF");
    // Colours are always written with eight hex digits, so 0xFFFFC0 becomes "$00FFFFC0".
    EXPECT_EQ(Written([](auto n) { WriteColour(n, "GridColor", 0xFFFFC0); }),
              "<Test><GridColor>$00FFFFC0</GridColor></Test>\n");
    EXPECT_EQ(Written([](auto n) { WriteHex(n, "MasterAlpha", 128, 2, 255); }),
              "<Test><MasterAlpha>$80</MasterAlpha></Test>\n");
}

// Each writer here receives a default equal to its value, so nothing is written and the element
// collapses to "<Test/>".
TEST(XmlValues, ValuesEqualToTheWriteDefaultAreLeftOut)
{
    EXPECT_EQ(Written([](auto n) {
                  WriteBool(n, "AllowMove", true, true);
                  WriteFloat(n, "DocAngle", 0, 0.0);
                  WriteHex(n, "MasterAlpha", 255, 2, 255);
                  WriteInteger(n, "Tag", 0, 0);
                  WriteString(n, "Name", QString(), QString());
                  WriteColour(n, "PageColor", 0xFFFFFF, 0xFFFFFF);
              }),
              "<Test/>\n");
    EXPECT_EQ(Written([](auto n) {
                  // False against a default of true is written, and it is written as the word
                  // "False".
                  WriteBool(n, "Visible", false, true);
                  WriteFloat(n, "DocLeft", 12.5, 0.0);
                  WriteInteger(n, "Tag", -3, 0);
                  // Without a default argument a string has nothing to match, so it is written
                  // even when it would otherwise look redundant.
                  WriteString(n, "ClassName", QStringLiteral("TdtpShape"));   // always written
              }),
              "<Test><Visible>False</Visible><DocLeft>12.5</DocLeft><Tag>-3</Tag>"
              "<ClassName>TdtpShape</ClassName></Test>\n");
}

TEST(XmlValues, MissingOrUnparsableValuesGiveTheReadDefault)
{
    pugi::xml_document document;
    // Every value here is present but unusable except Name, which is present and empty, and
    // GridColor, which has only six hex digits.
    ParseXml(document, "<R><DefaultMarginLeft>x</DefaultMarginLeft><Tag>1.5</Tag>"
                       "<ReadOnly>maybe</ReadOnly><Name/><GridColor>$FFFFC0</GridColor></R>");
    const pugi::xml_node root = document.child("R");
    // "x" is no number, so the read default of 10 comes back, just as for the missing
    // DefaultPageWidth.
    EXPECT_EQ(ReadFloat(root, "DefaultMarginLeft", 10), 10);
    EXPECT_EQ(ReadFloat(root, "DefaultPageWidth", 210), 210);
    EXPECT_EQ(ReadInteger(root, "Tag", 7), 7);
    // "maybe" starts with neither T/Y nor F/N, so the default true is returned.
    EXPECT_EQ(ReadBool(root, "ReadOnly", true), true);
    // An empty element counts as present: the result is the empty string, not the read default.
    EXPECT_EQ(ReadString(root, "Name", QStringLiteral("dflt")), QString());   // present, empty
    EXPECT_EQ(ReadString(root, "Missing", QStringLiteral("dflt")), QStringLiteral("dflt"));
    // Colour reading accepts fewer than eight hex digits and yields 0xFFFFC0.
    EXPECT_EQ(ReadColour(root, "GridColor", 0), 0xFFFFC0u);
    EXPECT_EQ(ReadHex(root, "MasterAlpha", 255), 255u);
}

// Carriage returns, line breaks, tabs, leading and trailing spaces, markup characters and non-BMP
// characters must all survive writing and reparsing in both XML forms.
TEST(XmlValues, StringsKeepEveryCharacterThroughBothForms)
{
    const QString texts[] = {
        QStringLiteral("line 1\r\nline 2\rline 3\n"), QStringLiteral(" "),
        QStringLiteral("  padded  "), QStringLiteral("a & b < c > d \"e\" 'f'"),
        QStringLiteral("\u00e9t\u00e9 \u20ac \U0001F600"), QStringLiteral("tab\there"),
        // Around the length and the character range of the short ASCII path.
        QString(128, u'x'), QString(129, u'y'), QString(127, u'z') + QChar(0x80), QString(200, QChar(0xe9)),
    };
    for (XmlForm form : {XmlForm::Compact, XmlForm::Readable}) {
        for (const QString& text : texts) {
            pugi::xml_document out;
            WriteString(out.append_child("R"), "Text", text);
            // ValueText returns the raw UTF-8 of the element before any reparse, so it is compared
            // with the UTF-8 bytes.
            EXPECT_EQ(ValueText(out.child("R"), "Text"), text.toUtf8().toStdString());
            pugi::xml_document in;
            ASSERT_TRUE(ParseXml(in, WriteXml(out, form)));
            EXPECT_EQ(ReadString(in.child("R"), "Text"), text);
        }
    }
}

TEST(XmlValues, BinaryTextsSkipForeignCharacters)
{
    const QByteArray bytes("\x00\x01\xfe\xff tessaly", 12);
    EXPECT_EQ(EncodeBase64(QByteArray("Man")), "TWFu");
    EXPECT_EQ(EncodeBase64(QByteArray("Ma")), "TWE=");
    EXPECT_EQ(EncodeBase64(QByteArray("M")), "TQ==");
    EXPECT_EQ(DecodeBase64(EncodeBase64(bytes)), bytes);
    // The Base64 decoder skips spaces, CR/LF and tabs between characters.
    EXPECT_EQ(DecodeBase64("T W\r\nF\tu"), QByteArray("Man"));
    EXPECT_EQ(EncodeBinHex(QByteArray("\x0f\xa0", 2)), "0FA0");
    // BinHex decoding accepts lower case and skips whitespace. The lone trailing "1", which is
    // half a byte, is dropped, leaving two bytes.
    EXPECT_EQ(DecodeBinHex("0f a0\r\n1"), QByteArray("\x0f\xa0", 2));
    EXPECT_EQ(DecodeBinHex(EncodeBinHex(bytes)), bytes);
}

TEST(XmlValues, EmbeddedDataRoundTripsAndRefusesUnknownFilters)
{
    QByteArray image(1000, '\0');
    // Byte i is i*7 truncated to a char, so the 1000 bytes cover many values, including zero and
    // high bytes.
    for (int i = 0; i < image.size(); ++i)
        image[i] = static_cast<char>(i * 7);
    for (XmlForm form : {XmlForm::Compact, XmlForm::Readable}) {
        pugi::xml_document out;
        WriteBinaryData(out.append_child("Image"), "Data", image);
        pugi::xml_document in;
        ASSERT_TRUE(ParseXml(in, WriteXml(out, form)));
        EXPECT_EQ(ReadBinaryData(in.child("Image"), "Data"), image);
        // The Data element carries Size and Filter children, and Base64 is the filter written by
        // default in both forms.
        EXPECT_EQ(ValueText(in.child("Image").child("Data"), "Size"), "1000");
        EXPECT_EQ(ValueText(in.child("Image").child("Data"), "Filter"), "Base64");
    }
    pugi::xml_document binHex;
    // A stored BinHex buffer is still read, although the writer itself only produces Base64.
    ParseXml(binHex, "<I><Data><Size>2</Size><Filter>BinHex</Filter><Buffer>0FA0</Buffer></Data></I>");
    EXPECT_EQ(ReadBinaryData(binHex.child("I"), "Data"), QByteArray("\x0f\xa0", 2));

    pugi::xml_document other;
    ParseXml(other, "<I><Data><Filter>Zip</Filter><Buffer>AA</Buffer></Data></I>");
    try {
        // Any filter other than Base64 or BinHex throws a StorageError with this exact message.
        ReadBinaryData(other.child("I"), "Data");
        FAIL() << "an unknown filter was accepted";
    } catch (const StorageError& e) {
        EXPECT_STREQ(e.what(), "Unsupported binary encoding");
    }
}

TEST(XmlValues, PointsLeaveZeroCoordinatesOut)
{
    // A zero coordinate is left out, so QPointF(0, 2.5) writes only Y.
    EXPECT_EQ(Written([](auto n) { WritePoint(n, "Point", QPointF(0, 2.5)); }),
              "<Test><Point><Y>2.5</Y></Point></Test>\n");
    pugi::xml_document document;
    ParseXml(document, "<P><X>-1E-4</X><Y>3</Y></P>");
    // A missing coordinate reads as 0 here, and the short scientific form "-1E-4" reads back as
    // -0.0001.
    EXPECT_EQ(ReadPoint(document.child("P")), QPointF(-0.0001, 3));
}
