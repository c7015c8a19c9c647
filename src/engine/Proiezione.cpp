#include "engine/Proiezione.h"

#include <stdexcept>

bool ProiettaVeicolo(const ListeIstanti&, int, int, double, double, TCollisione&)
{
    throw std::logic_error("ProiettaVeicolo is not built yet");
}

bool ProiettaVersoOstacoli(const ListeIstanti&, const std::vector<Ostacolo>&, double, double, int, int, TCollisione&)
{
    throw std::logic_error("ProiettaVersoOstacoli is not built yet");
}
