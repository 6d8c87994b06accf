// The frequency coder of the ".hck" codec: every byte value gets a place in the frequency order
// (place 0 = most frequent); place 0 costs two bits, places 1-2 three, 3-18 six, 19-255 ten.
#include "document/raster/HckCodec.h"

#include <array>
#include <utility>

namespace tessaly::document::hck {

namespace {

constexpr std::uint64_t HeaderSize = 13; // L, the two stream offsets, the last table index

// The three streams of places, filled while the class stream is written.
struct PlaceStreams {
    Bytes bits8;
    Bytes nibbles;
    Bytes bits1;
    std::uint64_t nibbleCount = 0;
    std::uint64_t bitCount = 0;

    void AddNibble(std::uint8_t value)
    {
        if (nibbleCount % 2 == 0)
            nibbles.push_back(value);
        else
            nibbles.back() |= static_cast<std::uint8_t>(value << 4);
        ++nibbleCount;
    }
    void AddBit(std::uint8_t value)
    {
        if (bitCount % 8 == 0)
            bits1.push_back(0);
        bits1.back() |= static_cast<std::uint8_t>(value << (bitCount % 8));
        ++bitCount;
    }
};

// The byte values sorted by descending frequency with the exchange order the format fixes (ties
// and the resulting table must match other writers byte for byte).
std::array<std::uint8_t, 256> FrequencyOrder(const std::array<std::uint64_t, 256>& frequency)
{
    std::array<std::uint8_t, 256> order{};
    for (int i = 0; i < 256; ++i)
        order[i] = static_cast<std::uint8_t>(i);
    for (int k = 0; k < 255; ++k)
        for (int s = 255; s > k; --s)
            if (frequency[order[k]] < frequency[order[s]])
                std::swap(order[k], order[s]);
    return order;
}

int Class(int place)
{
    if (place == 0)
        return 0;
    if (place <= 2)
        return 1;
    return place <= 18 ? 2 : 3;
}

std::uint8_t ByteAt(ByteSpan block, std::uint64_t offset)
{
    if (offset >= block.size())
        throw CodecError("frequency block truncated");
    return block[offset];
}

// Reads a stream offset and checks it lies inside the block.
std::uint64_t StreamOffset(ByteSpan block, std::uint64_t field)
{
    const std::int32_t value = ReadInt32(block, field);
    if (value < 0 || static_cast<std::uint64_t>(value) > block.size())
        throw CodecError("frequency block offset out of range");
    return static_cast<std::uint64_t>(value);
}

} // namespace

std::uint64_t FrequencyWorstCase(std::uint64_t length)
{
    // Header, a full table, the class stream, then every byte in the 8-bit stream at most, plus
    // the always-present spare byte of the 4-bit and 1-bit streams.
    return HeaderSize + 256 + (length / 4 + 1) + length + 2;
}

Bytes FrequencyEncode(ByteSpan input)
{
    if (input.size() > 0x7fffffffu)
        throw CodecError("input too large");
    std::array<std::uint64_t, 256> frequency{};
    for (std::uint8_t value : input)
        ++frequency[value];
    const std::array<std::uint8_t, 256> order = FrequencyOrder(frequency);
    std::array<int, 256> place{};
    for (int r = 0; r < 256; ++r)
        place[order[r]] = r;
    int last = 19;
    while (last < 255 && frequency[order[last]] != 0)
        ++last;

    const std::uint64_t length = input.size();
    Bytes classes(length / 4 + 1, 0);
    PlaceStreams streams;
    for (std::uint64_t i = 0; i < length; ++i) {
        const int p = place[input[i]];
        const int c = Class(p);
        classes[i / 4] |= static_cast<std::uint8_t>(c << (2 * (i % 4)));
        if (c == 1)
            streams.AddBit(static_cast<std::uint8_t>(p - 1));
        else if (c == 2)
            streams.AddNibble(static_cast<std::uint8_t>(p - 3));
        else if (c == 3)
            streams.bits8.push_back(static_cast<std::uint8_t>(p - 19));
    }
    // Both packed streams keep the byte in which the next code would start.
    streams.nibbles.resize(streams.nibbleCount / 2 + 1, 0);
    streams.bits1.resize(streams.bitCount / 8 + 1, 0);

    Bytes block;
    block.reserve(FrequencyWorstCase(length));
    const std::uint64_t offset4 = HeaderSize + (last + 1) + classes.size() + streams.bits8.size();
    const std::uint64_t offset1 = offset4 + streams.nibbles.size();
    AppendInt32(block, static_cast<std::int32_t>(length));
    AppendInt32(block, static_cast<std::int32_t>(offset1));
    AppendInt32(block, static_cast<std::int32_t>(offset4));
    block.push_back(static_cast<std::uint8_t>(last));
    block.insert(block.end(), order.begin(), order.begin() + last + 1);
    block.insert(block.end(), classes.begin(), classes.end());
    block.insert(block.end(), streams.bits8.begin(), streams.bits8.end());
    block.insert(block.end(), streams.nibbles.begin(), streams.nibbles.end());
    block.insert(block.end(), streams.bits1.begin(), streams.bits1.end());
    return block;
}

Bytes FrequencyDecode(ByteSpan block, std::uint64_t maxLength)
{
    const std::int32_t storedLength = ReadInt32(block, 0);
    if (storedLength < 0 || static_cast<std::uint64_t>(storedLength) > maxLength)
        throw CodecError("frequency block length out of range");
    const std::uint64_t length = static_cast<std::uint64_t>(storedLength);
    const std::uint64_t offset1 = StreamOffset(block, 4);
    const std::uint64_t offset4 = StreamOffset(block, 8);
    const std::uint64_t last = ByteAt(block, 12);
    const std::uint64_t tableStart = HeaderSize;
    const std::uint64_t classStart = tableStart + last + 1;
    // The class stream holds two bits per output byte: its extent bounds the output size.
    if (classStart + length / 4 + 1 > block.size())
        throw CodecError("frequency block truncated");
    std::uint64_t next8 = classStart + length / 4 + 1;
    std::uint64_t nibble = 0;
    std::uint64_t bit = 0;

    Bytes out(length);
    for (std::uint64_t i = 0; i < length; ++i) {
        const int c = (block[classStart + i / 4] >> (2 * (i % 4))) & 3;
        std::uint64_t p = 0;
        if (c == 1) {
            p = 1 + ((ByteAt(block, offset1 + bit / 8) >> (bit % 8)) & 1);
            ++bit;
        } else if (c == 2) {
            p = 3 + ((ByteAt(block, offset4 + nibble / 2) >> (4 * (nibble % 2))) & 15);
            ++nibble;
        } else if (c == 3) {
            p = 19 + static_cast<std::uint64_t>(ByteAt(block, next8++));
        }
        if (p > last)
            throw CodecError("frequency place beyond the table");
        out[i] = block[tableStart + p];
    }
    return out;
}

} // namespace tessaly::document::hck
