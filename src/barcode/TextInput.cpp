// Shared text checks of the barcode engine.
#include "barcode/TextInput.h"

#include "barcode/BarcodeTypes.h"

namespace tessaly::barcode {

namespace {
// Compared as unsigned, so bytes above 127 are never blank.
constexpr bool isBlank(char c) { return static_cast<unsigned char>(c) <= 32; }
} // namespace

std::string_view trimBlanks(std::string_view text)
{
    // An all-blank text ends as an empty view. The result still points into the caller's storage.
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool isDigitText(std::string_view text, bool allowFnc1)
{
    for (char c : text)
        if (!isDigit(c) && !(allowFnc1 && c == kFnc1))
            return false;
    return true;
}

std::string zeroPad(std::string_view text, std::size_t length)
{
    std::string padded;
    // A text already at `length` or longer gets no zeros and is copied unchanged.
    if (text.size() < length)
        padded.assign(length - text.size(), '0');
    padded.append(text);
    return padded;
}

int weightedSumFromRight(std::string_view digits)
{
    int sum = 0;
    int weight = 3;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        sum += weight * digitValue(*it);
        // The weight alternates between 3 and 1 (4 - 3 = 1, 4 - 1 = 3); for "12" the sum is 2 x 3
        // + 1 x 1 = 7.
        weight = 4 - weight;
    }
    return sum;
}

char modulo10CheckDigit(std::string_view digits)
{
    const int r = weightedSumFromRight(digits) % 10;
    // A remainder of 0 gives '0' rather than 10; for "12", 7 % 10 = 7, so the check digit is '3'.
    return static_cast<char>('0' + (r == 0 ? 0 : 10 - r));
}

std::string expandUpcE(char system, std::string_view six)
{
    // The text is padded to six digits first so that d[0]..d[5] all exist. For example, "123450"
    // with system '0' expands to "0" + "12000" + "00345".
    const std::string d = zeroPad(six, 6);
    std::string manufacturer, product;
    switch (d[5]) {
    case '0': case '1': case '2':
        manufacturer = {d[0], d[1], d[5], '0', '0'};
        product = {'0', '0', d[2], d[3], d[4]};
        break;
    case '3':
        manufacturer = {d[0], d[1], d[2], '0', '0'};
        product = {'0', '0', '0', d[3], d[4]};
        break;
    case '4':
        manufacturer = {d[0], d[1], d[2], d[3], '0'};
        product = {'0', '0', '0', '0', d[4]};
        break;
    default:
        manufacturer = d.substr(0, 5);
        product = {'0', '0', '0', '0', d[5]};
        break;
    }
    return system + manufacturer + product;
}

char upcECheckDigit(char system, std::string_view six)
{
    // Only the first six characters are used, and a shorter text is zero-padded by expandUpcE.
    return modulo10CheckDigit(expandUpcE(system, six.substr(0, 6)));
}

} // namespace tessaly::barcode
