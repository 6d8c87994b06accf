// The three outputs. The PDF is written beside its target and renamed into place only once
// complete, so a failed run never leaves a half-written file under the asked name.
#include "batch/BatchOutput.h"

#include "batch/BatchError.h"
#include "export/ExportError.h"
#include "export/SafeFile.h"
#include "print/PaperSize.h"
#include "print/PdfFileSink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinterInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaly::batch {

namespace {

// Owns the PDF sink for the whole run. Opening and Commit both turn a std::runtime_error into
// BatchError with ExitCode::Output, so a PDF that cannot be created or finished ends the run with
// the output status.
class PdfOutput final : public BatchOutput {
public:
    // The sink is made in the member initialiser through Open, so a target that cannot be opened
    // fails before the object exists.
    explicit PdfOutput(const QString& target) : sink_(Open(target)) {}
    print::SheetSink& Sink() override { return *sink_; }
    void Commit() override
    {
        try {
            sink_->Commit();
        } catch (const std::runtime_error& error) {
            throw BatchError(ExitCode::Output, error.what());
        }
    }

private:
    static std::unique_ptr<print::PdfFileSink> Open(const QString& target)
    {
        try {
            return std::make_unique<print::PdfFileSink>(target);
        } catch (const std::runtime_error& error) {
            throw BatchError(ExitCode::Output, error.what());
        }
    }
    std::unique_ptr<print::PdfFileSink> sink_;
};

// The number is padded to at least four digits, never cut: sheet 7 gives sheet-0007.png and sheet
// 12345 gives sheet-12345.png.
QString SheetFileName(const QDir& folder, int sheetNumber)
{
    return folder.filePath(QStringLiteral("sheet-%1.png").arg(sheetNumber, 4, 10, QLatin1Char('0')));
}

class PngOutput final : public BatchOutput {
public:
    // The lambda copies folder, so it stays valid for every sheet the sink hands over after the
    // constructor has returned.
    PngOutput(const QDir& folder, float dpm)
        : sink_(dpm, [folder](const QImage& sheet, int sheetNumber) {
              // Encoded whole first, then written and checked to the last byte: a full disk
              // fails the run, naming the sheet and the system's reason.
              try {
                  exporting::WriteImageSafely(SheetFileName(folder, sheetNumber), sheet, "png");
              } catch (const exporting::ExportError& error) {
                  throw std::runtime_error(std::string("cannot write ") + error.what());
              }
          })
    {
    }
    print::SheetSink& Sink() override { return sink_; }

private:
    print::ImageSheetSink sink_;
};

class PrinterOutput final : public BatchOutput {
public:
    explicit PrinterOutput(const QString& name) : sink_(printer_)
    {
        // An unknown name fails with ExitCode::Printer before SelectPrinter is called.
        if (!QPrinterInfo::availablePrinterNames().contains(name))
            throw BatchError(ExitCode::Printer, "no installed printer is named \"" + name.toStdString() + "\"");
        print::SelectPrinter(printer_, name);
    }
    print::SheetSink& Sink() override { return sink_; }

private:
    // printer_ is declared before sink_, so it is built first. sink_ is constructed from a
    // reference to it, and swapping the two declarations would hand the sink an unbuilt printer.
    QPrinter printer_{QPrinter::HighResolution};
    print::PrinterSheetSink sink_;
};

} // namespace

// target is read according to the kind: the PDF file path, the PNG folder or the printer name.
std::unique_ptr<BatchOutput> OpenOutput(const BatchOptions& options)
{
    const QString target = QString::fromStdString(options.target);
    switch (options.output) {
    case OutputKind::Pdf:
        return std::make_unique<PdfOutput>(target);
    case OutputKind::Png: {
        QDir folder(target);
        // mkpath(".") makes the folder and any missing parents, and it also succeeds when the
        // folder already exists.
        if (!folder.mkpath(QStringLiteral(".")))
            throw BatchError(ExitCode::Output, "cannot create the folder " + options.target);
        return std::make_unique<PngOutput>(folder, float(options.dpm));
    }
    case OutputKind::Printer:
        return std::make_unique<PrinterOutput>(target);
    }
    // Reached only when options.output holds none of the three kinds.
    throw BatchError(ExitCode::Usage, "no output chosen");
}

} // namespace tessaly::batch
