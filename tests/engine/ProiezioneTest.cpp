#include "engine/Proiezione.h"
#include "engine/PassiProiezione.h"
#include "base/Errors.h"
#include "model/Geometria.h"

#include "../SagomaProva.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

Veicolo segnaposto(double istante)
{
    Veicolo v;
    v.Identificativo = -1;
    v.Istante = istante;
    v.LunghezzaSagoma = v.LarghezzaSagoma = 0.1;
    v.Spigoli = {PuntoF{0, 0.1f}, PuntoF{0.1f, 0.1f}, PuntoF{0.1f, 0}, PuntoF{0, 0}};
    return v;
}

void aggiungi(ListaIstante& lista, const std::string& chiave, const Veicolo& v) { lista.Voci.push_back({chiave, v}); }

// The examined vehicle "A" (id 1): heading 0, 4 x 2 m, moving +X one metre per step, with its
// TopLeft at (100, 100) at instant `partenza`. Three parked vehicles wait for it:
//   F (id 2) ahead, rear edge at X 108.5, hit straight ahead when moved 5 m;
//   L (id 3) below, hit by the left drift (heading -90 at alfa 90) when moved 4 m;
//   R (id 4) above, hit by the right drift (heading +90) when moved 2 m.
struct Scena {
    int n = 12;
    double dt = 0.1;
    int partenza = 2;
    ListeIstanti istanti;

    double kmh() const { return 3.6 / dt; }
    double istante(int k) const { return double(k) * dt; }

    Veicolo A(int k) const
    {
        return sagomaProva(1, kmh(), 0, PuntoF{float(100 + (k - partenza)), 100}, 4, 2, istante(k));
    }
    Veicolo F(int k) const { return sagomaProva(2, 0, 0, PuntoF{108.5f, 100.5f}, 4, 2, istante(k)); }
    Veicolo L(int k) const { return sagomaProva(3, 0, 0, PuntoF{99, 92.5f}, 4, 2, istante(k)); }
    Veicolo R(int k) const { return sagomaProva(4, 0, 0, PuntoF{99, 107.5f}, 4, 2, istante(k)); }

    void costruisci()
    {
        istanti.assign(size_t(n), ListaIstante{});
        for (int k = 0; k < n; ++k) {
            ListaIstante& l = istanti[size_t(k)];
            aggiungi(l, "1", A(k));
            aggiungi(l, "2", F(k));
            aggiungi(l, "3", L(k));
            aggiungi(l, "4", R(k));
        }
    }
    // Own time step of A at instant i, as the projection derives it.
    double passo(int i) const { return istante(i) - istante(i - 1); }
};

constexpr double Alfa = 90;  // right angles keep the drifted footprints easy to follow by hand

} // namespace

TEST(ProiettaVeicolo, EachDirectionRecordsItsFirstHit)
{
    Scena s;
    s.costruisci();
    const int i = 3;
    TCollisione c;
    ASSERT_TRUE(ProiettaVeicolo(s.istanti, i, 0, Alfa, 3, c));
    EXPECT_EQ(c.IndicePrecedente, 0);

    struct Atteso { Direzione d; int indice; int passo; PuntoF punto; };
    // Step p is instant i + p - 1, after moving p metres.
    const Atteso attesi[] = {
        {FR, 1, 5, {108.5f, 100}},  // front-left corner's edge crosses F's rear edge
        {SX, 2, 4, {100, 92.5f}},   // the drifted front edge reaches L's upper edge
        {DX, 3, 2, {100, 105.5f}},
    };
    for (const Atteso& a : attesi) {
        const int k = i + a.passo - 1;
        EXPECT_TRUE(c.Trovata[a.d]) << a.d;
        EXPECT_EQ(c.Indice[a.d], a.indice) << a.d;
        EXPECT_EQ(c.IstanteCollisione[a.d], k) << a.d;
        EXPECT_EQ(c.Tempo[a.d], double(k) * s.passo(i)) << a.d << ": k times the vehicle's own step";
        EXPECT_EQ(c.Punto[a.d].X, a.punto.X) << a.d;
        EXPECT_EQ(c.Punto[a.d].Y, a.punto.Y) << a.d;
    }
}

