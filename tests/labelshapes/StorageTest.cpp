// Stored keys of the barcode and DataMatrix shapes: key order, default omission, round trips
// through the shape registry, and damaged values.
#include "LabelTestSupport.h"

#include "document/core/ShapeRegistry.h"
#include "labelshapes/BarcodeShape.h"
#include "labelshapes/DatamatrixShape.h"
#include "labelshapes/ExtendedTextShape.h"
#include "labelshapes/LabelShapes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessaly::labelshapes {
namespace {

using test::ShapeXml;

// Element names after the base part (everything from `first` on), in document order.
std::vector<std::string> KeysFrom(const QByteArray& xml, const std::string& first)
{
    // The parse result is only recorded as a failure: on bad XML the loop below sees no children
    // and the function returns an empty list.
    pugi::xml_document document;
    EXPECT_TRUE(document::ParseXml(document, xml));
    std::vector<std::string> keys;
    // `started` turns true at the first element named `first` and stays true, so that element and
    // every later sibling are kept in order. With children ClassName, X, Typ, Modul and `first`
    // "Typ", the result is {Typ, Modul}. If no element has that name, the result is empty.
    bool started = false;
    for (pugi::xml_node child : document.child("Shape").children()) {
        started = started || child.name() == first;
        if (started)
            keys.push_back(child.name());
    }
    return keys;
}

// Saves `shape`, recreates it by class name through the registry and loads the XML into it.
std::unique_ptr<document::TdtpShape> Reload(const document::TdtpShape& shape)
{
    const QByteArray xml = ShapeXml(shape);
    pugi::xml_document document;
    EXPECT_TRUE(document::ParseXml(document, xml));
    // The copy is built from the class name alone, so the shape's class must be registered first;
    // every test that calls Reload calls RegisterLabelShapes before it.
    auto copy = document::CreateShape(shape.ClassName());
    copy->LoadFromXml(document.child("Shape"));
    return copy;
}

values::ValueSource SpecialSource()
{
    // Every field gets a value other than zero or empty, so each key of the value source is
    // written and can be checked by name and order. The four text and four number entries line up
    // with the keys numbered 1 to 4 in the key lists below.
    values::ValueSource source;
    source.valueType = 3;
    source.fieldNumber = 7;
    source.special.kind = 2;
    source.special.prefix = QStringLiteral("P-");
    source.special.suffix = QStringLiteral("-S");
    source.special.text = {QStringLiteral("O"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")};
    source.special.number = {1, 2, 3, 4};
    // Not every shape stores the key type: the extended text test clears it from its expectation,
    // and the DataMatrix test clears it before setting the source.
    source.special.keyType = QStringLiteral("EAN13");
    return source;
}

TEST(BarcodeStorage, EveryValueSurvivesSaveAndLoadThroughTheRegistry)
{
    RegisterLabelShapes();
    TdtpBarCodeShape shape;
    shape.SetInsertionDefaults();
    // `engine` refers to the shape's own encoder, so each setter below changes what the shape
    // saves.
    barcode::TAsBarcode& engine = shape.Barcode();
    engine.SetTyp(barcode::bcCode128B);
    engine.SetModul(3);
    shape.SetText(QStringLiteral("Prix 5€"));
    shape.SetTextAff(QStringLiteral("[*3*]"));
    engine.SetTextFormatA("(?\?)");
    engine.SetChecksum(true);
    engine.Color = 0x00C0FFEE;
    engine.ColorBar = 0x00102030;
    engine.SetShowTextPosition(barcode::stpTopCenter);
    barcode::TFontSpec font = engine.ShowTextFont();
    font.Name = "Arial";
    font.Color = 0x0000FF;
    font.Bold = font.Italic = font.Underline = font.StrikeOut = true;
    font.SetSize(20);
    font.Charset = 238;
    engine.SetShowTextFont(font);
    // The rotation goes on the shape. The checks below expect 30 degrees from DocAngle while the
    // engine's own Angle stays 0.
    shape.SetDocAngle(30);
    shape.SetSource(SpecialSource());

    const auto copy = Reload(shape);
    auto* barcodeCopy = dynamic_cast<TdtpBarCodeShape*>(copy.get());
    ASSERT_NE(barcodeCopy, nullptr);
    const barcode::TAsBarcode& loaded = barcodeCopy->Barcode();
    EXPECT_EQ(loaded.Typ(), barcode::bcCode128B);
    EXPECT_EQ(loaded.Modul(), 3);
    EXPECT_EQ(barcodeCopy->Text(), QStringLiteral("Prix 5€"));
    EXPECT_EQ(barcodeCopy->TextAff(), QStringLiteral("[*3*]"));
    EXPECT_EQ(loaded.TextFormatA(), "(?\?)");
    EXPECT_TRUE(loaded.Checksum());
    EXPECT_EQ(loaded.Color, 0x00C0FFEEu);
    EXPECT_EQ(loaded.ColorBar, 0x00102030u);
    // ShowText is never set in this test; the expectation is the value left by
    // SetInsertionDefaults and the save and load.
    EXPECT_EQ(loaded.ShowText(), barcode::bcoCode);
    EXPECT_EQ(loaded.ShowTextPosition(), barcode::stpTopCenter);
    EXPECT_EQ(loaded.ShowTextFont(), font);
    EXPECT_EQ(loaded.Angle(), 0.0);
    EXPECT_FLOAT_EQ(barcodeCopy->DocAngle(), 30.0f);
    EXPECT_EQ(barcodeCopy->Source(), SpecialSource());
    // Comparing the saved XML of the copy with the original's catches any key whose value or
    // position changes when it is saved again.
    EXPECT_EQ(ShapeXml(*barcodeCopy), ShapeXml(shape));
}

TEST(BarcodeStorage, KeysComeInTheirOrderAndDefaultsAreLeftOut)
{
    TdtpBarCodeShape shape;
    shape.SetInsertionDefaults();
    shape.SetSource(SpecialSource());
    shape.Barcode().SetTextFormatA("(?\?)");
    shape.Barcode().SetChecksum(true);
    shape.SetDocAngle(10);
    // With every optional value set, each key appears exactly once. The value-source keys come
    // after the display keys, and the key type is stored last as Ftypechecksum.
    const std::vector<std::string> full = {
        "Typ", "Modul", "Ratio", "Width", "Text", "TextAff", "TextFormatA", "Checksum", "DAngle",
        "Couleur", "TopafficheText", "Positiontexte", "Fonte", "Ftypevaleur", "Fnuchamp",
        "Ftypevaleurspeciale", "Fvaleurspeciale1", "Fvaleurspeciale2", "Fvaleurspeciale3",
        "Fvaleurspeciale4", "Fvaleurspecialeint1", "Fvaleurspecialeint2", "Fvaleurspecialeint3",
        "Fvaleurspecialeint4", "Fprefixe", "Fsuffixe", "Ftypechecksum"};
    EXPECT_EQ(KeysFrom(ShapeXml(shape), "Typ"), full);

    // A new engine: only what differs from 0, false or empty, and the font element.
    TdtpBarCodeShape plain;
    // `plain` skips SetInsertionDefaults, so this list shows what a bare engine writes. The keys
    // from Text to DAngle and all the source keys are left out.
    const std::vector<std::string> sparse = {"Typ", "Modul", "Ratio", "Couleur", "Fonte"};
    EXPECT_EQ(KeysFrom(ShapeXml(plain), "Typ"), sparse);
    pugi::xml_document document;
    ASSERT_TRUE(document::ParseXml(document, ShapeXml(plain)));
    std::vector<std::string> fontKeys;
    // Inside Fonte the same rule applies: a bare engine's font writes only these three children.
    for (pugi::xml_node child : document.child("Shape").child("Fonte").children())
        fontKeys.push_back(child.name());
    EXPECT_EQ(fontKeys, (std::vector<std::string>{"Name", "Size", "Charset"}));
}

TEST(ExtendedTextStorage, SourceKeysFollowTheTextInTheirOrderWithoutAKeyType)
{
    RegisterLabelShapes();
    TdtpTexteetenduShape shape;
    shape.SetText(QStringLiteral("P-[*7*]-S"));
    shape.SetSource(SpecialSource());
    // The order differs from the barcode shape's list: here Ftypevaleurspeciale comes before
    // Fnuchamp, and there is no Ftypechecksum.
    const std::vector<std::string> keys = {
        "Ftypevaleur", "Ftypevaleurspeciale", "Fnuchamp", "Fvaleurspeciale1", "Fvaleurspeciale2",
        "Fvaleurspeciale3", "Fvaleurspeciale4", "Fvaleurspecialeint1", "Fvaleurspecialeint2",
        "Fvaleurspecialeint3", "Fvaleurspecialeint4", "Fprefixe", "Fsuffixe"};
    EXPECT_EQ(KeysFrom(ShapeXml(shape), "Ftypevaleur"), keys);

    const auto copy = Reload(shape);
    const auto* text = dynamic_cast<const TdtpTexteetenduShape*>(copy.get());
    ASSERT_NE(text, nullptr);
    values::ValueSource expected = SpecialSource();
    // The extended text shape writes no key type, so the reloaded source has an empty one.
    expected.special.keyType.clear();
    EXPECT_EQ(text->Source(), expected);
    EXPECT_EQ(text->Text(), QStringLiteral("P-[*7*]-S"));
    EXPECT_EQ(ShapeXml(*copy), ShapeXml(shape));
}

TEST(BarcodeStorage, DamagedValuesFallBackToSafeOnes)
{
    pugi::xml_document document;
    // Each value is out of range or not a number. The shape is loaded directly, so no registry
    // lookup takes place.
    ASSERT_TRUE(document::ParseXml(document, QByteArray(
        "<Shape><ClassName>TdtpBarCodeShape</ClassName><Typ>99</Typ><Modul>80</Modul>"
        "<Positiontexte>-4</Positiontexte><Fonte><Size>99999999</Size></Fonte>"
        "<Ftypevaleur>x</Ftypevaleur></Shape>")));
    TdtpBarCodeShape shape;
    shape.LoadFromXml(document.child("Shape"));
    // The expected results trace each input: Typ 99 becomes bcCode_2_5_interleaved, Modul 80
    // becomes 1, position -4 becomes stpTopLeft, font size 99999999 becomes 1000, and the
    // non-numeric value type becomes 0.
    EXPECT_EQ(shape.Barcode().Typ(), barcode::bcCode_2_5_interleaved);
    EXPECT_EQ(shape.Barcode().Modul(), 1);
    EXPECT_EQ(shape.Barcode().ShowTextPosition(), barcode::stpTopLeft);
    EXPECT_EQ(shape.Barcode().ShowTextFont().Size(), 1000);
    EXPECT_EQ(shape.Source().valueType, 0);
}

TEST(DatamatrixStorage, EveryValueSurvivesSaveAndLoadInKeyOrder)
{
    RegisterLabelShapes();
    TdtpBDatamatrixShape shape;
    shape.SetInsertionDefaults();
    datamatrix::TDatamatrix& encoder = shape.Encoder();
    encoder.setEncoding(datamatrix::TEncoding::E_C40);
    encoder.setPreferredFormat(datamatrix::TFormat::C16X16);
    shape.SetCode(QStringLiteral("ÉTIQUETTE 42"));
    encoder.setPixelsDot(6);
    encoder.setMargin(3);
    encoder.setBarColor(0x00112233);
    encoder.setBackColor(0x00FFFFFE);
    encoder.setWidth(120);
    encoder.setHeight(90);
    shape.SetTextAff(QStringLiteral("[*4*]"));
    shape.SetDocAngle(90);
    values::ValueSource source = SpecialSource();
    // The key type is cleared before the source is set, so the comparison after reloading uses the
    // same value. The DataMatrix key list has no Ftypechecksum either.
    source.special.keyType.clear();
    shape.SetSource(source);

    const auto copy = Reload(shape);
    auto* loaded = dynamic_cast<TdtpBDatamatrixShape*>(copy.get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Encoder().Encoding(), datamatrix::TEncoding::E_C40);
    EXPECT_EQ(loaded->Encoder().PreferredFormat(), datamatrix::TFormat::C16X16);
    EXPECT_EQ(loaded->Code(), QStringLiteral("ÉTIQUETTE 42"));
    EXPECT_EQ(loaded->Encoder().PixelsDot(), 6);
    EXPECT_EQ(loaded->Encoder().Margin(), 3);
    EXPECT_EQ(loaded->Encoder().BarColor(), 0x00112233u);
    EXPECT_EQ(loaded->Encoder().BackColor(), 0x00FFFFFEu);
    // ProcessTilde is never set here. The check confirms it stays false after the round trip, and
    // the key list below has no element for it.
    EXPECT_FALSE(loaded->Encoder().ProcessTilde());
    EXPECT_EQ(loaded->TextAff(), QStringLiteral("[*4*]"));
    EXPECT_FLOAT_EQ(loaded->DocAngle(), 90.0f);
    EXPECT_EQ(loaded->Source(), source);
    EXPECT_EQ(ShapeXml(*loaded), ShapeXml(shape));

    // FTextAff comes between Fnuchamp and Ftypevaleurspeciale. AutoFit is written even though this
    // test never sets it.
    const std::vector<std::string> keys = {
        "Encoding", "PreferredFormat", "Text", "PixelsDot", "Margin", "BarColor", "BackColor",
        "AutoFit", "Width", "Height", "DAngle", "Ftypevaleur", "Fnuchamp", "FTextAff",
        "Ftypevaleurspeciale", "Fvaleurspeciale1", "Fvaleurspeciale2", "Fvaleurspeciale3",
        "Fvaleurspeciale4", "Fvaleurspecialeint1", "Fvaleurspecialeint2", "Fvaleurspecialeint3",
        "Fvaleurspecialeint4", "Fprefixe", "Fsuffixe"};
    EXPECT_EQ(KeysFrom(ShapeXml(shape), "Encoding"), keys);
}

TEST(DatamatrixStorage, HugeModuleSizesAreBounded)
{
    pugi::xml_document document;
    // These inputs are far beyond the encoder's range: PixelsDot 2000000000 must end as 1000,
    // Margin -2000000000 as -1000000, and Encoding 17 as E_ASCII.
    ASSERT_TRUE(document::ParseXml(document, QByteArray(
        "<Shape><PixelsDot>2000000000</PixelsDot><Margin>-2000000000</Margin>"
        "<Encoding>17</Encoding></Shape>")));
    TdtpBDatamatrixShape shape;
    shape.LoadFromXml(document.child("Shape"));
    EXPECT_EQ(shape.Encoder().PixelsDot(), 1000);
    EXPECT_EQ(shape.Encoder().Margin(), -1000000);
    EXPECT_EQ(shape.Encoder().Encoding(), datamatrix::TEncoding::E_ASCII);
}

TEST(LabelShapeStorage, APageRecreatesBothShapesByClassName)
{
    RegisterLabelShapes();
    auto document = test::LabelDocument(60, 30);
    document::TdtpPage* page = document->Pages(0);
    auto barcodeShape = std::make_unique<TdtpBarCodeShape>();
    barcodeShape->SetInsertionDefaults();
    page->AddChild(std::move(barcodeShape));
    auto matrix = std::make_unique<TdtpBDatamatrixShape>();
    matrix->SetInsertionDefaults();
    page->AddChild(std::move(matrix));

    pugi::xml_document xml;
    // The page saves its children under one "Page" element. Loading it recreates each child from
    // its stored class name, so RegisterLabelShapes must have run.
    const pugi::xml_node root = document::SaveXmlTree(*page, "Page", xml);
    document::TdtpPage copy;
    copy.LoadFromXml(root);
    // The children come back in the order they were added: the barcode at index 0 and the
    // DataMatrix at index 1.
    ASSERT_EQ(copy.ChildCount(), 2);
    EXPECT_NE(dynamic_cast<TdtpBarCodeShape*>(copy.GetChild(0)), nullptr);
    EXPECT_NE(dynamic_cast<TdtpBDatamatrixShape*>(copy.GetChild(1)), nullptr);
}

} // namespace
} // namespace tessaly::labelshapes
