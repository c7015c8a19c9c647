#include "base/NumberFormat.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace NumberFormat {

namespace {
bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s)
{
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

[[noreturn]] void fail(std::string_view text, const char* kind)
{
    throw ConversionError("'" + std::string(text) + "' is not a valid " + kind, std::string(text));
}
} // namespace



std::string notANumber(std::string_view text, Format format)
{
    std::string reason(1, '\'');
    reason.append(text).append("' is not a valid number");
    const char other = format.decimal == ',' ? '.' : ',';
    if (text.find(other) != std::string_view::npos)
        reason += std::string(" (numbers are read with '") + format.decimal +
                  "' as decimal separator; the separator follows the last trajectory load)";
    return reason;
}

bool tryParseDouble(std::string_view text, double& value, Format format)
{
    const char decimal = format.decimal;
    if (tryParseShortDecimal(text, decimal, value)) return true;

    // One pass checks the syntax and gathers the digits. Most numbers of a trajectory file
    // have few digits and a small exponent: then one exact division or product of two exact
    // doubles is already the correctly rounded value that from_chars would give. Others go
    // through from_chars in place, copied only when the separator is not its point.
    const std::string_view s = trim(text);
    const size_t n = s.size();
    size_t i = 0;
    size_t first = 0;
    bool negative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        if (!negative) first = 1;  // from_chars takes no plus sign
        ++i;
    }
    uint64_t mantissa = 0;
    int significant = 0;  // digits from the first non-zero one
    auto digit = [&](char c) {
        const unsigned d = unsigned(c - '0');
        if (mantissa != 0 || d != 0) ++significant;
        if (significant <= 19) mantissa = mantissa * 10 + d;
    };
    size_t intDigits = 0, fracDigits = 0;
    size_t separator = std::string_view::npos;
    while (i < n && isDigit(s[i])) { digit(s[i]); ++i; ++intDigits; }
    if (i < n && s[i] == decimal) {
        separator = i++;
        while (i < n && isDigit(s[i])) { digit(s[i]); ++i; ++fracDigits; }
    }
    if (intDigits == 0 && fracDigits == 0) return false;
    long exponent = 0;
    bool exponentSmall = true;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool exponentNegative = false;
        if (i < n && (s[i] == '+' || s[i] == '-')) exponentNegative = s[i++] == '-';
        size_t expDigits = 0;
        while (i < n && isDigit(s[i])) {
            if (exponent < 100000) exponent = exponent * 10 + (s[i] - '0');
            else exponentSmall = false;
            ++i;
            ++expDigits;
        }
        if (expDigits == 0) return false;
        if (exponentNegative) exponent = -exponent;
    }
    if (i != n) return false;
    const bool nonZeroMantissa = significant > 0;

    const long scale = exponent - long(fracDigits);
    if (exponentSmall && significant <= 19 && mantissa <= (uint64_t(1) << 53) && scale >= -22 && scale <= 22) {
        double v = double(mantissa);
        if (scale < 0) v = v / PotenzeDieci[-scale];
        else v = v * PotenzeDieci[scale];
        value = negative ? -v : v;
        return true;
    }

    const char* begin = s.data() + first;
    const char* end = s.data() + n;
    char local[128];
    thread_local std::string longText;
    if (separator != std::string_view::npos && decimal != '.') {
        const size_t length = n - first;
        char* copy = local;
        if (length > sizeof local) {
            longText.resize(length);
            copy = longText.data();
        }
        std::memcpy(copy, begin, length);
        copy[separator - first] = '.';
        begin = copy;
        end = copy + length;
    }
    double v = 0;
    const auto res = std::from_chars(begin, end, v);
    if (res.ec != std::errc() || res.ptr != end) return false;
    if (!std::isfinite(v)) return false;
    if (v != 0 && std::fabs(v) < DBL_MIN) return false;
    // A non-zero mantissa that underflowed to 0 is an error too.
    if (v == 0 && nonZeroMantissa) return false;
    value = v;
    return true;
}

double parseDouble(std::string_view text, Format format)
{
    double v;
    if (!tryParseDouble(text, v, format)) fail(text, "number");
    return v;
}

