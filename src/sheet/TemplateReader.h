// Reading template files: the XML sheet and roll descriptions of the shared label library.
#pragma once

#include "sheet/LabelStock.h"

#include <string>
#include <string_view>
#include <vector>

namespace tessaly::sheet {

struct PaperSize {
    std::string id;       // "A4", "US-Letter" ...
    double width = 0;     // millimetres
    double height = 0;
};

// The paper sizes every reader knows even without the library's paper-size file.
std::vector<PaperSize> StandardPaperSizes();

// A template that copies another of its brand ("equiv"), resolved once all files are read.
struct StockAlias {
    std::string brand;
    std::string part;
    std::string equivalentOf;
    std::string file;
};

struct TemplateFile {
    std::vector<LabelStock> stocks;
    std::vector<StockAlias> aliases;
    std::vector<UnsupportedStock> unsupported;
    std::string warning;   // set when the file was skipped whole: "<file>:<line>: why"
};

// Files beyond this size are refused unread.
inline constexpr std::size_t MaxTemplateFileBytes = 4u << 20;

// Reads one template file's text; `fileName` only names it in warnings and results. A file
// that is not well-formed XML, or not a template file, gives one warning and nothing else; a
// template whose values cannot be used is listed unsupported, the others still load.
TemplateFile ReadTemplateFile(std::string_view text, const std::string& fileName,
                              const std::vector<PaperSize>& paperSizes);

// The library's paper-size file; unreadable entries are left out.
std::vector<PaperSize> ReadPaperSizes(std::string_view text);

} // namespace tessaly::sheet
