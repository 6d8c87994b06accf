// The document archive: settings with default omission, pages and page counting, lazy loading,
// load errors, renumbering after deletion, thumbnails, packed shapes and the clipboard text.
#include "TestShapes.h"

#include "document/core/Document.h"
#include "document/core/ShapeRegistry.h"
#include "document/core/UnknownContent.h"
#include "document/storage/TdtpStorage.h"
#include "document/storage/XmlValues.h"
#include "document/storage/XmlWriter.h"

#include <QBuffer>
#include <QDataStream>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tessaly::document {
namespace test {
// Registers TestRectShape under its class name, so a saved ClassName of TestRectShape loads back
// as that class.
TESSALY_REGISTER_SHAPE_CLASS(TestRectShape)
}  // namespace test
namespace {

using test::MakeAt;
using test::TestRectShape;

// A shape whose reading always fails.
class BrokenShape : public TdtpShape {
public:
    // Registered below, so the loader builds this class by name and then meets the exception from
    // LoadFromXml.
    QString ClassName() const override { return QStringLiteral("BrokenShape"); }
    void LoadFromXml(const pugi::xml_node&) override { throw DocumentError("broken on purpose"); }
};
TESSALY_REGISTER_SHAPE_CLASS(BrokenShape)

QByteArray Save(TdtpDocument& doc)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    doc.SaveToStream(buffer);
    return buffer.data();
}

void Load(TdtpDocument& doc, const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    doc.LoadFromStream(buffer);
}

// Builds an archive that holds exactly the given streams, so tests can load documents with
// missing, extra or hand-written streams.
QByteArray Archive(const std::vector<std::pair<QString, QByteArray>>& streams)
{
    TdtpStorage storage;
    for (const auto& [name, data] : streams)
        storage.WriteStream(name, data);
    return storage.SaveToBytes();
}

// An index with an empty Document element, so every document setting takes its default.
const QByteArray kIndex = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Document>\r\n</Document>\r\n";

TEST(Storage, RoundTripKeepsPagesShapesAndSettings)
{
    TdtpDocument doc;
    doc.SetDefaultPageWidth(66.67f);
    doc.SetRenderDPI(300);
    doc.SetPageCount(2);
    auto shape = MakeAt(1.5f, 2.25f, 30, 10);
    shape->SetDocAngle(15);
    shape->SetMasterAlpha(128);
    shape->SetName(QString::fromUtf8("Étiquette"));
    shape->SetAnchors(anRightLock);
    shape->AddChild(MakeAt(1, 1, 2, 2));
    doc.AddShape(std::move(shape));
    // A zero left margin takes the second page out of default mode, which is checked after
    // loading.
    doc.Pages(1)->SetMarginLeft(0);

    TdtpDocument copy;
    Load(copy, Save(doc));
    ASSERT_EQ(copy.PageCount(), 2);
    // Loading leaves the copy unmodified.
    EXPECT_FALSE(copy.Modified());
    EXPECT_FLOAT_EQ(copy.DefaultPageWidth(), 66.67f);
    EXPECT_NEAR(copy.RenderDPI(), 300, 1e-3);
    ASSERT_EQ(copy.ShapeCount(), 1);
    const TdtpShape* s = copy.Shapes(0);
    EXPECT_EQ(s->ClassName(), "TestRectShape");
    EXPECT_FLOAT_EQ(s->DocLeft(), 1.5f);
    EXPECT_FLOAT_EQ(s->DocTop(), 2.25f);
    EXPECT_FLOAT_EQ(s->DocAngle(), 15);
    EXPECT_EQ(s->MasterAlpha(), 128);
    EXPECT_EQ(s->Name(), QString::fromUtf8("Étiquette"));
    EXPECT_EQ(s->Anchors(), anRightLock);
    EXPECT_EQ(s->ChildCount(), 1);
    // Pages after the first are not read when the archive loads. EnsureLoaded reads the page
    // stream on first use.
    EXPECT_FALSE(copy.Pages(1)->Loaded());  // read on first use
    copy.Pages(1)->EnsureLoaded();
    EXPECT_TRUE(copy.Pages(1)->Loaded());
    EXPECT_FALSE(copy.Pages(1)->IsDefaultPage());
    EXPECT_FLOAT_EQ(copy.Pages(1)->MarginLeft(), 0);
    // Saving the copy gives the same bytes as saving the original, even with the second page now
    // loaded.
    EXPECT_EQ(Save(copy), Save(doc));
}

