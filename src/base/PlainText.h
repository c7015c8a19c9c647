#pragma once

#include <string>
#include <string_view>

/// Rejects a file that is not 8-bit text before its lines are read: a UTF-16 file (with or
/// without its byte-order mark) or a binary file would otherwise be cut into meaningless
/// lines. Throws ParseError naming the file and the line of the first NUL byte.
/// A UTF-8 byte-order mark is accepted: it only sits at the start of the title line.
void checkPlainText(const std::string& path, std::string_view text);
/// Throws ParseError naming the file when `start`, the first bytes of a file, is UTF-16 text
/// (a byte-order mark, or a NUL in every other byte of the first characters).
void rejectUtf16(const std::string& path, std::string_view start);
