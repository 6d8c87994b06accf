// HckCodec: the lossless codec of the ".hck" raster format. Encoding is delta coding, the frequency
// coder, run-length coding and the frequency coder again; decoding applies the inverses in the
// opposite order. Every reader checks each size, count and offset against the bytes present, so a
// damaged input is a CodecError, never an overrun.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace tessaly::document::hck {

using Bytes = std::vector<std::uint8_t>;
using ByteSpan = std::span<const std::uint8_t>;

class CodecError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// out[0] = in[0], out[i] = in[i] - in[i-1] modulo 256; the inverse is the running sum.
void DeltaEncode(std::span<std::uint8_t> data);
void DeltaDecode(std::span<std::uint8_t> data);

// The frequency coder block: a table of byte values in frequency order, then a 2-bit class per
// input byte and the places in 8-, 4- and 1-bit streams. Decoding refuses a block whose length
// exceeds `maxLength`.
Bytes FrequencyEncode(ByteSpan input);
Bytes FrequencyDecode(ByteSpan block, std::uint64_t maxLength);

// Largest frequency block the encoder writes for an input of `length` bytes (256 distinct values
// in a short input make it much larger than the input).
std::uint64_t FrequencyWorstCase(std::uint64_t length);

// Run-length records: a signed control byte c, 0..127 literal bytes follow, -127..-1 one byte
// repeated 1 - c times. Decoding refuses output beyond `maxLength`.
Bytes RunLengthEncode(ByteSpan input);
Bytes RunLengthDecode(ByteSpan records, std::uint64_t maxLength);

// The whole codec on a raster payload: compress gives Int32 P, Int32 C and C bytes of codec
// output; decompress reads that layout back and requires P to equal `expectedSize`.
Bytes Compress(ByteSpan payload);
Bytes Decompress(ByteSpan data, std::uint64_t expectedSize);
// The codec output alone (no size fields), decoded into exactly `expectedSize` bytes.
Bytes DecodeChain(ByteSpan coded, std::uint64_t expectedSize);

// Little-endian 32-bit integers as the format stores them.
void AppendInt32(Bytes& out, std::int32_t value);
std::int32_t ReadInt32(ByteSpan data, std::uint64_t offset);

} // namespace tessaly::document::hck
