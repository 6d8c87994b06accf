// Run-length coding of the ".hck" codec: literal records and repeat records of one signed
// control byte each, at most 127 bytes per literal record and 128 per repeat record.
#include "document/raster/HckCodec.h"

#include <algorithm>

namespace tessaly::document::hck {

namespace {

constexpr std::uint64_t MaxLiteral = 127;
constexpr std::uint64_t MaxRepeat = 127; // what the writer puts in one record

void AppendLiterals(Bytes& out, ByteSpan input, std::uint64_t begin, std::uint64_t end)
{
    while (begin < end) {
        const std::uint64_t count = std::min(MaxLiteral, end - begin);
        out.push_back(static_cast<std::uint8_t>(count));
        out.insert(out.end(), input.begin() + begin, input.begin() + begin + count);
        begin += count;
    }
}

// Repeat records covering `count` (at least 2) copies of `value`; a record never leaves exactly
// one byte behind, since a repeat of one byte cannot be written.
void AppendRepeats(Bytes& out, std::uint8_t value, std::uint64_t count)
{
    while (count > 0) {
        std::uint64_t take = std::min(MaxRepeat, count);
        if (count - take == 1)
            --take;
        out.push_back(static_cast<std::uint8_t>(static_cast<std::int8_t>(1 - static_cast<int>(take))));
        out.push_back(value);
        count -= take;
    }
}

} // namespace

Bytes RunLengthEncode(ByteSpan input)
{
    const std::uint64_t n = input.size();
    Bytes out;
    out.reserve(n + n / MaxLiteral + 2);
    if (n < 3) {
        AppendLiterals(out, input, 0, n);
        if (n == 0)
            out.push_back(0);
        return out;
    }
    std::uint64_t literalStart = 0;
    std::uint64_t i = 0;
    while (i + 2 < n) {
        if (input[i] != input[i + 1] || input[i] != input[i + 2]) {
            ++i;
            continue;
        }
        AppendLiterals(out, input, literalStart, i);
        std::uint64_t end = i + 3;
        while (end < n && input[end] == input[i])
            ++end;
        if (end == n) {
            AppendRepeats(out, input[i], end - i);
            return out;
        }
        // The run's last byte starts the next literal stretch.
        AppendRepeats(out, input[i], end - 1 - i);
        literalStart = end - 1;
        i = end - 1;
    }
    AppendLiterals(out, input, literalStart, n);
    return out;
}

Bytes RunLengthDecode(ByteSpan records, std::uint64_t maxLength)
{
    Bytes out;
    std::uint64_t pos = 0;
    while (pos < records.size()) {
        const auto control = static_cast<std::int8_t>(records[pos++]);
        if (control == -128)
            throw CodecError("invalid run-length record");
        const std::uint64_t count = control >= 0 ? static_cast<std::uint64_t>(control)
                                                 : static_cast<std::uint64_t>(1 - control);
        if (out.size() + count > maxLength)
            throw CodecError("run-length output too large");
        if (control >= 0) {
            if (count > records.size() - pos)
                throw CodecError("run-length literal truncated");
            out.insert(out.end(), records.begin() + pos, records.begin() + pos + count);
            pos += count;
        } else {
            if (pos >= records.size())
                throw CodecError("run-length repeat truncated");
            out.insert(out.end(), count, records[pos++]);
        }
    }
    return out;
}

} // namespace tessaly::document::hck
