#pragma once

#include <array>
#include <string_view>

/// Captions of the 38 titled columns of the individual collisions table, in grid order.
inline constexpr std::array<std::string_view, 38> TitoliTabella{
    "Istante", "V.Esa.",  "Vel.",    "Ang.",    "Tem.FR",  "V.FR",    "Vel.FR",  "An.FR",  "Ang.E",  "Energ.",
    "Tem.SX",  "V.SX",    "Vel.SX",  "An.SX",   "Ang.E",   "Energ.",  "Tem.DX",  "V.DX",   "Vel.DX", "An.DX",
    "Ang.E",   "Energ.",  "Dis.FR",  "Dis.SX",  "Dis.DX",  "Grav.FR", "Grav.SX", "Grav.DX", "massa", "m.FR",
    "m.SX",    "m.DX",    "E.e.FR",  "E.c.FR",  "E.e.SX",  "E.c.SX",  "E.e.DX",  "E.c.DX"};