TEST(Storage, ShapeBasePartLeavesDefaultsOut)
{
    // The compact form holds only the class name, the anchors and the values that differ from the
    // defaults: the 10 by 5 size, and the master alpha of 128 written in hexadecimal as $80. The
    // zero left and top are left out.
    TdtpShape shape;
    shape.SetBounds(0, 0, 10, 5);
    shape.SetMasterAlpha(128);
    EXPECT_EQ(SaveXmlText(shape, "shape", XmlForm::Compact),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<shape><ClassName>TdtpShape</ClassName>"
              "<Anchors><default>True</default><LeftLock>True</LeftLock><TopLock>True</TopLock></Anchors>"
              "<DocHeight>5</DocHeight><DocWidth>10</DocWidth><MasterAlpha>$80</MasterAlpha></shape>\n");
}

TEST(Storage, DefaultMarginsAreOmittedAndReadBackAsTen)
{
    TdtpDocument doc;
    // A left margin of 0 is not written and reads back as 10, while the untouched top margin of 10
    // is written.
    doc.SetDefaultMarginLeft(0);
    const QByteArray bytes = Save(doc);
    TdtpStorage storage;
    storage.LoadFromBytes(bytes);
    const QByteArray index = storage.ReadStream("Index.xml");
    EXPECT_FALSE(index.contains("DefaultMarginLeft"));
    EXPECT_TRUE(index.contains("<DefaultMarginTop>10</DefaultMarginTop>"));
    // The readable index uses CRLF line ends and two-space indentation.
    EXPECT_TRUE(index.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Document>\r\n  <"));
    TdtpDocument copy;
    Load(copy, bytes);
    EXPECT_FLOAT_EQ(copy.DefaultMarginLeft(), 10);
}

TEST(Storage, PagesAreCountedFromStreamNames)
{
    const QByteArray page = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Page Index=\"1\">"
                            "<ClassName>TdtpPage</ClassName><Shape Index=\"1\"><ClassName>TdtpShape</ClassName>"
                            "<DocWidth>4</DocWidth></Shape></Page>\n";
    TdtpDocument doc;
    // Only streams named Page plus four digits count, so page0007 and PageXYZW are ignored. The
    // highest number, 3, gives the page count.
    Load(doc, Archive({{"Index.xml", kIndex}, {"Page0001.xml", page}, {"Page0003.xml", page},
                       {"page0007.xml", page}, {"PageXYZW.xml", page}}));
    ASSERT_EQ(doc.PageCount(), 3);
    EXPECT_EQ(doc.ShapeCount(), 1);
    doc.SetCurrentPageIndex(1);
    EXPECT_EQ(doc.ShapeCount(), 0);  // Page0002 is missing: an empty page
    doc.SetCurrentPageIndex(2);
    EXPECT_EQ(doc.ShapeCount(), 1);
}

TEST(Storage, MissingIndexIsRefused)
{
    TdtpDocument doc;
    try {
        // An archive without Index.xml fails to load with this message, whatever page streams it
        // holds.
        Load(doc, Archive({{"Page0001.xml", "<Page/>"}}));
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "No index found in archive");
    }
}

