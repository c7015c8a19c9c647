#include "base/PlainText.h"

#include "base/Errors.h"

#include <algorithm>
#include <cstring>

void rejectUtf16(const std::string& path, std::string_view start)
{
    const auto* b = reinterpret_cast<const unsigned char*>(start.data());
    const size_t n = start.size();
    // A byte-order mark, or a NUL in every other byte of the first characters, is UTF-16.
    const bool bom16 = n >= 2 && ((b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF));
    const bool nul16 = n >= 4 && ((b[1] == 0 && b[3] == 0 && b[0] != 0) || (b[0] == 0 && b[2] == 0 && b[1] != 0));
    if (bom16 || nul16)
        throw ParseError(describeField(path, 1, "",
                                       "the file is UTF-16 text; save it as plain (ANSI or UTF-8) text"));
}

void checkPlainText(const std::string& path, std::string_view text)
{
    rejectUtf16(path, text);
    const void* nul = text.empty() ? nullptr : std::memchr(text.data(), '\0', text.size());
    if (!nul) return;
    const size_t at = size_t(static_cast<const char*>(nul) - text.data());
    // Lines counted as the readers count them: CR LF, LF and CR each end one.
    long long line = 1;
    for (size_t i = 0; i < at; ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) ++line;
    }
    throw ParseError(describeField(path, line, "",
                                   "the file holds a NUL byte at offset " + std::to_string(at) +
                                       ": it is not plain text (UTF-16 or binary?)"));
}
