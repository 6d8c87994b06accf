// The numbered objects of a PDF file, written and deflated on a second thread.
#include "print/PdfObjectFile.h"

#include <QFile>

#include <zlib.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

namespace tessaly::print {

namespace {

// Pages waiting for the writing thread beyond this make the drawing thread wait.
constexpr std::size_t kMaxQueuedBytes = std::size_t(4) << 20;
constexpr std::size_t kBufferBytes = std::size_t(256) << 10;
// The fastest level: label sheets repeat a few operators, which it already shrinks about tenfold.
constexpr int kDeflateLevel = 1;

std::string Deflate(const std::string& data)
{
    // compressBound is the largest the output can be; the string is shrunk to the real size
    // afterwards.
    uLongf size = compressBound(uLong(data.size()));
    std::string out(size, '\0');
    const int result = compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                                 reinterpret_cast<const Bytef*>(data.data()), uLong(data.size()), kDeflateLevel);
    // zlib's own allocations failing is running out of memory like any other, and reported so.
    if (result == Z_MEM_ERROR)
        throw std::bad_alloc();
    if (result != Z_OK)
        throw std::runtime_error("The PDF stream could not be compressed");
    out.resize(size);
    return out;
}

void AppendInt(std::string& out, std::uint64_t value)
{
    // A 64-bit value has at most 20 digits, so 24 chars always suffice.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

} // namespace

void AppendPdfNumber(std::string& out, double value)
{
    // In millionths, as whole numbers: quicker than formatting a double, and as exact.
    const double millionths = std::round(value * 1e6);
    // Beyond 9e15 millionths the value no longer fits a long long exactly; such values and
    // non-finite ones are written as 0.
    if (!std::isfinite(millionths) || std::abs(millionths) >= 9e15) {
        out += '0';
        return;
    }
    // 12.5 becomes 12500000 millionths, written as "12" then ".5"; -0.0000004 rounds to 0 and is
    // written "0".
    long long whole = static_cast<long long>(millionths);
    if (whole < 0) {
        out += '-';
        whole = -whole;
    }
    AppendInt(out, std::uint64_t(whole / 1000000));
    int fraction = int(whole % 1000000);
    if (fraction == 0)
        return;
    char digits[8] = {'.'};
    int length = 7;
    // digits[0] holds the point and positions 1 to 6 the fraction, right to left: 250000 fills
    // ".250000", then trailing zeros are trimmed to ".25".
    for (int i = 6; i >= 1; --i, fraction /= 10)
        digits[i] = char('0' + fraction % 10);
    while (digits[length - 1] == '0')
        --length;
    out.append(digits, std::size_t(length));
}

int PdfObjectFile::OpenForWriting(const QString& fileName)
{
    // The mode 0666 is reduced by the process umask; O_CLOEXEC keeps the descriptor out of child
    // processes.
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        throw std::runtime_error("The PDF file cannot be written: " + std::string(std::strerror(errno)));
    return fd;
}

PdfObjectFile::PdfObjectFile(const QString& fileName) : PdfObjectFile(OpenForWriting(fileName))
{
}

// Entry 0 stands for object 0, the head of the free list, which is never written.
PdfObjectFile::PdfObjectFile(int fd) : fd_(fd), offsets_(1, 0)
{
    if (fd_ < 0)
        throw std::runtime_error("The PDF file cannot be written: no file");
    buffer_.reserve(kBufferBytes);
    static const char header[] = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    // Goes into the buffer before the writing thread starts, so it is always the file's first
    // bytes.
    Append(header, sizeof header - 1);
    // Without a second thread (none can be started when memory is short) the caller writes.
    try {
        // Started last, once the buffer and header are ready; if it cannot start, writer_ stays
        // unjoinable and Enqueue writes on the caller's thread.
        writer_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
    }
}

PdfObjectFile::~PdfObjectFile()
{
    {
        const std::lock_guard lock(mutex_);
        // Set under the lock so Run's wait sees it; Run still empties the queue before returning,
        // so queued objects are written before the join.
        stopping_ = true;
    }
    changed_.notify_all();
    if (writer_.joinable())
        writer_.join();
    // Finish sets fd_ to -1, so a finished file is not closed twice.
    if (fd_ >= 0)
        ::close(fd_);
}

int PdfObjectFile::Reserve()
{
    // Numbers start at 1 and are handed out on the caller's thread only, without locking.
    return nextId_++;
}

void PdfObjectFile::Write(int id, std::string body)
{
    std::string head;
    AppendInt(head, std::uint64_t(id));
    head += " 0 obj\n";
    head += body;
    head += "\nendobj\n";
    // A plain object is complete here; a stream's head is built in Put, since its /Length is known
    // only after compressing.
    Enqueue({id, std::move(head), {}, false, false});
}

void PdfObjectFile::WriteStream(int id, std::string dictionary, std::string data, bool compress)
{
    Enqueue({id, std::move(dictionary), std::move(data), true, compress});
}

void PdfObjectFile::Enqueue(Job job)
{
    // Without a writing thread the job is put at once; its failure is kept in error_, so every
    // later call throws too.
    if (!writer_.joinable()) {
        ThrowIfFailed();
        try {
            Put(job);
        } catch (const std::exception& error) {
            error_ = error.what();
            ThrowIfFailed();
        }
        return;
    }
    std::unique_lock lock(mutex_);
    // Room is checked before adding, so one large job can take the queue past 4 MiB, but only
    // while less than that waits.
    changed_.wait(lock, [this] { return queuedBytes_ < kMaxQueuedBytes || !error_.empty(); });
    if (!error_.empty())
        throw std::runtime_error("The PDF file could not be written: " + error_);
    // Counted before compression; Run subtracts the same sum once the job is put.
    queuedBytes_ += job.head.size() + job.data.size();
    queue_.push_back(std::move(job));
    lock.unlock();
    changed_.notify_all();
}

void PdfObjectFile::Run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        // Only returns on stop once the queue is empty.
        if (queue_.empty())
            return;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        // Lets Finish tell a job still being put from an idle thread.
        busy_ = true;
        lock.unlock();
        // Nothing may leave the thread: a failure, out of memory included, is kept for the caller.
        const char* failure = nullptr;
        std::string reason;
        try {
            Put(job);
        } catch (const std::bad_alloc&) {
            failure = "std::bad_alloc";
        } catch (const std::exception& error) {
            try {
                reason = error.what();
            } catch (...) {
                failure = "std::bad_alloc";
            }
        }
        lock.lock();
        busy_ = false;
        queuedBytes_ -= job.head.size() + job.data.size();
        // Only the first failure is kept.
        if ((failure || !reason.empty()) && error_.empty()) {
            try {
                error_ = failure ? failure : reason;
            } catch (...) {
                error_.assign("std::bad_alloc");   // short enough to be kept without allocating
            }
        }
        // Wakes callers waiting for room in the queue, and Finish.
        changed_.notify_all();
    }
}

