#pragma once

#include <string>
#include <string_view>
#include <vector>

/// A whole input file held in memory and cut into lines at CR LF, LF or CR.
/// The views point into `Text`, so the object must outlive them.
struct TextLines {
    std::string Text;
    std::vector<std::string_view> Lines;
};

/// Reads the file whole: the one way a text file is read into lines in memory. Throws IoError
/// naming the file when it cannot be read, ParseError when it is not plain text (UTF-16 or binary).
TextLines readTextLines(const std::string& path);

/// Cuts a text into lines; a line break at the very end does not start another line.
std::vector<std::string_view> splitLines(std::string_view text);

/// True for an empty line or one of spaces and tabs only.
bool isBlankLine(std::string_view line);

/// Splits lines into fields without allocating per field when the line holds no quote.
/// The views stay valid until the next call.
class FieldSplitter {
public:
    explicit FieldSplitter(char separator) : mSeparator(separator) {}
    const std::vector<std::string_view>& split(std::string_view line);

private:
    char mSeparator;
    std::vector<std::string_view> mFields;
    std::vector<std::string> mQuoted;
};

/// "'text' is not a valid <kind>", the reason given for a field that does not convert.
std::string notValid(std::string_view text, const char* kind);

/// Every line of a text file as strings (readTextLines, copied out of the file's text).
std::vector<std::string> readLines(const std::string& path);
