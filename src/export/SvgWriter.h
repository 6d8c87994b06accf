// The export image as SVG: a white page of the image's size, each bar a rectangle on whole
// pixel units and the text line as text, so the file scales without blur.
#pragma once

#include "export/BarcodeImage.h"

#include <QByteArray>

namespace tessaly::exporting {

// Throws ExportError when the image is empty.
QByteArray EncodeBarcodeSvg(const ExportBarcodeImage& drawn);

} // namespace tessaly::exporting
