// The extended curved text: its stored keys in their order, a byte-exact round trip, and its
// value on a printed label (the field along the arc, placeholders substituted, never a special).
#include "LabelTestSupport.h"
#include "labelshapes/CurvedTextShape.h"
#include "labelshapes/LabelShapes.h"
#include "labelshapes/ResolvePage.h"

#include "document/core/Document.h"
#include "document/storage/XmlWriter.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

namespace tessaly::labelshapes {
namespace {

// Saves only this shape, in compact form under a "Shape" root, so two saves can be compared byte
// for byte.
QByteArray ShapeXml(const document::TdtpShape& shape)
{
    return document::SaveXmlText(shape, "Shape", document::XmlForm::Compact);
}

TEST(CurvedTextShape, StoresItsKeysAfterTheCurvedTextsAndReadsThemBack)
{
    // Shape types are registered before the document is made, so the shapes below can be stored
    // and read back.
    RegisterLabelShapes();
    document::TdtpDocument document;
    auto owned = std::make_unique<TdtpTextecourbeetenduShape>();
    auto* shape = owned.get();
    // The document takes ownership of the shape; the raw pointer stays usable while the document
    // lives.
    document.AddShape(std::move(owned));
    values::ValueSource source;
    source.valueType = 2;
    source.fieldNumber = 4;
    // Special slot index i is stored under the key with suffix i+1: text[1] becomes
    // Fvaleurspeciale2 and number[3] becomes Fvaleurspecialeint4.
    source.special.text[1] = QStringLiteral("kept");
    source.special.number[3] = 7;
    shape->SetSource(source);
    shape->SetText(QStringLiteral("[*4*]"));
    shape->SetCurveAngle(10);
    const QByteArray xml = ShapeXml(*shape);
    // The source keys have to follow CurveAngle directly and in exactly this order, and no
    // Fprefixe key is written.
    const QByteArray keys = "<CurveAngle>10</CurveAngle><Ftypevaleur>2</Ftypevaleur><Fnuchamp>4</Fnuchamp>"
                            "<Fvaleurspeciale2>kept</Fvaleurspeciale2><Fvaleurspecialeint4>7</Fvaleurspecialeint4>";
    EXPECT_TRUE(xml.contains(keys)) << xml.toStdString();
    EXPECT_FALSE(xml.contains("Fprefixe"));

    pugi::xml_document parsed;
    ASSERT_TRUE(document::ParseXml(parsed, xml));
    // The copy joins the document before it loads, and AfterLoad follows LoadFromXml. The test
    // requires both an equal source and a byte-identical save.
    auto reread = std::make_unique<TdtpTextecourbeetenduShape>();
    auto* copy = reread.get();
    document.AddShape(std::move(reread));
    copy->LoadFromXml(parsed.document_element());
    copy->AfterLoad();
    EXPECT_EQ(copy->Source(), source);
    EXPECT_EQ(ShapeXml(*copy), xml);
}

TEST(CurvedTextShape, PrintsTheFieldValueAlongTheArcAndNeverASpecialValue)
{
    RegisterLabelShapes();
    document::TdtpDocument document;
    auto owned = std::make_unique<TdtpTextecourbeetenduShape>();
    auto* shape = owned.get();
    document.AddShape(std::move(owned));
    values::ValueSource source;
    source.valueType = 2;
    source.fieldNumber = 2;
    shape->SetSource(source);
    shape->SetText(QStringLiteral("[*2*]"));
    shape->SetCurveAngle(20);
    // The width measured with the placeholder text is kept so it can be compared after the field
    // value replaces it.
    const double designWidth = shape->MeasuredWidth();
    EXPECT_TRUE(PageUsesSource(*document.CurrentPage(), 2));

    test::FakeRecord record;
    record.values[2] = "A much longer field value";
    values::Tvaleurspeciale calculator = test::FixedCalculator();
    // Resolving puts record field 2 in place of the text and bends the outline again, so the
    // measured width grows with the longer value.
    ASSERT_TRUE(ResolvePage(*document.CurrentPage(), {record, {1, 1, 1}, calculator}));
    EXPECT_EQ(shape->Text(), QStringLiteral("A much longer field value"));
    EXPECT_GT(shape->MeasuredWidth(), designWidth);  // the outline was bent again for the new text
    EXPECT_FALSE(shape->Outline().empty());

    // A special source keeps the fixed text, its placeholders substituted.
    source.valueType = 3;
    shape->SetSource(source);
    shape->SetText(QStringLiteral("f1=[*1*]"));
    ASSERT_TRUE(ResolvePage(*document.CurrentPage(), {record, {1, 1, 1}, calculator}));
    EXPECT_EQ(shape->Text(), QStringLiteral("f1=v1"));
}

} // namespace
} // namespace tessaly::labelshapes
