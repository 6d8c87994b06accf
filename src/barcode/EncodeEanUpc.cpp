// EAN-8, EAN-13, UPC-A, UPC-E and the UPC supplements of two and five digits.
#include "barcode/BarcodeError.h"
#include "barcode/EncoderParts.h"
#include "barcode/Patterns.h"
#include "barcode/TextInput.h"

namespace tessaly::barcode::detail {

namespace {

namespace p = patterns;

constexpr std::string_view kGuard = "505";
constexpr std::string_view kCentre = "05050";

void appendSetA(std::string& modules, char digit) { modules += p::kEanSetA[digitValue(digit)]; }
void appendSetB(std::string& modules, char digit) { modules += p::kEanSetB[digitValue(digit)]; }
void appendSetC(std::string& modules, char digit) { modules += p::kEanSetC[digitValue(digit)]; }
// "E" (even) digits take the set C string reversed, which is the set B string.
void appendParity(std::string& modules, char digit, bool even)
{
    even ? appendSetB(modules, digit) : appendSetA(modules, digit);
}

// A retail number is `length` digits, the last its check digit. One digit short, the check digit is
// computed; shorter, the number is zero-padded to its full length as the bars carry it. A number
// whose last digit is not the check digit is refused: no reader accepts such a symbol.
void completeRetailNumber(std::string& digits, std::size_t length, std::string_view name,
                          char (*checkDigit)(std::string_view number))
{
    if (digits.size() > length)
        throw BarcodeError("Invalid Text len (" + std::string(name) + ")");
    if (digits.size() + 1 == length)
        digits.push_back(checkDigit(digits));
    digits = zeroPad(digits, length);
    const char expected = checkDigit(std::string_view(digits).substr(0, length - 1));
    if (digits.back() != expected)
        throw BarcodeError(wrongCheckDigitMessage(name, expected));
}

char modulo10(std::string_view number) { return modulo10CheckDigit(number); }

void ean8(const EncodeOptions& options, Encoding& out)
{
    std::string digits;
    if (options.checksum) {
        const std::string padded = zeroPad(out.text, 7);
        digits = padded.substr(padded.size() - 7);
        appendCheckDigit(digits, options.method);
        if (digits.size() != 8)
            throw BarcodeError("Invalid Text len (EAN8)");
    } else {
        // Only here is the text rewritten: the check-sum path pads and cuts anew at every encoding.
        completeRetailNumber(out.text, 8, "EAN8", modulo10);
        digits = out.text;   // the text line shows the digits the bars carry
    }   // the text line shows the digits the bars carry
    out.modules += kGuard;
    for (int i = 0; i < 4; ++i)
        appendSetA(out.modules, digits[i]);
    out.modules += kCentre;
    for (int i = 4; i < 8; ++i)
        appendSetC(out.modules, digits[i]);
    out.modules += kGuard;
}

void ean13(const EncodeOptions& options, Encoding& out)
{
    std::string digits;
    if (options.checksum) {
        digits = zeroPad(out.text, 12);
        appendCheckDigit(digits, options.method);
        if (digits.size() != 13)
            throw BarcodeError("Invalid Text len (EAN13)");
    } else {
        // Only here is the text rewritten: the check-sum path pads and cuts anew at every encoding.
        completeRetailNumber(out.text, 13, "EAN13", modulo10);
        digits = out.text;   // the text line shows the digits the bars carry
    }
    const std::string_view parity = p::kEan13Parity[digitValue(digits[0])];
    out.modules += kGuard;
    for (int i = 1; i < 7; ++i)
        appendParity(out.modules, digits[i], parity[i - 1] == 'B');
    out.modules += kCentre;
    for (int i = 7; i < 13; ++i)
        appendSetC(out.modules, digits[i]);
    out.modules += kGuard;
}

void upcA(const EncodeOptions& options, Encoding& out)
{
    if (options.checksum) {
        // The text is the number without its check digit (or with one to replace): padding
        // to 11 first keeps every digit typed. Like UPC-E, UPC-A always takes the modulo-10
        // digit, as the bars need twelve digits whatever the method.
        out.text = zeroPad(out.text, 11);
        out.text.resize(11);
        out.text.push_back(modulo10CheckDigit(out.text));
    } else {
        completeRetailNumber(out.text, 12, "UPC_A", modulo10);
    }
    out.modules += kGuard;
    for (int i = 0; i < 6; ++i)
        appendSetA(out.modules, out.text[i]);
    out.modules += kCentre;
    for (int i = 6; i < 12; ++i)
        appendSetC(out.modules, out.text[i]);
    out.modules += kGuard;
}

char upcE0CheckDigit(std::string_view digits) { return upcECheckDigit('0', digits); }
char upcE1CheckDigit(std::string_view digits) { return upcECheckDigit('1', digits); }

// UPC-E: six digits and the check digit of the UPC-A number they stand for; the parity row of
// the check digit tells the reader that digit and the number system (E0: row as is, E1: row
// inverted).
void upcE(bool system1, const EncodeOptions& options, Encoding& out)
{
    const auto checkDigit = system1 ? upcE1CheckDigit : upcE0CheckDigit;
    if (options.checksum) {
        // Six digits are padded to six, not seven, so the last one typed is not pushed out by
        // the check digit.
        out.text = zeroPad(out.text, 6);
        out.text.resize(6);
        out.text.push_back(checkDigit(out.text));
    } else {
        completeRetailNumber(out.text, 7, system1 ? "UPC_E1" : "UPC_E0", checkDigit);
    }
    const std::string_view parity = p::kUpcEParity[digitValue(out.text[6])];
    out.modules += kGuard;
    for (int i = 0; i < 6; ++i)
        appendParity(out.modules, out.text[i], (parity[i] == 'E') != system1);
    out.modules += "050505";
}

void supplement5(const EncodeOptions& options, Encoding& out)
{
    out.text = zeroPad(out.text, 5);
    const std::string_view d = out.text;
    const int odd = digitValue(d[0]) + digitValue(d[2]) + digitValue(d[4]);
    const int even = digitValue(d[1]) + digitValue(d[3]);
    const int c = (3 * odd + 9 * even) % 10;
    if (options.checksum) {
        out.text.resize(5);
        out.text.push_back(static_cast<char>('0' + c));
    }
    const std::string_view parity = p::kUpcEParity[c].substr(1);
    out.modules += "506";
    for (int i = 0; i < 5; ++i) {
        if (i > 0)
            out.modules += "05";
        appendParity(out.modules, out.text[i], parity[i] == 'E');
    }
}

void supplement2(Encoding& out)
{
    out.text = zeroPad(out.text, 2);
    int value = 0;
    for (char c : out.text)
        value = (value * 10 + digitValue(c)) % 4;
    const std::string_view parity = p::kSupp2Parity[value];
    out.modules += "506";
    appendParity(out.modules, out.text[0], parity[0] == 'E');
    out.modules += "05";
    appendParity(out.modules, out.text[1], parity[1] == 'E');
}

} // namespace

void encodeEanUpc(TBarcodeType type, const EncodeOptions& options, Encoding& out)
{
    switch (type) {
    case bcCodeEAN8: ean8(options, out); break;
    case bcCodeEAN13: ean13(options, out); break;
    case bcCodeUPC_A: upcA(options, out); break;
    case bcCodeUPC_E0: upcE(false, options, out); break;
    case bcCodeUPC_E1: upcE(true, options, out); break;
    case bcCodeUPC_Supp5: supplement5(options, out); break;
    default: supplement2(out); break;
    }
}

} // namespace tessaly::barcode::detail
