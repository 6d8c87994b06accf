// EAN-13, EAN-8, UPC-A and UPC-E check digits against libzint, an independent encoder: a value one
// digit short is completed with the digit zint computes, the full value with that digit encodes
// the same bars as zint's, and the full value with any other last digit is refused, the message
// naming the digit expected.
#include "barcode/BarcodeError.h"
#include "barcode/Encoder.h"
#include "TestHelpers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#ifdef TESSALY_HAVE_ZINT
#include <zint.h>
#endif

namespace tessaly::barcode {
namespace {

struct Symbology {
    const char* name;      // as the engine's messages name it
    TBarcodeType type;
    int zintType;
    const char* zintPrefix; // the number system zint takes in front of UPC-E data
};

#ifdef TESSALY_HAVE_ZINT
constexpr Symbology kSymbologies[] = {
    {"EAN13", bcCodeEAN13, BARCODE_EANX, ""},
    {"EAN8", bcCodeEAN8, BARCODE_EANX, ""},
    {"UPC_A", bcCodeUPC_A, BARCODE_UPCA, ""},
    {"UPC_E0", bcCodeUPC_E0, BARCODE_UPCE, "0"},
    {"UPC_E1", bcCodeUPC_E1, BARCODE_UPCE, "1"},
};

struct Zint {
    std::string text;   // the human-readable digits, check digit last
    std::string bits;   // the first row of modules, "1" dark
};

Zint ZintEncode(int type, const std::string& data)
{
    std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol(ZBarcode_Create(), ZBarcode_Delete);
    symbol->symbology = type;
    const int error = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(data.data()),
                                      int(data.size()));
    EXPECT_LT(error, ZINT_ERROR) << data << ": " << symbol->errtxt;
    Zint out{reinterpret_cast<const char*>(symbol->text), {}};
    for (int x = 0; x < symbol->width; ++x)
        out.bits.push_back(((symbol->encoded_data[0][x / 8] >> (x % 8)) & 1) ? '1' : '0');
    while (!out.bits.empty() && out.bits.back() == '0')
        out.bits.pop_back();
    return out;
}

// Data without check digit: a few spread over the digit range, one whose check digit is 0, and
// for UPC-E every form of the sixth digit (0-2, 3, 4, 5-9), which decides how it is expanded.
std::vector<std::string> DataFor(TBarcodeType type)
{
    switch (type) {
    case bcCodeEAN13: return {"590123412345", "400638133393", "978020137962", "000000000000", "123456789012", "871125300120"};
    case bcCodeEAN8: return {"9638507", "5512345", "0000000", "1234567", "7351353"};
    case bcCodeUPC_A: return {"03600029145", "01234567890", "00000000000", "72527273070", "98765432109"};
    default: return {"123450", "654329", "123451", "123452", "123453", "123454", "123455", "987659", "000000"};
    }
}

class CheckDigits : public ::testing::TestWithParam<Symbology> {};

TEST_P(CheckDigits, AsZintComputesThem)
{
    const Symbology& s = GetParam();
    const ModuleWidths unit = moduleWidths(1, 2.0);
    for (const std::string& data : DataFor(s.type)) {
        const Zint zint = ZintEncode(s.zintType, s.zintPrefix + data);
        const std::string full = zint.text.substr(std::strlen(s.zintPrefix));
        ASSERT_EQ(full.size(), data.size() + 1) << zint.text;

        // One digit short: completed, with zint's bars.
        const Encoding completed = encode(s.type, data);
        EXPECT_EQ(completed.text, full) << s.name << " " << data;
        EXPECT_EQ(test::toBits(completed.modules, unit), zint.bits) << s.name << " " << data;

        // Full length and right: the same symbol.
        EXPECT_EQ(encode(s.type, full).modules, completed.modules) << full;

        // Full length with any other last digit: refused, naming the digit expected.
        for (char wrong = '0'; wrong <= '9'; ++wrong) {
            if (wrong == full.back())
                continue;
            const std::string bad = data + wrong;
            try {
                encode(s.type, bad);
                ADD_FAILURE() << bad << " encoded";
            } catch (const BarcodeError& e) {
                EXPECT_EQ(std::string(e.what()), wrongCheckDigitMessage(s.name, full.back())) << bad;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Retail, CheckDigits, ::testing::ValuesIn(kSymbologies),
                         [](const auto& info) { return std::string(info.param.name); });
#else
TEST(CheckDigits, AsZintComputesThem)
{
    if (std::getenv("CI"))
        FAIL() << "libzint (Debian libzint-dev) is missing";
    GTEST_SKIP() << "libzint (Debian libzint-dev) is missing: check digits not compared";
}
#endif

// Shorter values are padded to full length as the bars carry them, and then checked like a
// full value: "123" as an EAN-13 is 0000000000123, whose check digit 3 is right.
TEST(CheckDigits, ShortValuesArePaddedThenChecked)
{
    EXPECT_EQ(encode(bcCodeEAN13, "123").text, "0000000000123");
    EXPECT_EQ(encode(bcCodeUPC_A, "123").text, "000000000123");
    EXPECT_THROW(encode(bcCodeEAN13, "124"), BarcodeError);
    EXPECT_THROW(encode(bcCodeEAN8, "12"), BarcodeError);
    for (const auto& [type, text] : {std::pair{bcCodeUPC_A, "0123456789012"}, std::pair{bcCodeUPC_E0, "12345670"}}) {
        try {
            encode(type, text);
            ADD_FAILURE() << text << " encoded";
        } catch (const BarcodeError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("Invalid Text len (UPC_", 0), 0u) << e.what();
        }
    }
}

} // namespace
} // namespace tessaly::barcode
