// Reading back the symbols of a printed sheet: every barcode and DataMatrix of a label copy is
// decoded from the sheet's raster at the output resolution and must give the value the label
// resolved. A symbol that is printed but overdrawn, cut or too fine for its dots is caught here.
#pragma once

#include "print/SheetAssembler.h"

#include <QImage>

#include <vector>

namespace tessaly::print {

// The symbols of `labelCopy` whose last paint went into `sheet` (their LastPaintedArea) and that
// do not read back as their value. Symbols whose symbology the reader does not know (2 of 5
// industrial and matrix, MSI, PostNet, the UPC supplements) and those already refused by their
// engine are not checked.
std::vector<ShapePaintFailure> VerifySymbols(const document::TdtpShape& labelCopy, const QImage& sheet);

} // namespace tessaly::print
