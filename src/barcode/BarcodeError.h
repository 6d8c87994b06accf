// The exception the barcode engine raises; its message is the text shown to the user.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace tessaly::barcode {

class BarcodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The class name the engine's messages carry in place of "%s".
inline constexpr const char* kEngineClassName = "TAsBarcode";

// A full-length retail number whose last digit is not its check digit (in the two languages,
// as the engine's other messages).
inline std::string wrongCheckDigitMessage(std::string_view symbology, char expected)
{
    const std::string name(symbology);
    return "Wrong check digit (" + name + "), " + expected + " expected/Mauvaise clé (" + name + "), " +
           expected + " attendue";
}

} // namespace tessaly::barcode
