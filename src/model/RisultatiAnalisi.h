#pragma once

#include "model/Collisione.h"
#include "base/MemoriaAzzerata.h"

#include <chrono>
#include <cstdint>
#include <type_traits>
#include <vector>

using ListaF = std::vector<float>;

/// The dangerous-areas grid: (NumCelleY + 1) rows by (NumCelleX + 1) columns by 4 kinds
/// (0 FR, 1 SX, 2 DX, 3 obstacles), stored flat.
struct Griglia {
    double LatoArea = 5;  // m
    int32_t NumCelleX = 0;
    int32_t NumCelleY = 0;
    VettoreAzzerato<double> GrigliaEnergia;
    VettoreAzzerato<int32_t> GrigliaNumero;
    // Per-cell extras for the zone analysis: the largest energy, the sums of the speed
    // change [km/h] and of the death and injury probabilities with seatbelt (divided by F
    // like the energy), and the raw count and energy sum (never divided).
    VettoreAzzerato<double> EnergiaMax;
    VettoreAzzerato<double> SommaDeltaV;
    VettoreAzzerato<double> SommaMorti;
    VettoreAzzerato<double> SommaFeriti;
    VettoreAzzerato<int32_t> NumeroGrezzo;
    VettoreAzzerato<double> EnergiaGrezza;
    /// Raw (undivided) speed-change sum [km/h], for the mean speed change of a pooled grid.
    VettoreAzzerato<double> SommaDeltaVGrezza;

    int righe() const { return NumCelleY + 1; }
    int colonne() const { return NumCelleX + 1; }
    size_t indice(int y, int x, int kind) const
    {
        return (size_t(y) * size_t(colonne()) + size_t(x)) * 4 + size_t(kind);
    }
    double energia(int y, int x, int kind) const { return GrigliaEnergia[indice(y, x, kind)]; }
    int32_t numero(int y, int x, int kind) const { return GrigliaNumero[indice(y, x, kind)]; }
    bool vuota() const { return GrigliaNumero.empty(); }
    /// f(array) for each of the per-cell arrays, of this grid or of a const one.
    template <typename G, typename F>
    static void perOgniVettore(G& g, F&& f)
    {
        f(g.GrigliaEnergia);
        f(g.GrigliaNumero);
        f(g.EnergiaMax);
        f(g.SommaDeltaV);
        f(g.SommaMorti);
        f(g.SommaFeriti);
        f(g.NumeroGrezzo);
        f(g.EnergiaGrezza);
        f(g.SommaDeltaVGrezza);
    }
    /// Sizes every array for (numCelleY + 1) rows by (numCelleX + 1) columns and clears it.
    void azzera(double lato, int32_t numCelleX, int32_t numCelleY)
    {
        LatoArea = lato;
        NumCelleX = numCelleX;
        NumCelleY = numCelleY;
        const size_t n = size_t(righe()) * size_t(colonne()) * 4;
        // Fresh zeroed arrays, not a clear of the old ones: a run writes a few cells, and
        // clearing every cell of a large grid faulted in all of its pages first.
        perOgniVettore(*this, [n](auto& v) {
            std::decay_t<decltype(v)>().swap(v);  // frees the old array: resize then takes a zeroed one
            v.resize(n);
        });
    }
};

/// The result state that runs accumulate and the summary, maps and tables read.
struct RisultatiAnalisi {
    int32_t NumCollisioniFR = 0, NumCollisioniSX = 0, NumCollisioniDX = 0;
    int64_t CoppieAnalizzate = 0;
    /// Vehicle-instants the run examined (projected), for the collision rate per examined hour.
    int64_t VeicoliIstantiEsaminati = 0;
    ListaF EnergieFR, EnergieSX, EnergieDX;
    ListaF DurateFR, DurateSX, DurateDX;
    ListaF GravitaFR, GravitaSX, GravitaDX;
    ListaF EnergieVeicoloEsame, EnergieVeicoloColliso;
    ListaF ProbMortiSenzaCinture, ProbMortiConCinture, ProbFeritiSenzaCinture, ProbFeritiConCinture;
    int32_t NumUrtiElastici = 0, NumUrtiRigidi = 0;
    ListaF EnergieElastici, EnergieRigidi;
    ListaF DurateElastici, DurateRigidi;
    std::chrono::steady_clock::time_point InizioAnalisi{};
    ::Griglia Griglia;
    ListaF EnergieTotali, DurateTotali, GravitaTotali;
    double EnergiaMassima = 0;
    /// True once a run has produced results (the saves of the area windows need one).
    bool AnalisiEseguita = false;

    TCollisione CollisioneVeicoli;
    TCollisione CollisioneOstacoli;
};
