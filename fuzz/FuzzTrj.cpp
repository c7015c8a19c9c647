#include "FileTemporaneo.h"

#include "readers/LettoreTrj.h"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = fileTemporaneo(data, size, ".trj");
    try {
        leggiTrj(path, [](const std::string&) {});
    } catch (const std::runtime_error&) {
    }
    return 0;
}
