// The designed label as an image or a PDF page: a copy of the label page on a print document of
// the label's size, rendered as the print run renders it (values are not resolved).
#pragma once

#include "document/core/Page.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

#include <functional>
#include <vector>

namespace tessaly::exporting {

// `RenderLabelBitmap`: the label at `dpm` pixels per millimetre, the page size times `dpm` each
// way rounded to whole pixels, 32-bit, white where nothing is drawn. Throws ExportError when
// the label cannot be painted or the image would be too large.
QImage RenderLabelBitmap(const document::TdtpPage& labelPage, float dpm);

struct LabelFileFormat {
    QString name;        // "PNG"
    QString extension;   // without the dot
    QString filter;      // the save dialog's filter, "Name (*.ext)"
    std::function<void(const QString& fileName, const document::TdtpPage& labelPage, float dpm)> write;  // throws ExportError
};

// PNG (when `imageWriters` holds "png"), PDF (one page of the label's size, drawn at `dpm` as a
// printer of that resolution), then the JPEG and BMP writers of the picture formats. A format
// without a writer (GIF) is not in the list.
std::vector<LabelFileFormat> LabelFileFormats(const QList<QByteArray>& imageWriters);
std::vector<LabelFileFormat> LabelFileFormats();

// The format whose extension `fileName` ends with, or the first one.
const LabelFileFormat& LabelFormatForFile(const std::vector<LabelFileFormat>& formats, const QString& fileName);

} // namespace tessaly::exporting
