#include "FileTemporaneo.h"

#include "readers/LettoreKestrel.h"

#include <stdexcept>

// Any input must either load or throw one of our std::runtime_error kinds.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = fileTemporaneo(data, size, ".txt");
    try {
        leggiKestrel(path);
    } catch (const std::runtime_error&) {
    }
    return 0;
}