TEST(ProiettaVeicolo, RearApproachAtThirtySixKmhHitsAtTheThirdStep)
{
    // 36 km/h, 0.1 s steps: one metre per step. A parked car 2.5 m ahead, same lane.
    ListeIstanti istanti(30);
    for (int k = 0; k < 30; ++k) {
        const double t = double(k) * 0.1;
        aggiungi(istanti[size_t(k)], "7", sagomaProva(7, 36, 0, PuntoF{float(10 + (k - 9)), 12}, 4, 2, t));
        aggiungi(istanti[size_t(k)], "8", sagomaProva(8, 0, 0, PuntoF{16.5f, 12}, 4, 2, t));
    }
    const int i = 10;
    TCollisione c;
    ASSERT_TRUE(ProiettaVeicolo(istanti, i, 0, 15, 3, c));
    EXPECT_EQ(c.IstanteCollisione[FR], i + 2);
    EXPECT_EQ(c.Indice[FR], 1);
    EXPECT_DOUBLE_EQ(c.Tempo[FR], (i + 2) * 0.1);
    EXPECT_NEAR(c.Tempo[FR] - istanti[size_t(i - 1)].veicolo(0).Istante, 0.3, 1e-12);
    // The top edges are collinear: the point is the moved front corner inside the parked car's edge.
    EXPECT_EQ(c.Punto[FR].X, 17);
    EXPECT_EQ(c.Punto[FR].Y, 12);
    for (Direzione d : {SX, DX}) {
        if (c.Trovata[d]) {
            EXPECT_GE(c.IstanteCollisione[d], i + 2) << d;
        }
    }
}

TEST(ProiettaVeicolo, NeverHitsItselfNorAPlaceholder)
{
    Scena s;
    s.costruisci();
    // On F's spot at every instant: a record with A's identifier under another key, and a
    // placeholder; both come before F in the list.
    for (int k = 0; k < s.n; ++k) {
        auto& voci = s.istanti[size_t(k)].Voci;
        Veicolo doppio = s.F(k);
        doppio.Identificativo = 1;
        Veicolo vuoto = segnaposto(s.istante(k));
        vuoto.Spigoli = doppio.Spigoli;
        calcolaRiquadro(vuoto);
        voci.insert(voci.begin() + 1, {"-1", vuoto});
        voci.insert(voci.begin() + 1, {"1bis", doppio});
    }
    TCollisione c;
    ASSERT_TRUE(ProiettaVeicolo(s.istanti, 3, 0, Alfa, 3, c));
    EXPECT_EQ(c.Indice[FR], 3) << "F after the double and the placeholder";
    EXPECT_EQ(c.IstanteCollisione[FR], 7);
}

TEST(ProiettaVeicolo, FirstInListWinsWithinAStepFirstStepWinsOverList)
{
    Scena s;
    s.costruisci();
    // G (id 5) overlaps F's rear edge from above, later in the list: same step, F wins.
    // H (id 6) stands one metre before F, last in the list: hit a step earlier, H wins.
    for (int k = 0; k < s.n; ++k)
        aggiungi(s.istanti[size_t(k)], "5", sagomaProva(5, 0, 0, PuntoF{108.5f, 101}, 4, 2, s.istante(k)));
    TCollisione c;
    ASSERT_TRUE(ProiettaVeicolo(s.istanti, 3, 0, Alfa, 3, c));
    EXPECT_EQ(c.Indice[FR], 1);
    EXPECT_EQ(c.IstanteCollisione[FR], 7);
    for (int k = 0; k < s.n; ++k)
        aggiungi(s.istanti[size_t(k)], "6", sagomaProva(6, 0, 0, PuntoF{107.5f, 100.5f}, 1, 2, s.istante(k)));
    ASSERT_TRUE(ProiettaVeicolo(s.istanti, 3, 0, Alfa, 3, c));
    EXPECT_EQ(c.Indice[FR], 5);
    EXPECT_EQ(c.IstanteCollisione[FR], 6);
}

