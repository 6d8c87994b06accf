// Binding of the label shapes into the run hooks.
#include "print/LabelShapeHooks.h"

#include "document/shapes/BitmapShape.h"
#include "labelshapes/CodeShape.h"
#include "labelshapes/LabelShapes.h"
#include "labelshapes/PictureShape.h"
#include "labelshapes/ResolvePage.h"
#include "labelshapes/ShapeWalk.h"

namespace tessaly::print {

namespace {

constexpr int kPictureNotFoundText = 337;     // "Image introuvable : %1"
constexpr int kPictureUnreadableText = 338;   // "Image illisible : %1"
constexpr int kStoredPictureUnreadableText = 657;   // "Image de l'étiquette illisible : %1"

} // namespace

void PrepareBarcodeQuality(document::TdtpShape& labelCopy, bool normal)
{
    labelshapes::SetPageOutputMode(labelCopy, normal ? labelshapes::TBarcodeQuality::Normale
                                                     : labelshapes::TBarcodeQuality::Fin);
}

std::vector<ShapePaintFailure> PaintFailures(const document::TdtpShape& labelCopy)
{
    std::vector<ShapePaintFailure> failures;
    labelshapes::ForEachShape(labelCopy, [&](const document::TdtpShape& shape) {
        const auto* code = dynamic_cast<const labelshapes::TdtpCodeShape*>(&shape);
        if (code && !code->LastPaintError().isEmpty())
            failures.push_back(
                {shape.Name().isEmpty() ? shape.ClassName() : shape.Name(), code->LastPaintError(), 0, {}});
        // A picture stored with the label whose bytes do not decode: the label went out without it.
        const auto* stored = dynamic_cast<const document::TdtpBitmapShape*>(&shape);
        if (stored && !stored->LastPictureError().isEmpty()) {
            const QString name = shape.Name().isEmpty() ? shape.ClassName() : shape.Name();
            failures.push_back({name, QStringLiteral("the picture stored in the label cannot be read: ") +
                                          stored->LastPictureError(),
                                kStoredPictureUnreadableText, name});
        }
        // A picture the record names that was missing or could not be read: printed as an empty frame.
        const auto* picture = dynamic_cast<const labelshapes::TdtpBitmapShapeetendu*>(&shape);
        if (picture && !picture->LastLoadProblem().isEmpty()) {
            const bool missing = picture->LastLoadProblem() == labelshapes::TdtpBitmapShapeetendu::kMissing;
            failures.push_back({shape.Name().isEmpty() ? shape.ClassName() : shape.Name(),
                                (missing ? QStringLiteral("picture not found: ") : QStringLiteral("picture cannot be read: "))
                                    + picture->LastLoadPath(),
                                missing ? kPictureNotFoundText : kPictureUnreadableText, picture->LastLoadPath()});
        }
        return true;
    });
    return failures;
}

PrintHooks LabelShapeHooks()
{
    // Copies are recreated by class name from the template.
    labelshapes::RegisterLabelShapes();
    PrintHooks hooks;
    hooks.resolvePage = [](document::TdtpShape& page, const values::ResolveContext& context,
                           values::ResolveScope scope) { return labelshapes::ResolvePage(page, context, scope); };
    hooks.pageUsesSource = [](const document::TdtpShape& page, std::int32_t type) {
        return labelshapes::PageUsesSource(page, type);
    };
    hooks.prepareBarcodeQuality = &PrepareBarcodeQuality;
    hooks.paintFailures = &PaintFailures;
    hooks.preparePictures = &labelshapes::PreparePictures;
    return hooks;
}

} // namespace tessaly::print
