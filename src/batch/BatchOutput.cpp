// The three outputs. The PDF is written beside its target and renamed into place only once
// complete, so a failed run never leaves a half-written file under the asked name.
#include "batch/BatchOutput.h"

#include "batch/BatchError.h"
#include "data/util/RunLeftovers.h"
#include "export/ExportError.h"
#include "export/SafeFile.h"
#include "print/PaperSize.h"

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

constexpr const char* kPartSuffix = ".part";

// The run's own file beside the target, "<target>.<pid>-XXXXXX.part": two runs on one target
// never share a file, and the later one to finish replaces the target whole. Files of runs that
// were killed are removed here.
data::OwnedEntry CreatePartFile(const QString& target)
{
    const QFileInfo info(target);
    const std::string folder = QFile::encodeName(info.absolutePath()).toStdString();
    const std::string name = QFile::encodeName(info.fileName()).toStdString();
    data::RemoveStaleLeftovers(folder, name + ".", kPartSuffix);
    data::OwnedEntry part = data::CreateOwnedFile(folder + "/" + name + ".", kPartSuffix);
    if (part.fd < 0)
        throw BatchError(ExitCode::Output, "cannot write " + target.toStdString() + ": " + part.error);
    return part;
}

class PdfOutput final : public BatchOutput {
public:
    explicit PdfOutput(const QString& target)
        : target_(target), part_(CreatePartFile(target)), sink_(::dup(part_.fd))
    {
    }
    ~PdfOutput() override
    {
        if (!committed_)
            ::unlink(part_.path.c_str());
        ::close(part_.fd);   // drops the lock last: the file is gone or renamed by then
    }

    print::SheetSink& Sink() override { return sink_; }

    void Commit() override
    {
        try {
            sink_.Finish();
        } catch (const std::exception& error) {
            throw BatchError(ExitCode::Output, "cannot write " + target_.toStdString() + ": " + error.what());
        }
        if (sink_.PageCount() == 0)
            throw BatchError(ExitCode::Output, "cannot write " + target_.toStdString() + ": no sheet was printed");
        // The file was made private to this run; the PDF gets the usual rights of a new file.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(part_.fd, 0666 & ~mask);
        // rename() replaces the old file in one step: it stays whole until then.
        if (std::rename(part_.path.c_str(), QFile::encodeName(target_).constData()) != 0)
            throw BatchError(ExitCode::Output, "cannot write " + target_.toStdString() + ": " + std::strerror(errno));
        committed_ = true;
    }

private:
    QString target_;
    data::OwnedEntry part_;
    print::PdfSheetSink sink_;
    bool committed_ = false;
};

QString SheetFileName(const QDir& folder, int sheetNumber)
{
    return folder.filePath(QStringLiteral("sheet-%1.png").arg(sheetNumber, 4, 10, QLatin1Char('0')));
}

class PngOutput final : public BatchOutput {
public:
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
        if (!QPrinterInfo::availablePrinterNames().contains(name))
            throw BatchError(ExitCode::Printer, "no installed printer is named \"" + name.toStdString() + "\"");
        print::SelectPrinter(printer_, name);
    }
    print::SheetSink& Sink() override { return sink_; }

private:
    QPrinter printer_{QPrinter::HighResolution};
    print::PrinterSheetSink sink_;
};

} // namespace

std::unique_ptr<BatchOutput> OpenOutput(const BatchOptions& options)
{
    const QString target = QString::fromStdString(options.target);
    switch (options.output) {
    case OutputKind::Pdf:
        return std::make_unique<PdfOutput>(target);
    case OutputKind::Png: {
        QDir folder(target);
        if (!folder.mkpath(QStringLiteral(".")))
            throw BatchError(ExitCode::Output, "cannot create the folder " + options.target);
        return std::make_unique<PngOutput>(folder, float(options.dpm));
    }
    case OutputKind::Printer:
        return std::make_unique<PrinterOutput>(target);
    }
    throw BatchError(ExitCode::Usage, "no output chosen");
}

} // namespace tessaly::batch
