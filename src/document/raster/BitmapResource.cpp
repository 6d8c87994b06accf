// Image resources: where the bytes live, when they are read and written, and the decoded bitmap.
#include "document/raster/BitmapResource.h"

#include "document/raster/HckImage.h"
#include "document/raster/RasterRegistry.h"
#include "document/raster/ResourceThread.h"
#include "document/storage/TdtpStorage.h"
#include "document/storage/XmlValues.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QRecursiveMutex>

namespace tessaly::document {

namespace {

constexpr TdtpResourceStorage kModes[] = {TdtpResourceStorage::None, TdtpResourceStorage::External,
                                          TdtpResourceStorage::Archive, TdtpResourceStorage::Embedded};

QByteArray ReadWholeFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

const char* ResourceStorageName(TdtpResourceStorage storage)
{
    static const char* const names[] = {"None", "External", "Archive", "Embedded"};
    // The mask keeps the index inside the four names whatever integer the enum value holds.
    return names[static_cast<int>(storage) & 3];
}

QRecursiveMutex& ResourceLock()
{
    // One function-local static is shared by every resource; being recursive, a method holding it
    // can call other locking methods on the same thread.
    static QRecursiveMutex lock;
    return lock;
}

TdtpBitmapResource::TdtpBitmapResource()
{
    TdtpResourceThread::Instance().Register(this);
}

TdtpBitmapResource::~TdtpBitmapResource()
{
    TdtpResourceThread::Instance().Unregister(this);
}

bool TdtpBitmapResource::ReleaseClean()
{
    QMutexLocker locker(&ResourceLock());
    // A resource in use is left alone, and a bitmap newer than its bytes is their only copy, so it
    // stays.
    if (accessCount_ > 0 || bitmapIsMaster_)
        return false;
    bitmap_.reset(); // decoded again from the bytes on demand
    // Only External and Archive bytes can be read again from their place; Embedded or None bytes,
    // or any not yet written, are the only copy and stay.
    const bool reReadable = storage_ == TdtpResourceStorage::External || storage_ == TdtpResourceStorage::Archive;
    if (reReadable && !dataModified_) {
        data_.clear();
        dataLoaded_ = false;
    }
    return true;
}

void TdtpBitmapResource::Lock()
{
    ResourceLock().lock();
    // The lock stays held after return until the matching Unlock; the count makes Release and
    // ReleaseClean leave the resource alone.
    ++accessCount_;
}

void TdtpBitmapResource::Unlock()
{
    // Without a matching Lock the global lock is not held here and must not be left.
    if (accessCount_ <= 0)
        throw EResourceError("Access count mismatch");
    --accessCount_;
    ResourceLock().unlock();
}

std::int64_t TdtpBitmapResource::MemorySize() const
{
    // The product is taken in 64 bits: a 40000 x 40000 bitmap gives 6,400,000,000 bytes, beyond a
    // 32-bit int.
    return bitmap_ ? std::int64_t(bitmap_->width()) * bitmap_->height() * 4 : 0;
}

void TdtpBitmapResource::SignalChange()
{
    if (OnChange)
        OnChange();
    // Each change is flushed at once, so External and Archive storage get the new bytes without a
    // separate save.
    Flush();
}

void TdtpBitmapResource::Clear()
{
    QMutexLocker locker(&ResourceLock());
    data_.clear();
    ArchiveName.clear();
    FileName.clear();
    bitmapIsMaster_ = dataModified_ = dataLoaded_ = false;
    // A change is signalled only when there was a decoded bitmap to drop; storage_ and the archive
    // are kept.
    if (bitmap_) {
        bitmap_.reset();
        SignalChange();
    }
}

void TdtpBitmapResource::SetExtension(const QString& extension)
{
    QMutexLocker locker(&ResourceLock());
    const QString current = LowerExtension(FileName);
    // As many characters as the current extension has are cut off and the new one appended, so
    // with a current ".png" "a/pic.png" becomes "a/pic.hck"; an empty name becomes the bare
    // extension.
    FileName = FileName.isEmpty() ? extension : FileName.left(FileName.size() - current.size()) + extension;
}

// ---- the bytes in their place ----

void TdtpBitmapResource::EnsureData()
{
    // A bitmap newer than its bytes is encoded instead of reading old bytes it has replaced.
    if (bitmapIsMaster_) {
        Encode();
        return;
    }
    // Bytes are read from their place once, and changed bytes are never overwritten by the stale
    // copy.
    if (dataModified_ || dataLoaded_)
        return;
    if (storage_ == TdtpResourceStorage::External)
        LoadExternal();
    else if (storage_ == TdtpResourceStorage::Archive)
        LoadArchive();
}

void TdtpBitmapResource::LoadFileData()
{
    const TdtpRasterFormat* format = FindRasterFormat(FileName);
    if (format && (format->Flags & rfReadsStream)) {
        data_ = ReadWholeFile(FileName); // readable formats keep their bytes unchanged
        return;
    }
    // Other pictures the bitmap library can read are kept as ".hck".
    QImage image(FileName);
    if (image.isNull())
        throw ERasterError(QStringLiteral("Unknown raster format \"%1\"").arg(LowerExtension(FileName)).toStdString());
    QBuffer buffer(&data_);
    buffer.open(QIODevice::WriteOnly);
    THckImage().SaveToStream(&buffer, image);
    // The name now ends in ".hck", so later decoding picks the codec the bytes were written with.
    SetExtension(QStringLiteral(".hck"));
}

void TdtpBitmapResource::LoadExternal()
{
    data_.clear();
    dataModified_ = false;
    if (FileName.isEmpty() || !QFileInfo(FileName).isFile())
        return; // a missing file (or a folder of that name) gives an empty image
    LoadFileData();
    dataLoaded_ = true;
    if (storage_ == TdtpResourceStorage::Archive) {
        // With Archive storage the file becomes a stream named after it and is marked modified, so
        // the next SaveArchive writes it in.
        ArchiveName = FileName;
        dataModified_ = true;
    } else if (storage_ != TdtpResourceStorage::External) {
        // For other storages the file is not the bytes' place, so they are marked modified and
        // EnsureData never re-reads them.
        dataModified_ = true;
    }
}

void TdtpBitmapResource::LoadArchive()
{
    data_.clear();
    dataModified_ = false;
    if (!ArchiveName.isEmpty() && archive_) {
        try {
            data_ = archive_->ReadStream(ArchiveName);
        } catch (const std::exception&) {
            data_.clear(); // a missing stream gives an empty image
        }
    }
    // Without bytes the stream name is dropped, so ListArchiveStreams no longer reports it.
    if (data_.isEmpty())
        ArchiveName.clear();
    // Marked loaded even when empty, so a missing stream is not looked up again on every
    // EnsureData.
    dataLoaded_ = true;
}

void TdtpBitmapResource::LoadEmbedded(const pugi::xml_node& node)
{
    dataModified_ = false;
    data_.clear();
    const pugi::xml_node element = FindValue(node, "Data");
    const std::int32_t size = element ? ReadInteger(element, "Size", 0) : 0;
    if (size < 0)
        throw EResourceError("Invalid image data size");
    if (size == 0)
        return;
    // The stated size never reaches beyond the bytes actually present.
    data_ = ReadBinaryData(node, "Data");
    // With Size 100, 120 bytes read keep the first 100; 80 bytes read all stay.
    if (data_.size() > size)
        data_.truncate(size);
}

void TdtpBitmapResource::Encode()
{
    if (!bitmapIsMaster_)
        return;
    data_.clear();
    // With no bitmap, or no format known for FileName, the bytes end empty yet count as modified,
    // so an archive save deletes the stream.
    if (bitmap_ && !bitmap_->isNull()) {
        const TdtpRasterFormat* format = FindRasterFormat(FileName);
        if (format) {
            // A format that cannot write is replaced by ".hck", so the bytes and the name's
            // extension agree.
            if (!(format->Flags & rfWritesStream))
                SetExtension(QStringLiteral(".hck"));
            QBuffer buffer(&data_);
            buffer.open(QIODevice::WriteOnly);
            SaveBitmapToStream(&buffer, LowerExtension(FileName), *bitmap_);
        }
    }
    dataModified_ = true;
    bitmapIsMaster_ = false;
}

void TdtpBitmapResource::Decode()
{
    if (bitmapIsMaster_)
        return;
    // The old bitmap is dropped first, so a decoder exception leaves the resource with no bitmap.
    bitmap_.reset();
    EnsureData();
    if (data_.isEmpty())
        return;
    QBuffer buffer(&data_);
    buffer.open(QIODevice::ReadOnly);
    QImage image;
    LoadBitmapFromStream(&buffer, LowerExtension(FileName), image, 0, DefaultRequestedSize);
    bitmap_ = std::move(image);
}

void TdtpBitmapResource::Flush()
{
    QMutexLocker locker(&ResourceLock());
    Encode();
    if (!dataModified_)
        return;
    // Embedded and None bytes have no place of their own; Embedded bytes reach the XML only
    // through SaveToXml.
    if (storage_ == TdtpResourceStorage::External)
        SaveExternal();
    else if (storage_ == TdtpResourceStorage::Archive)
        SaveArchive();
}

void TdtpBitmapResource::SaveExternal()
{
    // A name starting with '.' is a bare extension such as ".hck", with no file behind it.
    if (!dataModified_ || FileName.isEmpty() || FileName.startsWith(QLatin1Char('.')))
        return;
    // An existing file is kept unless Overwrite is set; the bytes then stay marked modified.
    if (QFileInfo::exists(FileName) && !Overwrite)
        return;
    if (!data_.isEmpty()) {
        QFile file(FileName);
        if (!file.open(QIODevice::WriteOnly) || file.write(data_) != data_.size())
            throw EResourceError(QStringLiteral("Cannot create file \"%1\"").arg(FileName).toStdString());
    }
    dataModified_ = false;
}

void TdtpBitmapResource::SaveArchive()
{
    if (!dataModified_ || !archive_)
        return;
    if (!data_.isEmpty()) {
        if (ArchiveName.isEmpty())
            ArchiveName = archive_->UniqueName(LowerExtension(FileName));
        archive_->WriteStream(ArchiveName, data_);
    } else if (!ArchiveName.isEmpty()) {
        archive_->DeleteStream(ArchiveName);
        ArchiveName.clear();
    }
    dataModified_ = false;
}

void TdtpBitmapResource::SaveEmbedded(const XmlOut& node)
{
    dataModified_ = false;
    if (!data_.isEmpty())
        WriteBinaryData(node, "Data", data_);
}

// ---- public operations ----

void TdtpBitmapResource::SetStorage(TdtpResourceStorage storage)
{
    QMutexLocker locker(&ResourceLock());
    if (storage == storage_)
        return;
    // Bytes are fetched from the old place before storage_ changes, since afterwards EnsureData
    // would look in the new one.
    EnsureData();
    storage_ = storage;
    dataModified_ = true;
    // A FileName of five or more characters serves as the stream name when none is set.
    if (ArchiveName.isEmpty() && FileName.size() >= 5)
        ArchiveName = FileName;
    Flush();
}

void TdtpBitmapResource::LoadFromFile(const QString& fileName)
{
    QMutexLocker locker(&ResourceLock());
    Clear();
    if (!QFileInfo(fileName).isFile())
        throw EResourceError(QStringLiteral("File does not exist: %1").arg(fileName).toStdString());
    // The absolute path keeps later re-reads independent of the working folder.
    FileName = QFileInfo(fileName).absoluteFilePath();
    LoadExternal();
    if (!data_.isEmpty() && dataModified_ && storage_ == TdtpResourceStorage::Archive)
        SaveArchive();
    if (OnNewData)
        OnNewData();
    SignalChange();
}

void TdtpBitmapResource::LoadFromXml(const pugi::xml_node& node)
{
    QMutexLocker locker(&ResourceLock());
    Clear();
    ArchiveName = ReadString(node, "ArchiveName");
    FileName = ReadString(node, "FileName");
    const std::string_view storage = ValueText(node, "Storage");
    // Text matching no mode leaves storage_ as it was, since Clear does not reset it.
    for (TdtpResourceStorage mode : kModes)
        if (storage == ResourceStorageName(mode))
            storage_ = mode;
    if (storage_ == TdtpResourceStorage::External)
        LoadExternal();
    else if (storage_ == TdtpResourceStorage::Archive)
        LoadArchive();
    else if (storage_ == TdtpResourceStorage::Embedded)
        LoadEmbedded(node);
}

void TdtpBitmapResource::SaveToXml(const XmlOut& node)
{
    QMutexLocker locker(&ResourceLock());
    WriteString(node, "ClassName", QStringLiteral("TdtpBitmapResource"));
    Encode();
    // Bytes go to their place before the names are written, because SaveArchive may choose the
    // ArchiveName that is then stored.
    if (storage_ == TdtpResourceStorage::External)
        SaveExternal();
    else if (storage_ == TdtpResourceStorage::Archive)
        SaveArchive();
    else if (storage_ == TdtpResourceStorage::Embedded)
        SaveEmbedded(node);
    WriteString(node, "ArchiveName", ArchiveName, QString());
    WriteString(node, "FileName", FileName, QString());
    WriteString(node, "Storage", QString::fromLatin1(ResourceStorageName(storage_)));
}

void TdtpBitmapResource::Assign(TdtpBitmapResource& source)
{
    QMutexLocker locker(&ResourceLock());
    if (&source == this)
        return;
    pugi::xml_document copy;
    LoadFromXml(SaveXmlTree(source, "Image", copy));
    ArchiveName.clear(); // a copy never shares an archive stream
    // Bytes kept in an archive stream get a stream of their own (in this document as in another,
    // or the copy would be saved with no stream at all); an external file is re-read from the
    // source when the copy belongs to another document.
    if (storage_ == TdtpResourceStorage::Archive ||
        (storage_ == TdtpResourceStorage::External && source.archive_ != archive_)) {
        // Data reads the source's bytes from its own place, encoding its bitmap first when that is
        // newer.
        data_ = source.Data();
        // Only real bytes are marked modified, so an empty copy creates no stream.
        dataModified_ = !data_.isEmpty();
        dataLoaded_ = true;
    }
}

const QImage* TdtpBitmapResource::GetBitmap()
{
    QMutexLocker locker(&ResourceLock());
    TdtpResourceThread::Instance().Touch(this);
    // Bytes are fetched and decoded once; later calls reuse the bitmap until Release, ReleaseClean
    // or Clear drops it.
    if (!bitmap_ && !bitmapIsMaster_) {
        EnsureData();
        if (!data_.isEmpty())
            Decode(); // on failure the resource keeps no bitmap and the error propagates
    }
    // The pointer refers into the resource and is invalid after any call that resets the bitmap.
    return bitmap_ ? &*bitmap_ : nullptr;
}

void TdtpBitmapResource::SetBitmap(const QImage* bitmap)
{
    QMutexLocker locker(&ResourceLock());
    if (!bitmap) {
        Clear();
        // Clear signals only when a bitmap existed; this signals the emptying in every case.
        SignalChange();
        return;
    }
    try {
        GetBitmap();
    } catch (const std::exception&) {
        bitmap_.reset(); // the old bytes could not be decoded: the new bitmap replaces them
    }
    // With no decodable old picture and no extension, ".hck" gives Encode a format to write.
    if (!bitmap_ && LowerExtension(FileName).isEmpty())
        SetExtension(QStringLiteral(".hck"));
    bitmap_ = bitmap->convertToFormat(QImage::Format_ARGB32);
    // SignalChange flushes, which encodes this newer bitmap in FileName's format.
    bitmapIsMaster_ = true;
    SignalChange();
}

void TdtpBitmapResource::SetBitmapWithExtension(const QImage& bitmap, const QString& extension)
{
    QMutexLocker locker(&ResourceLock());
    // Cleared first so SetBitmap finds no old bytes and the given extension alone picks the
    // encoder.
    Clear();
    SetExtension(extension);
    SetBitmap(&bitmap);
    if (OnNewData)
        OnNewData();
}

QByteArray TdtpBitmapResource::Data()
{
    QMutexLocker locker(&ResourceLock());
    EnsureData();
    return data_;
}

void TdtpBitmapResource::ListArchiveStreams(QStringList& names) const
{
    if (storage_ == TdtpResourceStorage::Archive && !ArchiveName.isEmpty())
        names << ArchiveName;
}

void TdtpBitmapResource::RenameArchiveStream(const QString& from, const QString& to)
{
    // Names compare without case, so "Image1.PNG" matches "image1.png".
    if (ArchiveName.compare(from, Qt::CaseInsensitive) == 0)
        ArchiveName = to;
}

void TdtpBitmapResource::Release()
{
    QMutexLocker locker(&ResourceLock());
    if (accessCount_ > 0)
        return;
    Encode();
    bitmap_.reset();
    // Embedded and None keep their bytes, the only copy once the bitmap is gone.
    if (storage_ == TdtpResourceStorage::External || storage_ == TdtpResourceStorage::Archive) {
        Flush();
        // Bytes that could not be written, such as an existing file without Overwrite, stay in
        // memory.
        if (!dataModified_) {
            data_.clear();
            dataLoaded_ = false;
        }
    }
}

} // namespace tessaly::document
