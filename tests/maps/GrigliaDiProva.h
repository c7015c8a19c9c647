#pragma once

#include "../TestUtil.h"
#include "base/NumberFormat.h"
#include "model/RisultatiAnalisi.h"

#include <string>

/// A cleared grid of (numCelleY + 1) rows by (numCelleX + 1) columns, extras included.
inline Griglia grigliaVuota(int numCelleX, int numCelleY, double lato)
{
    Griglia g;
    g.azzera(lato, numCelleX, numCelleY);
    return g;
}


