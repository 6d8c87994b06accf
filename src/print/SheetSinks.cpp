// The printer, PDF and image sinks, all drawing through DrawSheet.
#include "print/SheetSinks.h"

#include "document/shapes/DocumentPainter.h"

#include <QFile>
#include <QMarginsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <unistd.h>

namespace tessaly::print {

namespace {

QPageLayout SheetPageLayout(QSizeF sheetMm)
{
    const QPageSize size(sheetMm, QPageSize::Millimeter, QStringLiteral("Sheet"), QPageSize::ExactMatch);
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

} // namespace

QRect SheetRectPx(QSizeF sheetMm, double dpm)
{
    return QRect(0, 0, int(std::lround(sheetMm.width() * dpm)), int(std::lround(sheetMm.height() * dpm)));
}

void DrawSheet(document::TdtpDocument& document, QPainter& canvas, const QRect& targetPx, float dpm,
               const SheetPainter& painter)
{
    if (painter) {
        painter(document, canvas, targetPx, dpm);
        return;
    }
    // Labels go to the device as vectors: sharp bars at any printer resolution, small print jobs.
    if (document::PaintPageVector(document, document.CurrentPageIndex(), canvas, targetPx.topLeft(), dpm))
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
    DrawSheet(document, canvas, SheetRectPx(sheetMm, dpm), float(dpm), painter_);
    if (!canvas.end())
        throw std::runtime_error("The print job could not be finished");
}

// A file that remembers a failed write: the PDF writer does not look at what writes return.
class CheckedFile final : public QFile {
public:
    using QFile::QFile;
    bool Failed() const { return failed_; }
    QString Reason() const { return reason_.isEmpty() ? errorString() : reason_; }

    // Syncs and closes the file; false when anything written to it was lost.
    bool Complete()
    {
        if (!failed_ && ::fsync(handle()) != 0)
            Fail(QString::fromLocal8Bit(std::strerror(errno)));
        close();
        if (!failed_ && error() != QFileDevice::NoError)
            Fail(errorString());
        return !failed_;
    }

protected:
    qint64 writeData(const char* data, qint64 length) override
    {
        errno = 0;
        const qint64 written = QFile::writeData(data, length);
        if (written != length && !failed_)
            Fail(errno != 0 ? QString::fromLocal8Bit(std::strerror(errno)) : errorString());
        return written;
    }

private:
    void Fail(const QString& reason)
    {
        failed_ = true;
        reason_ = reason;
    }

    bool failed_ = false;
    QString reason_;
};

PdfSheetSink::PdfSheetSink(const QString& fileName, int dpi, SheetPainter painter)
    : file_(std::make_unique<CheckedFile>(fileName)), writer_(std::make_unique<QPdfWriter>(file_.get())),
      painter_(std::move(painter)), dpi_(dpi)
{
    writer_->setResolution(dpi_);
    writer_->setCreator(QStringLiteral("Tessaly"));
}

PdfSheetSink::~PdfSheetSink()
{
    // Runs while an error (out of memory, a full disk) unwinds: ending the page may fail again.
    try {
        if (canvas_ && canvas_->isActive())
            canvas_->end();
    } catch (...) {
        // The painter stays active and would end again, and throw again, as it is destroyed: it is
        // let go with its writer instead. The file is a failed run's, left to the caller to remove.
        (void)canvas_.release();
        (void)writer_.release();
    }
}

void PdfSheetSink::PrintSheet(document::TdtpDocument& document, QSizeF sheetMm)
{
    writer_->setPageLayout(SheetPageLayout(sheetMm));
    if (!canvas_) {
        // Unbuffered: each write reaches the file at once, and its failure is seen.
        if (!file_->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
            throw std::runtime_error("The PDF file cannot be written: " + file_->errorString().toStdString());
        canvas_ = std::make_unique<QPainter>();
        if (!canvas_->begin(writer_.get()))
            throw std::runtime_error("The PDF file cannot be written");
    } else if (!writer_->newPage()) {
        throw std::runtime_error("The PDF file cannot take another page");
    }
    const double dpm = dpi_ / 25.4;
    DrawSheet(document, *canvas_, SheetRectPx(sheetMm, dpm), float(dpm), painter_);
    ++pages_;
    if (file_->Failed())
        throw std::runtime_error("The PDF file could not be written: " + file_->Reason().toStdString());
}

void PdfSheetSink::Finish()
{
    if (canvas_ && canvas_->isActive() && !canvas_->end())
        throw std::runtime_error("The PDF file could not be finished");
    if (file_->isOpen() && !file_->Complete())
        throw std::runtime_error("The PDF file could not be written: " + file_->Reason().toStdString());
}

ImageSheetSink::ImageSheetSink(float dpm, Deliver deliver, SheetPainter painter)
    : dpm_(dpm), deliver_(std::move(deliver)), painter_(std::move(painter))
{
}

void ImageSheetSink::PrintSheet(document::TdtpDocument& document, QSizeF sheetMm)
{
    const QRect rect = SheetRectPx(sheetMm, dpm_);
    if (rect.isEmpty() || qint64(rect.width()) * rect.height() > (qint64(1) << 28))
        throw std::runtime_error("The sheet image would be too large");
    QImage image(rect.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter canvas(&image);
        DrawSheet(document, canvas, rect, dpm_, painter_);
    }
    deliver_(image, ++sheets_);
}

} // namespace tessaly::print
