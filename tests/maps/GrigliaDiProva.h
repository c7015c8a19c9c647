#pragma once

#include "model/NumberFormat.h"
#include "model/RisultatiAnalisi.h"

#include <filesystem>
#include <random>
#include <string>

/// A cleared grid of (numCelleY + 1) rows by (numCelleX + 1) columns, extras included.
inline Griglia grigliaVuota(int numCelleX, int numCelleY, double lato)
{
    Griglia g;
    g.azzera(lato, numCelleX, numCelleY);
    return g;
}

/// Sets the comma as decimal separator for one test and restores the previous one.
struct Virgola {
    NumberFormat::SeparatorGuard guard;
    Virgola() { NumberFormat::setDecimalSeparator(','); }
};

/// A fresh empty folder under the system temporary folder, removed at the end.
struct CartellaTemporanea {
    std::filesystem::path path;
    CartellaTemporanea()
    {
        std::random_device rd;
        path = std::filesystem::temp_directory_path() / ("lp_maps_" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path);
    }
    ~CartellaTemporanea() { std::filesystem::remove_all(path); }
    std::string str() const { return path.string(); }
};
