// Feeds arbitrary bytes to the template reader, the paper-size reader and the stock search,
// and writes every stock read back out: nothing may crash, hang or grow without bound.
#include "sheet/StockCatalogue.h"
#include "sheet/TemplateReader.h"
#include "sheet/TemplateWriter.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)tessaly::sheet::ReadPaperSizes(text);
    tessaly::sheet::StockCatalogue catalogue;
    catalogue.AddFile(text, "fuzz.xml");
    catalogue.AddFile(text, "again.xml");   // the same parts again: aliases may find either
    catalogue.Finish();
    for (const tessaly::sheet::LabelStock& stock : catalogue.Stocks()) {
        const std::string written = tessaly::sheet::TemplateFileText(stock);
        (void)tessaly::sheet::ReadTemplateFile(written, "written.xml", tessaly::sheet::StandardPaperSizes());
        (void)catalogue.Search(stock.part.substr(0, 64));
    }
    (void)catalogue.Search(text.substr(0, 256));
    return 0;
}
