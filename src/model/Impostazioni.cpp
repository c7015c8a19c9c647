#include "model/Impostazioni.h"

int ClasseEnergia(double energia, const std::array<double, 9>& soglie)
{
    if (energia < soglie[0]) return 0;
    if (energia >= soglie[8]) return 9;
    for (int k = 1; k <= 8; ++k)
        if (soglie[size_t(k - 1)] <= energia && energia < soglie[size_t(k)]) return k;
    return 9;
}
