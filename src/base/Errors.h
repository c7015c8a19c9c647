#pragma once

#include <stdexcept>
#include <string>

/// A malformed input file: the message names the file, the 1-based line, the field and the text.
class ParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A file or folder that cannot be read or written.
class IoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A command that cannot run with the current state or settings.
class CommandError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// "file, line N, column 'name': 'text' is not a valid number"
std::string describeField(const std::string& file, long long line, const std::string& column,
                          const std::string& reason);
