// Where finished sheets go: a sink receives each sheet as soon as it is full, so memory holds one
// sheet at a time. Every sink draws through DrawSheet.
#pragma once

#include "document/core/Document.h"

#include <QImage>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>

class QPainter;
class QPrinter;

namespace tessaly::print {

// Paints the current page of `document` fitted into `targetPx` of `canvas` at `dpm` device pixels
// per millimetre. The page painter of the document's shape library plugs in here.
using SheetPainter =
    std::function<void(document::TdtpDocument& document, QPainter& canvas, const QRect& targetPx, float dpm)>;

// The one function that draws a sheet onto any QPainter. With no painter given the document's
// page painter renders it in tiles at `dpm`. Throws when the sheet cannot be painted.
// With `wholeDots` (the output's resolution is known), every symbol module is a whole number of
// device pixels.
void DrawSheet(document::TdtpDocument& document, QPainter& canvas, const QRect& targetPx, float dpm,
               const SheetPainter& painter = {}, bool wholeDots = false);

// The pixel rectangle of a sheet of `sheetMm` at `dpm`, from the origin.
QRect SheetRectPx(QSizeF sheetMm, double dpm);

class SheetSink {
public:
    virtual ~SheetSink() = default;
    // The current page of `document` is the finished sheet, `sheetMm` its size in millimetres.
    // Throws std::runtime_error when the sheet cannot be output.
    virtual void PrintSheet(document::TdtpDocument& document, QSizeF sheetMm) = 0;
    // The output's resolution in device pixels per millimetre (0: unknown).
    virtual float Dpm() const { return 0; }
    // The raster of the sheet just output, where the sink makes one (null otherwise).
    virtual const QImage* LastSheet() const { return nullptr; }
};

// The sheet as `sink` puts it on paper, as a raster: the sink's own when it makes one, otherwise
// drawn for the purpose at its resolution (300 DPI when it has none), symbols on whole dots.
QImage SheetRaster(const SheetSink& sink, document::TdtpDocument& document, QSizeF sheetMm);

// One print job per sheet on a printer chosen beforehand (SelectPrinter, ForcePaperSize).
class PrinterSheetSink final : public SheetSink {
public:
    PrinterSheetSink(QPrinter& printer, SheetPainter painter = {});
    void PrintSheet(document::TdtpDocument& document, QSizeF sheetMm) override;
    float Dpm() const override;

private:
    QPrinter& printer_;
    SheetPainter painter_;
};

class PdfDocument;

// One PDF file, a page per sheet, each page the size of its sheet; the file is made with the first
// sheet. Every write to the file is checked: a full disk fails the run instead of leaving a cut
// file that looks complete.
class PdfSheetSink final : public SheetSink {
public:
    explicit PdfSheetSink(const QString& fileName, int dpi = 300, SheetPainter painter = {});
    // The file is `fd`, a new empty file open for writing, which the sink takes over.
    explicit PdfSheetSink(int fd, int dpi = 300, SheetPainter painter = {});
    // Ends the file when Finish was not called, ignoring every error.
    ~PdfSheetSink() override;
    void PrintSheet(document::TdtpDocument& document, QSizeF sheetMm) override;
    float Dpm() const override { return float(dpi_ / 25.4); }
    // Ends and closes the file. Throws when any part of it could not be written.
    void Finish();
    int PageCount() const { return pages_; }
    // The file is made for a printer of its resolution: symbol modules are whole pixels of it.
    // Left off (a file for any printer), the symbols keep their designed sizes.
    void SetWholeDots(bool wholeDots) { wholeDots_ = wholeDots; }

private:
    QString fileName_;
    int fd_ = -1;   // the file given open, until the first sheet
    std::unique_ptr<PdfDocument> document_;
    SheetPainter painter_;
    int dpi_;
    bool wholeDots_ = false;
    int pages_ = 0;
    bool finished_ = false;
};

// An image per sheet at `dpm`, white where nothing is drawn, handed to `deliver`.
class ImageSheetSink final : public SheetSink {
public:
    using Deliver = std::function<void(const QImage& sheet, int sheetNumber)>;
    ImageSheetSink(float dpm, Deliver deliver, SheetPainter painter = {});
    void PrintSheet(document::TdtpDocument& document, QSizeF sheetMm) override;
    float Dpm() const override { return dpm_; }
    const QImage* LastSheet() const override { return last_.isNull() ? nullptr : &last_; }

private:
    float dpm_;
    QImage last_;
    Deliver deliver_;
    SheetPainter painter_;
    int sheets_ = 0;
};

} // namespace tessaly::print
