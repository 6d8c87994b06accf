// The printer, PDF and image sinks, all drawing through DrawSheet.
#include "print/SheetSinks.h"

#include "document/shapes/DocumentPainter.h"
#include "print/PdfDocument.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <unistd.h>
#include <utility>

namespace tessaly::print {

QRect SheetRectPx(QSizeF sheetMm, double dpm)
{
    return QRect(0, 0, int(std::lround(sheetMm.width() * dpm)), int(std::lround(sheetMm.height() * dpm)));
}

void DrawSheet(document::TdtpDocument& document, QPainter& canvas, const QRect& targetPx, float dpm,
               const SheetPainter& painter, bool wholeDots)
{
    if (painter) {
        painter(document, canvas, targetPx, dpm);
        return;
    }
    // Labels go to the device as vectors: sharp bars at any printer resolution, small print jobs.
    if (document::PaintPageVector(document, document.CurrentPageIndex(), canvas, targetPx.topLeft(), dpm, wholeDots))
        return;
    document::TdtpPaintOptions options;
    options.Dpm = dpm;
    options.OptimizedPrinting = true;   // blank tiles of the sheet are not sent
    if (!document::PaintToCanvas(document, document.CurrentPageIndex(), canvas, targetPx, options))
        throw std::runtime_error("The sheet cannot be painted");
}

PrinterSheetSink::PrinterSheetSink(QPrinter& printer, SheetPainter painter)
    : printer_(printer), painter_(std::move(painter))
{
}

void PrinterSheetSink::PrintSheet(document::TdtpDocument& document, QSizeF sheetMm)
{
    // One job per sheet: begin, the page, end. The sheet's origin is the physical page corner,
    // as label positions are measured from the paper's edge.
    printer_.setFullPage(true);
    QPainter canvas;
    if (!canvas.begin(&printer_))
        throw std::runtime_error("The printer cannot start a print job");
    const double dpm = printer_.resolution() / 25.4;
    DrawSheet(document, canvas, SheetRectPx(sheetMm, dpm), float(dpm), painter_, true);
    if (!canvas.end())
        throw std::runtime_error("The print job could not be finished");
}

float PrinterSheetSink::Dpm() const
{
    return float(printer_.resolution() / 25.4);
}

namespace {

// The sheet on white at `dpm`, symbols on whole pixels.
QImage SheetImage(document::TdtpDocument& document, QSizeF sheetMm, float dpm, const SheetPainter& painter)
{
    const QRect rect = SheetRectPx(sheetMm, dpm);
    if (rect.isEmpty() || qint64(rect.width()) * rect.height() > (qint64(1) << 28))
        throw std::runtime_error("The sheet image would be too large");
    QImage image(rect.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter canvas(&image);
    DrawSheet(document, canvas, rect, dpm, painter, true);
    return image;
}

} // namespace

QImage SheetRaster(const SheetSink& sink, document::TdtpDocument& document, QSizeF sheetMm)
{
    if (const QImage* own = sink.LastSheet())
        return *own;
    return SheetImage(document, sheetMm, sink.Dpm() > 0 ? sink.Dpm() : float(300 / 25.4), {});
}

PdfSheetSink::PdfSheetSink(const QString& fileName, int dpi, SheetPainter painter)
    : fileName_(fileName), painter_(std::move(painter)), dpi_(dpi)
{
}

PdfSheetSink::PdfSheetSink(int fd, int dpi, SheetPainter painter)
    : fd_(fd), painter_(std::move(painter)), dpi_(dpi)
{
}

PdfSheetSink::~PdfSheetSink()
{
    if (fd_ >= 0)
        ::close(fd_);
    // The window's runs end their file here: it holds the sheets printed so far, whole.
    try {
        Finish();
    } catch (...) {
        // An error is already being reported, or the file is a failed run's, for the caller to remove.
    }
}

void PdfSheetSink::PrintSheet(document::TdtpDocument& document, QSizeF sheetMm)
{
    if (!document_ && fd_ >= 0)
        document_ = std::make_unique<PdfDocument>(std::exchange(fd_, -1), dpi_, QStringLiteral("Tessaly"));
    else if (!document_)
        document_ = std::make_unique<PdfDocument>(fileName_, dpi_, QStringLiteral("Tessaly"));
    document_->StartPage(sheetMm);
    auto canvas = std::make_unique<QPainter>();
    if (!canvas->begin(document_.get()))
        throw std::runtime_error("The PDF file cannot take another page");
    const double dpm = dpi_ / 25.4;
    try {
        DrawSheet(document, *canvas, SheetRectPx(sheetMm, dpm), float(dpm), painter_, wholeDots_);
    } catch (...) {
        // Ending the painter while an error (out of memory) unwinds may fail again; a painter that
        // could not end would try once more, and throw again, as it is destroyed: it is let go.
        try {
            canvas->end();
        } catch (...) {
            (void)canvas.release();
        }
        throw;
    }
    if (!canvas->end())
        throw std::runtime_error(document_->Failure());   // as the painter ended the page
    ++pages_;
}

void PdfSheetSink::Finish()
{
    if (document_ && !finished_) {
        finished_ = true;
        document_->Finish();
    }
}

ImageSheetSink::ImageSheetSink(float dpm, Deliver deliver, SheetPainter painter)
    : dpm_(dpm), deliver_(std::move(deliver)), painter_(std::move(painter))
{
}

void ImageSheetSink::PrintSheet(document::TdtpDocument& document, QSizeF sheetMm)
{
    last_ = SheetImage(document, sheetMm, dpm_, painter_);
    deliver_(last_, ++sheets_);
}

} // namespace tessaly::print
