#include "FileTemporaneo.h"

#include "analyses/Frequenze.h"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = fileTemporaneo(data, size, ".txt");
    StatoFrequenze f;
    Interazione ui;
    try {
        apriFrequenze(f, path, ui);
        soglieUniformiFrequenze(f);
        righeTabellaFrequenze(f);
    } catch (const std::runtime_error&) {
    }
    return 0;
}
