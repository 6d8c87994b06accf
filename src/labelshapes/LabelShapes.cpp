// Registration of the program's shapes and the page-wide output-mode switch.
#include "labelshapes/LabelShapes.h"

#include "document/core/ShapeRegistry.h"
#include "document/shapes/TransformText.h"
#include "labelshapes/BarcodeShape.h"
#include "labelshapes/CurvedTextShape.h"
#include "labelshapes/DatamatrixShape.h"
#include "labelshapes/ExtendedTextShape.h"
#include "labelshapes/PictureShape.h"
#include "labelshapes/ShapeWalk.h"

namespace tessaly::labelshapes {

void RegisterLabelShapes()
{
    // Each class name is paired with a factory for that type. The extended text and picture names
    // match what their ClassName overrides return.
    document::RegisterShapeClass(QStringLiteral("TdtpBarCodeShape"), &document::MakeShape<TdtpBarCodeShape>);
    document::RegisterShapeClass(QStringLiteral("TdtpBDatamatrixShape"),
                                 &document::MakeShape<TdtpBDatamatrixShape>);
    document::RegisterShapeClass(QStringLiteral("TdtpTexteetenduShape"),
                                 &document::MakeShape<TdtpTexteetenduShape>);
    // The outline texts: the curved text and the multi-line text of the design tab.
    document::RegisterTransformTextClasses();
    document::RegisterShapeClass(QStringLiteral("TdtpTextecourbeetenduShape"),
                                 &document::MakeShape<TdtpTextecourbeetenduShape>);
    document::RegisterShapeClass(QStringLiteral("TdtpBitmapShapeetendu"),
                                 &document::MakeShape<TdtpBitmapShapeetendu>);
}

void SetPageOutputMode(document::TdtpShape& page, TBarcodeQuality quality)
{
    // Every shape the walk visits is tried. Only shapes that derive from TOutputModeShape take the
    // quality; the dynamic_cast gives null for all others.
    ForEachShape(page, [&](document::TdtpShape& shape) {
        if (auto* outputShape = dynamic_cast<TOutputModeShape*>(&shape))
            outputShape->SetOutputMode(quality);
        return true;
    });
}

} // namespace tessaly::labelshapes
