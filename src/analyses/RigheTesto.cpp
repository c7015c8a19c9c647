#include "analyses/RigheTesto.h"
#include "model/Errors.h"
#include "readers/PlainText.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

std::vector<std::string> leggiRigheTesto(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw IoError("Cannot open file '" + path + "': " + std::strerror(errno));
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) throw IoError("Cannot read file '" + path + "'");
    const std::string text = buffer.str();
    checkPlainText(path, text);

    std::vector<std::string> righe;
    size_t start = 0;
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            righe.emplace_back(text, start, i - start);
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            start = i + 1;
        }
        ++i;
    }
    if (start < text.size()) righe.emplace_back(text, start, text.size() - start);
    return righe;
}
