// libFuzzer target: the XML reader of the outline texts (polygon text and memo, curved, wavy and
// projective texts). The input is the XML of a page; the page is read, painted, hit-tested,
// written, read again and written once more: both writes must give the same bytes.
// Run with LSAN_OPTIONS=suppressions=fuzz/document/shapes/lsan-fonts.supp (fontconfig's caches).
#include "document/core/Document.h"
#include "document/shapes/TransformText.h"
#include "document/storage/XmlWriter.h"

#include <QGuiApplication>

#include <pugixml.hpp>

#include <cstdlib>

using namespace tessaly::document;

namespace {

QByteArray PageXml(const TdtpDocument& document)
{
    pugi::xml_document xml;
    pugi::xml_node root = xml.append_child("Page");
    document.CurrentPage()->SaveToXml(root);
    return WriteXml(root, XmlForm::Compact);
}

bool LoadPage(TdtpDocument& document, const QByteArray& text)
{
    pugi::xml_document xml;
    if (!ParseXml(xml, text) || !xml.child("Page"))
        return false;
    document.CurrentPage()->LoadFromXml(xml.child("Page"));
    return true;
}

}  // namespace

// Glyph outlines come from the installed fonts: the font database needs an application object.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = (RegisterTransformTextClasses(), true);
    (void)registered;
    TdtpDocument document;
    if (!LoadPage(document, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))))
        return 0;
    // A small rendering of a sane page size: the shapes' own geometry is whatever the input says.
    document.SetPageWidth(40);
    document.SetPageHeight(30);
    document.RenderPageImage(0, 2);
    for (int i = 0; i < document.ShapeCount(); ++i)
        document.Shapes(i)->HitTest(QPoint(10, 10));
    const QByteArray first = PageXml(document);
    TdtpDocument again;
    if (!LoadPage(again, first))
        std::abort();
    if (PageXml(again) != first)
        std::abort();
    return 0;
}
