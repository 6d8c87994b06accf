// The named-stream container: index handling, block placement in the live layout, spilling to a
// temporary file and packed output.
#include "document/storage/TdtpStorage.h"

#include "document/storage/BlockStore.h"
#include "document/storage/StorageFormat.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QtEndian>

#include <algorithm>

namespace tessaly::document {

// Each entry is one named stream: where its bytes lie, and whether they are in the own store or
// the read-only source.
struct TdtpStorage::Entry {
    QString name;
    QByteArray stored;        // the name's bytes in the index
    qint64 offset = 0;
    qint64 size = 0;
    bool inSource = false;    // data still in the read-only source file
};

// Serialises archive operations; a nested call from the same thread is refused.
class TdtpStorage::Guard {
public:
    // The recursive mutex lets the same thread take the lock again, so busy_ is only ever seen set
    // by that thread, while other threads wait on the lock. When the throw happens, lock_ is still
    // released as a constructed member, and busy_ stays set for the outer guard.
    explicit Guard(const TdtpStorage& storage) : storage_(storage), lock_(storage.mutex_)
    {
        if (storage_.busy_)
            throw StorageError("Warning: recursive call to storage from event");
        storage_.busy_ = true;
    }
    // This runs before lock_ is destroyed, so busy_ is cleared while the lock is still held.
    ~Guard() { storage_.busy_ = false; }

private:
    const TdtpStorage& storage_;
    std::unique_lock<std::recursive_mutex> lock_;
};

namespace {

QString Quoted(const char* format, const QString& name)
{
    return QString::fromLatin1(format).arg(name);
}

[[noreturn]] void NotFound(const QString& name)
{
    throw StorageError(Quoted("Stream \"%1\" not found in the storage", name).toStdString());
}

QString FullPath(const QString& fileName)
{
    // canonicalFilePath is empty for a file that does not exist, so the absolute path is used
    // then; IsSameFileUnlocked compares paths in this form.
    const QFileInfo info(fileName);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

void CopyToDevice(BlockStore& from, qint64 offset, qint64 length, QIODevice& device)
{
    // A memory store whose bytes hold the whole range is written straight from them; anything else
    // goes through reads of at most kCopyChunk bytes.
    if (const char* bytes = from.Bytes(); bytes && offset >= 0 && length >= 0 && offset + length <= from.Size()) {
        if (device.write(bytes + offset, length) != length)   // memory is written without a copy
            throw StorageError("Unable to write to the storage");
        return;
    }
    QByteArray chunk(std::min(length, TdtpStorage::kCopyChunk), Qt::Uninitialized);
    for (qint64 done = 0; done < length;) {
        const qint64 step = std::min(TdtpStorage::kCopyChunk, length - done);
        from.Read(offset + done, chunk.data(), step);
        if (device.write(chunk.constData(), step) != step)
            throw StorageError("Unable to write to the storage");
        done += step;
    }
}

} // namespace

TdtpStorage::TdtpStorage()
{
    ResetToMemory();
}

TdtpStorage::~TdtpStorage() = default;

// ---- Opening ----

void TdtpStorage::Clear()
{
    Guard guard(*this);
    ResetToMemory();
}

void TdtpStorage::ResetToMemory()
{
    entries_.clear();
    source_.reset();
    live_ = false;
    fileName_.clear();
    auto store = std::make_unique<MemoryBlockStore>();
    // A fresh store holds a header pointing at kLiveIndexOffset and an empty index there, so later
    // index writes have a place.
    const QByteArray start = StorageHeader(kLiveIndexOffset) + SerializeIndex({});
    store->Write(0, start.constData(), start.size());
    own_ = std::move(store);
    ownIndexOffset_ = kLiveIndexOffset;
}

// Makes `store` the archive's own storage and takes its index; any error clears the archive.
void TdtpStorage::AdoptOwnStore(std::unique_ptr<BlockStore> store)
{
    try {
        // ReadIndex may throw before entries_ or own_ are touched; the catch still resets to an
        // empty memory archive and rethrows.
        const IndexImage image = ReadIndex(*store);
        entries_.clear();
        for (const IndexRecord& record : image.records)
            entries_.push_back({DecodeName(record.name), record.name, record.offset, record.size,
                                false});
        own_ = std::move(store);
        ownIndexOffset_ = image.indexOffset;
    } catch (...) {
        ResetToMemory();
        throw;
    }
}

void TdtpStorage::OpenLive(const QString& fileName)
{
    Guard guard(*this);
    ResetToMemory();
    auto file = std::make_unique<QFile>(fileName);
    // This is checked before open, which creates a missing file in ReadWrite mode, and only a new
    // file gets the initial header and empty index.
    const bool created = !file->exists();
    if (!file->open(QIODevice::ReadWrite))
        throw StorageError(Quoted("Cannot open file \"%1\"", fileName).toStdString());
    auto store = std::make_unique<FileBlockStore>(std::move(file));
    if (created) {
        const QByteArray start = StorageHeader(kLiveIndexOffset) + SerializeIndex({});
        store->Write(0, start.constData(), start.size());
    }
    AdoptOwnStore(std::move(store));
    // These are set after AdoptOwnStore, so a failed index read leaves the archive not live and
    // without a name.
    live_ = true;
    fileName_ = FullPath(fileName);
}

void TdtpStorage::OpenFile(const QString& fileName)
{
    Guard guard(*this);
    ResetToMemory();
    if (!QFileInfo(fileName).isFile())
        throw StorageError(Quoted("Cannot find file \"%1\"", fileName).toStdString());
    auto file = std::make_unique<QFile>(fileName);
    if (!file->open(QIODevice::ReadOnly))
        throw StorageError(Quoted("Cannot open file \"%1\"", fileName).toStdString());
    auto store = std::make_unique<FileBlockStore>(std::move(file));
    // Entries keep pointing into the source file and are marked inSource; own_ stays the empty
    // memory store until a stream is written or the source is copied over.
    const IndexImage image = ReadIndex(*store);
    for (const IndexRecord& record : image.records)
        entries_.push_back({DecodeName(record.name), record.name, record.offset, record.size, true});
    source_ = std::move(store);
    fileName_ = FullPath(fileName);
}

void TdtpStorage::LoadFromBytes(QByteArrayView bytes)
{
    Guard guard(*this);
    ResetToMemory();
    std::unique_ptr<BlockStore> store;
    // Above kSpillThreshold the bytes go into a temporary file in kCopyChunk pieces instead of
    // memory.
    if (bytes.size() > kSpillThreshold) {
        store = CreateTemporaryStore();
        for (qint64 done = 0; done < bytes.size(); done += kCopyChunk)
            store->Write(done, bytes.data() + done, std::min(kCopyChunk, bytes.size() - done));
    } else {
        store = std::make_unique<MemoryBlockStore>(bytes.toByteArray());
    }
    AdoptOwnStore(std::move(store));
}

void TdtpStorage::LoadFromDevice(QIODevice& device)
{
    Guard guard(*this);
    ResetToMemory();
    // An in-memory buffer read from its start is shared, not copied (a later write detaches it).
    auto* buffer = qobject_cast<QBuffer*>(&device);
    // Only a readable buffer at position 0 that is within kSpillThreshold is shared.
    if (buffer && buffer->isReadable() && buffer->pos() == 0 && buffer->data().size() <= kSpillThreshold) {
        QByteArray bytes = buffer->data();
        // The buffer is moved to its end, where the reading path below would also leave it.
        buffer->seek(bytes.size());   // read to the end, as below
        AdoptOwnStore(std::make_unique<MemoryBlockStore>(std::move(bytes)));
        return;
    }
    // A device that knows its size and fits in memory is read in one piece, without regrowing a
    // buffer chunk by chunk; anything after that size is still read below.
    const qint64 known = device.isSequential() ? 0 : device.size() - device.pos();
    // A sequential device, or one larger than kSpillThreshold, starts with an empty memory store
    // and is read in the loop.
    QByteArray whole = known > 0 && known <= kSpillThreshold ? device.read(known) : QByteArray();
    qint64 size = whole.size();
    std::unique_ptr<BlockStore> store = std::make_unique<MemoryBlockStore>(std::move(whole));
    QByteArray chunk(kCopyChunk, Qt::Uninitialized);
    for (;;) {
        const qint64 got = device.read(chunk.data(), kCopyChunk);
        if (got <= 0)
            break;
        // The first chunk that would take the memory store past kSpillThreshold copies it to a
        // temporary file; after that IsMemory is false and no further copy happens.
        if (store->IsMemory() && size + got > kSpillThreshold) {
            auto spilled = CreateTemporaryStore();
            CopyBlocks(*store, 0, *spilled, 0, size);
            store = std::move(spilled);
        }
        store->Write(size, chunk.constData(), got);
        size += got;
    }
    AdoptOwnStore(std::move(store));
}

// ---- Streams ----

TdtpStorage::Entry* TdtpStorage::Find(const QString& name)
{
    // Names match case-insensitively, and the first match wins.
    for (Entry& entry : entries_)
        if (entry.name.compare(name, Qt::CaseInsensitive) == 0)
            return &entry;
    return nullptr;
}

const TdtpStorage::Entry* TdtpStorage::Find(const QString& name) const
{
    return const_cast<TdtpStorage*>(this)->Find(name);
}

bool TdtpStorage::Contains(const QString& name) const
{
    Guard guard(*this);
    return Find(name) != nullptr;
}

QStringList TdtpStorage::StreamNames() const
{
    Guard guard(*this);
    QStringList names;
    for (const Entry& entry : entries_)
        names << entry.name;
    return names;
}

qint64 TdtpStorage::StreamSize(const QString& name) const
{
    Guard guard(*this);
    const Entry* entry = Find(name);
    if (!entry)
        NotFound(name);
    return entry->size;
}

QByteArray TdtpStorage::ReadStream(const QString& name) const
{
    Guard guard(*this);
    const Entry* entry = Find(name);
    if (!entry)
        NotFound(name);
    QByteArray data(entry->size, Qt::Uninitialized);
    // Source entries are read from the opened file, and the others from the own store.
    BlockStore& store = entry->inSource ? *source_ : *own_;
    store.Read(entry->offset, data.data(), entry->size);
    return data;
}

void TdtpStorage::WriteStream(const QString& name, QByteArrayView data)
{
    Guard guard(*this);
    Entry* entry = Find(name);
    if (!entry) {
        // A new stream starts as an empty own entry; the pointer is taken again after push_back,
        // which may move the vector.
        entries_.push_back({name, EncodeName(name), 0, 0, false});
        entry = &entries_.back();
    }
    const qint64 offset = PrepareBlock(*entry, data.size());
    own_->Write(offset, data.data(), data.size());
    // The index is rewritten after every write, so the stored index describes the new block.
    WriteOwnIndex();
}

bool TdtpStorage::DeleteStream(const QString& name)
{
    Guard guard(*this);
    Entry* entry = Find(name);
    if (!entry)
        return false;
    const bool own = !entry->inSource;
    entries_.erase(entries_.begin() + (entry - entries_.data()));
    // Source entries have no record in the own index, so deleting one needs no index write; an own
    // entry's freed block becomes a gap for PlaceBlock.
    if (own)
        WriteOwnIndex();
    return true;
}

bool TdtpStorage::RenameStream(const QString& from, const QString& to)
{
    Guard guard(*this);
    Entry* entry = Find(from);
    if (!entry)
        return false;
    // An existing stream with the target name is dropped, and because erase shifts later entries
    // down, the renamed entry's position is corrected: at 3 with the other at 1, it becomes 2. A
    // rename that changes only letter case finds the entry itself and drops nothing.
    if (Entry* existing = Find(to); existing && existing != entry) {
        const auto existingAt = existing - entries_.data();
        const auto entryAt = entry - entries_.data();
        entries_.erase(entries_.begin() + existingAt);
        entry = &entries_[static_cast<size_t>(entryAt > existingAt ? entryAt - 1 : entryAt)];
    }
    entry->name = to;
    entry->stored = EncodeName(to);
    WriteOwnIndex();
    return true;
}

QString TdtpStorage::UniqueName(const QString& suffix) const
{
    Guard guard(*this);
    for (;;) {
        const auto number = QRandomGenerator::global()->bounded(10000000);
        // The name uses seven zero-padded random digits, so 4217 gives "TMP0004217" followed by
        // the suffix; it is drawn again until no stream has that name.
        const QString name = QStringLiteral("TMP%1").arg(number, 7, 10, QLatin1Char('0')) + suffix;
        if (!Find(name))
            return name;
    }
}

// ---- Live layout of the own storage ----

qint64 TdtpStorage::OwnIndexEnd() const
{
    // The index takes 4 bytes, plus 20 bytes and the stored name for each own entry; two names of
    // 5 and 8 bytes end it 57 bytes after ownIndexOffset_.
    qint64 size = 4;
    for (const Entry& entry : entries_)
        if (!entry.inSource)
            size += 20 + entry.stored.size();
    return ownIndexOffset_ + size;
}

// First gap between blocks (in offset order) that holds `size` bytes, else after the last
// block; a store without blocks keeps 512 bytes free behind its index.
qint64 TdtpStorage::PlaceBlock(qint64 size, qint64 indexEnd) const
{
    std::vector<std::pair<qint64, qint64>> blocks;   // offset, end
    // Only own blocks with content count, so an entry set to size 0 by PrepareBlock frees its old
    // space for reuse.
    for (const Entry& entry : entries_)
        if (!entry.inSource && entry.size > 0)
            blocks.emplace_back(entry.offset, entry.offset + entry.size);
    if (blocks.empty())
        return std::max(indexEnd, OwnIndexEnd() - ownIndexOffset_ + 8 + 512);
    std::sort(blocks.begin(), blocks.end());
    // Gaps lie between neighbouring blocks and start no earlier than indexEnd: with blocks [100,
    // 150) and [300, 400), an indexEnd of 90 and a size of 100, the gap at 150 holds 150 bytes and
    // is chosen.
    for (size_t i = 1; i < blocks.size(); ++i) {
        const qint64 gapStart = std::max(blocks[i - 1].second, indexEnd);
        if (blocks[i].first - gapStart >= size)
            return gapStart;
    }
    // When no gap fits, the block goes after the last block, or after the index if that reaches
    // further.
    return std::max(blocks.back().second, indexEnd);
}

// Moves the first data block out of the way, repeatedly, until the index ends before it.
void TdtpStorage::MakeRoomForIndex(qint64 indexEnd)
{
    for (;;) {
        Entry* first = nullptr;
        // This finds the own block with the lowest offset; once it starts at or after indexEnd, no
        // block lies under the index.
        for (Entry& entry : entries_)
            if (!entry.inSource && entry.size > 0 && (!first || entry.offset < first->offset))
                first = &entry;
        if (!first || first->offset >= indexEnd)
            return;
        // The block being moved still counts as occupied in PlaceBlock; if the old and new ranges
        // overlap, the move is refused instead of copied.
        const qint64 to = PlaceBlock(first->size, indexEnd);
        if (to < first->offset + first->size && first->offset < to + first->size)
            throw StorageError("Blocks overlap in copying action");
        EnsureCapacity(to + first->size);
        CopyBlocks(*own_, first->offset, *own_, to, first->size);
        first->offset = to;
    }
}

// Where the entry's new content of `size` bytes goes: in place when it does not grow, else a
// gap or the end. The entry becomes part of the own storage.
qint64 TdtpStorage::PrepareBlock(Entry& entry, qint64 size)
{
    // When the content does not grow, it is rewritten in place and the size shrinks, leaving the
    // tail as a gap.
    if (!entry.inSource && size <= entry.size) {
        entry.size = size;
        return entry.offset;
    }
    // inSource is cleared before OwnIndexEnd so that the entry's index record is counted, and size
    // 0 keeps its old block out of PlaceBlock.
    entry.inSource = false;
    entry.size = 0;
    const qint64 indexEnd = OwnIndexEnd();
    MakeRoomForIndex(indexEnd);
    entry.offset = PlaceBlock(size, indexEnd);
    entry.size = size;
    // Only space is prepared here; the caller writes or copies the content.
    EnsureCapacity(entry.offset + size);
    return entry.offset;
}

// A memory buffer that would grow beyond 10 MiB moves to a temporary file.
void TdtpStorage::EnsureCapacity(qint64 end)
{
    // Files, and memory stores that stay within kSpillThreshold, are left as they are, and writes
    // grow them.
    if (!own_->IsMemory() || end <= kSpillThreshold)
        return;
    try {
        auto spilled = CreateTemporaryStore();
        CopyBlocks(*own_, 0, *spilled, 0, own_->Size());
        own_ = std::move(spilled);
    } catch (...) {
        ResetToMemory();
        throw;
    }
}

void TdtpStorage::WriteOwnIndex()
{
    const qint64 indexEnd = OwnIndexEnd();
    // Blocks under the grown index move first, so writing the index overwrites no data.
    MakeRoomForIndex(indexEnd);
    EnsureCapacity(indexEnd);
    std::vector<IndexRecord> records;
    for (const Entry& entry : entries_)
        if (!entry.inSource)
            records.push_back({entry.stored, entry.offset, entry.size});
    const QByteArray index = SerializeIndex(records);
    own_->Write(ownIndexOffset_, index.constData(), index.size());
}

// ---- Packed output ----

void TdtpStorage::MaterializeSource()
{
    for (Entry& entry : entries_) {
        if (!entry.inSource)
            continue;
        // Offset and size are read before PrepareBlock, which resets them to the new own block.
        const qint64 from = entry.offset;
        const qint64 size = entry.size;
        const qint64 to = PrepareBlock(entry, size);
        CopyBlocks(*source_, from, *own_, to, size);
    }
    WriteOwnIndex();
    // Dropping the source and its name lets SaveToFile write over that file, since no entry refers
    // to it any more.
    source_.reset();
    fileName_.clear();
}

void TdtpStorage::WritePacked(QIODevice& device)
{
    // This is called with the guard already held by SaveToFile or SaveToDevice; taking another
    // guard would throw.
    std::vector<IndexRecord> records;
    for (const Entry& entry : entries_)
        records.push_back({entry.stored, 0, entry.size});
    // Packed offsets are assigned in entries_ order, each block right after the previous one
    // behind the index, and the data is copied below in that same order.
    qint64 offset = kPackedIndexOffset + IndexSize(records);
    for (IndexRecord& record : records) {
        record.offset = offset;
        offset += record.size;
    }
    const QByteArray head =
        StorageHeader(kPackedIndexOffset) + StorageBanner() + SerializeIndex(records);
    if (device.write(head) != head.size())
        throw StorageError("Unable to write to the storage");
    for (const Entry& entry : entries_)
        CopyToDevice(entry.inSource ? *source_ : *own_, entry.offset, entry.size, device);
}

void TdtpStorage::SaveToFile(const QString& fileName)
{
    Guard guard(*this);
    const bool sameFile = IsSameFileUnlocked(fileName);
    // A live archive writes straight into its file, so saving to that same file has nothing to do.
    if (live_ && sameFile)
        return;
    // Saving over the opened source file first copies its streams into the own store.
    if (source_ && sameFile)
        MaterializeSource();
    // QSaveFile replaces the target only on commit, so a failed save leaves the old file in place.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw StorageError(Quoted("Cannot create file \"%1\"", fileName).toStdString());
    WritePacked(file);
    if (!file.commit())
        throw StorageError(Quoted("Cannot create file \"%1\"", fileName).toStdString());
}

void TdtpStorage::SaveToDevice(QIODevice& device)
{
    Guard guard(*this);
    WritePacked(device);
}

QByteArray TdtpStorage::SaveToBytes()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The guard is taken by SaveToDevice, not here.
    SaveToDevice(buffer);
    return bytes;
}

// ---- State ----

bool TdtpStorage::IsLive() const
{
    return live_;
}

QString TdtpStorage::FileName() const
{
    return fileName_;
}

bool TdtpStorage::IsSameFileUnlocked(const QString& fileName) const
{
    // This takes no guard, for callers that already hold it; an archive without a file name
    // matches nothing.
    return !fileName_.isEmpty() && FullPath(fileName) == fileName_;
}

bool TdtpStorage::IsSameFile(const QString& fileName) const
{
    Guard guard(*this);
    return IsSameFileUnlocked(fileName);
}

bool TdtpStorage::IsSpilled() const
{
    // A spilled archive uses a temporary file; a live archive uses its own file, which does not
    // count as spilled.
    return !own_->IsMemory() && !live_;
}

} // namespace tessaly::document
