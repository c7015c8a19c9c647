#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>
#include <cstdint>

/// Number parsing and formatting with an explicit format: nothing here reads a global, so any
/// thread may call it with the format its caller holds.
namespace NumberFormat {

/// How numbers are read and written: the decimal separator. Thousands, where a pattern groups
/// them, are always grouped with a comma, whatever the decimal separator.
struct Format {
    char decimal = '.';
    friend bool operator==(Format, Format) = default;
};
inline constexpr char ThousandsSeparator = ',';
/// The start-up format and the one of every file read with a point (SSAM exports).
inline constexpr Format Point{'.'};
/// The format after any trajectory load, and the frequency tool's.
inline constexpr Format Comma{','};

/// A text that does not convert to the requested kind. what() names the text.
class ConversionError : public std::runtime_error {
public:
    ConversionError(const std::string& message, std::string text)
        : std::runtime_error(message), mText(std::move(text)) {}
    const std::string& text() const { return mText; }
private:
    std::string mText;
};

/// Decimal number with the format's separator; spaces and tabs around it are allowed.
/// Throws ConversionError for anything else, NaN/INF, overflow and underflow below the
/// smallest normal double.
double parseDouble(std::string_view text, Format format);
/// Signed 32-bit decimal integer. Throws ConversionError.
int32_t parseInt32(std::string_view text);
/// "True"/"False" in any letter case, or a number (0 is false). Throws ConversionError.
bool parseFlag(std::string_view text, Format format);
/// Non-throwing forms.
bool tryParseDouble(std::string_view text, double& value, Format format);
bool tryParseInt32(std::string_view text, int32_t& value);

inline constexpr double PotenzeDieci[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                          1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

/// The usual number of a trajectory file: an optional minus, digits, an optional separator and
/// digits, 15 digits at most and nothing around them. The digits then form an exact double and
/// one division by an exact power of ten is the correctly rounded value; tryParseDouble gives
/// the same for these texts (it starts here). False when the text is anything else. Inline:
/// a reader calls it for millions of fields.
[[gnu::always_inline]] inline bool tryParseShortDecimal(std::string_view text, char decimal, double& value)
{
    const char* p = text.data();
    const char* const end = p + text.size();
    const bool negative = p != end && *p == '-';
    if (negative) ++p;
    const char* const digits = p;
    uint64_t m = 0;
    while (p != end && unsigned(*p - '0') < 10) m = m * 10 + unsigned(*p++ - '0');
    const size_t whole = size_t(p - digits);
    size_t fraction = 0;
    if (p != end && *p == decimal) {
        const char* const first = ++p;
        while (p != end && unsigned(*p - '0') < 10) m = m * 10 + unsigned(*p++ - '0');
        fraction = size_t(p - first);
    }
    const size_t count = whole + fraction;
    if (p != end || count == 0 || count > 15) return false;
    const double v = double(m) / PotenzeDieci[fraction];
    value = negative ? -v : v;
    return true;
}

/// An optional minus and 1 to 9 digits, nothing around them: the value tryParseInt32 gives
/// for these texts. False for anything else.
[[gnu::always_inline]] inline bool tryParseShortInt32(std::string_view text, int32_t& value)
{
    const char* p = text.data();
    const char* const end = p + text.size();
    const bool negative = p != end && *p == '-';
    if (negative) ++p;
    if (p == end || end - p > 9) return false;
    int32_t v = 0;
    for (; p != end; ++p) {
        const unsigned d = unsigned(*p - '0');
        if (d >= 10) return false;
        v = v * 10 + int32_t(d);
    }
    value = negative ? -v : v;
    return true;
}
/// Why `text` was refused as a number read with `format`: "'text' is not a valid number",
/// and when it holds the separator `format` does not use, which one is expected.
std::string notANumber(std::string_view text, Format format);

/// General format: 15 significant digits, trailing zeros dropped, scientific notation
/// below 1e-5 or from 1e15 on. A float is widened exactly first.
std::string formatGeneral(double value, Format format);
inline std::string formatGeneral(float value, Format format) { return formatGeneral(static_cast<double>(value), format); }
std::string formatGeneral(long double value, Format format);

/// Fixed patterns "0.0000", "0.000", "0.00", "0.0", "0" and grouped ",0.0", ",0":
/// round half away from zero on the exact binary value; no "-" on a value that rounds to 0.
std::string formatFixed(long double value, std::string_view pattern, Format format);
std::string formatFixed(long double value, int decimals, bool grouped, Format format);

/// Pixel rounding: nearest integer, halves to even; saturates outside the int range, NaN gives 0.
int rnd(double value);
/// Round half to even to a 64-bit integer.
int64_t roundEven(double value);

/// Splits a line at every separator; a field that begins with a double quote runs to the
/// matching quote (and may contain separators), a doubled quote inside is one quote,
/// text after the closing quote is appended, an unclosed quote takes the rest of the line.
std::vector<std::string> splitFields(std::string_view line, char separator = '\t');
void splitFields(std::string_view line, char separator, std::vector<std::string>& out);

} // namespace NumberFormat
