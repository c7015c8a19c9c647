#include "analyses/RigheTesto.h"
#include "readers/TextLines.h"

std::vector<std::string> leggiRigheTesto(const std::string& path)
{
    const TextLines text = readTextLines(path);
    return std::vector<std::string>(text.Lines.begin(), text.Lines.end());
}
