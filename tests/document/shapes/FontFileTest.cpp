// The glyph cache stream "Fonts.dat" and the stored form of the outline texts: byte-exact round
// trips, and damaged streams refused with a message, never read past their end.
#include "document/core/Document.h"
#include "document/shapes/TransformText.h"
#include "document/storage/TdtpStorage.h"
#include "document/storage/XmlValues.h"
#include "document/storage/XmlWriter.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <pugixml.hpp>

namespace tessaly::document {
namespace {

// Two fonts covering the stored variants: the first has a blank glyph with no outline and an
// outlined glyph, and the second has no glyphs at all. Each call builds a fresh copy, so a record
// read back is compared against an independent value.
std::vector<TFontRecord> SampleFonts()
{
    TFontRecord font;
    font.Name = "Arial";
    font.Style = 5;
    font.Ascent = 905;
    font.Descent = 212;
    font.UseCount = 2;
    TGlyphRecord blank;
    blank.Code = u' ';
    blank.Advance = blank.Advance2 = 278;
    TGlyphRecord box;
    box.Code = u'A';
    box.Advance = box.Advance2 = 667;
    box.OriginX = -1;
    box.OriginY = 716;
    box.BlackBoxWidth = 669;
    box.BlackBoxHeight = 716;
    box.HasOutline = true;
    // One closed contour, whose first and last points are equal, followed by an empty contour, so
    // the round trip must keep an empty contour too.
    box.Outline = {{{0, 0}, {65536, -655360}, {131072, 0}, {0, 0}}, {}};
    font.Glyphs = {blank, box};
    return {font, TFontRecord{"Times New Roman", 0, 891, 216, 1, {}}};
}

TEST(FontFile, WritesTheLayoutAndReadsItBack)
{
    const std::string bytes = WriteFontFile(SampleFonts());
    // The substr offsets fix the layout: a five-byte header at 0 to 4, the font count at 5 to 8,
    // then the first font's name length at 9 to 12 followed by the name itself.
    EXPECT_EQ(bytes.substr(0, 5), std::string("FNT\x00\x01", 5));
    EXPECT_EQ(bytes.substr(5, 4), std::string("\x02\x00\x00\x00", 4));  // two fonts
    EXPECT_EQ(bytes.substr(9, 9), std::string("\x05\x00\x00\x00" "Arial", 9));
    EXPECT_EQ(ReadFontFile(bytes), SampleFonts());
    // Writing what was read gives the same bytes, so a read and a write lose or reorder nothing.
    EXPECT_EQ(WriteFontFile(ReadFontFile(bytes)), bytes);
}

TEST(FontFile, DamagedStreamsAreRefusedWithAMessage)
{
    const std::string good = WriteFontFile(SampleFonts());
    // Yields the FontFileError message, or an empty string when the read succeeds; any other
    // exception escapes and fails the test.
    const auto message = [](const std::string& bytes) {
        try {
            ReadFontFile(bytes);
        } catch (const FontFileError& error) {
            return std::string(error.what());
        }
        return std::string();
    };
    EXPECT_EQ(message("FNX" + good.substr(3)), "Font file is corrupt or incorrect");
    // Keeps the three bytes whose change gives the corrupt-file message and replaces the two at
    // offsets 3 and 4, which gives the version message instead.
    EXPECT_EQ(message(good.substr(0, 3) + std::string("\x00\x02", 2) + good.substr(5)), "Font file has unknown version");
    // Every cut of the stream ends in an error naming what ran short, never a read past the end.
    for (size_t length = 0; length < good.size(); ++length)
        EXPECT_FALSE(message(good.substr(0, length)).empty()) << length;
    // Counts far beyond the bytes present are refused before anything is reserved.
    std::string huge = good;
    // Overwrites the font count at offsets 5 to 8; the reader must reject it against the bytes
    // that remain rather than reserve room for it.
    huge[5] = '\xFF', huge[6] = '\xFF', huge[7] = '\xFF', huge[8] = '\x7F';
    EXPECT_EQ(message(huge), "Font file has a bad count (font count)");
    std::string negative = good;
    // Overwrites the first font's name length at offsets 9 to 12, so the count refused is the one
    // inside a font record, not the stream's own.
    negative[9] = '\xFF', negative[10] = '\xFF', negative[11] = '\xFF', negative[12] = '\xFF';
    EXPECT_EQ(message(negative), "Font file has a bad count (name length)");
}

TEST(FontFile, DocumentKeepsItsGlyphCacheAndReportsADamagedOne)
{
    RegisterTransformTextClasses();
    QByteArray saved;
    {
        TdtpDocument document;
        document.SetFontEmbedding(true);
        auto text = std::make_unique<TdtpCurvedText>();
        TdtpCurvedText* raw = text.get();
        document.AddShape(std::move(text));
        // Font and text are set after AddShape, because without a document an outline text
        // measures nothing.
        raw->SetFontName(QStringLiteral("Arial"));
        raw->SetText(QStringLiteral("Abc"));
        raw->SetCurveAngle(30);
        QBuffer buffer(&saved);
        buffer.open(QIODevice::WriteOnly);
        document.SaveToStream(buffer);
    }
    TdtpDocument reread;
    QBuffer in(&saved);
    in.open(QIODevice::ReadOnly);
    reread.LoadFromStream(in);
    auto* manager = DocumentFontManager(&reread);
    ASSERT_TRUE(manager);
    ASSERT_GE(manager->FontCount(), 1);
    EXPECT_EQ(manager->Fonts(0)->FontName(), QStringLiteral("Arial"));
    const QByteArray stream = reread.Archive().ReadStream(QStringLiteral("Fonts.dat"));
    ASSERT_FALSE(stream.isEmpty());

    // The same archive with its glyph cache cut short: the drawing still loads, the error is reported.
    QStringList errors;
    TdtpDocument target;
    // Set before LoadFromStream so the load's errors reach this list; each message is appended.
    target.OnLoadError = [&](TdtpDocument*, TdtpShape*, const QString& error) { errors << error; };
    // Keeps only the first 20 bytes of the stream, past the header and font count, and saves the
    // whole archive again so the damage goes through an ordinary load.
    reread.Archive().WriteStream(QStringLiteral("Fonts.dat"), stream.left(20));
    QByteArray cut;
    QBuffer out(&cut);
    out.open(QIODevice::WriteOnly);
    reread.Archive().SaveToDevice(out);
    QBuffer cutIn(&cut);
    cutIn.open(QIODevice::ReadOnly);
    target.LoadFromStream(cutIn);
    // The damaged cache does not stop the shape from loading; exactly one error is reported,
    // prefixed with the stream's name.
    EXPECT_EQ(target.ShapeCount(), 1);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Fonts.dat: Font file has a bad count"))) << errors[0].toStdString();
}

// Serialises the current page compactly under a Page root with index 1; comparing these bytes is
// how the tests check that nothing stored changed.
QByteArray PageXml(const TdtpDocument& document)
{
    XmlStreamWriter xml(XmlForm::Compact);
    const XmlOut root = xml.Root("Page");
    SetIndexAttribute(root, 1);
    document.CurrentPage()->SaveToXml(root);
    return xml.Finish();
}

TEST(OutlineTextStorage, EveryClassWritesItsElementsAndReadsBackByteForByte)
{
    RegisterTransformTextClasses();
    TdtpDocument document;
    const auto add = [&](auto shape, const char* text) {
        auto* raw = shape.get();
        document.AddShape(std::move(shape));
        raw->SetFontName(QStringLiteral("Arial"));
        raw->SetText(QString::fromLatin1(text));
        return raw;
    };
    add(std::make_unique<TdtpPolygonText>(), "Plain");
    add(std::make_unique<TdtpPolygonMemo>(), "Two\r\nlines");
    add(std::make_unique<TdtpCurvedText>(), "Arc")->SetCurveAngle(45.5f);
    add(std::make_unique<TdtpWavyText>(), "Wave")->SetWaves({10, 1.5f, 2}, {0, 0, 0.5f});
    add(std::make_unique<TdtpProjectiveText>(), "Quad")->SetCorners({QPointF(2, 0), QPointF(40, 0), QPointF(0, 30), QPointF(44, 35)});
    const QByteArray xml = PageXml(document);
    EXPECT_TRUE(xml.contains("<CurveAngle>45.5</CurveAngle>"));
    EXPECT_TRUE(xml.contains("<TransformMethod>1</TransformMethod>"));
    EXPECT_TRUE(xml.contains("<WaveX><WaveLength>10</WaveLength><WaveShift>1.5</WaveShift><Amplitude>2</Amplitude></WaveX>"));
    // Zero-valued wave fields are left out, and 0.5 is written as .5.
    EXPECT_TRUE(xml.contains("<WaveY><Amplitude>.5</Amplitude></WaveY>"));
    // The fifth shape's corners: a zero Y is not written, so each point holds only its X.
    EXPECT_TRUE(xml.contains("<Shape Index=\"5\"><Point><X>2</X></Point><Point><X>40</X></Point>"));

    pugi::xml_document parsed;
    ASSERT_TRUE(ParseXml(parsed, xml));
    TdtpDocument reread;
    // AfterLoad runs once the page's elements are read; the XML written afterwards must match the
    // saved bytes exactly.
    reread.CurrentPage()->LoadFromXml(parsed.child("Page"));
    reread.CurrentPage()->AfterLoad();
    ASSERT_EQ(reread.ShapeCount(), 5);
    EXPECT_EQ(PageXml(reread), xml);
    reread.RenderPageImage(0, kDpm150);  // painting changes nothing stored
    EXPECT_EQ(PageXml(reread), xml);
    auto* curved = dynamic_cast<TdtpCurvedText*>(reread.Shapes(2));
    ASSERT_TRUE(curved);
    EXPECT_FLOAT_EQ(curved->CurveAngle(), 45.5f);
    EXPECT_FALSE(curved->Outline().empty());
}

}  // namespace
}  // namespace tessaly::document