TEST(ProiettaVeicolo, NotProjectedLeavesRecordUntouchedButIndicePrecedente)
{
    struct Caso { const char* nome; int indicePrecedente; };
    const Caso casi[] = {{"absent from the previous instant", -1}, {"standing still there", 0},
                         {"same time as there", 0}, {"earlier than there", 0}};
    for (const Caso& caso : casi) {
        Scena s;
        s.costruisci();
        Veicolo& prev = s.istanti[2].Voci[0].V;
        const std::string nome = caso.nome;
        if (nome == "absent from the previous instant") s.istanti[2].Voci[0].Chiave = "x";
        if (nome == "standing still there") prev.Velocita = 0;
        if (nome == "same time as there") prev.Istante = s.istanti[3].Voci[0].V.Istante;
        if (nome == "earlier than there") prev.Istante = 1;

        TCollisione c;
        c.Trovata = {true, false, true};
        c.Indice = {5, 6, 7};
        c.Tempo = {1, 2, 3};
        c.IstanteCollisione = {8, 9, 10};
        c.Punto[SX] = PuntoF{4, 4};
        const TCollisione prima = c;
        EXPECT_FALSE(ProiettaVeicolo(s.istanti, 3, 0, Alfa, 3, c)) << caso.nome;
        EXPECT_EQ(c.IndicePrecedente, caso.indicePrecedente) << caso.nome;
        EXPECT_EQ(c.Trovata, prima.Trovata) << caso.nome;
        EXPECT_EQ(c.Indice, prima.Indice) << caso.nome;
        EXPECT_EQ(c.Tempo, prima.Tempo) << caso.nome;
        EXPECT_EQ(c.IstanteCollisione, prima.IstanteCollisione) << caso.nome;
    }
}

TEST(ProiettaVeicolo, ResetKeepsThePointsOfThePreviousProjection)
{
    Scena s;
    s.costruisci();
    TCollisione c;
    ASSERT_TRUE(ProiettaVeicolo(s.istanti, 3, 0, Alfa, 3, c));
    const auto punti = c.Punto;
    // F examined, given a speed at instant 2, drives away from everything.
    s.istanti[2].Voci[1].V.Velocita = 36;
    EXPECT_FALSE(ProiettaVeicolo(s.istanti, 3, 1, 5, 0.3, c));
    EXPECT_EQ(c.Trovata, (std::array<bool, 3>{false, false, false}));
    EXPECT_EQ(c.Indice, (std::array<int32_t, 3>{-1, -1, -1}));
    EXPECT_EQ(c.Tempo, (std::array<double, 3>{-1, -1, -1}));
    EXPECT_EQ(c.IstanteCollisione, (std::array<int32_t, 3>{-1, -1, -1}));
    for (size_t d = 0; d < 3; ++d) {
        EXPECT_EQ(c.Punto[d].X, punti[d].X);
        EXPECT_EQ(c.Punto[d].Y, punti[d].Y);
    }
}

TEST(ProiettaVeicolo, StepCountRoundsHalfToEvenAndStopsAtTheLastInstant)
{
    // Half-second steps at 7.2 km/h: still one metre per step. FR needs 5 steps, DX 2.
    struct Caso { double T; int i; bool fr; bool dx; };
    const Caso casi[] = {
        {2.25, 3, false, true},  // 4.5 steps round to 4
        {2.5, 3, true, true},    // 5 steps
        {2.75, 3, true, true},   // 5.5 round to 6
        {0.75, 3, false, true},  // 1.5 round to 2
        {0.25, 3, false, false}, // 0.5 rounds to 0: nothing is scanned
        {100, 8, false, true},   // FR would need instant 12, past the last one (11)
        {100, 10, false, true},  // DX at instant 11, the last
    };
    for (const Caso& caso : casi) {
        Scena s;
        s.dt = 0.5;
        s.partenza = caso.i - 1;
        s.costruisci();
        TCollisione c;
        const bool r = ProiettaVeicolo(s.istanti, caso.i, 0, Alfa, caso.T, c);
        EXPECT_EQ(r, caso.fr || caso.dx) << "T " << caso.T << " i " << caso.i;
        EXPECT_EQ(c.Trovata[FR], caso.fr) << "T " << caso.T << " i " << caso.i;
        EXPECT_EQ(c.Trovata[DX], caso.dx) << "T " << caso.T << " i " << caso.i;
    }
}

