#include "print/PdfFileSink.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaly::print {

namespace {

constexpr const char* kPartSuffix = ".part";

std::runtime_error CannotWrite(const QString& target, const std::string& reason)
{
    return std::runtime_error("cannot write " + target.toStdString() + ": " + reason);
}

data::OwnedEntry CreatePartFile(const QString& target)
{
    const QFileInfo info(target);
    const std::string folder = QFile::encodeName(info.absolutePath()).toStdString();
    const std::string name = QFile::encodeName(info.fileName()).toStdString();
    data::RemoveStaleLeftovers(folder, name + ".", kPartSuffix);
    data::OwnedEntry part = data::CreateOwnedFile(folder + "/" + name + ".", kPartSuffix);
    if (part.fd < 0)
        throw CannotWrite(target, part.error);
    return part;
}

} // namespace

PdfFileSink::PdfFileSink(const QString& target, int dpi, SheetPainter painter)
    : target_(target), part_(CreatePartFile(target)), sink_(::dup(part_.fd), dpi, std::move(painter))
{
}

PdfFileSink::~PdfFileSink()
{
    if (!committed_)
        ::unlink(part_.path.c_str());
    ::close(part_.fd);   // drops the lock last: the file is gone or renamed by then
}

void PdfFileSink::Commit()
{
    try {
        sink_.Finish();
    } catch (const std::exception& error) {
        throw CannotWrite(target_, error.what());
    }
    if (sink_.PageCount() == 0)
        throw CannotWrite(target_, "no sheet was printed");
    // The file was made private to this run; the PDF gets the usual rights of a new file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(part_.fd, 0666 & ~mask);
    // rename() replaces the old file in one step: it stays whole until then.
    if (std::rename(part_.path.c_str(), QFile::encodeName(target_).constData()) != 0)
        throw CannotWrite(target_, std::strerror(errno));
    committed_ = true;
}

} // namespace tessaly::print
