// The designed label as an image or a PDF page: a copy of the label page on a print document of
// the label's size, its values resolved and rendered as a one-label print renders it.
#pragma once

#include "data/CurrentRecordSource.h"
#include "document/core/Page.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

#include <functional>
#include <vector>

namespace tessaly::exporting {

// `RenderLabelBitmap`: the label at `dpm` pixels per millimetre, the page size times `dpm` each
// way rounded to whole pixels, 32-bit, white where nothing is drawn. Fields take their values
// from `record`'s current row, special values those of label 1 of record 1; without a record or
// a current row every field shows its placeholder ("[*2*]"), a barcode encoding that very text
// or, when its type cannot, drawing no bars. Throws ExportError when the label cannot be
// painted or the image would be too large.
QImage RenderLabelBitmap(const document::TdtpPage& labelPage, float dpm,
                         const data::CurrentRecordSource* record = nullptr);

struct LabelFileFormat {
    QString name;        // "PNG"
    QString extension;   // without the dot
    QString filter;      // the save dialog's filter, "Name (*.ext)"
    // Renders as RenderLabelBitmap does; throws ExportError.
    std::function<void(const QString& fileName, const document::TdtpPage& labelPage, float dpm,
                       const data::CurrentRecordSource* record)>
        write;
};

// PNG (when `imageWriters` holds "png"), PDF (one page of the label's size, drawn at `dpm` as a
// printer of that resolution), then the JPEG and BMP writers of the picture formats. A format
// without a writer (GIF) is not in the list.
std::vector<LabelFileFormat> LabelFileFormats(const QList<QByteArray>& imageWriters);
std::vector<LabelFileFormat> LabelFileFormats();

// The format whose extension `fileName` ends with, or the first one.
const LabelFileFormat& LabelFormatForFile(const std::vector<LabelFileFormat>& formats, const QString& fileName);

} // namespace tessaly::exporting