TEST(ProiettaVeicolo, KeyLookupIgnoresLetterCaseOnly)
{
    Scena s;
    s.costruisci();
    s.istanti[3].Voci[0].Chiave = "ab";
    s.istanti[2].Voci[0].Chiave = "AB";
    TCollisione c;
    EXPECT_TRUE(ProiettaVeicolo(s.istanti, 3, 0, Alfa, 3, c));
    EXPECT_EQ(c.IndicePrecedente, 0);
    s.istanti[3].Voci[0].Chiave = "01";
    s.istanti[2].Voci[0].Chiave = "1";
    EXPECT_FALSE(ProiettaVeicolo(s.istanti, 3, 0, Alfa, 3, c));
    EXPECT_EQ(c.IndicePrecedente, -1);
}

TEST(ProiettaVeicolo, BadIndicesThrow)
{
    Scena s;
    s.costruisci();
    TCollisione c;
    EXPECT_THROW(ProiettaVeicolo(s.istanti, 0, 0, Alfa, 3, c), CommandError);
    EXPECT_THROW(ProiettaVeicolo(s.istanti, 12, 0, Alfa, 3, c), CommandError);
    EXPECT_THROW(ProiettaVeicolo(s.istanti, 3, 4, Alfa, 3, c), CommandError);
}

namespace {

Ostacolo ostacolo(const char* tipo, PuntoF a, PuntoF b, PuntoF c, PuntoF d)
{
    Ostacolo o;
    o.Tipo = tipo;
    o.Spigoli = {a, b, c, d};
    return o;
}

} // namespace

TEST(ProiettaVersoOstacoli, EachDirectionRecordsItsFirstObstacle)
{
    Scena s;
    s.costruisci();
    const std::vector<Ostacolo> ostacoli = {
        ostacolo("rigido", {50, 50}, {60, 50}, {60, 51}, {50, 51}),  // far behind
        // A thin wall across the lane, 3.5 m ahead of the front edge.
        ostacolo("rigido", {107.5f, 90}, {107.8f, 90}, {107.8f, 110}, {107.5f, 110}),
        // A rail below, in the left drift's path, 2.3 m from its front edge.
        ostacolo("elastico", {95, 93.5f}, {105, 93.5f}, {105, 93.7f}, {95, 93.7f}),
    };
    const int i = 3;
    TCollisione c;
    ASSERT_TRUE(ProiettaVersoOstacoli(s.istanti, ostacoli, Alfa, 3, i, 0, c));
    EXPECT_EQ(c.IndicePrecedente, 0);
    struct Atteso { Direzione d; bool trovata; int indice; int passo; PuntoF punto; };
    const Atteso attesi[] = {
        {FR, true, 1, 4, {107.8f, 100}},  // the moved top edge crosses the wall's far side first
        {SX, true, 2, 3, {100, 93.5f}},
        {DX, false, -1, 0, {}},
    };
    for (const Atteso& a : attesi) {
        EXPECT_EQ(c.Trovata[a.d], a.trovata) << a.d;
        EXPECT_EQ(c.Indice[a.d], a.indice) << a.d;
        if (!a.trovata) {
            EXPECT_EQ(c.Tempo[a.d], -1);
            EXPECT_EQ(c.IstanteCollisione[a.d], -1);
            continue;
        }
        const int k = i + a.passo - 1;
        EXPECT_EQ(c.IstanteCollisione[a.d], k) << a.d;
        EXPECT_EQ(c.Tempo[a.d], double(k) * s.passo(i)) << a.d;
        EXPECT_EQ(c.Punto[a.d].X, a.punto.X) << a.d;
        EXPECT_EQ(c.Punto[a.d].Y, a.punto.Y) << a.d;
    }
}

