#pragma once

// Every row of a collisions table as text: what two runs' tables are compared by.

#include "analyses/TabellaCollisioni.h"

#include <vector>

inline std::vector<RigaTabella> testiTabella(const TabellaCollisioni& tabella)
{
    std::vector<RigaTabella> righe;
    righe.reserve(tabella.righe());
    for (size_t r = 0; r < tabella.righe(); ++r) righe.push_back(tabella.riga(r));
    return righe;
}
