// TTextFile: buffered line reading with read(2) and column splitting.
#include "lang/TextFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaly::lang {
namespace {

// Reads fill this buffer in chunks of at most 64 KiB; a longer line is built up across several
// fills in line_, so line length is bounded by maxLineLength_, not by this size.
constexpr std::size_t kBufferSize = 64 * 1024;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// An empty line counts as blank; with controlsBlank set, CR and NUL bytes also count as blank.
bool isBlankLine(std::string_view line, bool controlsBlank)
{
    for (char c : line) {
        if (!isBlank(c) && !(controlsBlank && (c == '\r' || c == '\0')))
            return false;
    }
    return true;
}

// The line limit as a reader states it: "16 MiB" rather than its bytes.
std::string LengthText(std::size_t bytes)
{
    constexpr std::size_t kMiB = std::size_t(1) << 20;
    // 16 << 20 gives "16 MiB"; 1000 and 0 fail the test and give "1000 bytes" and "0 bytes".
    if (bytes >= kMiB && bytes % kMiB == 0)
        return std::to_string(bytes / kMiB) + " MiB";
    return std::to_string(bytes) + " bytes";
}

} // namespace

TTextFile::~TTextFile() { Close(); }

void TTextFile::SetSeparator(char separator)
{
    separator_ = separator;
    // The cached split depends on the separator, so it must be redone on the next ColumnView.
    columnsSplit_ = false;
}

void TTextFile::SetFixedColumns(std::vector<int> startPositions)
{
    // The positions are not checked here; fixedColumn checks the requested index each time it is
    // used.
    fixedStarts_ = std::move(startPositions);
}

void TTextFile::Open(const std::filesystem::path& fileName)
{
    // Closing first releases the old descriptor and clears the previous line and buffer, which
    // Close freed and is resized below.
    Close();
    fileName_ = fileName.string();
    const int fd = ::open(fileName_.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    // Opening a directory read-only can succeed, so the stat check turns that case into the same
    // error as a failed open.
    if (fd < 0 || ::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        if (fd >= 0)
            ::close(fd);
        throw ETextFileError("Could not open the file \"" + fileName_ + "\" for reading");
    }
    fd_ = fd;
    buffer_.resize(kBufferSize);
    bufferPos_ = bufferEnd_ = 0;
    endOfFile_ = false;
    hadByteOrderMark_ = false;
    linesRead_ = 0;
    if (skipByteOrderMark_) {
        // A read may return fewer than three bytes, so this keeps reading until three are buffered
        // or the file ends; a file shorter than three bytes is never taken as having a mark.
        while (bufferEnd_ < 3 && fillBuffer()) {
        }
        if (bufferEnd_ >= 3 && std::memcmp(buffer_.data(), "\xEF\xBB\xBF", 3) == 0) {
            bufferPos_ = 3;
            hadByteOrderMark_ = true;
        }
    }
    // Afterwards AtEnd() is true if the file holds only blank lines.
    NextLine();
}

bool TTextFile::NextLine()
{
    if (fd_ < 0)
        throw ETextFileError("No valid file selected");
    // Reset before reading, so a read error thrown below leaves no current line and no stale
    // columns.
    hasLine_ = false;
    columnsSplit_ = false;
    while (readPhysicalLine()) {
        if (!isBlankLine(line_, controlLinesBlank_)) {
            hasLine_ = true;
            return true;
        }
    }
    line_.clear();
    return false;
}

void TTextFile::Close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    hasLine_ = false;
    columnsSplit_ = false;
    line_.clear();
    buffer_.clear();
    buffer_.shrink_to_fit();
}

// Appends more bytes after the unread part of the buffer; false at the end of the file.
bool TTextFile::fillBuffer()
{
    if (endOfFile_)
        return false;
    // Moving the unread bytes to the front leaves the whole tail free, so read can append up to
    // size minus bufferEnd_ bytes.
    if (bufferPos_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + bufferPos_, bufferEnd_ - bufferPos_);
        bufferEnd_ -= bufferPos_;
        bufferPos_ = 0;
    }
    for (;;) {
        const ssize_t n = ::read(fd_, buffer_.data() + bufferEnd_, buffer_.size() - bufferEnd_);
        if (n > 0) {
            bufferEnd_ += static_cast<std::size_t>(n);
            return true;
        }
        if (n == 0) {
            endOfFile_ = true;
            return false;
        }
        if (errno == EINTR)
            continue;
        // throwReadError never returns, so only EINTR repeats the read.
        throwReadError(errno == EBADF ? "File not open" : "Unknown error");
    }
}

