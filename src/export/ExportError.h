// The exception of the export writers: its text says why a file could not be written.
#pragma once

#include <stdexcept>
#include <string>

namespace tessaly::exporting {

class ExportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace tessaly::exporting
