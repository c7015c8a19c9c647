#pragma once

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
