#pragma once

#include "base/Errors.h"

#include <filesystem>
#include <string>

/// A fresh folder under the system's temporary folder, removed with the object.
class CartellaTemporanea {
public:
    CartellaTemporanea();
    ~CartellaTemporanea();
    const std::filesystem::path& path() const { return mPath; }
    /// Writes `content` byte for byte to `name` inside the folder and returns its full path.
    std::string scrivi(const std::string& name, const std::string& content) const;

private:
    std::filesystem::path mPath;
};

std::string fixture(const std::string& name);
std::string leggiFile(const std::string& path);

/// The message of the ParseError that `lettura()` throws, or "no error" when it reads the file.
template <class Lettura>
std::string messaggioParseError(Lettura&& lettura)
{
    try {
        lettura();
    } catch (const ParseError& e) {
        return e.what();
    }
    return "no error";
}

struct DatasetLetto;

/// Every field of every record of a load, doubles as their exact bits, one line per record,
/// with the step, extents, image sizes and message: equal texts mean equal loads.
std::string impronta(const DatasetLetto& d);