TEST(Storage, UnknownClassesKeepTheirPlaceAndBrokenChildrenAreDropped)
{
    const QByteArray page = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Page Index=\"1\">"
                            "<Shape Index=\"1\"><ClassName>TdtpNoSuchShape</ClassName><DocLeft>7</DocLeft>"
                            "<DocWidth>3</DocWidth></Shape>"
                            "<Shape Index=\"2\"><ClassName>BrokenShape</ClassName></Shape>"
                            "<Shape Index=\"3\"><ClassName>TdtpShape</ClassName><DocTop>2</DocTop></Shape></Page>\n";
    TdtpDocument doc;
    QStringList errors;
    // Each failure reaches the callback with the document, the shape and the message. The list
    // collects them as "class: message" lines.
    doc.OnLoadError = [&](TdtpDocument*, TdtpShape* shape, const QString& error) {
        errors << shape->ClassName() + ": " + error;
    };
    Load(doc, Archive({{"Index.xml", kIndex}, {"Page0001.xml", page}}));
    // Two of the three shapes remain. The shape of unknown class keeps first place, with its
    // position and width. The broken shape is dropped and reported, and the plain shape moves up
    // to index 1.
    ASSERT_EQ(doc.ShapeCount(), 2);
    EXPECT_EQ(doc.Shapes(0)->ClassName(), "TdtpNoSuchShape");
    EXPECT_TRUE(HoldsUnknownContent(*doc.Pages(0)));
    EXPECT_FLOAT_EQ(doc.Shapes(0)->DocLeft(), 7);
    EXPECT_FLOAT_EQ(doc.Shapes(0)->DocWidth(), 3);
    EXPECT_FLOAT_EQ(doc.Shapes(1)->DocTop(), 2);
    EXPECT_EQ(errors, QStringList{"BrokenShape: broken on purpose"});
}

TEST(Storage, ShapesNestedTooDeeplyAreDroppedBelowTheLimit)
{
    QByteArray page = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Page Index=\"1\">";
    // Seventy shapes, each nested in the previous one, under the page.
    for (int i = 0; i < 70; ++i)
        page += "<Shape><ClassName>TdtpShape</ClassName>";
    for (int i = 0; i < 70; ++i)
        page += "</Shape>";
    page += "</Page>\n";
    TdtpDocument doc;
    QStringList errors;
    doc.OnLoadError = [&](TdtpDocument*, TdtpShape*, const QString& error) { errors << error; };
    Load(doc, Archive({{"Index.xml", kIndex}, {"Page0001.xml", page}}));
    // Counts steps down from the page while the current shape has a child. A result of 64 means 64
    // levels of shapes were kept and the six deeper ones were dropped, with a single error message
    // for them all.
    int depth = 0;
    for (const TdtpShape* shape = doc.Pages(0); shape->ChildCount() > 0; shape = shape->GetChild(0))
        ++depth;
    EXPECT_EQ(depth, 64);
    EXPECT_EQ(errors, QStringList{"Shapes are nested too deeply"});
}

// The page XML a newer version might write: an element of a class this one lacks, holding content
// of its own, and an effect of an unknown class on a known shape.
QByteArray PageWithUnknownContent()
{
    // Starts from a page saved by this code and edits its XML. It adds an Effect of unknown class,
    // with a value of its own, inside the known shape. It also adds a second Shape of unknown
    // class holding a Layers element with a count attribute, text with XML special characters, and
    // an attribute on a child.
    TdtpDocument doc;
    doc.AddShape(MakeAt(1, 2, 30, 10));
    TdtpStorage archive;
    archive.LoadFromBytes(Save(doc));
    pugi::xml_document xml;
    EXPECT_TRUE(ParseXml(xml, archive.ReadStream(QStringLiteral("Page0001.xml"))));
    pugi::xml_node page = xml.document_element();
    pugi::xml_node known = page.child("Shape");
    pugi::xml_node effect = known.append_child("Effect");
    effect.append_attribute("Index").set_value("1");
    effect.append_child("ClassName").text().set("TdtpSparkleEffect");
    effect.append_child("Glitter").text().set("0.75");
    pugi::xml_node unknown = page.append_child("Shape");
    unknown.append_attribute("Index").set_value("2");
    unknown.append_child("ClassName").text().set("TdtpHologramShape");
    unknown.append_child("DocLeft").text().set("12.5");
    unknown.append_child("DocWidth").text().set("8");
    pugi::xml_node layers = unknown.append_child("Layers");
    layers.append_attribute("Count").set_value("2");
    layers.append_child("Layer").text().set("iridescent <&> foil");
    layers.append_child("Layer").append_attribute("Angle").set_value("37.5");
    return WriteXml(page, XmlForm::Readable);
}

