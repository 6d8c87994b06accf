// Every effect's element read and written back byte for byte, new effects keeping their
// parameters through a save and a read, and unknown effect classes keeping their place.
#include "EffectsTestSupport.h"

#include "document/core/Document.h"
#include "document/effects/ColorEffects.h"
#include "document/effects/GradientEffect.h"
#include "document/effects/ShadowEffect.h"
#include "document/effects/TextureEffect.h"

#include "document/storage/XmlWriter.h"

#include <gtest/gtest.h>

#include <functional>

namespace tessaly::document {
namespace {

using test::Make;

// The shape's element in the compact form of page XML.
QByteArray Packed(const TdtpEffectShape& shape)
{
    // The byte comparisons in these tests rely on every save using this same compact form.
    return SaveXmlText(shape, "Shape", XmlForm::Compact);
}

void Load(TdtpEffectShape& shape, const QByteArray& text)
{
    // A failed parse ends only this helper, through ASSERT. The shape then stays unread, and the
    // caller's later expectations fail.
    pugi::xml_document xml;
    ASSERT_TRUE(ParseXml(xml, text));
    // Reads the "Shape" child, the element name Packed writes.
    shape.LoadFromXml(xml.child("Shape"));
}

// Reads the element into a fresh shape and writes it again.
QByteArray Repacked(const QByteArray& packed)
{
    // A fresh shape carries nothing over from the original, so equal output shows that the text
    // alone holds every stored value.
    TdtpEffectShape copy;
    Load(copy, packed);
    return Packed(copy);
}

QImage SmallTexture()
{
    // A small bitmap with one half-transparent pixel among opaque ones, for the texture case.
    QImage texture(3, 2, QImage::Format_ARGB32);
    texture.fill(0xFF336699);
    texture.setPixel(1, 1, 0x80FF0000);
    return texture;
}

struct StoredCase {
    const char* name;
    // A factory rather than an effect: Cases() is walked twice and AddEffect takes ownership, so
    // each walk needs new effects.
    test::TEffectFactory make;
};

const std::vector<StoredCase>& Cases()
{
    // Built once and shared by both loops of the round-trip test.
    static const std::vector<StoredCase> cases = {
        {"plain", Make<TdtpEffect>([](auto& e) { e.SetSource(-1); })},
        {"brightness and contrast", Make<TdtpBrightContrEffect>([](auto& e) { e.SetBrightness(-12.5f); e.SetContrast(0.75f); })},
        {"HSL", Make<TdtpHSLAdjustEffect>([](auto& e) { e.SetHue(0.25f); e.SetSaturation(-0.5f); e.SetLightness(0.125f); })},
        {"sepia", Make<TdtpSepiaEffect>([](auto& e) { e.SetDepth(12); e.SetEnabled(false); })},
        {"shadow", Make<TdtpShadowEffect>([](auto& e) {
             e.SetDeltaX(-1.25f); e.SetDeltaY(0); e.SetIntensity(1); e.SetBlur(0.5f); e.SetColor(0x00123456);
         })},
        {"gradient, two colours", Make<TdtpGradientEffect>([](auto& e) {
             e.SetColor1(0x80FF0000); e.SetColor2(0xFF00FF00);
             e.SetDirection(TdtpGradientDirection::gdFromCenter); e.SetFillMethod(TdtpGradientFill::gfCol2Col1Col2);
             // Replace 0 differs from the default of 3 that the next test reads back.
             e.SetReplace(0);
         })},
        {"gradient, preset", Make<TdtpGradientEffect>([](auto& e) { e.SetPaletteMethod(1); e.SetPreset(23); })},
        {"gradient, stops", Make<TdtpGradientEffect>([](auto& e) {
             e.SetPaletteMethod(2); e.AddColorStop(0xFF000000, 0); e.AddColorStop(0xFFFFFFFF, 0.5f);
             e.AddColorStop(0x00FF0000, 1);
         })},
        {"gradient, stored palette", Make<TdtpGradientEffect>([](auto& e) {
             TGradientPalette palette;
             // Each entry repeats i in all four bytes; for example, i = 2 gives 0x02020202. Every
             // entry differs, so a shift or reordering changes the output.
             for (size_t i = 0; i < palette.size(); ++i)
                 palette[i] = QRgb(i * 0x01010101u);
             // Palette method 3 is the one the stored Palette element goes with in the
             // gradient-names test below.
             e.SetPaletteMethod(3);
             e.SetStoredPalette(palette);
         })},
        {"alpha to colour", Make<TdtpAlphaToColorEffect>([](auto&) {})},
        {"texture", Make<TdtpTextureEffect>([](auto& e) {
             const QImage texture = SmallTexture();
             e.Texture().SetBitmap(&texture);
             // 11.811024 is twice the default render resolution of 5.905512 checked in the next
             // test, so a dropped value would show.
             e.SetOffsetX(1.5f); e.SetOffsetY(-2); e.SetRenderDpm(11.811024f); e.SetTiled(false); e.SetReplace(4);
         })},
    };
    return cases;
}

TEST(EffectStorage, EveryEffectRoundTripsByteForByte)
{
    RegisterEffectClasses();
    for (const StoredCase& c : Cases()) {
        // Names the failing case in the message.
        SCOPED_TRACE(c.name);
        TdtpEffectShape shape;
        shape.AddEffect(c.make());
        const QByteArray packed = Packed(shape);
        // Written, read into a fresh shape and written again, the element must come out identical.
        EXPECT_EQ(Repacked(packed), packed);
    }
    // All of them in one list, in order.
    TdtpEffectShape shape;
    // All cases in one shape checks that effects keep their order and do not disturb each other's
    // elements.
    for (const StoredCase& c : Cases())
        shape.AddEffect(c.make());
    const QByteArray packed = Packed(shape);
    TdtpEffectShape copy;
    Load(copy, packed);
    ASSERT_EQ(copy.EffectCount(), int(Cases().size()));
    // The shadow is the fifth entry of Cases(), so its place at index 4 confirms the order
    // survived.
    EXPECT_EQ(copy.Effects(4)->ClassName(), QStringLiteral("TdtpShadowEffect"));
    EXPECT_EQ(Packed(copy), packed);
}

TEST(EffectStorage, NewEffectsKeepTheirParametersThroughSaveAndRead)
{
    RegisterEffectClasses();
    TdtpEffectShape shape;
    // Default-constructed effects: the values expected below are their defaults as they come back
    // through a save and a read.
    shape.AddEffect(std::make_unique<TdtpBrightContrEffect>());
    shape.AddEffect(std::make_unique<TdtpSepiaEffect>());
    shape.AddEffect(std::make_unique<TdtpShadowEffect>());
    shape.AddEffect(std::make_unique<TdtpGradientEffect>());
    shape.AddEffect(std::make_unique<TdtpTextureEffect>());
    TdtpEffectShape copy;
    Load(copy, Packed(shape));
    ASSERT_EQ(copy.EffectCount(), 5);
    // The casts rely on the effects being read back in the order they were added.
    EXPECT_EQ(static_cast<TdtpBrightContrEffect*>(copy.Effects(0))->Contrast(), 1.0f);
    EXPECT_EQ(static_cast<TdtpSepiaEffect*>(copy.Effects(1))->Depth(), 35);
    const auto* shadow = static_cast<TdtpShadowEffect*>(copy.Effects(2));
    EXPECT_EQ(shadow->DeltaX(), 2.0f);
    EXPECT_EQ(shadow->DeltaY(), 1.0f);
    EXPECT_EQ(shadow->Intensity(), 0.7f);
    EXPECT_EQ(shadow->Blur(), 1.5f);
    const auto* gradient = static_cast<TdtpGradientEffect*>(copy.Effects(3));
    EXPECT_EQ(gradient->Color1(), 0xFFFFFFFFu);
    EXPECT_EQ(gradient->Color2(), 0xFF000000u);
    EXPECT_EQ(gradient->Replace(), 3);
    const auto* texture = static_cast<TdtpTextureEffect*>(copy.Effects(4));
    EXPECT_EQ(texture->RenderDpm(), 5.905512f);
    EXPECT_TRUE(texture->Tiled());
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(copy.Effects(i)->Enabled());
}

TEST(EffectStorage, GradientNamesAndPaletteEntriesAsStored)
{
    RegisterEffectClasses();
    // Hand-written input holding a direction name that is not recognised, one unreadable palette
    // entry, and only two palette entries.
    const QByteArray packed =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Shape><ClassName>TdtpEffectShape</ClassName>"
        "<Effect Index=\"1\"><ClassName>TdtpGradientEffect</ClassName><Enabled>True</Enabled>"
        "<Direction>Sideways</Direction><FillMethod>Col1-Col2-Col1</FillMethod><PaletteMethod>3</PaletteMethod>"
        "<Palette><C>$FF112233</C><C>nonsense</C></Palette></Effect></Shape>\n";
    TdtpEffectShape shape;
    Load(shape, packed);
    const auto* gradient = dynamic_cast<TdtpGradientEffect*>(shape.Effects(0));
    ASSERT_NE(gradient, nullptr);
    // The unrecognised direction leaves the default value.
    EXPECT_EQ(gradient->Direction(), TdtpGradientDirection::gdHorizontal);  // unknown name: unchanged
    EXPECT_EQ(gradient->FillMethod(), TdtpGradientFill::gfCol1Col2Col1);
    EXPECT_EQ(gradient->StoredPalette()[0], 0xFF112233u);
    EXPECT_EQ(gradient->StoredPalette()[1], 0u);  // unreadable entry
    // No element is given for entry 2, so it keeps the value a new effect starts with.
    EXPECT_EQ(gradient->StoredPalette()[2], 0xFFFDFDFDu);  // missing entries keep a new effect's palette
}

TEST(EffectStorage, UnknownEffectKeepsItsPlaceAndItsElement)
{
    RegisterEffectClasses();
    // The first effect's class is not registered, and it carries a Wobble child that no known
    // effect reads.
    const QByteArray packed =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Shape><ClassName>TdtpEffectShape</ClassName>"
        "<Effect Index=\"1\"><ClassName>TdtpFutureEffect</ClassName><Enabled>True</Enabled><Source>-1</Source>"
        "<Wobble>3</Wobble></Effect>"
        "<Effect Index=\"2\"><ClassName>TdtpSepiaEffect</ClassName><Enabled>True</Enabled></Effect></Shape>\n";
    TdtpEffectShape shape;
    Load(shape, packed);
    ASSERT_EQ(shape.EffectCount(), 2);
    // The shared Source field of the unknown effect is still read, and the sepia effect after it
    // keeps its place at index 1.
    EXPECT_EQ(shape.Effects(0)->Source(), -1);
    EXPECT_EQ(shape.Effects(1)->ClassName(), QStringLiteral("TdtpSepiaEffect"));
    const QByteArray saved = Packed(shape);
    // The unknown element is written back unchanged, Wobble included, at index 1.
    EXPECT_TRUE(saved.contains("<Effect Index=\"1\"><ClassName>TdtpFutureEffect</ClassName><Enabled>True</Enabled>"
                               "<Source>-1</Source><Wobble>3</Wobble></Effect>"));
    // The kept element also stays stable through a further read and write.
    EXPECT_EQ(Repacked(saved), saved);
}

TEST(EffectStorage, TextureStreamIsListedAndFollowsARename)
{
    TdtpEffectShape shape;
    auto owned = std::make_unique<TdtpTextureEffect>();
    TdtpTextureEffect* texture = owned.get();
    shape.AddEffect(std::move(owned));
    // Archive storage names the texture's data by ArchiveName, which ListArchiveStreams then
    // reports.
    texture->Texture().SetStorage(TdtpResourceStorage::Archive);
    texture->Texture().ArchiveName = QStringLiteral("TEX1.bmp");
    QStringList names;
    // The shape's listing reaches into its effects.
    shape.ListArchiveStreams(names);
    EXPECT_EQ(names, QStringList{QStringLiteral("TEX1.bmp")});
    // A pasted shape gets fresh stream names: its texture must follow, not share the original's.
    shape.RenameArchiveStream(QStringLiteral("TEX1.bmp"), QStringLiteral("TEX2.bmp"));
    // The rename passes through the shape down to the texture's resource.
    EXPECT_EQ(texture->Texture().ArchiveName, QStringLiteral("TEX2.bmp"));
}

TEST(EffectUndo, ShadowParameterIsRecordedAndUndone)
{
    RegisterEffectClasses();
    TdtpDocument document;
    auto owned = std::make_unique<TdtpEffectShape>();
    owned->SetBounds(10, 10, 20, 10);
    TdtpEffectShape* shape = owned.get();
    document.AddShape(std::move(owned));
    shape->AddEffect(std::make_unique<TdtpShadowEffect>());
    auto* shadow = static_cast<TdtpShadowEffect*>(shape->Effects(0));
    // Clears the history so that the two Undo calls below take back exactly the colour and the
    // offset changes, newest first, and never the setup steps.
    document.ClearUndo();
    shadow->SetDeltaX(3.5f);
    shadow->SetColor(0x00FF00FF);
    float l = 0, t = 0, b = 0, r = 0;
    // All four margins start at zero, so they come out as the margins the shadow needs.
    shape->AdjustCurbs(l, t, b, r);
    // 2.25 plus the offset of 3.5 gives 5.75 on the right.
    EXPECT_FLOAT_EQ(r, 1.5f * 1.5f + 3.5f);  // the margins follow the new offset
    EXPECT_FLOAT_EQ(l, 0);                   // 2.25 − 3.5 is below the margin already there
    EXPECT_TRUE(document.Undo());
    // The first undo takes back the most recent change, the colour, restoring its default of 0.
    EXPECT_EQ(shadow->Color(), 0u);
    EXPECT_TRUE(document.Undo());
    // The second undo restores the default offset of 2.
    EXPECT_EQ(shadow->DeltaX(), 2.0f);
    // Removing the effect is undone too, parameters included.
    shadow->SetBlur(0.25f);
    shape->DeleteEffect(0);
    EXPECT_EQ(shape->EffectCount(), 0);
    EXPECT_TRUE(document.Undo());
    ASSERT_EQ(shape->EffectCount(), 1);
    // Read through Effects(0) rather than the earlier pointer, so the test does not assume the
    // restored effect is the same object.
    EXPECT_EQ(static_cast<TdtpShadowEffect*>(shape->Effects(0))->Blur(), 0.25f);
}

}  // namespace
}  // namespace tessaly::document
