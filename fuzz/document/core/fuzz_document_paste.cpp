// libFuzzer target: pasting a clipboard text into a page (TdtpDocument::LoadSelectionFromString).
// Input starting with '<' is taken as the clipboard text itself; anything else is the packed data
// of one shape wrapped into a "Selection" element, so the packed-shape reader sees arbitrary bytes.
// The document's own streams must come out of every paste unchanged, and the page must save.
#include "document/core/Document.h"
#include "document/core/EffectShape.h"
#include "document/storage/TdtpStorage.h"

#include <QBuffer>

#include <cstdlib>
#include <stdexcept>

using namespace tessaly::document;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    TdtpDocument doc;
    doc.SetStoreThumbnails(false);
    auto shape = std::make_unique<TdtpEffectShape>();
    shape->SetBounds(1, 2, 3, 4);
    doc.AddShape(std::move(shape));
    QBuffer first;
    first.open(QIODevice::WriteOnly);
    doc.SaveToStream(first);
    const QByteArray index = doc.Archive().ReadStream(QStringLiteral("Index.xml"));
    const QByteArray text = input.startsWith('<')
                                ? input
                                : "<Selection><shape><ClassName>TdtpEffectShape</ClassName><![CDATA[" +
                                      input.toBase64() + "]]></shape></Selection>";
    try {
        doc.LoadSelectionFromString(text);
    } catch (const std::runtime_error&) {
        // a refused paste is fine; a crash or a damaged document is not
    }
    if (doc.Archive().ReadStream(QStringLiteral("Index.xml")) != index)
        std::abort();
    QBuffer second;
    second.open(QIODevice::WriteOnly);
    doc.SaveToStream(second);
    return 0;
}