TEST(ProiettaVersoOstacoli, IndependentOfTheVehicleHitsAndNotProjectedWhenStill)
{
    Scena s;
    s.costruisci();
    // A wall beyond F: the vehicle projection stops at F, the obstacle one goes on to the wall.
    const std::vector<Ostacolo> ostacoli = {
        ostacolo("rigido", {110.5f, 90}, {110.8f, 90}, {110.8f, 110}, {110.5f, 110})};
    TCollisione c;
    ASSERT_TRUE(ProiettaVersoOstacoli(s.istanti, ostacoli, Alfa, 3, 3, 0, c));
    EXPECT_EQ(c.IstanteCollisione[FR], 3 + 7 - 1);
    s.istanti[2].Voci[0].V.Velocita = 0;
    EXPECT_FALSE(ProiettaVersoOstacoli(s.istanti, ostacoli, Alfa, 3, 3, 0, c));
    EXPECT_EQ(c.IndicePrecedente, 0);
}

namespace {

bool stessiBit(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

bool stessaDeriva(const proiezione::Deriva& a, const proiezione::Deriva& b)
{
    return stessiBit(a.R.CosT, b.R.CosT) && stessiBit(a.R.SinT, b.R.SinT) && stessiBit(a.R.CosP, b.R.CosP)
        && stessiBit(a.R.SinP, b.R.SinP) && stessiBit(a.OrigineX, b.OrigineX) && stessiBit(a.OrigineY, b.OrigineY)
        && stessiBit(a.OffMinX, b.OffMinX) && stessiBit(a.OffMinY, b.OffMinY) && stessiBit(a.OffMaxX, b.OffMaxX)
        && stessiBit(a.OffMaxY, b.OffMaxY) && stessiBit(a.Margine, b.Margine) && a.Limitato == b.Limitato;
}

} // namespace

// The directions' values are kept per heading and given again: whatever order headings come
// and go in (a slot taken by others in between, negative zero, headings that are not numbers
// or are huge), each answer is the one computed afresh, bit for bit.
TEST(DeriveDi, KeptValuesAreTheOnesComputedAfresh)
{
    std::vector<double> angoli{0.0, -0.0, 90, 180, 270, 359.99, 12.345, std::nan(""), 1e300, -45, 90.00000000000001};
    std::mt19937 caso(7);
    std::uniform_real_distribution<double> gradi(-720, 720);
    for (int k = 0; k < 300; ++k) angoli.push_back(gradi(caso));
    std::uniform_int_distribution<size_t> scelta(0, angoli.size() - 1);
    Veicolo v = sagomaProva(1, 50, 0, PuntoF{100, 200}, 4.5, 1.8, 0.1);
    for (int giro = 0; giro < 5000; ++giro) {
        v.AngoloRotazione = angoli[scelta(caso)];
        const double alfa = giro % 3 == 0 ? 20 : 15;
        const auto& tenute = proiezione::deriveDi(v, alfa, 1.0, 30.0);
        const double r = v.AngoloRotazione * GradiInRadianti;
        const std::array<proiezione::Deriva, 3> nuove{
            proiezione::calcolaDeriva(v, FR, {std::cos(r), std::sin(r), 0, 0}, 1.0, 30.0),
            proiezione::calcolaDeriva(v, SX, calcolaDirezioneRettangolo(v.AngoloRotazione - alfa), 1.0, 30.0),
            proiezione::calcolaDeriva(v, DX, calcolaDirezioneRettangolo(v.AngoloRotazione + alfa), 1.0, 30.0)};
        for (size_t d = 0; d < 3; ++d)
            ASSERT_TRUE(stessaDeriva(tenute[d], nuove[d])) << "heading " << v.AngoloRotazione << " direction " << d;
    }
}
