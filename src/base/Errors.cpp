#include "base/Errors.h"

std::string describeField(const std::string& file, long long line, const std::string& column,
                          const std::string& reason)
{
    std::string s = file + ", line " + std::to_string(line);
    if (!column.empty()) s += ", column '" + column + "'";
    s += ": " + reason;
    return s;
}
