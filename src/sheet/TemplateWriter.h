// Writing a stock as a template file, the user's own stocks beside the library's.
#pragma once

#include "sheet/LabelStock.h"

#include <filesystem>
#include <string>

namespace tessaly::sheet {

// The text of a template file holding this one stock; read back it gives the same geometry.
std::string TemplateFileText(const LabelStock& stock);

// A file name for the stock in its folder: brand and part with anything but letters, digits,
// '-' and '.' replaced by '_', ending in ".template".
std::string TemplateFileName(const LabelStock& stock);

// Writes the stock into `folder` (made when missing) through a temporary file renamed into
// place. Returns the file written; throws std::runtime_error naming the file when it cannot.
std::filesystem::path SaveOwnStock(const std::filesystem::path& folder, const LabelStock& stock);

} // namespace tessaly::sheet
