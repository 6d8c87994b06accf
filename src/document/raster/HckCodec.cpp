// Delta coding, the 32-bit fields and the whole ".hck" codec chain.
#include "document/raster/HckCodec.h"

namespace tessaly::document::hck {

void DeltaEncode(std::span<std::uint8_t> data)
{
    // Going from the end backwards, each difference uses the original previous byte: {10, 12, 15}
    // becomes {10, 2, 3}, and DeltaDecode's running sum restores it.
    for (std::size_t i = data.size(); i > 1; --i)
        data[i - 1] = static_cast<std::uint8_t>(data[i - 1] - data[i - 2]);
}

void DeltaDecode(std::span<std::uint8_t> data)
{
    for (std::size_t i = 1; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(data[i] + data[i - 1]);
}

void AppendInt32(Bytes& out, std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    // Lowest byte first: 0x01020304 is appended as 04 03 02 01.
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(bits >> shift));
}

std::int32_t ReadInt32(ByteSpan data, std::uint64_t offset)
{
    // The first test comes first so data.size() - offset cannot wrap below zero.
    if (offset > data.size() || data.size() - offset < 4)
        throw CodecError("32-bit field truncated");
    std::uint32_t bits = 0;
    for (int k = 3; k >= 0; --k)
        bits = (bits << 8) | data[offset + k];
    return static_cast<std::int32_t>(bits);
}

Bytes Compress(ByteSpan payload)
{
    // Both sizes must fit the signed 32-bit fields in front of the codec output.
    if (payload.size() > 0x7fffffffu)
        throw CodecError("payload too large");
    Bytes work(payload.begin(), payload.end());
    DeltaEncode(work);
    // DecodeChain undoes these stages from the outermost frequency block inwards.
    const Bytes coded = FrequencyEncode(RunLengthEncode(FrequencyEncode(work)));
    if (coded.size() > 0x7fffffffu)
        throw CodecError("codec output too large");
    Bytes out;
    out.reserve(coded.size() + 8);
    AppendInt32(out, static_cast<std::int32_t>(payload.size()));
    AppendInt32(out, static_cast<std::int32_t>(coded.size()));
    out.insert(out.end(), coded.begin(), coded.end());
    return out;
}

Bytes Decompress(ByteSpan data, std::uint64_t expectedSize)
{
    const std::int32_t storedSize = ReadInt32(data, 0);
    const std::int32_t codedSize = ReadInt32(data, 4);
    if (storedSize < 0 || static_cast<std::uint64_t>(storedSize) != expectedSize)
        throw CodecError("payload size differs from the header");
    // Both size fields were read, so data holds at least 8 bytes and data.size() - 8 cannot wrap.
    if (codedSize < 0 || static_cast<std::uint64_t>(codedSize) > data.size() - 8)
        throw CodecError("codec output truncated");
    return DecodeChain(data.subspan(8, static_cast<std::size_t>(codedSize)), expectedSize);
}

Bytes DecodeChain(ByteSpan coded, std::uint64_t expectedSize)
{
    // Each stage's output is bounded by the largest block the encoder could have made for the
    // expected payload, so a damaged length cannot ask for unbounded memory.
    const std::uint64_t innerBound = FrequencyWorstCase(expectedSize);
    // Run-length records add at most one control byte per 127 literal bytes, plus two spare: a
    // bound of 1000 gives 1009.
    const std::uint64_t recordsBound = innerBound + innerBound / 127 + 2;
    const Bytes records = FrequencyDecode(coded, recordsBound);
    const Bytes inner = RunLengthDecode(records, innerBound);
    Bytes payload = FrequencyDecode(inner, expectedSize);
    // The last stage may yield fewer bytes than its bound, so the exact size is checked.
    if (payload.size() != expectedSize)
        throw CodecError("payload size differs from the header");
    DeltaDecode(payload);
    return payload;
}

} // namespace tessaly::document::hck
