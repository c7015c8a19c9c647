#pragma once

// The results a run leaves, as values that tests compare whole: every list, counter and area
// grid of RisultatiAnalisi.

#include "model/RisultatiAnalisi.h"

#include <gtest/gtest.h>

#include <vector>

struct RisultatiRun {
    std::vector<ListaF> liste;
    std::vector<long long> contatori;  // FR, SX, DX, pairs analysed, elastic, rigid
    std::vector<std::vector<double>> grigliaReale;
    std::vector<std::vector<int32_t>> grigliaIntera;

};

inline RisultatiRun risultatiRun(const RisultatiAnalisi& r)
{
    const Griglia& g = r.Griglia;
    auto reale = [](const VettoreAzzerato<double>& v) { return std::vector<double>(v.begin(), v.end()); };
    auto intera = [](const VettoreAzzerato<int32_t>& v) { return std::vector<int32_t>(v.begin(), v.end()); };
    return {{r.EnergieFR, r.EnergieSX, r.EnergieDX, r.DurateFR, r.DurateSX, r.DurateDX, r.GravitaFR, r.GravitaSX,
             r.GravitaDX, r.EnergieVeicoloEsame, r.EnergieVeicoloColliso, r.ProbMortiSenzaCinture,
             r.ProbMortiConCinture, r.ProbFeritiSenzaCinture, r.ProbFeritiConCinture, r.EnergieElastici,
             r.EnergieRigidi, r.DurateElastici, r.DurateRigidi, r.EnergieTotali, r.DurateTotali, r.GravitaTotali},
            {r.NumCollisioniFR, r.NumCollisioniSX, r.NumCollisioniDX, r.CoppieAnalizzate, r.NumUrtiElastici,
             r.NumUrtiRigidi},
            {reale(g.GrigliaEnergia), reale(g.EnergiaMax), reale(g.SommaDeltaV), reale(g.SommaMorti),
             reale(g.SommaFeriti), reale(g.EnergiaGrezza), reale(g.SommaDeltaVGrezza)},
            {intera(g.GrigliaNumero), intera(g.NumeroGrezzo)}};
}

/// Every list, counter and grid of `ottenuti` equals `attesi`; each kind is reported on its own.
inline void expectStessiRisultati(const RisultatiRun& ottenuti, const RisultatiRun& attesi)
{
    EXPECT_EQ(ottenuti.liste, attesi.liste);
    EXPECT_EQ(ottenuti.contatori, attesi.contatori);
    EXPECT_EQ(ottenuti.grigliaReale, attesi.grigliaReale);
    EXPECT_EQ(ottenuti.grigliaIntera, attesi.grigliaIntera);
}
