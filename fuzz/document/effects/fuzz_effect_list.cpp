// libFuzzer target: a shape element with an effect list read from arbitrary XML, every effect run
// over a small bitmap (masks, palettes, textures, blur), the margins asked and the element
// written back. Written elements must read back to the same bytes.
#include "document/core/EffectShape.h"
#include "document/effects/EffectClasses.h"
#include "document/storage/XmlStreamWriter.h"

#include <cstdlib>
#include <stdexcept>

using namespace tessaly::document;

namespace {

QByteArray Saved(const TdtpEffectShape& shape)
{
    return SaveXmlText(shape, "Shape", XmlForm::Compact);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool registered = (RegisterEffectClasses(), true);
    (void)registered;
    pugi::xml_document xml;
    if (!ParseXml(xml, QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size))))
        return 0;
    TdtpEffectShape shape;
    try {
        shape.LoadFromXml(xml.first_child());
    } catch (const std::runtime_error&) {
        return 0;
    }
    shape.SetBounds(0, 0, 3, 2);
    float left = 0, top = 0, bottom = 0, right = 0;
    shape.AdjustCurbs(left, top, bottom, right);
    QImage bitmap(18, 12, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            bitmap.setPixel(x, y, qPremultiply(qRgba(x * 14, y * 21, 90, (x * y * 7) & 0xFF)));
    TDeviceContext dc;
    shape.PostProcess(bitmap, dc);
    const QByteArray first = Saved(shape);
    TdtpEffectShape copy;
    pugi::xml_document again;
    if (!ParseXml(again, first))
        std::abort();
    copy.LoadFromXml(again.first_child());
    if (Saved(copy) != first)
        std::abort();
    return 0;
}
