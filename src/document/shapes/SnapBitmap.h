// TdtpSnapBitmap: a picture frame that shows "Place image here" on a white rectangle until it
// receives a picture, which then takes the frame's area with its own proportions around the same
// centre. Clicking anywhere on it selects the frame itself, never its parts.
#pragma once

#include "document/shapes/BitmapShape.h"

namespace tessaly::document {

class TdtpSnapBitmap : public TdtpBitmapShape {
public:
    TdtpSnapBitmap();
    QString ClassName() const override { return QStringLiteral("TdtpSnapBitmap"); }

    bool HitTestDeep(QPoint screenPoint, TdtpShape*& shape) override;
    void ResourceLoaded() override;
};

} // namespace tessaly::document
