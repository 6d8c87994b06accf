/*
 * Holds the program's parameter record as raw bytes and moves it between memory and a file. The
 * named offsets fix where each field sits inside the byte array. `readInt` and `writeInt` read and
 * write 32-bit little-endian integers at those offsets, and every integer accessor goes through
 * them. `ReadParameterFile` fills a caller's record, falling back to language 1 when the file is
 * missing or when a short file leaves no valid language. `WriteParameterFile` stamps the magic
 * into that same record before handing the bytes to an atomic file write, so the caller's record
 * changes too.
 */
#include "app/ParameterFile.h"

#include "data/util/AtomicFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace tessaly::app {
namespace {

// The layout is: magic in bytes 0 to 3, language in 4 to 7, a printer name length byte at 8
// followed by up to 100 name bytes (9 to 108), one shown flag per column in 140 to 154, and 17
// column widths of four bytes each in 156 to 223.
constexpr std::size_t MagicOffset = 0;
constexpr std::size_t LanguageOffset = 4;
constexpr std::size_t PrinterOffset = 8;
constexpr std::size_t ShownOffset = 140;
constexpr std::size_t WidthOffset = 156;
constexpr unsigned char Magic[4] = {0x03, 'T', 'L', 'Y'};

} // namespace

ParameterRecord::ParameterRecord() = default;

int32_t ParameterRecord::readInt(std::size_t offset) const
{
    // Builds the value from the highest byte down, which reads little-endian: bytes 01 00 00 00
    // give 1, and FF FF FF FF give -1 after the cast.
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | bytes_[offset + i];
    return static_cast<int32_t>(v);
}

void ParameterRecord::writeInt(std::size_t offset, int32_t value)
{
    auto v = static_cast<uint32_t>(value);
    // Writes the lowest byte first, the mirror of `readInt`.
    for (int i = 0; i < 4; ++i)
        bytes_[offset + i] = static_cast<unsigned char>(v >> (8 * i));
}

int32_t ParameterRecord::language() const { return readInt(LanguageOffset); }
void ParameterRecord::setLanguage(int32_t value) { writeInt(LanguageOffset, value); }

std::string ParameterRecord::printerName() const
{
    // The length byte is capped, so a stored 200 reads as 100 bytes.
    const int length = std::min<int>(bytes_[PrinterOffset], MaxPrinterName);
    const auto* first = reinterpret_cast<const char*>(&bytes_[PrinterOffset + 1]);
    return std::string(first, first + length);
}

void ParameterRecord::setPrinterName(const std::string& name)
{
    // Names are cut to 100 bytes. Name bytes past the new length keep their old values, but the
    // length byte hides them.
    const auto length = std::min<std::size_t>(name.size(), MaxPrinterName);
    bytes_[PrinterOffset] = static_cast<unsigned char>(length);
    std::copy_n(name.begin(), length, bytes_.begin() + PrinterOffset + 1);
}

// Columns are numbered from 1, so column 1's flag is byte 140.
bool ParameterRecord::columnShown(int n) const { return bytes_[ShownOffset + n - 1] != 0; }
void ParameterRecord::setColumnShown(int n, bool shown) { bytes_[ShownOffset + n - 1] = shown ? 1 : 0; }
// For example, column 17's width is read at 156 + 4 * 16 = 220.
int32_t ParameterRecord::columnWidth(int n) const { return readInt(WidthOffset + 4 * (n - 1)); }
void ParameterRecord::setColumnWidth(int n, int32_t width) { writeInt(WidthOffset + 4 * (n - 1), width); }

// The magic is set just before each write, never on read.
void ParameterRecord::setMagic() { std::copy(std::begin(Magic), std::end(Magic), bytes_.begin() + MagicOffset); }

bool ReadParameterFile(const std::string& path, ParameterRecord& record, bool* whole)
{
    // Reset first, so every early return reports a record that was not read whole.
    if (whole)
        *whole = false;
    std::error_code error;
    // The `error_code` overload of `exists` does not throw; an error while checking counts as a
    // missing file.
    if (!std::filesystem::exists(path, error)) {
        record.setLanguage(1);
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    // Reads straight into the record's bytes. A short read overwrites only the bytes it got, and
    // the rest keep what the record held before.
    in.read(reinterpret_cast<char*>(record.bytes().data()), ParameterRecord::Size);
    if (in && in.gcount() == static_cast<std::streamsize>(ParameterRecord::Size)) {
        if (whole)
            *whole = true;
    } else {
        // A short or unreadable file is dropped; the part read so far stays in effect. A language
        // it does not hold whole reads as French, so that every caption has a text.
        in.close();
        // A failure to delete is ignored through the error code.
        std::filesystem::remove(path, error);
        if (record.language() != 1 && record.language() != 2)
            record.setLanguage(1);
    }
    return true;
}

bool WriteParameterFile(const std::string& path, ParameterRecord& record)
{
    // The magic is written into the caller's record itself, not into a copy.
    record.setMagic();
    const auto& bytes = record.bytes();
    return data::WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

} // namespace tessaly::app
