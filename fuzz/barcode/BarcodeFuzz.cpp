// Fuzzes the linear barcode engine: byte 0 picks the symbology, bytes 1 to 3 the options
// (check character and its method, text line, module width, ratio, angle), the rest is the
// value. Every input either lays out or gives a BarcodeError; a layout has bars exactly when it
// has a width.
#include "barcode/AsBarcode.h"
#include "barcode/BarcodeError.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace tessaly::barcode;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    const std::uint8_t type = data[0], flags = data[1], modul = data[2], shape = data[3];
    const std::string value(reinterpret_cast<const char*>(data) + 4, size - 4);

    TAsBarcode barcode;
    barcode.SetTyp(static_cast<TBarcodeType>(type % kBarcodeTypeCount));
    barcode.SetChecksum(flags & 1);
    barcode.CheckSumMethod = flags & 2 ? csmModulo10 : csmNone;
    barcode.SetShowText(static_cast<TBarcodeOption>((flags >> 2) & 3));
    barcode.SetShowTextPosition(static_cast<TShowTextPosition>(((flags >> 4) & 7) % 6));
    barcode.SetModul(modul % 50);
    barcode.SetRatio(1.5 + (shape & 15) * 0.125);
    barcode.SetAngle((shape >> 4) * 30.0);
    barcode.SetHeight(40);
    barcode.SetLeft(10);
    barcode.SetTop(20);
    if (flags & 0x80)
        barcode.SetTextFormatA("\?\?-\?\?");
    barcode.SetText(value);
    try {
        const BarcodeGeometry geometry =
            barcode.Layout([](std::string_view text) { return TextExtent{int(text.size()) * 7, 12}; });
        if (geometry.width < 0 || (geometry.width > 0) != !geometry.bars.empty())
            std::abort();
    } catch (const BarcodeError&) {
    }
    return 0;
}