TEST(Storage, UnknownElementsAndEffectsAreWrittenBackUnchanged)
{
    const QByteArray original = PageWithUnknownContent();
    QByteArray pageXml = original;
    // The output of one round is the input of the next, so the unknown content must survive
    // repeated loads and saves, not just one.
    for (int round = 0; round < 2; ++round) {
        TdtpDocument doc;
        Load(doc, Archive({{"Index.xml", kIndex}, {"Page0001.xml", pageXml}}));
        ASSERT_EQ(doc.ShapeCount(), 2);
        EXPECT_FLOAT_EQ(doc.Shapes(1)->DocLeft(), 12.5f);   // it keeps its place on the page
        EXPECT_TRUE(HoldsUnknownContent(*doc.Pages(0)));
        // The page is written on its own with Index 1, in the same layout as the stream built
        // above, so the bytes can be compared directly.
        XmlStreamWriter xml(XmlForm::Readable);
        const XmlOut page = xml.Root("Page");
        SetIndexAttribute(page, 1);
        doc.Pages(0)->SaveToXml(page);
        pageXml = xml.Finish();
        EXPECT_EQ(pageXml, original) << "round " << round;
    }
}

TEST(Storage, DeletingAPageRenumbersItsStreams)
{
    TdtpDocument doc;
    doc.SetPageCount(3);
    for (int i = 0; i < 3; ++i) {
        doc.SetCurrentPageIndex(i);
        auto shape = MakeAt(0, 0, 1, 1);
        // The tag records which page a shape was added to: 1, 2 or 3.
        shape->SetTag(i + 1);
        doc.AddShape(std::move(shape));
    }
    TdtpDocument copy;
    Load(copy, Save(doc));
    copy.DeletePage(0);  // pages 2 and 3 were never loaded: their streams move down
    // After the move, no stream numbered 3 is left for the page or for its thumbnail.
    EXPECT_FALSE(copy.Archive().Contains("Page0003.xml"));
    EXPECT_FALSE(copy.Archive().Contains("Thumb0003.bmp"));
    TdtpDocument again;
    Load(again, Save(copy));
    ASSERT_EQ(again.PageCount(), 2);
    // The shape tagged 2 is now on the first page, and the one tagged 3 is on the second.
    EXPECT_EQ(again.Shapes(0)->Tag(), 2);
    again.SetCurrentPageIndex(1);
    EXPECT_EQ(again.Shapes(0)->Tag(), 3);
}

TEST(Storage, ThumbnailsAreStoredAsBmpStreams)
{
    TdtpDocument doc;
    doc.SetDefaultPageWidth(40);
    doc.SetDefaultPageHeight(30);
    doc.AddShape(MakeAt(5, 5, 10, 10));
    TdtpStorage storage;
    storage.LoadFromBytes(Save(doc));
    const QByteArray bmp = storage.ReadStream("Thumb0001.bmp");
    // A BMP file header and info header together take 54 bytes. Byte 28 holds the bits per pixel,
    // here 24.
    ASSERT_GE(bmp.size(), 54);
    EXPECT_TRUE(bmp.startsWith("BM"));
    EXPECT_EQ(quint8(bmp[28]), 24);  // bits per pixel
    TdtpDocument copy;
    Load(copy, storage.SaveToBytes());
    // The 40 by 30 mm page gives an 80 by 60 pixel thumbnail, two pixels per millimetre.
    EXPECT_EQ(copy.Pages(0)->Thumbnail().size(), QSize(80, 60));

    doc.SetStoreThumbnails(false);
    storage.LoadFromBytes(Save(doc));
    EXPECT_TRUE(storage.Contains("Thumb0001.bmp"));  // an existing thumbnail stream is left alone
}

