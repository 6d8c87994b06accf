/*
 * Lets the platform's image classes read ".hck" pictures. The plugin answers which devices and
 * format names it handles and creates handlers. Each handler checks the header and decodes through
 * THckImage at full size. The statically linked plugin is known to the platform only after
 * RegisterHckGraphic runs.
 */
#include "document/raster/HckGraphic.h"

#include "document/raster/HckImage.h"
#include "document/raster/RasterError.h"

#include <QtPlugin>

// Made by the meta-object compiler for THckGraphicPlugin (a plugin linked into the program).
extern const QStaticPlugin qt_static_plugin_THckGraphicPlugin();

namespace tessaly::document {

void RegisterHckGraphic()
{
    // A function-local static is initialised once, so the plugin is registered on the first call
    // only.
    static const bool registered = [] {
        qRegisterStaticPluginFunction(qt_static_plugin_THckGraphicPlugin());
        return true;
    }();
    (void)registered;
}

bool THckGraphic::CanRead(QIODevice* device)
{
    // CheckFormat only peeks at the header, so the device position is left for read().
    return device && THckImage().CheckFormat(device);
}

bool THckGraphic::canRead() const
{
    if (!CanRead(device()))
        return false;
    setFormat("hck");
    return true;
}

bool THckGraphic::read(QImage* image)
{
    if (!image)
        return false;
    try {
        QImage decoded;
        // A zero requested size gives LoadFromStream a scale of 0, which means no reduction.
        THckImage().LoadFromStream(device(), decoded, 0, QSize(0, 0));   // full size
        *image = decoded;
        return !decoded.isNull();
    } catch (const ERasterError&) {
        return false; // the platform reports a file it cannot read by a null image
    }
}

QImageIOPlugin::Capabilities THckGraphicPlugin::capabilities(QIODevice* device, const QByteArray& format) const
{
    // An explicit "hck" is accepted without looking at the device, and any other name is refused.
    // Only an empty name falls back to sniffing the header.
    if (format == "hck")
        return CanRead;
    if (!format.isEmpty())
        return {};
    return THckGraphic::CanRead(device) ? CanRead : Capabilities{};
}

QImageIOHandler* THckGraphicPlugin::create(QIODevice* device, const QByteArray& format) const
{
    auto* handler = new THckGraphic;
    handler->setDevice(device);
    handler->setFormat(format.isEmpty() ? QByteArray("hck") : format);
    return handler;
}

} // namespace tessaly::document
