// Temporary file, then rename: the target only ever holds a complete file.
#include "export/SafeFile.h"

#include "export/ExportError.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tessaly::exporting {

namespace {

[[noreturn]] void Fail(const QString& fileName, const QString& reason)
{
    throw ExportError(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(fileName), reason).toStdString());
}

// Qt's text for a failed write, or the system's when Qt has none ("Unknown error" when the disk
// filled up under a QSaveFile).
QString WriteFailure(const QFileDevice& file, int systemError)
{
    if (file.error() != QFileDevice::UnspecifiedError && file.errorString() != QLatin1String("Unknown error"))
        return file.errorString();
    return systemError ? QString::fromLocal8Bit(std::strerror(systemError)) : file.errorString();
}

} // namespace

void WriteFileSafely(const QString& fileName, const QByteArray& bytes)
{
    // QSaveFile writes beside the target, syncs, and renames only when nothing failed; a failed
    // or cancelled file is removed.
    QSaveFile file(fileName);
    // Unbuffered: a write that fails on the last buffered bytes, flushed only by commit(), would
    // go unnoticed and the cut file replace the target.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        Fail(fileName, WriteFailure(file, errno));
    if (file.write(bytes) != bytes.size()) {
        const QString reason = WriteFailure(file, errno);
        file.cancelWriting();
        Fail(fileName, reason);
    }
    if (!file.commit())
        Fail(fileName, WriteFailure(file, errno));
}

void WriteImageSafely(const QString& fileName, const QImage& image, const char* format)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image))
        Fail(fileName, writer.errorString());
    WriteFileSafely(fileName, buffer.data());
}

void WriteThroughTemporaryFile(const QString& fileName, const std::function<void(const QString& path)>& write)
{
    const QFileInfo target(fileName);
    QTemporaryFile temporary(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!temporary.open())
        Fail(fileName, temporary.errorString());
    const QString path = temporary.fileName();
    temporary.close();
    try {
        write(path);
    } catch (const std::exception& error) {
        Fail(fileName, QString::fromLocal8Bit(error.what()));
    }
    // A temporary file is private to its owner; the export gets the usual rights of a new file.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    // rename() replaces an existing target in one step.
    if (std::rename(QFile::encodeName(path).constData(), QFile::encodeName(fileName).constData()) != 0)
        Fail(fileName, QString::fromLocal8Bit(std::strerror(errno)));
    temporary.setAutoRemove(false);
}

} // namespace tessaly::exporting
