// Encoding edge cases: input checks, text rewrites, rejected inputs and exact module strings.
#include "barcode/BarcodeError.h"
#include "barcode/Encoder.h"
#include "barcode/Patterns.h"

#include <gtest/gtest.h>

namespace tessaly::barcode {
namespace {

namespace p = patterns;

// Runs a pattern-table entry through the library's appendWidthDigits, so expectations below are
// written as table entries rather than long module strings.
std::string widthDigits(std::string_view digits)
{
    std::string modules;
    appendWidthDigits(modules, digits);
    return modules;
}

// A one-character string holding kFnc1, so the function character can be joined into test texts
// with +.
const std::string kFnc1Text(1, kFnc1);

struct RewriteCase {
    const char* name;
    TBarcodeType type;
    std::string text;
    bool checksum;
    std::string expectedText; // Text after encoding
};

class Rewrites : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(Rewrites, TextAfterEncoding)
{
    const RewriteCase& c = GetParam();
    // Only the stored text is compared here. The checksum method is always csmModulo10, and only
    // the flag varies between cases.
    EXPECT_EQ(encode(c.type, c.text, {c.checksum, csmModulo10}).text, c.expectedText);
}

// Check digits can be traced by hand. For EAN-13 590123412345, weights 1,3,1,3… give a sum of 83,
// so the digit is 7. For UPC-A 3600029145, padded to 03600029145, three times the odd-position sum
// 14 plus the even sum 16 gives 58, so the digit is 2.
INSTANTIATE_TEST_SUITE_P(
    Barcode, Rewrites,
    ::testing::Values(
        RewriteCase{"NumericTrimmedAndCompleted", bcCodeEAN13, " \t590123412345\r\n", false, "5901234123457"},
        RewriteCase{"InterleavedOddGetsLeadingZero", bcCode_2_5_interleaved, " 123 ", false, "0123"},
        RewriteCase{"InterleavedEvenUnchanged", bcCode_2_5_interleaved, "1234", false, "1234"},
        RewriteCase{"Code128COddGetsLeadingZero", bcCode128C, "12345", false, "012345"},
        // The check digit is encoded but not stored; it counts for the leading zero.
        RewriteCase{"Ean128CCheckDigitNotStored", bcCodeEAN128C, "123", true, "123"},
        RewriteCase{"Ean128COddWithCheckDigit", bcCodeEAN128C, "1234", true, "01234"},
        RewriteCase{"UpcAPadded", bcCodeUPC_A, "123", false, "000000000123"},
        RewriteCase{"UpcAShortNumberKeptWithChecksum", bcCodeUPC_A, "3600029145", true, "036000291452"},
        RewriteCase{"UpcACheckDigitReplacesTwelfth", bcCodeUPC_A, "036000291459", true, "036000291452"},
        RewriteCase{"UpcEPaddedAndCompleted", bcCodeUPC_E0, "12345", true, "0123457"},
        RewriteCase{"UpcEWithoutChecksumCompleted", bcCodeUPC_E0, "123450", false, "1234505"},
        RewriteCase{"Supp5CheckDigit", bcCodeUPC_Supp5, "52495", true, "524951"},
        RewriteCase{"Supp2Padded", bcCodeUPC_Supp2, "7", false, "07"},
        RewriteCase{"Code39KeepsText", bcCode39, " abc ", false, " abc "},
        RewriteCase{"Ean13PaddedInText", bcCodeEAN13, "123", false, "0000000000123"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ErrorCase {
    const char* name;
    TBarcodeType type;
    std::string text;
    bool checksum;
    std::string message;
};

class Errors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(Errors, RaiseTheUserMessage)
{
    const ErrorCase& c = GetParam();
    // If encode returns, FAIL ends the test. An exception of another type is not caught here, and
    // gtest reports it as a failure.
    try {
        encode(c.type, c.text, {c.checksum, csmModulo10});
        FAIL() << "no error";
    } catch (const BarcodeError& e) {
        EXPECT_EQ(std::string(e.what()), c.message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Barcode, Errors,
    ::testing::Values(
        ErrorCase{"LetterInEan13", bcCodeEAN13, "12345A789012", false, "Numeric/Numerique"},
        ErrorCase{"InnerBlankInItf", bcCode_2_5_interleaved, "12 34", false, "Numeric/Numerique"},
        ErrorCase{"Fnc1OutsideCode128", bcCodeEAN13, "12345678901" + kFnc1Text, false,
                  "Numeric/Numerique"},
        ErrorCase{"Ean13Of14Digits", bcCodeEAN13, "12345678901234", false, "Invalid Text len (EAN13)"},
        ErrorCase{"Ean13Of13DigitsWithChecksum", bcCodeEAN13, "1234567890123", true,
                  "Invalid Text len (EAN13)"},
        ErrorCase{"Ean8Of9Digits", bcCodeEAN8, "123456789", false, "Invalid Text len (EAN8)"},
        ErrorCase{"LowerCaseInCode93", bcCode93, "Ab", false, "TAsBarcode:Code93 bad Data <Ab>"},
        ErrorCase{"TypeOutOfRange", static_cast<TBarcodeType>(23), "1", false,
                  "TAsBarcode: wrong BarcodeType"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Encode, BlankTextGivesNoModules)
{
    // Twelve combinations (four types by three blank texts) must each give an empty module string.
    // The type's number is printed on failure.
    for (TBarcodeType type : {bcCode39, bcCodeEAN13, bcCode128B, bcCode_2_5_interleaved})
        for (const char* text : {"", "   ", "\t\r\n"})
            EXPECT_TRUE(encode(type, text).modules.empty()) << static_cast<int>(type);
}

TEST(Encode, Ean13LeadingZeroSelectsParityA)
{
    // The expected EAN-13 is guard 505, six left digits from set A, centre 05050, six right digits
    // from set C, then guard 505. The first digit 0 gets no pattern of its own and, per the test
    // name, selects set A for the whole left half.
    std::string expected = "505";
    for (char d : std::string("012345"))
        expected += p::kEanSetA[d - '0'];
    expected += "05050";
    for (char d : std::string("678905"))
        expected += p::kEanSetC[d - '0'];
    expected += "505";
    EXPECT_EQ(encode(bcCodeEAN13, "0012345678905").modules, expected);
}

TEST(Encode, Ean8WithChecksumKeepsLastSevenDigits)
{
    // With the checksum on, the nine digits keep their last seven, 1234567, plus a computed digit.
    // The weighted sum 3·1+2+3·3+4+3·5+6+3·7 is 60, so the digit is 0, which matches the explicit
    // 12345670.
    EXPECT_EQ(encode(bcCodeEAN8, "991234567", {true, csmModulo10}).modules,
              encode(bcCodeEAN8, "12345670").modules);
}

TEST(Encode, Code128CFiveDigitsEncodeLeadingZero)
{
    // start C, 01, 23, 45, check (105 + 1 + 46 + 135) % 103 = 81, stop
    const std::string expected = widthDigits(p::kCode128[105]) + widthDigits(p::kCode128[1]) +
                                 widthDigits(p::kCode128[23]) + widthDigits(p::kCode128[45]) +
                                 widthDigits(p::kCode128[81]) + widthDigits(p::kCode128Stop);
    EXPECT_EQ(encode(bcCode128C, "12345").modules, expected);
}

// The weighted sum of a long value passes the int range; the check character stays right.
TEST(Encode, Code128CheckCharacterOfAVeryLongValue)
{
    const std::size_t length = 7000;
    // The expected sum is held in int64. It is 104 + 94·(7000·7001/2) = 2,303,329,104, which is
    // above the 32-bit int maximum of 2,147,483,647. The value 94 is '~' minus 32, its Code 128
    // set B value.
    std::int64_t sum = 104;   // start B
    for (std::size_t position = 1; position <= length; ++position)
        sum += std::int64_t(position) * ('~' - 32);
    const std::string modules = encode(bcCode128B, std::string(length, '~')).modules;
    const std::string tail = widthDigits(p::kCode128[std::size_t(sum % 103)]) + widthDigits(p::kCode128Stop);
    ASSERT_GT(modules.size(), tail.size());
    EXPECT_EQ(modules.substr(modules.size() - tail.size()), tail);
}

TEST(Encode, Code128ALowerCaseBecomesSpace)
{
    // A lowercase letter in code set A encodes as a space, so both texts give the same modules.
    EXPECT_EQ(encode(bcCode128A, "AbC").modules, encode(bcCode128A, "A C").modules);
}

TEST(Encode, Code93ExtendedShiftsLowerCase)
{
    // Extended modes shift a lowercase letter. In Code 93, 'a' gives the same modules as '}'
    // followed by 'A'; in Code 39, it gives the same modules as '+A'.
    EXPECT_EQ(encode(bcCode93Extended, "a").modules, encode(bcCode93, "}A").modules);
    EXPECT_EQ(encode(bcCode39Extended, "a").modules, encode(bcCode39, "+A").modules);
}

TEST(Encode, Code39SkipsUnknownCharactersAndChecksModulo43)
{
    EXPECT_EQ(encode(bcCode39, "A~B").modules, encode(bcCode39, "AB").modules);
    // A (10) + B (11) = 21 = "L"; a sum of 0 uses "0", not "*".
    EXPECT_EQ(encode(bcCode39, "AB", {true, csmModulo10}).modules, encode(bcCode39, "ABL").modules);
    EXPECT_EQ(encode(bcCode39, "0", {true, csmModulo10}).modules, encode(bcCode39, "00").modules);
}

TEST(Encode, Code128CWithInnerFunction1KeepsEveryDigit)
{
    // "12" FNC1 "345" has an odd digit count: a leading 0 makes "012" FNC1 "345"; the lone
    // digits 2 and 5 go through code set B instead of becoming "00".
    const std::string text = "12" + kFnc1Text + "345";
    const Encoding encoding = encode(bcCode128C, text);
    EXPECT_EQ(encoding.text, "0" + text);
    int sum = 105, position = 1;
    std::string expected = widthDigits(p::kCode128[105]);
    // These are the symbol values after start C. 1 is "01" in set C, 100 switches to set B, 18 is
    // '2' in B, 99 switches back to C, 102 is FNC1, 34 is "34", 100 switches to B, and 21 is '5'.
    for (int v : {1, 100, 18, 99, 102, 34, 100, 21}) {
        expected += widthDigits(p::kCode128[v]);
        // The start value counts once with weight 1. Each following symbol, including the code
        // switches, is weighted by its position counted from 1.
        sum += v * position++;
    }
    expected += widthDigits(p::kCode128[sum % 103]) + widthDigits(p::kCode128Stop);
    EXPECT_EQ(encoding.modules, expected);
}

TEST(Encode, RewritesAreStable)
{
    for (TBarcodeType type : {bcCode_2_5_interleaved, bcCode128C, bcCodeUPC_A, bcCodeUPC_E1,
                              bcCodeUPC_Supp5, bcCodeEAN128C}) {
        // Encoding the rewritten text again, with the checksum still on, must leave both text and
        // modules unchanged, so a stored text prints again as it is.
        const Encoding once = encode(type, " 12345 ", {true, csmModulo10});
        const Encoding twice = encode(type, once.text, {true, csmModulo10});
        EXPECT_EQ(twice.text, once.text) << static_cast<int>(type);
        EXPECT_EQ(twice.modules, once.modules) << static_cast<int>(type);
    }
}

TEST(Encode, MsiCheckDigitOfLongTextsDoesNotOverflow)
{
    // Twelve digits in odd positions: N has twelve digits.
    const std::string digits(24, '9');
    const Encoding encoding = encode(bcCodeMSI, digits);
    // N = 999999999999, 2N = 1999999999998: digit sum 1 + 11 x 9 + 8 = 108; S = 12 x 9 = 108;
    // t = 216 % 10 = 6, check 4.
    const std::string check(p::kMsi[4]);
    // The check digit's pattern is read just before the final three modules, which this test takes
    // as the stop.
    EXPECT_EQ(encoding.modules.substr(encoding.modules.size() - 3 - check.size(), check.size()), check);
}

TEST(Modules, WidthsFollowTheRatio)
{
    // The first width is the base. The second is base times ratio rounded half to even (2.5 to 2,
    // 7.5 to 8). The third and fourth are 1.5 and 2 times the second, as all three cases bear out.
    EXPECT_EQ(moduleWidths(2, 2.0).width, (std::array<int, 4>{2, 4, 6, 8}));
    EXPECT_EQ(moduleWidths(1, 2.5).width, (std::array<int, 4>{1, 2, 3, 4})); // 2.5 rounds to 2
    EXPECT_EQ(moduleWidths(3, 2.5).width, (std::array<int, 4>{3, 8, 12, 16})); // 7.5 rounds to 8
    // The ratio is moved into a per-type range: 2.0 becomes 2.25 for 2 of 5 matrix, 3.5 becomes
    // 3.0 for Code 39, and 1.0 becomes 2.0 for EAN-13. Code 128 B keeps 1.0.
    EXPECT_EQ(clampRatio(bcCode_2_5_matrix, 2.0), 2.25);
    EXPECT_EQ(clampRatio(bcCode39, 3.5), 3.0);
    EXPECT_EQ(clampRatio(bcCodeEAN13, 1.0), 2.0);
    EXPECT_EQ(clampRatio(bcCode128B, 1.0), 1.0);
    // An element character outside the table throws. total sums the widths of a string's
    // characters, here one width 1 and three of width 4.
    EXPECT_THROW(moduleWidths(1, 2.0).element('4'), BarcodeError);
    EXPECT_EQ(moduleWidths(1, 2.0).total("58D3"), 1 + 4 + 4 + 4);
}

} // namespace
} // namespace tessaly::barcode
