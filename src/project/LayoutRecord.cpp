// Byte layout of "sv2.tp"; floats as their IEEE bits, everything little-endian.
#include "project/LayoutRecord.h"

#include "sheet/SheetGrid.h"

#include <algorithm>
#include <bit>
#include <fstream>

namespace tessaly::project {
namespace {

// Writes the lowest byte first: 0x01020304 is stored as 04 03 02 01.
void PutUint32(std::uint8_t* at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Reverses PutUint32, so the bytes 04 03 02 01 read back as 0x01020304.
std::uint32_t GetUint32(const std::uint8_t* at)
{
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

// The twelve fields in file order, with their byte offsets 0, 4, ..., 44.
template <typename Record, typename Int, typename Float>
void VisitFields(Record& r, Int&& onInt, Float&& onFloat)
{
    // Encoding and decoding both walk this one list, passing values and references respectively,
    // so the offsets cannot differ between writing and reading.
    onInt(0, r.sizeListIndex);
    onFloat(4, r.pageWidth);
    onFloat(8, r.pageHeight);
    onFloat(12, r.labelWidth);
    onFloat(16, r.labelHeight);
    onFloat(20, r.outerMarginX);
    onFloat(24, r.outerMarginY);
    onFloat(28, r.gapX);
    onFloat(32, r.gapY);
    onInt(36, r.unit);
    onInt(40, r.verticalOrientation);
    onInt(44, r.fineBarcodeQuality);
}

// The stock bytes 48..99.
constexpr std::size_t StockNameAt = 65;

// Covers offsets 48 to 63. The shape byte at 64 and the name at 65 are neither int nor float, so
// each caller handles them itself.
template <typename Record, typename Int, typename Float>
void VisitStockFields(Record& r, Int&& onInt, Float&& onFloat)
{
    onInt(48, r.fixedColumns);
    onInt(52, r.fixedRows);
    onFloat(56, r.cornerRadius);
    onFloat(60, r.holeRadius);
}

bool ValidLength(float v)
{
    // Accepts lengths from 0 to 10000 inclusive.
    return v >= 0 && v <= 1e4f;   // not-a-number fails both
}

bool ValidStockName(std::span<const std::uint8_t> bytes)
{
    // Text up to the first zero must have no control bytes, and everything after it must be zero.
    // "AB\0C" fails. A name with no zero at all, filling all 35 bytes, passes, and so do all-zero
    // bytes.
    const auto end = std::find(bytes.begin(), bytes.end(), 0);
    return std::all_of(bytes.begin(), end, [](std::uint8_t b) { return b >= 0x20; }) &&
           std::all_of(end, bytes.end(), [](std::uint8_t b) { return b == 0; });
}

// The stock part of the record, or nothing when its bytes do not make sense together.
void DecodeStock(std::span<const std::uint8_t> bytes, LayoutRecord& record)
{
    // Fields are decoded into a scratch record, so stock bytes that fail validation leave the
    // stock fields of `record` at their defaults instead of half applied.
    LayoutRecord stock;
    VisitStockFields(
        stock, [&](int at, std::int32_t& v) { v = static_cast<std::int32_t>(GetUint32(&bytes[at])); },
        [&](int at, float& v) { v = std::bit_cast<float>(GetUint32(&bytes[at])); });
    stock.shape = bytes[64];
    const auto name = bytes.subspan(StockNameAt, LayoutRecord::StockNameSize);
    const bool valid = stock.fixedColumns >= 0 && stock.fixedColumns <= sheet::SheetGrid::MaxCount &&
                       stock.fixedRows >= 0 && stock.fixedRows <= sheet::SheetGrid::MaxCount &&
                       ValidLength(stock.cornerRadius) && ValidLength(stock.holeRadius) &&
                       stock.shape <= std::uint8_t(sheet::LabelShape::Disc) && ValidStockName(name);
    if (!valid)
        return;
    record.fixedColumns = stock.fixedColumns;
    record.fixedRows = stock.fixedRows;
    record.cornerRadius = stock.cornerRadius;
    record.holeRadius = stock.holeRadius;
    record.shape = stock.shape;
    // The name ends at the first zero, or takes all 35 bytes when there is none.
    record.stockName.assign(name.begin(), std::find(name.begin(), name.end(), 0));
}

// At most `limit` bytes, never cutting a UTF-8 sequence.
std::string CutUtf8(const std::string& text, std::size_t limit)
{
    if (text.size() <= limit)
        return text;
    std::size_t end = limit;
    // A byte of the form 10xxxxxx continues a sequence, so cutting before it would split a
    // character. For example, with limit 35, a two-byte character at bytes 34 and 35 makes end
    // step back to 34, keeping 34 bytes.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

} // namespace

std::array<std::uint8_t, LayoutRecord::Size> EncodeLayoutRecord(const LayoutRecord& record)
{
    // The array starts zeroed, so the name's padding and every byte not written below are zero.
    std::array<std::uint8_t, LayoutRecord::Size> bytes{};
    VisitFields(
        record, [&](int at, std::int32_t v) { PutUint32(&bytes[at], static_cast<std::uint32_t>(v)); },
        [&](int at, float v) { PutUint32(&bytes[at], std::bit_cast<std::uint32_t>(v)); });
    VisitStockFields(
        record, [&](int at, std::int32_t v) { PutUint32(&bytes[at], static_cast<std::uint32_t>(v)); },
        [&](int at, float v) { PutUint32(&bytes[at], std::bit_cast<std::uint32_t>(v)); });
    bytes[64] = record.shape;
    // A name of exactly 35 bytes gets no terminating zero, which the decoder's name check accepts.
    const std::string name = CutUtf8(record.stockName, LayoutRecord::StockNameSize);
    std::copy(name.begin(), name.end(), bytes.begin() + StockNameAt);
    return bytes;
}

std::optional<LayoutRecord> DecodeLayoutRecord(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < LayoutRecord::Size)
        return std::nullopt;
    LayoutRecord record;
    VisitFields(
        record, [&](int at, std::int32_t& v) { v = static_cast<std::int32_t>(GetUint32(&bytes[at])); },
        [&](int at, float& v) { v = std::bit_cast<float>(GetUint32(&bytes[at])); });
    // When the stock bytes fail validation, the record keeps zero stock fields and reads as a
    // sheet typed by hand.
    DecodeStock(bytes, record);
    return record;
}

std::optional<LayoutRecord> ReadLayoutRecord(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::array<std::uint8_t, LayoutRecord::Size> bytes{};
    in.read(reinterpret_cast<char*>(bytes.data()), bytes.size());
    // A missing file fails the stream, and a short file gives fewer than 100 bytes; either way
    // there is no record.
    if (!in || static_cast<std::size_t>(in.gcount()) != bytes.size())
        return std::nullopt;
    return DecodeLayoutRecord(bytes);
}

bool WriteLayoutRecord(const std::filesystem::path& path, const LayoutRecord& record)
{
    const auto bytes = EncodeLayoutRecord(record);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Close flushes the file, so a write that fails on the disk shows in the stream's state
    // checked here.
    out.close();
    return static_cast<bool>(out);
}

LayoutRecord MakeLayoutRecord(const sheet::SheetLayout& layout, int sizeListIndex, bool fineBarcodeQuality)
{
    LayoutRecord record;
    record.sizeListIndex = sizeListIndex;
    sheet::CopySheetLengths(layout, record, [](double length) { return sheet::ToFloat32(length); });
    record.unit = layout.unit == sheet::Unit::Inch ? 2 : 1;
    record.verticalOrientation = layout.verticalOrientation ? 1 : 0;
    record.fineBarcodeQuality = fineBarcodeQuality ? 1 : 0;
    // The counts are clamped to the same 0 to MaxCount range that DecodeStock checks, so the
    // record passes that check when read back.
    record.fixedColumns = std::clamp(layout.fixedColumns, 0, sheet::SheetGrid::MaxCount);
    record.fixedRows = std::clamp(layout.fixedRows, 0, sheet::SheetGrid::MaxCount);
    record.cornerRadius = sheet::ToFloat32(layout.outline.cornerRadius);
    record.holeRadius = sheet::ToFloat32(layout.outline.holeRadius);
    record.shape = static_cast<std::uint8_t>(layout.outline.shape);
    record.stockName = CutUtf8(layout.stockName, LayoutRecord::StockNameSize);
    return record;
}

std::optional<sheet::Unit> RecordUnit(const LayoutRecord& record)
{
    // Any value below 2, such as 0 or -1, means millimetres; values from 3 up give no unit.
    if (record.unit < 2)
        return sheet::Unit::Millimetre;
    if (record.unit == 2)
        return sheet::Unit::Inch;
    return std::nullopt;
}

sheet::SheetLayout ToSheetLayout(const LayoutRecord& record, sheet::Unit currentUnit)
{
    sheet::SheetLayout layout;
    sheet::CopySheetLengths(record, layout);
    // Only exactly 1 means vertical; a stored 2 reads as horizontal.
    layout.verticalOrientation = record.verticalOrientation == 1;
    layout.unit = RecordUnit(record).value_or(currentUnit);
    layout.fixedColumns = record.fixedColumns;
    layout.fixedRows = record.fixedRows;
    // The shape is cast without a check here; a record from DecodeLayoutRecord has a shape no
    // greater than LabelShape::Disc.
    layout.outline = {static_cast<sheet::LabelShape>(record.shape), record.cornerRadius, record.holeRadius};
    layout.stockName = record.stockName;
    return layout;
}

} // namespace tessaly::project
