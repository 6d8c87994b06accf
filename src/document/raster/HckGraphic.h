// THckGraphic: ".hck" files readable through the platform's picture objects (QImage, QImageReader
// and the image dialogs) under the format "hck", described as "HCK Image". Reading decodes at full
// size with THckImage; writing is left to the raster registry.
#pragma once

#include <QImageIOHandler>
#include <QImageIOPlugin>

namespace tessaly::document {

class THckGraphic : public QImageIOHandler {
public:
    static constexpr const char* Description = "HCK Image";
    bool canRead() const override;
    bool read(QImage* image) override;
    static bool CanRead(QIODevice* device);
};

class THckGraphicPlugin : public QImageIOPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QImageIOHandlerFactoryInterface_iid FILE "hck.json")

public:
    Capabilities capabilities(QIODevice* device, const QByteArray& format) const override;
    QImageIOHandler* create(QIODevice* device, const QByteArray& format = QByteArray()) const override;
};

// Makes the "hck" format known to the platform's picture objects (once; later calls do nothing).
void RegisterHckGraphic();

} // namespace tessaly::document
