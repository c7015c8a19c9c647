#pragma once

// Helpers shared by the test binaries: the sample data, a scratch folder and file reading.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include <unistd.h>
#include <cstdlib>
#include <vector>

/// A fresh, empty folder under the system's temporary folder, removed with its content at the end.
class CartellaTemporanea {
public:
    CartellaTemporanea()
    {
        static int contatore = 0;
        std::random_device rd;
        mPath = std::filesystem::temp_directory_path() /
                ("lp_test_" + std::to_string(::getpid()) + "_" + std::to_string(contatore++) + "_" + std::to_string(rd()));
        std::filesystem::create_directories(mPath);
    }
    ~CartellaTemporanea()
    {
        std::error_code ec;
        std::filesystem::remove_all(mPath, ec);
    }
    CartellaTemporanea(const CartellaTemporanea&) = delete;
    CartellaTemporanea& operator=(const CartellaTemporanea&) = delete;

    std::string path() const { return mPath.string(); }
    std::string file(const std::string& name) const { return (mPath / name).string(); }
    std::filesystem::path operator/(const std::string& name) const { return mPath / name; }
    /// Writes `content` byte for byte to `name` inside the folder and returns its full path.
    std::string scrivi(const std::string& name, const std::string& content) const
    {
        std::ofstream(mPath / name, std::ios::binary) << content;
        return file(name);
    }

private:
    std::filesystem::path mPath;
};

/// The whole content of a file, bytes as they are; empty when it cannot be read.
inline std::string leggiFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

/// The lines of a text file, without their line feeds.
inline std::vector<std::string> leggiRighe(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> out;
    std::string line;
    while (std::getline(in, line)) out.push_back(line);
    return out;
}

/// The sample data beside the project; LP_SHARED_DATA in the environment points elsewhere.
inline std::filesystem::path datiCondivisi()
{
    if (const char* env = std::getenv("LP_SHARED_DATA")) return env;
    return LP_SHARED_DATA;
}

/// True when LP_REQUIRE_SHARED_DATA=1 is in the environment: the sample data must be there
/// (CI), and a test that needs it fails instead of skipping.
inline bool datiCondivisiObbligatori()
{
    const char* env = std::getenv("LP_REQUIRE_SHARED_DATA");
    return env && std::string(env) == "1";
}

/// Ends the current test when `richiesto` (a file or folder of the sample data) is missing: a
/// skip on a developer's machine, a failure where LP_REQUIRE_SHARED_DATA=1. Every test that needs
/// the sample data checks it through this, so none can drop out of CI unnoticed.
#define LP_NEEDS_SHARED_DATA(richiesto)                                                      \
    do {                                                                                     \
        const std::filesystem::path lpDatoCondiviso_ = (richiesto);                          \
        if (!std::filesystem::exists(lpDatoCondiviso_)) {                                    \
            if (datiCondivisiObbligatori())                                                  \
                FAIL() << "sample data missing: " << lpDatoCondiviso_.string()               \
                       << " (LP_REQUIRE_SHARED_DATA=1; LP_SHARED_DATA names the folder)";    \
            GTEST_SKIP() << "no sample data at " << lpDatoCondiviso_.string();               \
        }                                                                                    \
    } while (0)
