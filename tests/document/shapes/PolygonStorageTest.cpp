// Storage of the polygon shapes: a page holding one shape of every class reads and writes back
// byte for byte, and damaged values fall back.
#include "document/core/Document.h"
#include "document/shapes/FreehandShape.h"
#include "document/shapes/LineShape.h"
#include "document/shapes/RectangleShapes.h"
#include "document/storage/XmlValues.h"
#include "document/storage/XmlWriter.h"

#include <QFile>

#include <gtest/gtest.h>

#include <pugixml.hpp>

namespace tessaly::document {
namespace {

// Writes only the current page, in compact form, under a "Page" root carrying index 1. The
// byte-for-byte checks below need the fixture to have been written with these same settings.
QByteArray PageXml(const TdtpDocument& document)
{
    XmlStreamWriter xml(XmlForm::Compact);
    const XmlOut root = xml.Root("Page");
    SetIndexAttribute(root, 1);
    document.CurrentPage()->SaveToXml(root);
    return xml.Finish();
}

// Reads a file from the fixture folder under `TESSALY_FIXTURES`. An unreadable or missing file
// gives an empty array, which the caller's `isEmpty` check stops on.
QByteArray Fixture(const char* name)
{
    QFile file(QStringLiteral(TESSALY_FIXTURES "/document/shapes/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(PolygonStorage, EveryClassReadsAndWritesBackByteForByte)
{
    // Registers the polygon shape classes before any page is loaded. Each test calls it itself, so
    // each test can run alone or in any order.
    RegisterPolygonShapeClasses();
    const QByteArray original = Fixture("polygon_shapes.xml");
    ASSERT_FALSE(original.isEmpty());
    pugi::xml_document parsed;
    ASSERT_TRUE(ParseXml(parsed, original));
    TdtpDocument document;
    document.CurrentPage()->LoadFromXml(parsed.child("Page"));
    // The fixture holds six shapes, and the loop below expects them in exactly this class order.
    ASSERT_EQ(document.ShapeCount(), 6);
    const char* classes[] = {"TdtpPolygonShape", "TdtpRectangleShape", "TdtpEllipseShape",
                             "TdtpRoundRectShape", "TdtpLineShape", "TdtpFreehandShape"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(document.Shapes(i)->ClassName(), QLatin1String(classes[i]));
    auto* line = dynamic_cast<TdtpLineShape*>(document.Shapes(4));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->Arrow(0).Style(), TdtpArrowStyle::OpenArrow);
    EXPECT_EQ(line->Arrow(1).Style(), TdtpArrowStyle::Oval);
    auto* freehand = dynamic_cast<TdtpFreehandShape*>(document.Shapes(5));
    ASSERT_TRUE(freehand);
    EXPECT_EQ(freehand->Points().size(), 2u);
    // The loaded page must write back to exactly the fixture bytes. The second comparison, after
    // rendering, shows that painting leaves every stored value as it was.
    EXPECT_EQ(PageXml(document), original);
    document.RenderPageImage(0, kDpm150);  // painting changes nothing stored
    EXPECT_EQ(PageXml(document), original);
}

TEST(PolygonStorage, NewShapesRoundTrip)
{
    RegisterPolygonShapeClasses();
    TdtpDocument source;
    source.AddShape(std::make_unique<TdtpRectangleShape>());
    source.AddShape(std::make_unique<TdtpRoundRectShape>());
    auto line = std::make_unique<TdtpLineShape>();
    line->Arrow(1).SetStyle(TdtpArrowStyle::StealthArrow);
    source.AddShape(std::move(line));
    auto freehand = std::make_unique<TdtpFreehandShape>();
    freehand->AddPoint(1, 2);
    freehand->AddPoint(3.25, 4);
    source.AddShape(std::move(freehand));
    // The first write is the reference here, not a fixture: it is parsed, loaded into a fresh
    // document and written again, and the two outputs must match.
    const QByteArray xml = PageXml(source);
    pugi::xml_document parsed;
    ASSERT_TRUE(ParseXml(parsed, xml));
    TdtpDocument target;
    target.CurrentPage()->LoadFromXml(parsed.child("Page"));
    EXPECT_EQ(PageXml(target), xml);
}

TEST(PolygonStorage, DamagedValuesFallBack)
{
    RegisterPolygonShapeClasses();
    // Each element holds a damaged value: an unknown arrow style name, a width and a point X of
    // 1e40, a line width that is not a number, and an alpha of 999.
    const char* xml =
        "<Page><Shape Index=\"1\"><ClassName>TdtpLineShape</ClassName><DocWidth>20</DocWidth>"
        "<DocHeight>10</DocHeight><Arrow0><Style>Spiral</Style><Width>1e40</Width></Arrow0>"
        "<Points><Point><X>1e40</X><Y>1</Y></Point></Points><LineWidth>x</LineWidth>"
        "<FillAlpha>999</FillAlpha><StorePoints>True</StorePoints></Shape></Page>";
    pugi::xml_document parsed;
    ASSERT_TRUE(parsed.load_string(xml));
    TdtpDocument document;
    document.CurrentPage()->LoadFromXml(parsed.child("Page"));
    auto* line = dynamic_cast<TdtpLineShape*>(document.Shapes(0));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->Arrow(0).Style(), TdtpArrowStyle::NoArrow);  // unknown name keeps the style
    // The expected fallbacks: the 1e40 arrow width reads as 0, the broken point leaves the first
    // normalised point at the origin, the line width "x" reads as 0, and alpha 999 gives 255.
    EXPECT_FLOAT_EQ(line->Arrow(0).Width(), 0);
    EXPECT_EQ(line->NormalisedPoint(0), QPointF(0, 0));
    EXPECT_FLOAT_EQ(line->LineWidth(), 0);
    EXPECT_EQ(line->FillAlpha(), 255);
    // A shape loaded from damaged values must still render to a non-null image.
    EXPECT_FALSE(document.RenderPageImage(0, kDpm150).isNull());
}

}  // namespace
}  // namespace tessaly::document
