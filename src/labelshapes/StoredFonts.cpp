// Font names of a label document.
#include "labelshapes/StoredFonts.h"

#include "document/core/Page.h"
#include "document/shapes/FontResolver.h"
#include "document/shapes/TextBaseShape.h"
#include "labelshapes/BarcodeShape.h"
#include "labelshapes/ShapeWalk.h"

namespace tessaly::labelshapes {

QStringList StoredFontNames(const document::TdtpDocument& document)
{
    QStringList names;
    // Blank or whitespace-only names are skipped, and duplicates are dropped by an exact,
    // case-sensitive match. A kept name is added untrimmed.
    const auto add = [&names](const QString& name) {
        if (!name.trimmed().isEmpty() && !names.contains(name))
            names.append(name);
    };
    for (int i = 0; i < document.PageCount(); ++i) {
        const document::TdtpPage* page = document.Pages(i);
        // Null pages are skipped.
        if (!page)
            continue;
        ForEachShape(*page, [&add](const document::TdtpShape& shape) {
            // A text shape's font always counts. A barcode's text font counts only when its
            // ShowText is not bcoNone.
            if (const auto* text = dynamic_cast<const document::TdtpTextBaseShape*>(&shape))
                add(text->GetFontName());
            else if (const auto* code = dynamic_cast<const TdtpBarCodeShape*>(&shape);
                     code && code->Barcode().ShowText() != barcode::bcoNone)
                add(QString::fromStdString(code->Barcode().ShowTextFont().Name));
            return true;
        });
    }
    return names;
}

QStringList NewlyMissingFonts(const document::TdtpDocument& document)
{
    // The result of ResolveFont is discarded; the calls are made so that TakeMissingFonts has the
    // names to hand back afterwards.
    for (const QString& name : StoredFontNames(document))
        document::ResolveFont(name);
    return document::TakeMissingFonts();
}

} // namespace tessaly::labelshapes
