#include "base/PlainText.h"

#include "base/Errors.h"

#include <algorithm>
#include <cstring>

void checkPlainText(const std::string& path, std::string_view text)
{
    const bool utf16 = text.size() >= 2 && ((text[0] == '\xFF' && text[1] == '\xFE') ||
                                            (text[0] == '\xFE' && text[1] == '\xFF'));
    if (utf16)
        throw ParseError(describeField(path, 1, "",
                                       "the file is UTF-16 text; save it as plain (ANSI or UTF-8) text"));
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