TEST(Storage, PackedShapeAndClipboardTextRoundTrip)
{
    TdtpDocument doc;
    auto shape = MakeAt(3, 4, 5, 6);
    shape->SetDocAngle(20);
    shape->AddChild(MakeAt(1, 1, 1, 1));
    TdtpShape* original = doc.Shapes(doc.AddShape(std::move(shape)));

    TestRectShape copy;
    // The packed string carries the angle and the child along.
    copy.LoadShapeFromString(original->SaveShapeToString());
    EXPECT_FLOAT_EQ(copy.DocAngle(), 20);
    EXPECT_EQ(copy.ChildCount(), 1);
    // Text that is not a packed shape is refused with DocumentError.
    EXPECT_THROW(copy.LoadShapeFromString("\x05garbage"), DocumentError);

    // A packed shape naming a page stream must not overwrite it.
    QByteArray hostile;
    QDataStream out(&hostile, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    const QByteArray name = "Page0001.xml", data = "overwritten", xml = original->SaveShapeToString().mid(4);
    out << qint32(1) << qint32(name.size());
    out.writeRawData(name.constData(), int(name.size()));
    out << qint32(data.size());
    out.writeRawData(data.constData(), int(data.size()));
    out.writeRawData(xml.constData(), int(xml.size()));
    // The page stream holds "kept" before loading, and it must still hold "kept" afterwards
    // despite the stream of that name in the packed shape.
    doc.Archive().WriteStream("Page0001.xml", "kept");
    TdtpShape* target = doc.Shapes(doc.AddShape(std::make_unique<TestRectShape>()));
    target->LoadShapeFromString(hostile);
    EXPECT_EQ(doc.Archive().ReadStream("Page0001.xml"), "kept");
    // Removes the target again, so only the original takes part in the selection round trip.
    doc.DeleteShape(doc.ShapeCount() - 1);

    // Only the original is selected, so the text holds one shape.
    original->SetSelected(true);
    const QByteArray text = doc.SaveSelectionToString();
    EXPECT_TRUE(text.contains("<Selection>"));
    EXPECT_TRUE(text.contains("<ClassName>TestRectShape</ClassName>"));
    // Loading the text appends one shape and returns the number added. Afterwards only the new
    // shape is selected.
    EXPECT_EQ(doc.LoadSelectionFromString(text), 1);
    ASSERT_EQ(doc.ShapeCount(), 2);
    EXPECT_TRUE(doc.Shapes(1)->Selected());
    EXPECT_FALSE(doc.Shapes(0)->Selected());
    EXPECT_FLOAT_EQ(doc.Shapes(1)->DocLeft(), 3);
    // Text without a Selection root adds nothing and returns 0.
    EXPECT_EQ(doc.LoadSelectionFromString("<NotASelection/>"), 0);
}

TEST(Storage, CloneCopiesTheWholeTree)
{
    TdtpPage page;
    page.SetMarginTop(3);
    auto group = MakeAt<TdtpGroupShape>(1, 2, 30, 20);
    group->AddChild(MakeAt(1, 1, 5, 5));
    group->SetGrouped(true);
    page.AddChild(std::move(group));
    // The clone copies the page with its margin, the group with its flag, and the child below the
    // group.
    const std::unique_ptr<TdtpShape> copy = page.CloneShape();
    ASSERT_EQ(copy->ClassName(), "TdtpPage");
    const auto* copied = static_cast<const TdtpPage*>(copy.get());
    EXPECT_FLOAT_EQ(copied->MarginTop(), 3);
    ASSERT_EQ(copied->ChildCount(), 1);
    EXPECT_EQ(copied->GetChild(0)->ClassName(), "TdtpGroupShape");
    EXPECT_TRUE(copied->GetChild(0)->Grouped());
    EXPECT_EQ(copied->GetChild(0)->GetChild(0)->ClassName(), "TestRectShape");
    // The cloned child's parent is the cloned group, not the original group.
    EXPECT_EQ(copied->GetChild(0)->GetChild(0)->Parent(), copied->GetChild(0));
}

TEST(Storage, SaveToFileAndLoadFromFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("sv1.tp");
    TdtpDocument doc;
    doc.AddShape(MakeAt(1, 2, 3, 4));
    doc.SaveToFile(path);
    TdtpDocument copy;
    copy.LoadFromFile(path);
    EXPECT_EQ(copy.ShapeCount(), 1);
    try {
        copy.LoadFromFile(dir.filePath("missing.tp"));
        FAIL();
    } catch (const DocumentError& e) {
        // A missing file raises DocumentError with the quoted path in its message.
        EXPECT_EQ(std::string(e.what()), "Cannot find file \"" + dir.filePath("missing.tp").toStdString() + "\"");
    }
}

}  // namespace
}  // namespace tessaly::document
