// The library stock kept in bytes 48..99 of "sv2.tp": written, read back, and records of earlier
// versions read and written again byte for byte.
#include "project/LayoutRecord.h"

#include <gtest/gtest.h>

using namespace tessaly::project;
using tessaly::sheet::LabelShape;
using tessaly::sheet::SheetLayout;
using tessaly::sheet::Unit;

namespace {

// A 4 x 6 disc stock with both radii set and a named stock. It is the valid baseline that each
// corruption case below changes by one byte.
SheetLayout StockSheet()
{
    SheetLayout layout;
    layout.labelWidth = 40;
    layout.labelHeight = 40;
    layout.fixedColumns = 4;
    layout.fixedRows = 6;
    layout.outline = {LabelShape::Disc, 20.5, 7.25};
    layout.stockName = "Avery L7676";
    return layout;
}

} // namespace

TEST(LayoutStock, StockRoundTrip)
{
    // Byte 48 holds the column count, byte 52 the row count, byte 64 the shape code (3 for a
    // disc), and bytes 65 to 75 the 11-byte name, followed by a zero at 76.
    const auto bytes = EncodeLayoutRecord(MakeLayoutRecord(StockSheet(), 0, false));
    EXPECT_EQ(bytes[48], 4);
    EXPECT_EQ(bytes[52], 6);
    EXPECT_EQ(bytes[64], 3);
    EXPECT_EQ(std::string(bytes.begin() + 65, bytes.begin() + 76), "Avery L7676");
    EXPECT_EQ(bytes[76], 0);
    const SheetLayout back = ToSheetLayout(*DecodeLayoutRecord(bytes), Unit::Millimetre);
    EXPECT_EQ(back.fixedColumns, 4);
    EXPECT_EQ(back.fixedRows, 6);
    EXPECT_EQ(back.outline.shape, LabelShape::Disc);
    EXPECT_EQ(back.outline.cornerRadius, 20.5);
    EXPECT_EQ(back.outline.holeRadius, 7.25);
    EXPECT_EQ(back.stockName, "Avery L7676");
}

// A cut after byte 35 would fall inside é, so the whole character is dropped and the name keeps
// only its 34 ASCII letters, both in the record and after an encode and decode.
TEST(LayoutStock, LongNamesAreCutOnACharacterBoundary)
{
    SheetLayout layout = StockSheet();
    layout.stockName = std::string(34, 'a') + "é and more";   // é is two bytes: bytes 35 and 36
    const LayoutRecord record = MakeLayoutRecord(layout, 0, false);
    EXPECT_EQ(record.stockName, std::string(34, 'a'));
    EXPECT_EQ(ToSheetLayout(*DecodeLayoutRecord(EncodeLayoutRecord(record)), Unit::Millimetre).stockName,
              std::string(34, 'a'));
}

// Re-encoding the decoded layout with size-list index 7 must give back the same bytes. The stock
// fields are absent here (zero columns, empty name) and must be written as zero bytes again.
TEST(LayoutStock, EarlierRecordsStayByteIdentical)
{
    // A project of an earlier version: a sheet typed by hand, reserved bytes zero.
    LayoutRecord old;
    old.sizeListIndex = 7;
    old.pageWidth = 8.5f;
    old.labelWidth = 2.62f;
    old.unit = 2;
    const auto bytes = EncodeLayoutRecord(old);
    const SheetLayout layout = ToSheetLayout(*DecodeLayoutRecord(bytes), Unit::Millimetre);
    EXPECT_EQ(layout.fixedColumns, 0);
    EXPECT_EQ(layout.stockName, "");
    EXPECT_EQ(EncodeLayoutRecord(MakeLayoutRecord(layout, 7, false)), bytes);
}

TEST(LayoutStock, StockBytesThatMakeNoSenseAreIgnoredTogether)
{
    // Each case changes one byte of a valid record. The column count at 48 reads little-endian:
    // 0x80 in byte 51 makes it negative, and 0x01 in byte 50 makes it 4 + 65536 = 65540, beyond
    // the grid.
    const auto good = EncodeLayoutRecord(MakeLayoutRecord(StockSheet(), 0, false));
    const struct {
        const char* name;
        std::size_t at;
        std::uint8_t value;
    } cases[] = {
        {"negative count", 51, 0x80},
        {"count beyond the grid", 50, 0x01},
        {"unknown shape", 64, 9},
        {"not-a-number radius", 59, 0x7F},
        {"control character in the name", 66, 0x07},
        {"text after the padding", 99, 'x'},
    };
    for (const auto& c : cases) {
        auto bytes = good;
        bytes[c.at] = c.value;
        if (c.at == 59)
            bytes[58] = 0xC0;   // 0x7FC0.... is a quiet not-a-number
        // Any one bad stock byte clears the count, the shape and the name together, while the
        // sheet's own fields such as the 40 mm label width still decode.
        const LayoutRecord record = *DecodeLayoutRecord(bytes);
        EXPECT_EQ(record.fixedColumns, 0) << c.name;
        EXPECT_EQ(record.shape, 0) << c.name;
        EXPECT_EQ(record.stockName, "") << c.name;
        EXPECT_EQ(record.labelWidth, 40.0f) << c.name << ": the sheet itself is still read";
    }
}