// On the writing thread: the job's bytes into the buffer, its offset into the table.
void PdfObjectFile::Put(const Job& job)
{
    // After a failure later jobs are dropped without writing.
    if (!error_.empty())
        return;
    if (std::size_t(job.id) >= offsets_.size())
        offsets_.resize(std::size_t(job.id) + 1, 0);
    // Flushed bytes plus buffered bytes is where this object starts in the file.
    offsets_[std::size_t(job.id)] = offset_ + buffer_.size();
    if (!job.stream) {
        Append(job.head.data(), job.head.size());
        return;
    }
    const std::string packed = job.compress ? Deflate(job.data) : std::string();
    const std::string& data = job.compress ? packed : job.data;
    std::string head;
    AppendInt(head, std::uint64_t(job.id));
    head += " 0 obj\n<<";
    head += job.head;
    // An empty dictionary gives "12 0 obj\n<< /Filter /FlateDecode /Length 345>>".
    head += job.compress ? " /Filter /FlateDecode /Length " : " /Length ";
    AppendInt(head, data.size());
    head += ">>\nstream\n";
    Append(head.data(), head.size());
    Append(data.data(), data.size());
    static const char tail[] = "\nendstream\nendobj\n";
    Append(tail, sizeof tail - 1);
}

void PdfObjectFile::Append(const char* bytes, std::size_t length)
{
    // Flushes first when the bytes would not fit; a piece larger than the whole buffer goes out in
    // one write of its own.
    if (buffer_.size() + length > kBufferBytes)
        Flush();
    if (length > kBufferBytes) {
        buffer_.assign(bytes, length);
        Flush();
        return;
    }
    buffer_.append(bytes, length);
}

void PdfObjectFile::Flush()
{
    std::size_t done = 0;
    while (done < buffer_.size()) {
        // Repeats after partial writes and interrupted calls until the whole buffer is out.
        const ssize_t written = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            throw std::runtime_error(written < 0 ? std::strerror(errno) : "nothing could be written");
        done += std::size_t(written);
    }
    // Advanced only once the whole buffer is written, keeping offsets exact.
    offset_ += buffer_.size();
    buffer_.clear();
}

void PdfObjectFile::ThrowIfFailed()
{
    if (!error_.empty())
        throw std::runtime_error("The PDF file could not be written: " + error_);
}

void PdfObjectFile::Finish(int catalogId, int infoId)
{
    std::unique_lock lock(mutex_);
    // Waits until the writer is idle with nothing queued; the caller thread then has the buffer
    // and table to itself.
    changed_.wait(lock, [this] { return (queue_.empty() && !busy_) || !error_.empty(); });
    ThrowIfFailed();
    try {
        // The table covers every number handed out, up to nextId_ - 1.
        offsets_.resize(std::size_t(nextId_), 0);
        const std::uint64_t table = offset_ + buffer_.size();
        std::string xref = "xref\n0 ";
        AppendInt(xref, offsets_.size());
        // Every entry is exactly 20 bytes: ten offset digits, a five-digit generation, the type
        // letter and a two-byte line end.
        xref += "\n0000000000 65535 f \n";
        for (std::size_t id = 1; id < offsets_.size(); ++id) {
            char line[24];
            std::snprintf(line, sizeof line, "%010llu 00000 n \n", static_cast<unsigned long long>(offsets_[id]));
            xref += line;
        }
        xref += "trailer\n<< /Size ";
        AppendInt(xref, offsets_.size());
        xref += " /Root ";
        AppendInt(xref, std::uint64_t(catalogId));
        xref += " 0 R /Info ";
        AppendInt(xref, std::uint64_t(infoId));
        xref += " 0 R >>\nstartxref\n";
        AppendInt(xref, table);
        xref += "\n%%EOF\n";
        Append(xref.data(), xref.size());
        Flush();
        // Synced so the bytes are on disk before Finish returns.
        if (::fsync(fd_) != 0)
            throw std::runtime_error(std::strerror(errno));
    } catch (const std::exception& error) {
        error_ = error.what();
    }
    const int fd = fd_;
    // Cleared before closing, so the destructor never closes this descriptor again, even when
    // close fails.
    fd_ = -1;
    // A close failure is reported only when nothing failed earlier.
    if (::close(fd) != 0 && error_.empty())
        error_ = std::strerror(errno);
    ThrowIfFailed();
}

} // namespace tessaly::print
