#include "TestSupport.h"

#include <fstream>
#include <random>
#include <sstream>

CartellaTemporanea::CartellaTemporanea()
{
    std::random_device rd;
    mPath = std::filesystem::temp_directory_path() / ("lp_readers_" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(mPath);
}

CartellaTemporanea::~CartellaTemporanea()
{
    std::error_code ec;
    std::filesystem::remove_all(mPath, ec);
}

std::string CartellaTemporanea::scrivi(const std::string& name, const std::string& content) const
{
    const std::string p = (mPath / name).string();
    std::ofstream(p, std::ios::binary) << content;
    return p;
}

std::string fixture(const std::string& name) { return std::string(LP_TEST_DATA) + "/" + name; }

std::string leggiFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