// Reads one physical line into line_ without its LF or CR LF; false when none is left.
bool TTextFile::readPhysicalLine()
{
    line_.clear();
    bool gotBytes = false;
    for (;;) {
        if (bufferPos_ == bufferEnd_ && !fillBuffer())
            break;
        const char* start = buffer_.data() + bufferPos_;
        const std::size_t available = bufferEnd_ - bufferPos_;
        const auto* newline = static_cast<const char*>(std::memchr(start, '\n', available));
        const std::size_t take = newline ? static_cast<std::size_t>(newline - start) : available;
        // Checked before appending, and a trailing CR still counts toward the limit because it is
        // removed only after the line is complete.
        if (line_.size() + take > maxLineLength_)
            throwReadError(("Invalid file format: a line is longer than " + LengthText(maxLineLength_)).c_str());
        line_.append(start, take);
        bufferPos_ += take;
        gotBytes = true;
        if (newline) {
            ++bufferPos_;
            break;
        }
    }
    // "\n" alone sets gotBytes with an empty line, while a final "\n" followed by nothing yields
    // no extra line.
    if (!gotBytes)
        return false;
    if (!line_.empty() && line_.back() == '\r')
        line_.pop_back();
    ++linesRead_;
    return true;
}

void TTextFile::throwReadError(const char* reason) const
{
    throw ETextFileError("Read error while reading file \"" + fileName_ + "\": " + reason);
}

std::string_view TTextFile::ColumnView(int i) const
{
    // Fixed positions, once set, take precedence over the separator.
    if (!fixedStarts_.empty())
        return fixedColumn(i);
    if (!hasLine_ || i < 1)
        return {};
    splitColumns();
    if (static_cast<std::size_t>(i) > columns_.size())
        return {};
    const auto [offset, length] = columns_[static_cast<std::size_t>(i) - 1];
    return std::string_view(line_).substr(offset, length);
}

// Separator s: every column ends at the next s or the line end; the one s that ends a column is
// skipped before the next begins, so "a;;b" has an empty column 2 and a final s adds nothing.
// Separator 0: runs of spaces and tabs separate the columns and are skipped before each one.
void TTextFile::splitColumns() const
{
    if (columnsSplit_)
        return;
    columns_.clear();
    const std::size_t length = line_.size();
    std::size_t pos = 0;
    if (separator_ == 0) {
        for (;;) {
            while (pos < length && isBlank(line_[pos]))
                ++pos;
            if (pos == length)
                break;
            const std::size_t start = pos;
            while (pos < length && !isBlank(line_[pos]))
                ++pos;
            columns_.emplace_back(start, pos - start);
        }
    } else {
        for (;;) {
            // find returns npos when no separator is left; min turns that into the line end.
            const std::size_t end = std::min(line_.find(separator_, pos), length);
            columns_.emplace_back(pos, end - pos);
            if (end == length)
                break;
            pos = end + 1;
            // With ';', "a;" gives one column "a", while "a;;b" gives "a", "", "b".
            if (pos == length)
                break;
        }
    }
    columnsSplit_ = true;
}

std::string_view TTextFile::fixedColumn(int i) const
{
    const std::size_t count = fixedStarts_.size();
    const auto index = static_cast<std::size_t>(i) - 1;
    // The last column has no following start to compare against and runs to the line end.
    const bool valid = i >= 1 && index < count && fixedStarts_[index] >= 1
        && (index + 1 == count || fixedStarts_[index + 1] > fixedStarts_[index]);
    if (!valid)
        throw ETextFileError("Invalid fixed column position in index " + std::to_string(i));
    if (!hasLine_)
        return {};
    const auto start = static_cast<std::size_t>(fixedStarts_[index]) - 1;
    if (start >= line_.size())
        return {};
    // With starts {1,5,9} and line "abcdefghij", column 2 is offset 4 with length 4, giving
    // "efgh", and column 3 is "ij".
    const std::size_t length = index + 1 == count
        ? std::string_view::npos
        : static_cast<std::size_t>(fixedStarts_[index + 1] - fixedStarts_[index]);
    return std::string_view(line_).substr(start, length);
}

} // namespace tessaly::lang
