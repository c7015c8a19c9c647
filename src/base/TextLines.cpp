#include "base/TextLines.h"

#include "base/Errors.h"
#include "base/NumberFormat.h"
#include "base/PlainText.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

TextLines readTextLines(const std::string& path)
{
    TextLines result;
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) throw IoError(path + ": cannot open the file: " + std::strerror(errno));
    if (std::fseek(file.get(), 0, SEEK_END) == 0) {
        const long size = std::ftell(file.get());
        if (size > 0) result.Text.reserve(size_t(size));
        std::rewind(file.get());
    }
    char buffer[1 << 16];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) result.Text.append(buffer, n);
    if (std::ferror(file.get())) throw IoError(path + ": cannot read the file: " + std::strerror(errno));
    checkPlainText(path, result.Text);
    result.Lines = splitLines(result.Text);
    return result;
}

std::vector<std::string_view> splitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    size_t start = 0;
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        char c = text[i];
        if (c != '\n' && c != '\r') continue;
        lines.push_back(text.substr(start, i - start));
        if (c == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < n) lines.push_back(text.substr(start));
    return lines;
}

bool isBlankLine(std::string_view line)
{
    for (char c : line)
        if (c != ' ' && c != '\t') return false;
    return true;
}

const std::vector<std::string_view>& FieldSplitter::split(std::string_view line)
{
    mFields.clear();
    const char* const begin = line.data();
    const char* const end = begin + line.size();
    if (line.find('"') == std::string_view::npos) {
        const char* start = begin;
        const char* p = begin;
#ifdef __SSE2__
        // Sixteen bytes at a time: a bit for every separator among them.
        const __m128i separator = _mm_set1_epi8(mSeparator);
        for (; end - p >= 16; p += 16) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            unsigned mask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(block, separator)));
            while (mask != 0) {
                const char* at = p + __builtin_ctz(mask);
                mFields.emplace_back(start, size_t(at - start));
                start = at + 1;
                mask &= mask - 1;
            }
        }
#endif
        for (; p != end; ++p) {
            if (*p == mSeparator) {
                mFields.emplace_back(start, size_t(p - start));
                start = p + 1;
            }
        }
        mFields.emplace_back(start, size_t(end - start));
        return mFields;
    }
    // Quoted fields need their quotes removed: keep owned copies for this line.
    NumberFormat::splitFields(line, mSeparator, mQuoted);
    for (const auto& f : mQuoted) mFields.emplace_back(f);
    return mFields;
}

std::string notValid(std::string_view text, const char* kind)
{
    std::string reason;
    reason.reserve(text.size() + 32);
    reason += '\'';
    reason.append(text);
    reason += "' is not a valid ";
    reason += kind;
    return reason;
}

std::vector<std::string> readLines(const std::string& path)
{
    const TextLines text = readTextLines(path);
    return std::vector<std::string>(text.Lines.begin(), text.Lines.end());
}
