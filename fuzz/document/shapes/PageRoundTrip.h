// The body shared by the shape readers' fuzz targets: the input is the XML of a page; the page is
// read, painted, hit-tested, written, read again and written once more: both writes must give the
// same bytes.
#pragma once

#include "document/core/Document.h"
#include "document/storage/XmlStreamWriter.h"

#include <pugixml.hpp>

#include <cstdint>
#include <cstdlib>

namespace tessaly::document::fuzzing {

inline QByteArray PageXml(const TdtpDocument& document)
{
    return SaveXmlText(*document.CurrentPage(), "Page", XmlForm::Compact);
}

inline bool LoadPage(TdtpDocument& document, const QByteArray& text)
{
    pugi::xml_document xml;
    if (!ParseXml(xml, text) || !xml.child("Page"))
        return false;
    document.CurrentPage()->LoadFromXml(xml.child("Page"));
    return true;
}

inline void RoundTripPage(const uint8_t* data, size_t size)
{
    TdtpDocument document;
    if (!LoadPage(document, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))))
        return;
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
}

}  // namespace tessaly::document::fuzzing
