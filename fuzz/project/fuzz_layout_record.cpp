// The layout record "sv2.tp" of a project: any bytes either make no record (too short) or a
// layout that is refused as damaged or whose sheet grid and cells compute without a fault
// (the sanitizers catch a not-a-number turned into an int or an overflow). The twelve fields
// read back as they were written.
#include "project/LayoutRecord.h"
#include "sheet/SheetGrid.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

using namespace tessaly;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::optional<project::LayoutRecord> record = project::DecodeLayoutRecord(std::span(data, size));
    if (!record)
        return 0;
    // The 48 bytes of fields come back unchanged (floats by their bits, NaN payloads included).
    const auto bytes = project::EncodeLayoutRecord(*record);
    if (std::memcmp(bytes.data(), data, 48) != 0)
        std::abort();
    for (const sheet::Unit unit : {sheet::Unit::Millimetre, sheet::Unit::Inch}) {
        const sheet::SheetLayout layout = project::ToSheetLayout(*record, unit);
        if (!sheet::SheetLayoutProblem(layout).empty())
            continue;   // a damaged project: never printed
        const sheet::SheetGrid grid(sheet::InMillimetres(layout));
        const int cells = grid.LabelsPerPage();
        if (cells < 1)
            std::abort();
        for (const int c : {1, cells / 2 + 1, cells})
            (void)grid.Placement(c);
        (void)project::MakeLayoutRecord(layout, record->sizeListIndex, record->fineBarcodeQuality == 1);
    }
    return 0;
}
