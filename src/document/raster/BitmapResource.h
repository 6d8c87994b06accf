// TdtpBitmapResource: owns the bytes of one image file, decodes them on demand into a 32-bit
// bitmap and keeps the bytes nowhere, in an external file, in a stream of the document archive or
// inside the XML. Every operation holds the one global resource lock.
#pragma once

#include "document/raster/ResourceStorage.h"
#include "document/storage/XmlStreamWriter.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <pugixml.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>

class QRecursiveMutex;

namespace tessaly::document {

class TdtpStorage;

const char* ResourceStorageName(TdtpResourceStorage storage);

// Raised for resource faults; the text is the user-facing message.
class EResourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The global re-entrant lock shared by resources, document load/save and the trim pass.
QRecursiveMutex& ResourceLock();

class TdtpBitmapResource {
public:
    // Registers with the trimming list; the destructor unregisters.
    TdtpBitmapResource();
    ~TdtpBitmapResource();
    TdtpBitmapResource(const TdtpBitmapResource&) = delete;
    TdtpBitmapResource& operator=(const TdtpBitmapResource&) = delete;

    QString ArchiveName;      // archive stream holding the bytes (storage Archive)
    QString FileName;         // only its extension selects the decoder; may be a bare ".hck"
    bool Overwrite = false;   // an existing external file is never overwritten unless set
    std::function<void()> OnNewData; // new image data taken in (a picture shape sizes itself)
    std::function<void()> OnChange;  // the image changed

    TdtpResourceStorage Storage() const { return storage_; }
    void SetStorage(TdtpResourceStorage storage);
    // The owning document's archive (serves storage Archive); none outside a document.
    void SetArchive(TdtpStorage* archive) { archive_ = archive; }

    // Takes in the file's bytes ("File does not exist: %s" when missing).
    void LoadFromFile(const QString& fileName);
    void LoadFromXml(const pugi::xml_node& node);
    void SaveToXml(const XmlOut& node);
    // Copies the source through its XML form (the source is flushed to its place first).
    void Assign(TdtpBitmapResource& source);
    void Clear();

    // The decoded bitmap, none without data; a picture that cannot be decoded raises ERasterError
    // and leaves the resource without a bitmap.
    const QImage* GetBitmap();
    // Copies the bitmap in as the newer form (bytes re-encoded in FileName's format, ".hck" for
    // a resource without one); none empties the resource.
    void SetBitmap(const QImage* bitmap);
    void SetBitmapWithExtension(const QImage& bitmap, const QString& extension);
    void SetExtension(const QString& extension);

    // The image file's bytes, encoded first when the bitmap is newer.
    QByteArray Data();
    bool HasBitmap() const { return bitmap_.has_value(); }
    // Something to store: bytes, a bitmap, or the name of a file or archive stream.
    bool HasImage() const
    {
        return bitmap_ || bitmapIsMaster_ || !data_.isEmpty() || !FileName.isEmpty() || !ArchiveName.isEmpty();
    }
    void ListArchiveStreams(QStringList& names) const;
    // The archive stream got another name (a pasted shape's streams are renamed fresh).
    void RenameArchiveStream(const QString& from, const QString& to);
    // Drops the decoded bitmap (and re-readable bytes) unless the resource is locked.
    void Release();
    // Release for the background thread: only what needs no encoding and no writing (a bitmap
    // newer than its bytes stays, and so do bytes not yet in their place), so the thread never
    // touches a file or the document archive. False when the resource was left as it is.
    bool ReleaseClean();
    // Holds the global lock and marks the resource in use, so a trim pass leaves it alone;
    // Unlock raises "Access count mismatch" when it has no Lock to match.
    void Lock();
    void Unlock();
    // Memory held besides the bytes: the decoded bitmap's width x height x 4.
    std::int64_t MemorySize() const;
    std::int64_t DataSize() const { return data_.size(); }
    void Flush();

private:
    void EnsureData();
    void LoadExternal();
    void LoadArchive();
    void LoadEmbedded(const pugi::xml_node& node);
    void LoadFileData();
    void Encode();
    void Decode();
    void SaveExternal();
    void SaveArchive();
    void SaveEmbedded(const XmlOut& node);
    void SignalChange();

    TdtpResourceStorage storage_ = TdtpResourceStorage::Embedded;
    TdtpStorage* archive_ = nullptr;
    QByteArray data_;
    std::optional<QImage> bitmap_;
    bool bitmapIsMaster_ = false;
    bool dataModified_ = false;
    bool dataLoaded_ = false;
    int accessCount_ = 0;
};

// Holds a resource's Lock for a scope.
class TResourceLocker {
public:
    explicit TResourceLocker(TdtpBitmapResource& resource) : resource_(resource) { resource_.Lock(); }
    ~TResourceLocker() { resource_.Unlock(); }
    TResourceLocker(const TResourceLocker&) = delete;
    TResourceLocker& operator=(const TResourceLocker&) = delete;

private:
    TdtpBitmapResource& resource_;
};

} // namespace tessaly::document
