#include "base/NumberFormat.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <limits>
#include <vector>

using namespace NumberFormat;

TEST(NumberFormat, GeneralFormatCases)
{
    struct Case { double value; char sep; const char* expected; };
    const Case cases[] = {
        {0, '.', "0"},
        {-0.0, '.', "0"},
        {1, ',', "1"},
        {12.5, ',', "12,5"},
        {-12.5, '.', "-12.5"},
        {double(0.1f), ',', "0,100000001490116"},
        {0.1, '.', "0.1"},
        {1.0 / 3.0, '.', "0.333333333333333"},
        {123456789012345.0, '.', "123456789012345"},
        {999999999999999.0, '.', "999999999999999"},
        {1e15, '.', "1E15"},
        {1.5e20, ',', "1,5E20"},
        {9.9e-6, ',', "9,9E-6"},
        {1e-5, '.', "0.00001"},
        {1.25e-5, '.', "0.0000125"},
        {0.7999999999999999, '.', "0.8"},
        {2100, ',', "2100"},
        {-3.5e-7, '.', "-3.5E-7"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatGeneral(c.value, Format{c.sep}), c.expected) << "value " << c.value;
}

TEST(NumberFormat, GeneralFormatOfExtendedValuesSwitchesToScientificLikeDoubles)
{
    // Just below 1e-5 the 15 digits round up to 1e-5; the value is still below it.
    const double justBelow = std::nextafter(1e-5, 0.0);
    const long double justBelowExtended = std::nextafter(1e-5L, 0.0L);
    struct Case { long double value; const char* expected; };
    const Case cases[] = {
        {justBelowExtended, "1E-5"},
        {-justBelowExtended, "-1E-5"},
        {1e-5L, "0,00001"},
        {9.9e-6L, "9,9E-6"},
        {1.5e20L, "1,5E20"},
        {0.1L, "0,1"},
        {-0.0L, "0"},
    };
    EXPECT_EQ(formatGeneral(justBelow, Comma), "1E-5");
    for (const Case& c : cases)
        EXPECT_EQ(formatGeneral(c.value, Comma), c.expected) << "value " << double(c.value);
}

TEST(NumberFormat, FixedPatternsRoundHalfAwayOnTheBinaryValue)
{
    struct Case { long double value; const char* pattern; char sep; const char* expected; };
    const Case cases[] = {
        {2.5, "0", '.', "3"},
        {7.5, "0", ',', "8"},
        {-2.5, "0", '.', "-3"},
        {0.125, "0.00", ',', "0,13"},
        {0.375, "0.00", '.', "0.38"},
        {1.005, "0.00", '.', "1.00"},  // 1.005 is stored below the half
        {123.45670318603515625L, "0.0000", ',', "123,4567"},
        {123.45670318603515625L, "0.00", ',', "123,46"},
        {123.45670318603515625L, "0.000", ',', "123,457"},
        {0, "0.000", ',', "0,000"},
        {-0.0001, "0.00", '.', "0.00"},
        {-0.4, "0", '.', "0"},
        {9.99, "0.0", '.', "10.0"},
        {1234567.25, ",0.0", ',', "1,234,567,3"},
        {1234567.25, ",0.0", '.', "1,234,567.3"},
        {999.96, ",0.0", '.', "1,000.0"},
        {-1234.5, ",0", '.', "-1,235"},
        {100, ",0", '.', "100"},
        {75, "0.00", ',', "75,00"},
        {0.25, "0.0000", '.', "0.2500"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatFixed(c.value, c.pattern, Format{c.sep}), c.expected)
            << "value " << double(c.value) << " " << c.pattern;
}

TEST(NumberFormat, PixelRoundingIsHalfToEven)
{
    EXPECT_EQ(rnd(20.5), 20);
    EXPECT_EQ(rnd(7.5), 8);
    EXPECT_EQ(rnd(-0.5), 0);
    EXPECT_EQ(rnd(-1.5), -2);
    EXPECT_EQ(rnd(2.4999), 2);
}

TEST(NumberFormat, RoundingSaturatesOutsideTheIntegerRange)
{
    // A corner or an energy far beyond the drawing must not convert out of range.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(rnd(1e300), std::numeric_limits<int>::max());
    EXPECT_EQ(rnd(-inf), std::numeric_limits<int>::min());
    EXPECT_EQ(rnd(2147483646.5), 2147483646);
    EXPECT_EQ(rnd(nan), 0);
    EXPECT_EQ(roundEven(1e30), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(roundEven(-1e30), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(roundEven(nan), 0);
    EXPECT_EQ(roundEven(-2.5), -2);
}

TEST(NumberFormat, ParsesWithTheGivenSeparatorOnly)
{
    EXPECT_DOUBLE_EQ(parseDouble("12,5", Comma), 12.5);
    EXPECT_DOUBLE_EQ(parseDouble("  -,5\t", Comma), -0.5);
    EXPECT_DOUBLE_EQ(parseDouble("3,", Comma), 3.0);
    EXPECT_DOUBLE_EQ(parseDouble("1,5E3", Comma), 1500.0);
    EXPECT_DOUBLE_EQ(parseDouble("+2e-2", Comma), 0.02);
    EXPECT_THROW(parseDouble("12.5", Comma), ConversionError);
    EXPECT_DOUBLE_EQ(parseDouble("12.5", Point), 12.5);
    const char* bad[] = {"", " ", "abc", "1e", "1e+", ".", "NaN", "INF", "inf", "1e400", "1e-400",
                         "1,5", "--1", "1 2", "0x10", "1.5.2", "\xd9\xa3"};
    for (const char* b : bad) EXPECT_THROW(parseDouble(b, Point), ConversionError) << b;
    EXPECT_DOUBLE_EQ(parseDouble("0e-400", Point), 0.0);
}

TEST(NumberFormat, FlagsAndGeneralFormatFollowTheGivenSeparator)
{
    double v = 0;
    EXPECT_TRUE(tryParseDouble("12,5", v, Comma));
    EXPECT_EQ(v, 12.5);
    EXPECT_TRUE(tryParseDouble(" -1.5e2 ", v, Point));
    EXPECT_EQ(v, -150);
    EXPECT_FALSE(tryParseDouble("12.5", v, Comma));
    EXPECT_FALSE(tryParseDouble("12,5", v, Point));
    EXPECT_FALSE(parseFlag("0,0", Comma));
    EXPECT_TRUE(parseFlag("0,5", Comma));
    EXPECT_THROW(parseFlag("0,5", Point), ConversionError);
    EXPECT_EQ(formatGeneral(2.5, Comma), "2,5");
    EXPECT_EQ(formatGeneral(2.5, Point), "2.5");
    EXPECT_EQ(formatGeneral(1.5e-7, Comma), "1,5E-7");
}

// Short numbers take a shortcut (one exact division or product); every value must still be
// the correctly rounded one, bit for bit, as the general conversion gives it.
TEST(NumberFormat, ParsedValuesAreCorrectlyRoundedOnBothSidesOfTheShortcut)
{
    auto reference = [](std::string text) {
        for (char& c : text)
            if (c == ',') c = '.';
        if (!text.empty() && text[0] == '+') text.erase(0, 1);
        double v = 0;
        std::from_chars(text.data(), text.data() + text.size(), v);
        return v;
    };
    auto same = [&](const std::string& text) {
        const double v = parseDouble(text, Comma);
        const double r = reference(text);
        EXPECT_EQ(std::memcmp(&v, &r, sizeof v), 0) << text << ": " << v << " vs " << r;
        // The same text with a point.
        std::string dotted = text;
        for (char& c : dotted)
            if (c == ',') c = '.';
        double e = 0;
        EXPECT_TRUE(tryParseDouble(dotted, e, Point)) << dotted;
        EXPECT_EQ(std::memcmp(&e, &r, sizeof e), 0) << dotted << ": " << e << " vs " << r;
    };
    const char* edges[] = {"9007199254740992", "9007199254740993", "9007199254740995", "18014398509481985",
                           "1e22", "1e23", "9007199254740993e-22", "1234567890123456789", "12345678901234567890",
                           "0,1", "0,3", "2,675", "1,0000000000000002", "0,000000000000000000001", "4,35",
                           "-0", "-0,0", "+7,25e-3", "1e-22", "1e-23", "123456789e-30",
                           "3,", ",5", "-,5", "-0,", "999999999999999", "99999999999999,9", "9999999999999999",
                           "0,000000000000001", "0000000000000001,5", "-123456789012345"};
    for (const char* e : edges) same(e);
    std::mt19937_64 rng(7);
    for (int k = 0; k < 200000; ++k) {
        std::string t = rng() % 2 ? "-" : "";
        const int digits = 1 + int(rng() % 20);
        const int point = int(rng() % size_t(digits + 1));  // digits after the separator
        for (int j = 0; j < digits; ++j) {
            if (j == digits - point) t += ',';
            t += char('0' + rng() % 10);
        }
        if (rng() % 3 == 0) {
            t += 'e';
            t += std::to_string(int(rng() % 60) - 30);
        }
        same(t);
    }
}

TEST(NumberFormat, ParsesIntegersAndFlags)
{
    EXPECT_EQ(parseInt32(" 42 "), 42);
    EXPECT_EQ(parseInt32("-2147483648"), INT32_MIN);
    EXPECT_EQ(parseInt32("2147483647"), INT32_MAX);
    const char* bad[] = {"2147483648", "1.5", "1,0", "", "x", "+", "12a"};
    for (const char* b : bad) EXPECT_THROW(parseInt32(b), ConversionError) << b;
    EXPECT_TRUE(parseFlag("True", Point));
    EXPECT_TRUE(parseFlag("tRUE", Point));
    EXPECT_FALSE(parseFlag("FALSE", Point));
    EXPECT_FALSE(parseFlag("0", Point));
    EXPECT_TRUE(parseFlag("-1", Point));
    EXPECT_THROW(parseFlag("yes", Point), ConversionError);
}

TEST(NumberFormat, SplitsFieldsWithQuotes)
{
    struct Case { const char* line; std::vector<std::string> fields; };
    const std::vector<Case> cases = {
        {"a\tb\t\tc", {"a", "b", "", "c"}},
        {"", {""}},
        {"a\t", {"a", ""}},
        {"\"x\ty\"\tz", {"x\ty", "z"}},
        {"\"say \"\"hi\"\"\"\t1", {"say \"hi\"", "1"}},
        {"\"ab\"cd\te", {"abcd", "e"}},
        {"\"open\tall", {"open\tall"}},
        {" sp ace \t", {" sp ace ", ""}},
    };
    for (const Case& c : cases) EXPECT_EQ(splitFields(c.line), c.fields) << c.line;
    EXPECT_EQ(splitFields("1,2,,3", ','), (std::vector<std::string>{"1", "2", "", "3"}));
}

namespace {

// The general format as printf gives it: "%.14e", then the digits laid out. The fast formatter
// must give these bytes for every double.
std::string generalDaPrintf(double value, char separator)
{
    if (value == 0 || std::isnan(value)) return "0";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
    std::string digits;
    const char* p = buf;
    for (; *p != 'e'; ++p)
        if (*p != '.') digits.push_back(*p);
    const int exponent = std::atoi(p + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string out = value < 0 ? "-" : "";
    if (std::fabs(value) < 1e-5 || exponent >= 15 || exponent < -5) {
        out += digits.substr(0, 1);
        if (digits.size() > 1) out += separator + digits.substr(1);
        return out + "E" + std::to_string(exponent);
    }
    if (exponent < 0) return out + "0" + separator + std::string(size_t(-exponent - 1), '0') + digits;
    const size_t intLen = size_t(exponent) + 1;
    if (digits.size() <= intLen) return out + digits + std::string(intLen - digits.size(), '0');
    return out + digits.substr(0, intLen) + separator + digits.substr(intLen);
}

} // namespace

TEST(NumberFormat, GeneralFormatMatchesPrintfOnMillionsOfValues)
{
    std::mt19937_64 rng(2026);
    std::vector<double> valori{
        // Ties at the 15th digit (exact binary values), round to even either way.
        1000000000000005.0, 1000000000000015.0, 100000000000000.5, 100000000000001.5, 0.5, 2.5e-6,
        // Where the layout changes.
        1e-5, std::nextafter(1e-5, 0.0), std::nextafter(1e-5, 1.0), 9.999999999999995e-6, 1e15,
        std::nextafter(1e15, 0.0), 999999999999999.5, 1e14, 0.0001, 0.00099999999999999995,
        std::numeric_limits<double>::min(), std::numeric_limits<double>::denorm_min(),
        std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest()};
    std::uniform_int_distribution<int> esponente(-12, 16);
    std::uniform_real_distribution<double> mantissa(-10, 10);
    std::uniform_int_distribution<long long> intero(-99999999, 99999999);
    for (int k = 0; k < 300'000; ++k) {
        // Any bit pattern: every exponent, subnormals, NaN and infinities among them.
        const uint64_t bits = rng();
        double qualunque;
        std::memcpy(&qualunque, &bits, sizeof qualunque);
        valori.push_back(qualunque);
        // Values of a table's size: speeds, times, energies, masses.
        valori.push_back(mantissa(rng) * std::pow(10.0, esponente(rng)));
        // Decimals with few digits, where trailing zeros and ties at the 15th digit are common.
        valori.push_back(double(intero(rng)) / std::pow(10.0, esponente(rng) % 9 + 3));
        valori.push_back(double(float(mantissa(rng) * 1000)));
    }
    size_t errori = 0;
    for (double v : valori)
        for (char separatore : {',', '.'}) {
            const std::string atteso = generalDaPrintf(v, separatore);
            const std::string dato = formatGeneral(v, Format{separatore});
            if (dato != atteso && ++errori <= 10)
                ADD_FAILURE() << "bits " << std::hex << std::bit_cast<uint64_t>(v) << ": " << dato << " instead of "
                              << atteso;
        }
    EXPECT_EQ(errori, 0u) << "of " << 2 * valori.size();
}
