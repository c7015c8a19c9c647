#include "engine/Analisi_Ostacoli.h"
#include "engine/Proiezione.h"
#include "engine/ProiezioniAnimazione.h"
#include "base/Errors.h"

#include "../ScenaAnimazioneProva.h"

#include <gtest/gtest.h>

namespace {

void confrontaCollisione(const TCollisione& a, const TCollisione& b, const char* cosa)
{
    for (size_t d = 0; d < 3; ++d) {
        EXPECT_EQ(a.Trovata[d], b.Trovata[d]) << cosa << " direction " << d;
        EXPECT_EQ(a.Indice[d], b.Indice[d]) << cosa << " direction " << d;
        EXPECT_EQ(a.IstanteCollisione[d], b.IstanteCollisione[d]) << cosa << " direction " << d;
        EXPECT_EQ(a.Tempo[d], b.Tempo[d]) << cosa << " direction " << d;
        if (a.Trovata[d]) {
            EXPECT_EQ(a.Punto[d].X, b.Punto[d].X) << cosa << " direction " << d;
            EXPECT_EQ(a.Punto[d].Y, b.Punto[d].Y) << cosa << " direction " << d;
        }
    }
}

} // namespace

TEST(ProiezioniAnimazione, HitsAreTheRunsAndEveryStepOfTheDistractionTimeIsDrawn)
{
    ScenaProva s(50);
    const int i = 11;
    const ProiezioniVeicolo p = ProiezioniAnimazione(s.istanti, s.rete.Ostacoli, i, 0, s.Angolo, s.Tempo);
    ASSERT_TRUE(p.Proiettata);

    TCollisione veicoli, ostacoli;
    ProiettaVeicolo(s.istanti, i, 0, s.Angolo, s.Tempo, veicoli);
    ProiettaVersoOstacoli(s.istanti, s.rete.Ostacoli, s.Angolo, s.Tempo, i, 0, ostacoli);
    confrontaCollisione(p.Veicoli, veicoli, "vehicles");
    confrontaCollisione(p.Ostacoli, ostacoli, "obstacles");

    // From its record at instant 10 (TopLeft X 108): the parked car when 112 + d >= 128.5,
    // d = 17 at instant i + 16; the wall by the right drift at d = 4, instant i + 3.
    EXPECT_TRUE(p.Veicoli.Trovata[FR]);
    EXPECT_EQ(p.Veicoli.IstanteCollisione[FR], i + 16);
    EXPECT_FALSE(p.Veicoli.Trovata[SX] || p.Veicoli.Trovata[DX]);
    EXPECT_TRUE(p.Ostacoli.Trovata[DX]);
    EXPECT_EQ(p.Ostacoli.IstanteCollisione[DX], i + 3);
    EXPECT_FALSE(p.Ostacoli.Trovata[FR] || p.Ostacoli.Trovata[SX]);

    // Three seconds of 0.1 s steps, past the hits too, each step one metre further.
    const Veicolo prev = s.istanti[size_t(i - 1)].veicolo(0);
    for (int d = FR; d <= DX; ++d) {
        const auto& passi = p.Passi[size_t(d)];
        ASSERT_EQ(passi.size(), 30u) << d;
        for (size_t q = 0; q < passi.size(); ++q) {
            EXPECT_EQ(passi[q].Istante, i + int(q)) << d;
            EXPECT_NEAR(passi[q].Tempo, (i + int(q)) * ScenaProva::Passo, 1e-9) << d;
        }
    }
    // Straight ahead: the recorded footprint moved; a drift: rebuilt around the moved TopLeft.
    const PassoProiettato& fr = p.Passi[FR][4];
    for (size_t c = 0; c < 4; ++c) {
        EXPECT_FLOAT_EQ(fr.Poligono.Spigoli[c].X, prev.Spigoli[c].X + 5) << c;
        EXPECT_FLOAT_EQ(fr.Poligono.Spigoli[c].Y, prev.Spigoli[c].Y) << c;
    }
    const PassoProiettato& dx = p.Passi[DX][3];
    EXPECT_NEAR(dx.Poligono.Spigoli[0].X, prev.Spigoli[0].X, 1e-5);
    EXPECT_NEAR(dx.Poligono.Spigoli[0].Y, prev.Spigoli[0].Y + 4, 1e-5);
    EXPECT_NEAR(dx.Poligono.Spigoli[1].Y, prev.Spigoli[0].Y + 8, 1e-5) << "4 m long along the drifted heading";
}

TEST(ProiezioniAnimazione, VehiclesTheRunDoesNotProjectHaveNothingToDraw)
{
    struct Caso {
        const char* nome;
        void (*modifica)(ScenaProva&);
    };
    const Caso casi[] = {
        {"absent from the previous instant", [](ScenaProva& s) { s.istanti[10].Voci.erase(s.istanti[10].Voci.begin()); }},
        {"standing still there", [](ScenaProva& s) { s.istanti[10].Voci[0].V.Velocita = 0; }},
        {"not moving forward in time", [](ScenaProva& s) { s.istanti[11].Voci[0].V.Istante = s.istanti[10].Voci[0].V.Istante; }},
    };
    for (const Caso& c : casi) {
        ScenaProva s;
        c.modifica(s);
        const ProiezioniVeicolo p = ProiezioniAnimazione(s.istanti, s.rete.Ostacoli, 11, 0, s.Angolo, s.Tempo);
        EXPECT_FALSE(p.Proiettata) << c.nome;
        for (const auto& passi : p.Passi) EXPECT_TRUE(passi.empty()) << c.nome;
        EXPECT_FALSE(p.Veicoli.qualcuna() || p.Ostacoli.qualcuna()) << c.nome;
    }
}

TEST(ProiezioniAnimazione, NearTheEndTheStepsStopAtTheLastInstant)
{
    ScenaProva s;
    const ProiezioniVeicolo p = ProiezioniAnimazione(s.istanti, {}, 35, 0, s.Angolo, s.Tempo);
    ASSERT_TRUE(p.Proiettata);
    ASSERT_FALSE(p.Passi[FR].empty());
    EXPECT_EQ(p.Passi[FR].back().Istante, s.n - 1);
    EXPECT_FALSE(p.Ostacoli.qualcuna()) << "no obstacles given";
}

TEST(ProiezioniAnimazione, BadIndexesThrow)
{
    ScenaProva s;
    EXPECT_THROW(ProiezioniAnimazione(s.istanti, {}, 0, 0, 15, 3), CommandError);
    EXPECT_THROW(ProiezioniAnimazione(s.istanti, {}, s.n, 0, 15, 3), CommandError);
    EXPECT_THROW(ProiezioniAnimazione(s.istanti, {}, 5, 2, 15, 3), CommandError);
}
