#include "FileTemporaneo.h"

#include "analyses/Zone.h"
#include "base/NumberFormat.h"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = fileTemporaneo(data, size, ".zon");
    Sessione s;
    s.Formato = size > 0 && (data[0] & 1) ? NumberFormat::Point : NumberFormat::Comma;
    try {
        importaZone(s, path);
        // What was imported must survive the next commands on it.
        righeFileZone(s);
        if (!s.Zone.empty()) proprietaZona(s, 0);
    } catch (const std::runtime_error&) {
    }
    return 0;
}
