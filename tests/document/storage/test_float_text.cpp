// The stored float format: six significant digits, no leading zero, short scientific form.
#include "document/storage/XmlValues.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>
#include <limits>

using namespace tessaly::document;

TEST(FloatText, WritesTheStoredFormat)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {297, "297"},
        {0.25, ".25"},
        {5.905512f, "5.90551"},
        {123.4567f, "123.457"},
        {-0.0001, "-1E-4"},
        {0.005, "5E-3"},
        {0.05, ".05"},
        {0, "0"},
        {-0.0, "0"},
        {210, "210"},
        {-2.5, "-2.5"},
        {0.1f, ".1"},
        {1e-10, "1E-10"},
        {1234.125, "1234.12"},        // exact tie: half to even
        {1234.375, "1234.38"},        // exact tie: half to even, upwards
        {999999.5, "1000000"},        // rounding carries into a new digit
        {12345678, "12345700"},       // point position 8: still positional
        {123456789, "1.23457E8"},     // point position 9: scientific
        {100000000, "1E8"},
        {std::numeric_limits<double>::infinity(), "0"},
        {-std::numeric_limits<double>::infinity(), "0"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloat(c.value), c.text) << c.value;
}

TEST(FloatText, OtherSignificantDigits)
{
    EXPECT_EQ(FormatFloat(3.14159265, 3), "3.14");
    EXPECT_EQ(FormatFloat(3.14159265, 9), "3.14159265");
    EXPECT_EQ(FormatFloat(12345, 1), "1E4");    // point position 5 > 1 + 2
    EXPECT_EQ(FormatFloat(125, 2), "120");      // exact tie, even
    for (int digits : {0, 10, -1})
        EXPECT_THROW(
            {
                try {
                    FormatFloat(1, digits);
                } catch (const StorageError& e) {
                    EXPECT_STREQ(e.what(), "Significant digits out of range");
                    throw;
                }
            },
            StorageError);
}

TEST(FloatText, ReadsTolerantly)
{
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {".25", 0.25}, {"5E-3", 0.005}, {"-1E-4", -0.0001}, {"66,67", 66.67}, {" 12.5 ", 12.5},
        {"+3", 3},     {"1e2", 100},    {"", std::nullopt}, {"abc", std::nullopt},
        {"1.5x", std::nullopt}, {"inf", std::nullopt}, {"nan", std::nullopt},
        {"1E999", std::nullopt}, {"0x10", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseFloat(c.text), c.value) << c.text;
}

TEST(FloatText, PlainDecimalsReadAsTheCorrectlyRoundedValue)
{
    // Plain decimals up to 15 digits take a short path; it must give what from_chars gives.
    const std::string fixed[] = {"0", "-0", "5.", "-.5", "007", "20.125", "0.1", "-297",
                                 "123456789012345", "1234567890123456", "0.000000000000001",
                                 "9.99999999999999", "1.7976931348623",
                                 "12345678901234567890123.5", "-99999999999999999999"};
    std::vector<std::string> texts(std::begin(fixed), std::end(fixed));
    for (std::uint64_t i = 1; i < 4000; ++i) {
        std::string digits = std::to_string(i * 2654435761u % 1000000007u);
        digits.insert(i % digits.size(), ".");
        texts.push_back((i % 3 == 0 ? "-" : "") + digits);
    }
    for (const std::string& text : texts) {
        double expected = 0;
        std::from_chars(text.data() + (text[0] == '-'), text.data() + text.size(), expected);
        if (text[0] == '-')
            expected = -expected;
        const std::optional<double> read = ParseFloat(text);
        ASSERT_TRUE(read) << text;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(*read), std::bit_cast<std::uint64_t>(expected)) << text;
    }
}

TEST(FloatText, EighthsAndWholeNumbersAreTheirShortestText)
{
    // These take a short path: its text must be the shortest one that reads back as the float.
    std::vector<double> values;
    for (int k = -8000; k < 8000; ++k)
        values.push_back(k / 8.0);
    for (int n = 1000; n < 1000000; n += 7)
        values.push_back(n);
    values.insert(values.end(), {999.875, 999999, -999999, 1000.5, 1000000});
    for (double v : values) {
        char text[64];
        const auto end = std::to_chars(text, text + sizeof text, float(v), std::chars_format::fixed).ptr;
        std::string expected(text, end);
        if (expected.starts_with("0.") || expected.starts_with("-0."))
            expected.erase(expected.find('0'), 1);
        ASSERT_EQ(FormatFloat(v), expected) << v;
    }
}

TEST(FloatText, EveryWrittenFloatReadsBackWithinSixDigits)
{
    for (int i = 0; i < 3000; ++i) {
        const double v = (i * 7919 % 100003 - 50000) * std::pow(10.0, i % 17 - 8) / 7.0;
        const std::string text = FormatFloat(v);
        const double back = ParseFloat(text).value_or(-12345);
        EXPECT_NEAR(back, v, std::fabs(v) * 5e-6) << text;
        EXPECT_LE(text.size(), 12u) << text;
    }
}

// The digits written are the exact value rounded to the significant digits (half to even on exact
// ties), whichever way they are found: compared with the correctly rounded scientific text, for
// floats and doubles of every size, short (12.7f, 0.125) and long (1/7) alike.
TEST(FloatText, DigitsAreTheCorrectlyRoundedValue)
{
    std::uint64_t seed = 88172645463325252ull;
    const auto next = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        return seed;
    };
    for (int i = 0; i < 200000; ++i) {
        const std::uint64_t r = next();
        const int digits = 1 + int(r % 9);
        double v;
        switch (i % 4) {
        case 0: v = double(float(int(r >> 20) % 200000) / 8.0f); break;          // short decimals
        case 1: v = double(float(int(r >> 20) % 2000000) / 10.0f) * 1e-3; break;  // typed millimetres
        case 2: v = double(std::bit_cast<float>(std::uint32_t(r >> 32) & 0x7f7fffffu)); break;
        default: v = std::bit_cast<double>(r & 0x7fefffffffffffffull); break;
        }
        if (!std::isfinite(v) || v == 0)
            continue;
        char expected[64];
        const auto end = std::to_chars(expected, expected + sizeof expected, v, std::chars_format::scientific,
                                       digits - 1).ptr;
        const double rounded = std::strtod(std::string(expected, end).c_str(), nullptr);
        if (!std::isfinite(rounded))
            continue;   // rounded beyond the largest double: no number to compare with
        ASSERT_EQ(ParseFloat(FormatFloat(v, digits)).value_or(-1), rounded) << v << " " << digits;
    }
}
