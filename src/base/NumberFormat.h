#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>
#include <cstdint>

/// Process-wide number format: one decimal separator for every parse and every
/// formatted number. A point at start-up; the trajectory readers switch it.
namespace NumberFormat {

/// A text that does not convert to the requested kind. what() names the text.
class ConversionError : public std::runtime_error {
public:
    ConversionError(const std::string& message, std::string text)
        : std::runtime_error(message), mText(std::move(text)) {}
    const std::string& text() const { return mText; }
private:
    std::string mText;
};

char decimalSeparator();
void setDecimalSeparator(char separator);

/// Restores the separator in force when it was created (for loads that fail).
class SeparatorGuard {
public:
    SeparatorGuard() : mSaved(decimalSeparator()) {}
    ~SeparatorGuard() { if (mActive) setDecimalSeparator(mSaved); }
    void release() { mActive = false; }
    SeparatorGuard(const SeparatorGuard&) = delete;
    SeparatorGuard& operator=(const SeparatorGuard&) = delete;
private:
    char mSaved;
    bool mActive = true;
};

/// Decimal number with the current separator; spaces and tabs around it are allowed.
/// Throws ConversionError for anything else, NaN/INF, overflow and underflow below the
/// smallest normal double.
double parseDouble(std::string_view text);
/// Signed 32-bit decimal integer. Throws ConversionError.
int32_t parseInt32(std::string_view text);
/// "True"/"False" in any letter case, or a number (0 is false). Throws ConversionError.
bool parseFlag(std::string_view text);
/// Non-throwing forms.
bool tryParseDouble(std::string_view text, double& value);
bool tryParseInt32(std::string_view text, int32_t& value);

/// The same conversions with an explicit decimal separator: they never read the process-wide
/// one, so a reader may run them on a thread of its own.
bool tryParseDouble(std::string_view text, double& value, char separator);
bool parseFlag(std::string_view text, char separator);

/// General format: 15 significant digits, trailing zeros dropped, scientific notation
/// below 1e-5 or from 1e15 on. A float is widened exactly first.
std::string formatGeneral(double value);
inline std::string formatGeneral(float value) { return formatGeneral(static_cast<double>(value)); }
std::string formatGeneral(long double value);
/// formatGeneral with an explicit decimal separator.
std::string formatGeneral(double value, char separator);

/// Fixed patterns "0.0000", "0.000", "0.00", "0.0", "0" and grouped ",0.0", ",0":
/// round half away from zero on the exact binary value; no "-" on a value that rounds to 0.
std::string formatFixed(long double value, std::string_view pattern);
std::string formatFixed(long double value, int decimals, bool grouped = false);

/// Pixel rounding: nearest integer, halves to even; saturates outside the int range, NaN gives 0.
int rnd(double value);
/// Round half to even to a 64-bit integer (Delphi's Round).
int64_t roundEven(double value);

/// Splits a line at every separator; a field that begins with a double quote runs to the
/// matching quote (and may contain separators), a doubled quote inside is one quote,
/// text after the closing quote is appended, an unclosed quote takes the rest of the line.
std::vector<std::string> splitFields(std::string_view line, char separator = '\t');
void splitFields(std::string_view line, char separator, std::vector<std::string>& out);

} // namespace NumberFormat
