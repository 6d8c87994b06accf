// "Fonts.dat" bytes: every input is either read or refused with FontFileError, and what is read
// writes back to the same bytes it came from (up to trailing bytes the reader leaves alone).
#include "document/shapes/FontFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    using namespace tessaly::document;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    try {
        const std::string written = WriteFontFile(ReadFontFile(bytes));
        if (written.size() > bytes.size() || bytes.compare(0, written.size(), written) != 0)
            std::abort();
    } catch (const FontFileError&) {
    }
    return 0;
}
