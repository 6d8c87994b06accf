// The program's label shapes bound into a run: resolution, the page check and the barcode
// output mode of labelshapes.
#pragma once

#include "print/SheetAssembler.h"

namespace tessaly::print {

// `PrepareBarcodeQuality` on a label copy: "Normale" (normal set) or "Fin" for every barcode and
// DataMatrix shape on it, with their rotation nudge.
void PrepareBarcodeQuality(document::TdtpShape& labelCopy, bool normal);

// The shapes of a printed copy that went out without their content, in page order: barcode and
// DataMatrix shapes whose value the engine refused, pictures whose bytes do not decode, pictures
// a record names that are missing or unreadable.
std::vector<ShapePaintFailure> PaintFailures(const document::TdtpShape& labelCopy);

// Hooks calling labelshapes::ResolvePage, labelshapes::PageUsesSource, PrepareBarcodeQuality and PaintFailures.
// Registers the label shape classes; fixed pictures are re-rendered at the run's resolution.
PrintHooks LabelShapeHooks();

} // namespace tessaly::print
