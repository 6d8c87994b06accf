// The font names a label document stores, checked against the fonts the program can print with.
#pragma once

#include "document/core/Document.h"

#include <QStringList>

namespace tessaly::labelshapes {

// The face names of the document's texts and barcode text lines, each once, in page order.
QStringList StoredFontNames(const document::TdtpDocument& document);

// Resolves every font name of `document` and returns the names that take the fallback face and
// were not reported before in this run (each missing font is reported once).
QStringList NewlyMissingFonts(const document::TdtpDocument& document);

} // namespace tessaly::labelshapes
