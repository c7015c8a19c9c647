#pragma once

#include <string>
#include <vector>

/// Every line of a text file; CR LF, LF and CR all end a line, and a final line break
/// does not make an empty last line. Throws IoError naming the file when it cannot be read,
/// ParseError when it is not plain text (UTF-16 or binary).
std::vector<std::string> leggiRigheTesto(const std::string& path);
