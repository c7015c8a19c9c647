#pragma once

#include "model/Interazione.h"
#include "model/NumberFormat.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

/// Collects the messages the core shows to the user.
class InterazioneRegistrata : public Interazione {
public:
    void messaggio(const std::string& text) override { messaggi.push_back(text); }
    std::vector<std::string> messaggi;
};

/// A fresh, empty folder under the system's temporary folder, removed at the end.
class CartellaTemporanea {
public:
    CartellaTemporanea()
    {
        std::random_device rd;
        mPath = std::filesystem::temp_directory_path() / ("lp_analyses_" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(mPath);
    }
    ~CartellaTemporanea()
    {
        std::error_code ec;
        std::filesystem::remove_all(mPath, ec);
    }
    std::string path() const { return mPath.string(); }
    std::string file(const std::string& name) const { return (mPath / name).string(); }

private:
    std::filesystem::path mPath;
};

inline std::string leggiFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void scriviFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

/// Restores the process-wide decimal separator when a test ends.
struct SeparatoreLocale {
    explicit SeparatoreLocale(char sep) { NumberFormat::setDecimalSeparator(sep); }
    NumberFormat::SeparatorGuard mGuard;  // built first: keeps the separator in force before
};
