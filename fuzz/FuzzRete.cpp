#include "FileTemporaneo.h"

#include "base/NumberFormat.h"
#include "readers/LettoreRete.h"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = fileTemporaneo(data, size, ".txt");
    // Networks are read after a trajectory load, with the comma; the first byte picks the
    // separator so that both are explored.
    const NumberFormat::Format formato = size > 0 && (data[0] & 1) ? NumberFormat::Point : NumberFormat::Comma;
    try {
        leggiRete(path, formato);
    } catch (const std::runtime_error&) {
    }
    return 0;
}
