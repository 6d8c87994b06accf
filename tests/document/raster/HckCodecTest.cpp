// The ".hck" codec: each stage's layout on small inputs, bit-exact round trips of structured and
// random payloads (the 256-distinct-values worst case among them), and damaged inputs refused.
#include "document/raster/HckCodec.h"

#include <gtest/gtest.h>

#include <random>

namespace tessaly::document::hck {
namespace {

Bytes RandomBytes(std::size_t size, unsigned seed, int range = 256)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> value(0, range - 1);
    Bytes bytes(size);
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>(value(random));
    return bytes;
}

Bytes AllByteValues()
{
    Bytes bytes(256);
    for (int i = 0; i < 256; ++i)
        bytes[i] = static_cast<std::uint8_t>(i);
    return bytes;
}

TEST(HckRunLength, RecordsFollowTheWriterRules)
{
    const std::uint8_t A = 0x41, B = 0x42;
    struct Case {
        Bytes input;
        Bytes records;
    };
    const Case cases[] = {
        {{}, {0}},
        {{A, A}, {2, A, A}},
        {{A, A, A, A, B}, {0xfe, A, 2, A, B}},   // run less its last byte, which starts the literals
        {{B, A, A, A}, {1, B, 0xfe, A}},         // a run at the end is written whole
        {Bytes(128, A), {0x83, A, 0xff, A}},     // 126 + 2: a record never leaves a single byte
        {Bytes(129, A), {0x82, A, 0xff, A}},     // 127 + 2
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunLengthEncode(c.input), c.records);
        EXPECT_EQ(RunLengthDecode(c.records, 1000), c.input);
    }
    Bytes literals = RandomBytes(300, 1, 2);
    EXPECT_EQ(RunLengthDecode(RunLengthEncode(literals), 1000), literals);
}

TEST(HckRunLength, DamagedRecordsAreRefused)
{
    const Bytes damaged[] = {{5, 1, 2}, {0xfe}, {0x80, 1}};
    for (const Bytes& records : damaged)
        EXPECT_THROW(RunLengthDecode(records, 1000), CodecError);
    EXPECT_THROW(RunLengthDecode(Bytes{0x81, 7}, 100), CodecError); // 128 bytes beyond the limit
}

TEST(HckFrequency, BlockLayoutOfASmallInput)
{
    // 5 is most frequent (place 0, class 0), 7 comes next (place 1, class 1, bit 0).
    const Bytes block = FrequencyEncode(Bytes{5, 5, 7});
    ASSERT_EQ(block.size(), 36u);
    EXPECT_EQ(ReadInt32(block, 0), 3);
    EXPECT_EQ(ReadInt32(block, 4), 35); // 1-bit stream
    EXPECT_EQ(ReadInt32(block, 8), 34); // 4-bit stream
    EXPECT_EQ(block[12], 19);           // the first unused place from 19 up
    EXPECT_EQ(block[13], 5);
    EXPECT_EQ(block[14], 7);
    EXPECT_EQ(block[33], 0x10);         // classes 0, 0, 1
    EXPECT_EQ(FrequencyDecode(block, 3), (Bytes{5, 5, 7}));
}

TEST(HckFrequency, EveryByteValueOnceFitsItsTrueWorstCase)
{
    // The old working buffers held L + L div 4 + 19 bytes: 339 here, against 581 written.
    const Bytes input = AllByteValues();
    const Bytes block = FrequencyEncode(input);
    EXPECT_EQ(block.size(), 581u);
    EXPECT_LE(block.size(), FrequencyWorstCase(input.size()));
    EXPECT_EQ(block[12], 255);
    EXPECT_EQ(FrequencyDecode(block, input.size()), input);
    EXPECT_THROW(FrequencyDecode(block, input.size() - 1), CodecError);
}

TEST(HckCodec, PayloadsRoundTripBitForBit)
{
    Bytes gradient(3 * 4096);
    for (std::size_t i = 0; i < gradient.size(); ++i)
        gradient[i] = static_cast<std::uint8_t>(i / 7);
    Bytes stripes(65535 * 4);
    for (std::size_t i = 0; i < stripes.size(); ++i)
        stripes[i] = (i / 300) % 2 ? 0xff : 0x00;
    const Bytes payloads[] = {
        {},          Bytes{42},   Bytes(4, 9),           Bytes(65535 * 4, 0xff), stripes,
        gradient,    AllByteValues(), RandomBytes(100000, 7), RandomBytes(5000, 8, 3),
        RandomBytes(777, 9, 20),
    };
    for (const Bytes& payload : payloads) {
        const Bytes compressed = Compress(payload);
        EXPECT_EQ(ReadInt32(compressed, 0), static_cast<std::int32_t>(payload.size()));
        EXPECT_EQ(ReadInt32(compressed, 4), static_cast<std::int32_t>(compressed.size() - 8));
        EXPECT_EQ(Decompress(compressed, payload.size()), payload) << payload.size();
    }
}

TEST(HckCodec, DamagedDataIsACodecErrorNeverAnOverrun)
{
    const Bytes payload = RandomBytes(2000, 11, 40);
    const Bytes compressed = Compress(payload);
    EXPECT_THROW(Decompress(compressed, payload.size() + 1), CodecError);
    for (std::size_t cut = 0; cut < compressed.size(); ++cut)
        EXPECT_THROW(Decompress(Bytes(compressed.begin(), compressed.begin() + cut), payload.size()),
                     CodecError)
            << cut;
    // Flipped bytes either decode to a payload of the right size or are refused.
    for (std::size_t at = 0; at < compressed.size(); at += 3) {
        Bytes damaged = compressed;
        damaged[at] ^= 0x5a;
        try {
            EXPECT_EQ(Decompress(damaged, payload.size()).size(), payload.size());
        } catch (const CodecError&) {
        }
    }
}

} // namespace
} // namespace tessaly::document::hck
