// Helpers of the editing tests: a registered rectangle shape, the page's XML, and a whole document
// saved to bytes.
#pragma once

#include "document/core/Document.h"
#include "document/core/ShapeRegistry.h"
#include "document/storage/XmlWriter.h"

#include "document/core/TestShapes.h"

#include <QBuffer>

#include <pugixml.hpp>

namespace tessaly::document::test {

// A rectangle shape known to the class registry, so it can be pasted.
class EditRectShape : public TestRectShape {
public:
    QString ClassName() const override { return QStringLiteral("EditRectShape"); }
};

TESSALY_REGISTER_SHAPE_CLASS(EditRectShape)

inline QByteArray PageXml(const TdtpPage& page)
{
    return SaveXmlText(page, "page", XmlForm::Readable);
}

inline QByteArray DocumentBytes(TdtpDocument& document)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    document.SaveToStream(buffer);
    return buffer.data();
}

}  // namespace tessaly::document::test
