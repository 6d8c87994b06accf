// The exception raised by the raster readers and writers; its text is the user-facing message.
#pragma once

#include <stdexcept>

namespace tessaly::document {

class ERasterError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace tessaly::document
