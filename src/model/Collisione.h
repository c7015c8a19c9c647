#pragma once

#include "model/Veicolo.h"

#include <array>
#include <cstdint>

/// Distraction directions: straight ahead, left drift, right drift.
enum Direzione { FR = 0, SX = 1, DX = 2 };
/// Grid kind of every obstacle collision.
constexpr int KindOstacolo = 3;

/// Dot colours of the directions on the drift drawing (0x00BBGGRR).
constexpr std::array<uint32_t, 3> ColoriDirezioni{0x0080FF, 0xFF0000, 0x005100};

/// Two single corrections: above 360 minus 360, then below 0 plus 360.
inline double normalizzaAngolo(double a)
{
    if (a > 360) a -= 360;
    if (a < 0) a += 360;
    return a;
}

/// The outcome of one projection of one vehicle, per direction FR, SX, DX.
struct TCollisione {
    std::array<bool, 3> Trovata{};
    std::array<int32_t, 3> Indice{-1, -1, -1};
    std::array<double, 3> Tempo{-1, -1, -1};
    std::array<PuntoF, 3> Punto{};
    std::array<int32_t, 3> IstanteCollisione{-1, -1, -1};
    int32_t IndicePrecedente = -1;

    /// Clears everything but Punto, which keeps the previous projection's values.
    void reset()
    {
        Trovata = {false, false, false};
        Indice = {-1, -1, -1};
        Tempo = {-1, -1, -1};
        IstanteCollisione = {-1, -1, -1};
    }
    bool qualcuna() const { return Trovata[0] || Trovata[1] || Trovata[2]; }
};