bool tryParseInt32(std::string_view text, int32_t& value)
{
    std::string_view s = trim(text);
    if (s.empty()) return false;
    bool negative = false;
    if (s.front() == '+' || s.front() == '-') {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return false;
    int64_t v = 0;
    for (char c : s) {
        if (!isDigit(c)) return false;
        v = v * 10 + (c - '0');
        if (v > int64_t(std::numeric_limits<int32_t>::max()) + 1) return false;
    }
    if (negative) v = -v;
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
    value = static_cast<int32_t>(v);
    return true;
}

int32_t parseInt32(std::string_view text)
{
    int32_t v;
    if (!tryParseInt32(text, v)) fail(text, "integer");
    return v;
}


bool parseFlag(std::string_view text, Format format)
{
    std::string_view s = trim(text);
    auto equalsNoCase = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
            char x = a[i], y = b[i];
            if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
            if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
            if (x != y) return false;
        }
        return true;
    };
    if (equalsNoCase(s, "true")) return true;
    if (equalsNoCase(s, "false")) return false;
    double v;
    if (!tryParseDouble(text, v, format)) fail(text, "flag (True, False or a number)");
    return v != 0;
}

namespace {
// buf holds |value| printed with "%.14e": 15 significant digits and the exponent of the first.
// Below 1e-5 (tiny) the value is scientific even when its 15 digits round up to 1e-5.
std::string generalFromScientific(const char* buf, bool negative, bool tiny, char separator)
{
    std::string digits;
    const char* p = buf;
    while (*p && *p != 'e') {
        if (isDigit(*p)) digits.push_back(*p);
        ++p;
    }
    int exponent = std::atoi(p + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string out;
    if (negative) out.push_back('-');
    if (tiny || exponent >= 15 || exponent < -5) {
        out.push_back(digits[0]);
        if (digits.size() > 1) {
            out.push_back(separator);
            out.append(digits, 1);
        }
        out.push_back('E');
        out.append(std::to_string(exponent));
        return out;
    }
    if (exponent < 0) {
        out.append("0");
        out.push_back(separator);
        out.append(size_t(-exponent - 1), '0');
        out.append(digits);
        return out;
    }
    size_t intLen = size_t(exponent) + 1;
    if (digits.size() <= intLen) {
        out.append(digits);
        out.append(intLen - digits.size(), '0');
    } else {
        out.append(digits, 0, intLen);
        out.push_back(separator);
        out.append(digits, intLen);
    }
    return out;
}
} // namespace


std::string formatGeneral(double value, Format format)
{
    if (value == 0 || std::isnan(value)) return "0";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    // The 15 correctly rounded digits that "%.14e" prints (std::to_chars rounds as printf
    // does), laid out in one buffer: the table formats millions of cells.
    const double a = std::fabs(value);
    char sci[32];
    const std::to_chars_result r = std::to_chars(sci, sci + sizeof sci, a, std::chars_format::scientific, 14);
    // sci: d.dddddddddddddde[+-]xx[x]
    char digits[15];
    digits[0] = sci[0];
    std::memcpy(digits + 1, sci + 2, 14);
    int n = 15;
    while (n > 1 && digits[n - 1] == '0') --n;
    int exponent = 0;
    for (const char* p = sci + 18; p < r.ptr; ++p) exponent = exponent * 10 + (*p - '0');
    if (sci[17] == '-') exponent = -exponent;

    char out[48];
    char* o = out;
    if (value < 0) *o++ = '-';
    const char separator = format.decimal;
    if (a < 1e-5 || exponent >= 15 || exponent < -5) {
        *o++ = digits[0];
        if (n > 1) {
            *o++ = separator;
            std::memcpy(o, digits + 1, size_t(n - 1));
            o += n - 1;
        }
        *o++ = 'E';
        o = std::to_chars(o, out + sizeof out, exponent).ptr;
    } else if (exponent < 0) {
        *o++ = '0';
        *o++ = separator;
        for (int k = 0; k < -exponent - 1; ++k) *o++ = '0';
        std::memcpy(o, digits, size_t(n));
        o += n;
    } else {
        const int intLen = exponent + 1;
        if (n <= intLen) {
            std::memcpy(o, digits, size_t(n));
            o += n;
            for (int k = n; k < intLen; ++k) *o++ = '0';
        } else {
            std::memcpy(o, digits, size_t(intLen));
            o += intLen;
            *o++ = separator;
            std::memcpy(o, digits + intLen, size_t(n - intLen));
            o += n - intLen;
        }
    }
    return std::string(out, size_t(o - out));
}

std::string formatGeneral(long double value, Format format)
{
    if (value == 0 || std::isnan(value)) return "0";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    char buf[80];
    std::snprintf(buf, sizeof buf, "%.14Le", std::fabs(value));
    return generalFromScientific(buf, value < 0, std::fabs(value) < 1e-5L, format.decimal);
}

std::string formatFixed(long double value, int decimals, bool grouped, Format format)
{
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    bool negative = std::signbit(value);
    long double a = std::fabs(value);
    // glibc prints the exact binary expansion; round half away from zero on it.
    char buf[6000];
    std::snprintf(buf, sizeof buf, "%.*Lf", decimals + 70, a);
    std::string s(buf);
    size_t dot = s.find('.');
    std::string intPart = s.substr(0, dot);
    std::string frac = s.substr(dot + 1);
    std::string keep = frac.substr(0, size_t(decimals));
    bool roundUp = frac[size_t(decimals)] >= '5';
    std::string all = intPart + keep;
    if (roundUp) {
        int i = int(all.size()) - 1;
        while (i >= 0) {
            if (all[size_t(i)] == '9') { all[size_t(i)] = '0'; --i; }
            else { all[size_t(i)]++; break; }
        }
        if (i < 0) all.insert(all.begin(), '1');
    }
    std::string ip = all.substr(0, all.size() - size_t(decimals));
    std::string fp = all.substr(all.size() - size_t(decimals));
    // strip leading zeros of the integer part, keep at least one digit
    size_t nz = ip.find_first_not_of('0');
    ip = nz == std::string::npos ? "0" : ip.substr(nz);
    bool isZero = ip == "0" && fp.find_first_not_of('0') == std::string::npos;
    if (grouped && ip.size() > 3) {
        std::string g;
        size_t lead = ip.size() % 3;
        if (lead == 0) lead = 3;
        g.append(ip, 0, lead);
        for (size_t k = lead; k < ip.size(); k += 3) {
            g.push_back(ThousandsSeparator);
            g.append(ip, k, 3);
        }
        ip = g;
    }
    std::string out;
    if (negative && !isZero) out.push_back('-');
    out += ip;
    if (decimals > 0) {
        out.push_back(format.decimal);
        out += fp;
    }
    return out;
}

std::string formatFixed(long double value, std::string_view pattern, Format format)
{
    bool grouped = !pattern.empty() && pattern.front() == ',';
    if (grouped) pattern.remove_prefix(1);
    int decimals = 0;
    size_t dot = pattern.find('.');
    if (dot != std::string_view::npos) decimals = int(pattern.size() - dot - 1);
    return formatFixed(value, decimals, grouped, format);
}

// Values beyond the integer's range (a far-away corner, an infinite energy) saturate
// instead of converting out of range, which is undefined; NaN gives 0.
int rnd(double value)
{
    const double r = std::nearbyint(value);
    if (r >= 2147483647.0) return std::numeric_limits<int>::max();
    if (r <= -2147483648.0) return std::numeric_limits<int>::min();
    return r == r ? static_cast<int>(r) : 0;
}

int64_t roundEven(double value)
{
    const double r = std::nearbyint(value);
    if (r >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
    if (r <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return r == r ? static_cast<int64_t>(r) : 0;
}

void splitFields(std::string_view line, char separator, std::vector<std::string>& out)
{
    out.clear();
    size_t i = 0;
    const size_t n = line.size();
    while (true) {
        std::string field;
        if (i < n && line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < n) {
                if (line[i] == '"') {
                    if (i + 1 < n && line[i + 1] == '"') { field.push_back('"'); i += 2; continue; }
                    ++i;
                    closed = true;
                    break;
                }
                field.push_back(line[i++]);
            }
            if (closed) {
                while (i < n && line[i] != separator) field.push_back(line[i++]);
            }
        } else {
            size_t end = line.find(separator, i);
            if (end == std::string_view::npos) end = n;
            field.assign(line.substr(i, end - i));
            i = end;
        }
        out.push_back(std::move(field));
        if (i < n && line[i] == separator) { ++i; continue; }
        break;
    }
}

std::vector<std::string> splitFields(std::string_view line, char separator)
{
    std::vector<std::string> out;
    splitFields(line, separator, out);
    return out;
}

} // namespace NumberFormat
