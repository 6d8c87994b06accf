// The clipboard of the interaction: pasting steps 10 mm further each time, hostile clipboard texts
// change nothing, and every command is one undo step that gives the page's XML back exactly.
#include "document/editing/Interaction.h"

#include "document/editing/EditingSupport.h"
#include "document/storage/TdtpStorage.h"

#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace tessaly::document {
namespace {

using test::DocumentBytes;
using test::EditRectShape;
using test::MakeAt;
using test::PageXml;

// Every test gets a page of 100 × 80 with two EditRectShapes of 20 × 10, the first at 10, 10 and
// the second at 50, 40, and an empty undo list.
class ClipboardTest : public ::testing::Test {
protected:
    ClipboardTest()
    {
        document.SetPageWidth(100);
        document.SetPageHeight(80);
        first = AddRect(10, 10, 20, 10);
        second = AddRect(50, 40, 20, 10);
        document.ClearUndo();
    }
    TdtpShape* AddRect(float left, float top, float width, float height)
    {
        auto shape = MakeAt<EditRectShape>(left, top, width, height);
        // The raw pointer is taken before the move, since the unique_ptr is empty afterwards; it
        // stays usable while the document holds the shape.
        TdtpShape* raw = shape.get();
        document.AddShape(std::move(shape));
        return raw;
    }
    // Clears the selection first, so the given shape ends up as the only one selected.
    void Select(TdtpShape* shape)
    {
        document.ClearSelection();
        shape->SetSelected(true);
    }
    TdtpDocument document;
    // Members are built in declaration order, so document already exists when editing is built
    // from it.
    TdtpInteraction editing{document};
    TdtpShape* first;
    TdtpShape* second;
};

// Two pastes of one copy of the shape at 10, 10 land at 20, 20 and 30, 30, appended at indices 2
// and 3, and only the latest paste ends up selected.
TEST_F(ClipboardTest, PastesStepTenMillimetresFurther)
{
    Select(first);
    editing.CopyToClipboard();
    editing.PasteFromClipboard();
    editing.PasteFromClipboard();
    ASSERT_EQ(document.ShapeCount(), 4);
    EXPECT_NEAR(document.Shapes(2)->DocLeft(), 20, 1e-4);
    EXPECT_NEAR(document.Shapes(2)->DocTop(), 20, 1e-4);
    EXPECT_NEAR(document.Shapes(3)->DocLeft(), 30, 1e-4);
    EXPECT_NEAR(document.Shapes(3)->DocTop(), 30, 1e-4);
    EXPECT_TRUE(document.Shapes(3)->Selected());
    EXPECT_FALSE(first->Selected());
}

// After a cut the paste puts the shape back at 50, 40 with no step, and the shape count goes 2, 1,
// 2.
TEST_F(ClipboardTest, CutThenPasteLandsInPlace)
{
    Select(second);
    editing.CutToClipboard();
    ASSERT_EQ(document.ShapeCount(), 1);
    editing.PasteFromClipboard();
    ASSERT_EQ(document.ShapeCount(), 2);
    EXPECT_NEAR(document.Shapes(1)->DocLeft(), 50, 1e-4);
    EXPECT_NEAR(document.Shapes(1)->DocTop(), 40, 1e-4);
}

// Copy changes nothing, so paste, move, delete, cut and the dragged insert make five steps; five
// undos give back the exact page XML with an empty list, and five redos give the changed XML
// again.
TEST_F(ClipboardTest, EveryCommandIsOneUndoStepBackToTheSameXml)
{
    const QByteArray original = PageXml(*document.CurrentPage());
    Select(first);
    editing.CopyToClipboard();
    editing.PasteFromClipboard();
    editing.MoveSelectionBy(1.5f, -2);
    editing.DeleteSelection();
    Select(second);
    editing.CutToClipboard();
    // The drag insert and FinishInsert(true) count as one step together.
    editing.InsertShapeByDrag(MakeAt<EditRectShape>(0, 0, 5, 5));
    editing.FinishInsert(true);
    const QByteArray changed = PageXml(*document.CurrentPage());
    EXPECT_NE(changed, original);
    for (int step = 0; step < 5; ++step)
        ASSERT_TRUE(editing.Undo()) << step;
    EXPECT_EQ(PageXml(*document.CurrentPage()), original);
    EXPECT_EQ(document.UndoCount(), 0);
    for (int step = 0; step < 5; ++step)
        ASSERT_TRUE(editing.Redo()) << step;
    EXPECT_EQ(PageXml(*document.CurrentPage()), changed);
}

// A packed shape with one stream entry whose name and length are given, then the XML.
QByteArray PackedShape(const QByteArray& streamName, qint32 streamLength, const QByteArray& data,
                       const QByteArray& xml, qint32 xmlLength)
{
    QByteArray packed;
    // Appends a 32-bit value low byte first: 1 becomes 01 00 00 00, and the cast to quint32 keeps
    // the bits of a negative value, so -5 becomes FB FF FF FF.
    const auto put = [&](qint32 v) { for (int i = 0; i < 4; ++i) packed.append(char((quint32(v) >> (8 * i)) & 0xFF)); };
    // The layout is an entry count of 1, the name's length and bytes, the stated stream length,
    // the data, the stated XML length and the XML; the stated lengths are written as given, so
    // they can disagree with the bytes that follow.
    put(1);
    put(qint32(streamName.size()));
    packed += streamName;
    put(streamLength);
    packed += data;
    put(xmlLength);
    packed += xml;
    return packed;
}

// Wraps the packed bytes as base64 in a CDATA section under the shape element, next to the class
// name.
QByteArray Selection(const QByteArray& className, const QByteArray& packed)
{
    return "<Selection><shape><ClassName>" + className + "</ClassName><![CDATA[" + packed.toBase64()
           + "]]></shape></Selection>";
}

struct HostileCase {
    const char* name;
    QByteArray text;
};

// The hostile cases reuse the clipboard fixture with its two shapes, taking a clipboard text as
// parameter.
class HostilePasteTest : public ClipboardTest, public ::testing::WithParamInterface<HostileCase> {};

// Whatever the clipboard holds, pasting must leave the shape count, the page XML, the bytes of the
// whole saved document and the undo list as they were.
TEST_P(HostilePasteTest, DocumentStaysAsItWas)
{
    Select(first);
    // Saving the whole document also catches changes to archive streams that the page XML would
    // not show.
    const QByteArray before = DocumentBytes(document);
    const QByteArray pageBefore = PageXml(*document.CurrentPage());
    QGuiApplication::clipboard()->setText(QString::fromUtf8(GetParam().text));
    editing.PasteFromClipboard();
    EXPECT_EQ(document.ShapeCount(), 2);
    EXPECT_EQ(PageXml(*document.CurrentPage()), pageBefore);
    EXPECT_EQ(DocumentBytes(document), before);
    EXPECT_EQ(document.UndoCount(), 0);
}

// Shape XML used by the packed cases; its real size is passed as the XML length wherever that
// length should fit.
const QByteArray kShapeXml = "<shape><Left>1</Left></shape>";

// LengthPastEnd states 1000 stream bytes where only 3 follow, NegativeLength states -5, and
// XmlLengthPastEnd states 1 << 30 = 1073741824 bytes of XML; the last lambda names each test after
// its case.
INSTANTIATE_TEST_SUITE_P(
    Texts, HostilePasteTest,
    ::testing::Values(
        HostileCase{"PlainText", "Hello from another program"},
        HostileCase{"Junk10MB", QByteArray(10 * 1024 * 1024, 'x')},
        HostileCase{"APage", Selection("TdtpPage", PackedShape("X", 0, "", kShapeXml, qint32(kShapeXml.size())))},
        HostileCase{"UnknownClass", Selection("NoSuchShape", PackedShape("X", 0, "", kShapeXml, qint32(kShapeXml.size())))},
        HostileCase{"DocumentIndex", "<Document><Page/></Document>"},
        HostileCase{"LengthPastEnd", Selection("EditRectShape", PackedShape("TMP0000001", 1000, "abc", kShapeXml, 30))},
        HostileCase{"NegativeLength", Selection("EditRectShape", PackedShape("TMP0000001", -5, "", kShapeXml, 30))},
        HostileCase{"XmlLengthPastEnd", Selection("EditRectShape", PackedShape("A", 0, "", kShapeXml, 1 << 30))},
        HostileCase{"NotAShapeXml", Selection("EditRectShape", PackedShape("A", 0, "", "<page/>", 7))}),
    [](const auto& info) { return std::string(info.param.name); });

// Each paste carries a 4-byte stream with the content EVIL under a name taken from the document's
// own streams; the pasted shapes are still added, 2 + 4 = 6.
TEST_F(ClipboardTest, PastedStreamsNeverReplaceTheDocumentsOwn)
{
    Select(first);
    const QByteArray pageBefore = PageXml(*document.CurrentPage());
    const QByteArray xml = "<shape><Left>3</Left><Top>4</Top><Width>5</Width><Height>6</Height></shape>";
    for (const char* name : {"Index.xml", "Page1.xml", "Fonts.dat", "Thumb1"}) {
        QGuiApplication::clipboard()->setText(
            QString::fromUtf8(Selection("EditRectShape", PackedShape(name, 4, "EVIL", xml, qint32(xml.size())))));
        editing.PasteFromClipboard();
        // Passes when the name is missing from the archive or holds other content than the pasted
        // bytes.
        EXPECT_FALSE(document.Archive().Contains(name) && document.Archive().ReadStream(name) == "EVIL") << name;
    }
    EXPECT_EQ(document.ShapeCount(), 6);  // the shapes themselves are fine
}

}  // namespace
}  // namespace tessaly::document
