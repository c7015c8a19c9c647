#include "FileTemporaneo.h"

#include "readers/LettoreSsam.h"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = fileTemporaneo(data, size, ".csv");
    try {
        leggiSsam(path, [](const std::string&) {});
    } catch (const std::runtime_error&) {
    }
    return 0;
}
