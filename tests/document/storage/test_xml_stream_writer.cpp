// The streaming writer: the same bytes as the tree printer, kept elements copied in place, and
// writes out of document order refused.
#include "document/storage/XmlStreamWriter.h"
#include "document/storage/XmlValues.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace tessaly::document;

namespace {

// Every kind of write, nested, through either kind of node.
template <class Node>
void WriteEveryKind(const Node& root)
{
    SetIndexAttribute(root, 3);
    WriteColour(root, "HandleColor", 0xFFFFFF);
    WriteFloat(root, "Left", 0.5, 0.0);
    WriteFloat(root, "Left0", 0.0, 0.0);   // the default: left out
    const auto font = AddElement(root, "Font");
    WriteString(font, "Name", QStringLiteral("A&B <C> \u00e9\r"));
    WriteBool(font, "Bold", true);
    AddValue(font, "Empty", "");
    WritePoint(root, "Point", QPointF(1.25, 0));
    const auto shape = AddElement(root, "shape");   // an element and binary text side by side
    WriteString(shape, "ClassName", QStringLiteral("TdtpShape"));
    SetBinaryText(shape, QByteArray(90, 'q'));
    WriteBinaryData(root, "Data", QByteArray(70, '\x07'));
    SetIndexAttribute(AddElement(root, "Shape"), 1);
    AddElement(AddElement(root, "Outer"), "Inner");
}

} // namespace

TEST(XmlStreamWriter, WritesTheBytesTheTreePrinterPrints)
{
    for (XmlForm form : {XmlForm::Readable, XmlForm::Compact}) {
        pugi::xml_document tree;
        WriteEveryKind(tree.append_child("Page"));
        XmlStreamWriter writer(form);
        WriteEveryKind(writer.Root("Page"));
        EXPECT_EQ(writer.Finish(), WriteXml(tree, form)) << int(form);
    }
}

TEST(XmlStreamWriter, KeptElementIsCopiedInPlaceWithItsAttributes)
{
    // The kept element's own attributes replace those written (its index stays first); below
    // it, everything is copied as it was read, repeated attributes and mixed text included.
    pugi::xml_document kept;
    ASSERT_TRUE(ParseXml(kept, "<Shape Index=\"7\" Kind=\"x\"><ClassName>TdtpHologramShape</ClassName>"
                               "<Layers Count=\"2\" Count=\"3\">foil &amp; ink<Layer/>tail</Layers>"
                               "<Blank> </Blank></Shape>"));
    XmlStreamWriter writer(XmlForm::Compact);
    const XmlOut shape = AddElement(writer.Root("Page"), "Shape");
    SetIndexAttribute(shape, 2);
    shape.CopyFrom(kept.child("Shape"));
    EXPECT_EQ(writer.Finish(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Page><Shape Index=\"7\" Kind=\"x\">"
              "<ClassName>TdtpHologramShape</ClassName><Layers Count=\"2\" Count=\"3\">foil &amp; ink"
              "<Layer/>tail</Layers><Blank> </Blank></Shape></Page>\n");
}

TEST(XmlStreamWriter, WritesOutOfDocumentOrderAreRefused)
{
    XmlStreamWriter writer(XmlForm::Compact);
    const XmlOut root = writer.Root("Page");
    const XmlOut first = AddElement(root, "First");
    AddValue(first, "Inside", "1");
    EXPECT_THROW(SetIndexAttribute(first, 1), std::logic_error);   // content already written
    AddElement(root, "Second");                                    // finishes First
    EXPECT_THROW(AddValue(first, "Late", "2"), std::logic_error);
    EXPECT_EQ(writer.Finish(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<Page><First><Inside>1</Inside></First><Second/></Page>\n");
}
