/*
 * Holds the indexed projections to the records of the plain scans, bit for bit. Generated traffic,
 * generated obstacles and the sample datasets go through confronta, which projects the same
 * entries with the literal and the indexed function and compares the two TCollisione. Smaller
 * tests check the parts the indexes rest on: the box grid against a brute-force search, the
 * earlier-position lookup against indexOf, and the widening of queries to single precision. Others
 * free instants or share one index between threads. The random fixtures have fixed seeds, so
 * adding, removing or reordering a draw changes all the data that follows it.
 */
#include "engine/IndiceIstanti.h"
#include "engine/Proiezione.h"
#include "model/Geometria.h"
#include "base/NumberFormat.h"
#include "model/StatoDataset.h"
#include "../TestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Compares the bytes because == would call a NaN different from itself and 0.0 equal to -0.0.
bool stessiBit(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool stessiBit(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Both records must agree in every field, bit for bit.
::testing::AssertionResult uguali(const TCollisione& a, const TCollisione& b)
{
    if (a.IndicePrecedente != b.IndicePrecedente) return ::testing::AssertionFailure() << "IndicePrecedente";
    for (size_t d = 0; d < 3; ++d) {
        // Times and points go through stessiBit, so a result that differs only in its last bit
        // also fails.
        if (a.Trovata[d] != b.Trovata[d] || a.Indice[d] != b.Indice[d]
            || a.IstanteCollisione[d] != b.IstanteCollisione[d] || !stessiBit(a.Tempo[d], b.Tempo[d])
            || !stessiBit(a.Punto[d].X, b.Punto[d].X) || !stessiBit(a.Punto[d].Y, b.Punto[d].Y))
            return ::testing::AssertionFailure()
                << "direction " << d << ": literal " << a.Trovata[d] << " " << a.Indice[d] << " k "
                << a.IstanteCollisione[d] << ", indexed " << b.Trovata[d] << " " << b.Indice[d] << " k "
                << b.IstanteCollisione[d];
    }
    return ::testing::AssertionSuccess();
}

// Shows that a comparison was not empty: two functions that find nothing also agree, so the
// callers put lower limits on these counts.
struct Conteggi {
    long long esaminati = 0;
    long long urti = 0;
};

// Projects every entry of the chosen instants both ways and requires identical records.
void confronta(const ListeIstanti& istanti, const std::vector<Ostacolo>* ostacoli, double alfa, double T,
               int passoIstanti, Conteggi& conta, const std::string& nome)
{
    // One index serves the whole run, so later projections also meet whatever earlier lookups have
    // already built.
    IndiceIstanti indice(istanti);
    // Stays null when vehicles are projected against each other.
    std::unique_ptr<IndiceOstacoli> indiceOstacoli;
    if (ostacoli) indiceOstacoli = std::make_unique<IndiceOstacoli>(*ostacoli);
    // Starts at 1 because instant 0 has no earlier instant to look back to. A larger step thins
    // out the instants, not the entries within one.
    for (int i = 1; i < int(istanti.size()); i += passoIstanti) {
        for (int j = 0; j < istanti[size_t(i)].count(); ++j) {
            // Fresh records for each entry, so a result cannot carry over from the one before.
            TCollisione letterale, veloce;
            bool r1, r2;
            if (ostacoli) {
                r1 = ProiettaVersoOstacoliLetterale(istanti, *ostacoli, alfa, T, i, j, letterale);
                r2 = ProiettaVersoOstacoli(istanti, *ostacoli, alfa, T, i, j, veloce, indiceOstacoli.get(), &indice);
            } else {
                r1 = ProiettaVeicoloLetterale(istanti, i, j, alfa, T, letterale);
                r2 = ProiettaVeicolo(istanti, i, j, alfa, T, veloce, &indice);
            }
            // A failing ASSERT leaves only this function, not the test that called it; the caller
            // goes on with the counts reached so far.
            ASSERT_EQ(r1, r2) << nome << " i " << i << " j " << j;
            ASSERT_TRUE(uguali(letterale, veloce)) << nome << " i " << i << " j " << j;
            ++conta.esaminati;
            // Counts directions, so one projection can add up to three.
            for (bool t : letterale.Trovata) conta.urti += t ? 1 : 0;
        }
    }
}

// Dense random traffic on a small square around `centro`: many hits, touching and
// collinear edges (coordinates on a half-metre lattice, right-angle headings), footprints
// below -1 where the projected box keeps its start value, absences, standing vehicles,
// placeholders, shared identifiers, a few records whose boxes are not numbers and a few
// whose sizes are not (or hardly) numbers. Far from the origin single precision is coarse.
ListeIstanti trafficoCasuale(std::mt19937& rng, int n, double dt, int veicoli, double lato, double centro = 0)
{
    std::uniform_real_distribution<double> u(0, 1);
    // Snaps about half the values to multiples of 0.5: 3.3 becomes round(6.6) / 2 = 3.5. Shared
    // lattice values are what make edges touch or lie on one line.
    auto reticolo = [&](double v) { return u(rng) < 0.5 ? std::round(v * 2) / 2 : v; };
    // The position belongs to instant da, and the vehicle is present from da to a inclusive. The
    // key is unique per vehicle, whereas id may be shared.
    struct Moto { double x, y, heading, kmh, L, W; int da, a, id; std::string chiave; };
    std::vector<Moto> moti;
    for (int v = 0; v < veicoli; ++v) {
        Moto m;
        m.x = reticolo(centro - lato / 2 + u(rng) * lato);
        // y is centred on a third of centro, so far from the origin the two coordinates can have
        // different float steps: 1/16 for x near 900000, 1/32 for y near 300000.
        m.y = reticolo(centro / 3 - lato / 2 + u(rng) * lato);
        const double r = u(rng);
        // Half the headings are right angles and a tenth are 45 degrees. The rest run from -180 to
        // 360, so negative ones occur too.
        m.heading = r < 0.5 ? 90.0 * std::floor(u(rng) * 4) : (r < 0.6 ? 45 : -180 + u(rng) * 540);
        // A tenth stand still, and about three in ten of the others do 36 km/h. That is 10 m/s, or
        // 1 m per 0.1 s, which keeps a lattice vehicle with a right-angle heading on the lattice.
        m.kmh = u(rng) < 0.1 ? 0 : (u(rng) < 0.3 ? 36 : u(rng) * 90);
        m.L = u(rng) < 0.8 ? 4.5 : 12;
        m.W = u(rng) < 0.8 ? 1.8 : 2.5;
        m.da = int(u(rng) * n / 2);
        // May lie beyond the last instant; the loop over k then simply ends first.
        m.a = m.da + int(u(rng) * n);
        // The draw comes before the test of v, so the first vehicle uses up a number as well; the
        // test keeps back() off an empty vector.
        m.id = u(rng) < 0.05 && v > 0 ? moti.back().id : v + 1;
        m.chiave = std::to_string(v + 1);
        moti.push_back(m);
    }
    ListeIstanti istanti(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        ListaIstante& lista = istanti[size_t(k)];
        for (const Moto& m : moti) {
            if (k < m.da || k > m.a) continue;
            if (u(rng) < 0.03) continue;  // missing now and then
            Voce voce;
            voce.Chiave = m.chiave;
            Veicolo& v = voce.V;
            v.Identificativo = m.id;
            v.Velocita = m.kmh;
            v.AngoloRotazione = m.heading;
            v.LunghezzaSagoma = m.L;
            v.LarghezzaSagoma = m.W;
            v.Istante = double(k) * dt;
            // Metres covered since the vehicle's first instant: 5 steps of 0.1 s at 36 km/h make 5
            // m.
            const double d = (k - m.da) * dt * m.kmh / 3.6;
            const double r = m.heading * GradiInRadianti;
            // Each position is computed afresh from the start in double and rounded to float once,
            // so rounding does not build up over the instants.
            v.Spigoli[0] = PuntoF{float(m.x + d * std::cos(r)), float(m.y + d * std::sin(r))};
            const auto c = CalcolaRettangolo(v.Spigoli[0], m.heading, m.L, m.W);
            for (size_t s = 0; s < 3; ++s) v.Spigoli[s + 1] = c[s];
            // Takes the box from the corners, so it has to follow them, and the spoiling below has
            // to follow it or the damaged box would be overwritten.
            calcolaRiquadro(v);
            const double strano = u(rng);
            // One draw picks at most one kind of damage: 0.5 % each for a NaN MinX and swapped Y
            // bounds, 0.3 % each for a NaN length and a width of 1e300.
            if (strano < 0.005) v.MinX = std::numeric_limits<float>::quiet_NaN();
            else if (strano < 0.01) std::swap(v.MinY, v.MaxY);
            else if (strano > 0.997) v.LunghezzaSagoma = std::numeric_limits<double>::quiet_NaN();
            else if (strano > 0.994) v.LarghezzaSagoma = 1e300;
            lista.Voci.push_back(voce);
        }
        // A list left empty gets a placeholder without a draw; the others get one in about a tenth
        // of cases, among their real vehicles.
        if (lista.Voci.empty() || u(rng) < 0.1) {
            Voce p;
            p.Chiave = "-1";
            p.V.Identificativo = -1;
            p.V.Istante = double(k) * dt;
            p.V.Spigoli = {PuntoF{0, 0.1f}, PuntoF{0.1f, 0.1f}, PuntoF{0.1f, 0}, PuntoF{0, 0}};
            // Inserting at a random place shifts the entries behind it, so a vehicle's position
            // changes from one instant to the next. For an empty list the offset is 0.
            lista.Voci.insert(lista.Voci.begin() + std::ptrdiff_t(u(rng) * double(lista.Voci.size())), p);
        }
    }
    return istanti;
}

// Builds quanti walls plus three special outlines, so the result holds quanti + 3 obstacles.
std::vector<Ostacolo> ostacoliCasuali(std::mt19937& rng, int quanti, double lato)
{
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<Ostacolo> ostacoli;
    for (int o = 0; o < quanti; ++o) {
        Ostacolo ost;
        ost.Tipo = u(rng) < 0.5 ? "rigido" : "elastico";
        const float x = float(std::round((-lato / 2 + u(rng) * lato) * 2) / 2);
        const float y = float(std::round((-lato / 2 + u(rng) * lato) * 2) / 2);
        const double theta = u(rng) < 0.7 ? 90.0 * std::floor(u(rng) * 4) : u(rng) * 360;
        // Walls are 2 to 22 m long and 0.3 m thick, starting on the same half-metre lattice as the
        // traffic.
        const auto c = CalcolaRettangolo(PuntoF{x, y}, theta, 2 + u(rng) * 20, 0.3);
        ost.Spigoli = {PuntoF{x, y}, c[0], c[1], c[2]};
        ostacoli.push_back(ost);
    }
    // One outline around everything and one collapsed to a point.
    Ostacolo grande;
    grande.Spigoli = {PuntoF{float(-lato), float(-lato)}, PuntoF{float(lato), float(-lato)},
                      PuntoF{float(lato), float(lato)}, PuntoF{float(-lato), float(lato)}};
    // Sits in the middle of the list, so obstacles with both lower and higher positions compete
    // with the one that surrounds them.
    ostacoli.insert(ostacoli.begin() + quanti / 2, grande);
    Ostacolo punto;
    punto.Spigoli = {PuntoF{1, 1}, PuntoF{1, 1}, PuntoF{1, 1}, PuntoF{1, 1}};
    ostacoli.push_back(punto);
    // Three good corners and one that is not a number: two edges can still be hit.
    Ostacolo rotto;
    rotto.Spigoli = {PuntoF{-5, -20}, PuntoF{-5, 20}, PuntoF{-4.5f, 20},
                     PuntoF{std::numeric_limits<float>::quiet_NaN(), -20}};
    // Inserted last, this moves the big outline one place on: with 120 walls it is at 40 and the
    // outline at 61.
    ostacoli.insert(ostacoli.begin() + quanti / 3, rotto);
    return ostacoli;
}

// Every box the query does not reject, as primo offers them to a test that accepts none.
std::vector<int32_t> offerti(const GrigliaRiquadri& g, float x0, float y0, float x1, float y1)
{
    std::vector<int32_t> out;
    // Refusing each offer keeps primo from settling on a box, so it has to go through all the
    // cells the query touches.
    g.primo(x0, y0, x1, y1, GrigliaRiquadri::NessunGruppo, [&](int32_t p, const GrigliaRiquadri::Riquadro&) {
        out.push_back(p);
        return false;
    });
    // Offers follow the order of the cells, and one box may come up more than once; sorting and
    // removing repeats makes the list comparable.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

} // namespace

TEST(GrigliaRiquadri, OffersExactlyTheBoxesNotRejectedAndKeepsTheSmallestAccepted)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-50, 50);
    std::uniform_real_distribution<float> dim(0, 8);
    std::vector<GrigliaRiquadri::Riquadro> riquadri;
    std::vector<int32_t> posizioni;
    // 500 boxes with sides of up to 8 on a 100 by 100 area, so many overlap and many are larger
    // than a point query.
    for (int b = 0; b < 500; ++b) {
        const float x = u(rng), y = u(rng);
        GrigliaRiquadri::Riquadro r{x, y, x + dim(rng), y + dim(rng)};
        if (b % 97 == 0) r.MaxX = r.MinX - 1;                               // inverted
        if (b % 101 == 0) r.MinY = std::numeric_limits<float>::quiet_NaN();  // not a number
        // Box 0 meets all three conditions. This line replaces its inverted MaxX, so it ends up
        // huge with a NaN MinY.
        if (b % 151 == 0) r.MaxX = 1e30f;                                   // huge
        riquadri.push_back(r);
        // Odd positions differ from the box numbers, so returning one in place of the other is
        // noticed: box 10 has position 21, and 21 / 2 leads back to 10.
        posizioni.push_back(b * 2 + 1);
    }
    GrigliaRiquadri g;
    g.costruisci(riquadri, posizioni);
    std::vector<int32_t> attesi;
    for (int q = 0; q < 2000; ++q) {
        // Queries on single-precision values, as the projected boxes are.
        const float x = u(rng) * 1.3f, y = u(rng) * 1.3f;
        // Every tenth query is 60 wide and crosses much of the area; the others are about the size
        // of a box.
        const float x1 = x + (q % 10 == 0 ? 60 : dim(rng)), y1 = y + dim(rng);
        attesi.clear();
        for (size_t b = 0; b < riquadri.size(); ++b) {
            const auto& r = riquadri[b];
            // The rejection is negated as a whole on purpose of its NaN behaviour: comparisons
            // with NaN are false, so a NaN bound never rejects and the box must be offered. Turned
            // into a positive overlap test, it would leave those boxes out.
            if (!(x1 < r.MinX || x > r.MaxX || y1 < r.MinY || y > r.MaxY)) attesi.push_back(posizioni[b]);
        }
        ASSERT_EQ(offerti(g, x, y, x1, y1), attesi) << "query " << q;
        // The same boxes as candidates, once each, by position, with their boxes.
        std::vector<GrigliaRiquadri::Candidato> candidati;
        g.candidati(x, y, x1, y1, GrigliaRiquadri::NessunGruppo, candidati);
        ASSERT_EQ(candidati.size(), attesi.size()) << "query " << q;
        for (size_t c = 0; c < candidati.size(); ++c) {
            ASSERT_EQ(candidati[c].Posizione, attesi[c]) << "query " << q;
            const auto& r = riquadri[size_t(attesi[c] / 2)];
            // Bytes again, because some of the boxes hold a NaN.
            EXPECT_EQ(std::memcmp(&candidati[c].R, &r, sizeof r), 0) << "query " << q;
        }
        // Accepting every third position offered: the smallest of them wins, whatever the
        // order of the cells, and nothing above an accepted one is tested again.
        int32_t accettato = INT32_MAX;
        const int32_t primo = g.primo(x, y, x1, y1, GrigliaRiquadri::NessunGruppo, [&](int32_t p, const GrigliaRiquadri::Riquadro&) {
            // The limit starts at INT32_MAX, so the first offer passes; after an acceptance,
            // further offers must have a lower position.
            EXPECT_LT(p, accettato) << "query " << q;
            if (p % 3 != 0) return false;
            accettato = p;
            return true;
        });
        // -1 is the answer when nothing is accepted. The list ascends, so its first multiple of 3
        // is the smallest: 5, 9, 15 gives 9.
        int32_t atteso = -1;
        for (int32_t p : attesi)
            if (p % 3 == 0) {
                atteso = p;
                break;
            }
        ASSERT_EQ(primo, atteso) << "query " << q;
    }
}

TEST(GrigliaRiquadri, EmptyAndSingleBox)
{
    GrigliaRiquadri g;
    g.costruisci({}, {});
    EXPECT_TRUE(offerti(g, 0, 0, 1, 1).empty());
    // A box without area met by a query without area: bounds that are merely equal count as
    // overlapping.
    g.costruisci({{5, 5, 5, 5}}, {3});
    EXPECT_EQ(offerti(g, 5, 5, 5, 5), std::vector<int32_t>{3});
}

TEST(IndiceIstanti, SameRecordsAsTheLiteralScanOnDenseRandomTraffic)
{
    struct Caso { unsigned seme; int n; double dt; int veicoli; double lato; double alfa; double T; double centro; };
    const Caso casi[] = {
        {1, 30, 0.1, 80, 60, 15, 3, 0},
        {2, 20, 0.5, 150, 80, 15, 3, 0},
        {3, 25, 0.1, 60, 30, 30, 1.5, 0},
        {4, 12, 0.5, 200, 120, 90, 6, 0},
        // Where a float step is 1/16 m and 1/64 m, and past the projected box's upper start value.
        {5, 20, 0.1, 120, 60, 15, 3, 900000.3},
        {6, 20, 0.1, 120, 60, 15, 3, 3000000.7},
    };
    for (const Caso& c : casi) {
        std::mt19937 rng(c.seme);
        const ListeIstanti istanti = trafficoCasuale(rng, c.n, c.dt, c.veicoli, c.lato, c.centro);
        Conteggi conta;
        // Without obstacles confronta projects the vehicles against each other, here at every
        // instant.
        confronta(istanti, nullptr, c.alfa, c.T, 1, conta, "seed " + std::to_string(c.seme));
        EXPECT_GT(conta.urti, conta.esaminati / 10) << "the fixture should be dense, seed " << c.seme;
    }
}

TEST(IndiceOstacoli, SameRecordsAsTheLiteralScanOnRandomObstacles)
{
    // Sparse obstacles, and dense ones: a projection near few obstacles tests the list of them
    // found once, near many it walks the grid at every step.
    for (int quanti : {120, 900})
        for (unsigned seme : {11u, 12u, 13u}) {
            // The traffic is drawn before the obstacles, so a given seed has the same traffic at
            // both densities.
            std::mt19937 rng(seme);
            const ListeIstanti istanti = trafficoCasuale(rng, 16, 0.5, 60, 80);
            const std::vector<Ostacolo> ostacoli = ostacoliCasuali(rng, quanti, 80);
            Conteggi conta;
            confronta(istanti, &ostacoli, 15, 3, 1, conta,
                      "seed " + std::to_string(seme) + ", " + std::to_string(quanti) + " obstacles");
            EXPECT_GT(conta.urti, 0);
        }
}

TEST(IndiceOstacoli, EdgesMeetingOnlyWithinTheToleranceAreStillFound)
{
    // A wall whose near side stops a hair short of the moved footprint's edge: the literal
    // test finds the crossing through the tolerance, and so must the indexed one.
    ListeIstanti istanti(4);
    // A footprint 4 m by 2 m moving 1 m per instant, which is its 36 km/h over 0.1 s. At instant 1
    // it spans x from 11 to 15, so it reaches the walls at 15.5 only once it is projected forward.
    for (int k = 0; k < 4; ++k) {
        Voce v;
        v.Chiave = "1";
        v.V.Identificativo = 1;
        v.V.Velocita = 36;
        v.V.LunghezzaSagoma = 4;
        v.V.LarghezzaSagoma = 2;
        v.V.Istante = k * 0.1;
        v.V.Spigoli = {PuntoF{float(10 + k), 12}, PuntoF{float(14 + k), 12}, PuntoF{float(14 + k), 10},
                       PuntoF{float(10 + k), 10}};
        calcolaRiquadro(v.V);
        istanti[size_t(k)].Voci.push_back(v);
    }
    std::vector<Ostacolo> ostacoli(1);
    // 12.000001f is the next float above 12, the height of the footprint's upper side, so the two
    // edges do not quite touch.
    ostacoli[0].Spigoli = {PuntoF{15.5f, 12.000001f}, PuntoF{15.8f, 12.000001f}, PuntoF{15.8f, 20},
                           PuntoF{15.5f, 20}};
    // A post with a tenth-of-a-millimetre edge, 2 mm beyond the footprint's side at step 2.
    std::vector<Ostacolo> palo(1);
    palo[0].Spigoli = {PuntoF{15.5f, 12.002f}, PuntoF{15.5001f, 12.0021f}, PuntoF{17, 14}, PuntoF{14, 14}};
    for (const auto* o : {&ostacoli, &palo}) {
        IndiceOstacoli indice(*o);
        TCollisione a, b;
        // The literal scan must report the hit itself; otherwise two matching misses would pass.
        ASSERT_TRUE(ProiettaVersoOstacoliLetterale(istanti, *o, 15, 0.3, 1, 0, a));
        ASSERT_TRUE(ProiettaVersoOstacoli(istanti, *o, 15, 0.3, 1, 0, b, &indice));
        EXPECT_TRUE(uguali(a, b));
    }
}

namespace {

// Just enough of a KESTREL trajectory file for the projection: times, keys, speeds, headings,
// sides and corners, bucketed with the model's own operations.
ListeIstanti leggiTraiettorie(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<std::vector<std::string>> righe;
    std::map<std::string, size_t> colonne;
    std::string riga;
    while (std::getline(in, riga)) {
        // Binary mode leaves the carriage return of a Windows line end in the text, where it would
        // stick to the last field.
        if (!riga.empty() && riga.back() == '\r') riga.pop_back();
        auto campi = NumberFormat::splitFields(riga, '\t');
        double t;
        // Lines before the header are ignored. After it, a line counts as data only if its first
        // field is a number with a decimal comma.
        if (colonne.empty() && !campi.empty() && campi[0] == "istante") {
            for (size_t c = 0; c < campi.size(); ++c) colonne.emplace(campi[c], c);
        } else if (!colonne.empty() && !campi.empty() && NumberFormat::tryParseDouble(campi[0], t, NumberFormat::Comma)) {
            righe.push_back(std::move(campi));
        }
    }
    auto numero = [&](const std::vector<std::string>& campi, const char* nome) {
        // A missing column or a row that is too short throws from at() and does not pass as a
        // zero.
        return NumberFormat::parseDouble(campi.at(colonne.at(nome)), NumberFormat::Comma);
    };
    StatoDataset dati;
    const double t0 = numero(righe.at(0), "istante");
    // The step is the first later time minus the first time: rows at 0.1, 0.1 and 0.2 give 0.1. If
    // no later time exists, t0 itself stays as the step.
    double dt = t0;
    for (const auto& r : righe)
        if (double t = numero(r, "istante"); t > t0) { dt = t - t0; break; }
    CostruttoreIstanti costruttore(dati.Istanti, dt, t0, NumberFormat::Comma);
    // Clockwise from the top left, the same corner order as in the hand-made footprints above.
    const char* spigoli[4][2] = {{"Vehicle_Corner_TopLeft_X", "Vehicle_Corner_TopLeft_Y"},
                                 {"Vehicle_Corner_TopRight_X", "Vehicle_Corner_TopRight_Y"},
                                 {"Vehicle_Corner_BottomRight_X", "Vehicle_Corner_BottomRight_Y"},
                                 {"Vehicle_Corner_BottomLeft_X", "Vehicle_Corner_BottomLeft_Y"}};
    for (const auto& r : righe) {
        const size_t k = costruttore.colloca(numero(r, "istante"));
        Voce voce;
        voce.Chiave = r.at(colonne.at("identificativo"));
        Veicolo& v = voce.V;
        v.Identificativo = NumberFormat::parseInt32(voce.Chiave);
        v.Istante = numero(r, "istante");
        v.Velocita = numero(r, "Velocità");
        // The file's Width fills the length and its Height fills the width; pairing them by name
        // would swap the sides.
        v.LunghezzaSagoma = numero(r, "Vehicle_Width");
        v.LarghezzaSagoma = numero(r, "Vehicle_Height");
        v.AngoloRotazione = numero(r, "Vehicle_RotationAngle");
        for (size_t s = 0; s < 4; ++s)
            v.Spigoli[s] = PuntoF{float(numero(r, spigoli[s][0])), float(numero(r, spigoli[s][1]))};
        calcolaRiquadro(v);
        dati.Istanti[k].Voci.push_back(std::move(voce));
    }
    // Needs all the rows in place, so it runs once after the loop.
    completaDataset(dati, dt, NumberFormat::Comma);
    // Istanti is a member of a local object, not a local itself, so without the move the whole
    // dataset would be copied.
    return std::move(dati.Istanti);
}

std::vector<Ostacolo> leggiOstacoli(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<Ostacolo> ostacoli;
    std::string riga;
    while (std::getline(in, riga)) {
        if (!riga.empty() && riga.back() == '\r') riga.pop_back();
        const auto campi = NumberFormat::splitFields(riga, '\t');
        // An obstacle line has at least ten fields: the type, four corner pairs in 1 to 8, and the
        // orientation in 9. Headings and other rows fail one of these tests and are skipped.
        if (campi.size() < 10 || (campi[0] != "rigido" && campi[0] != "elastico")) continue;
        Ostacolo o;
        o.Tipo = campi[0];
        for (size_t s = 0; s < 4; ++s)
            o.Spigoli[s] = PuntoF{float(NumberFormat::parseDouble(campi[1 + 2 * s], NumberFormat::Comma)),
                                  float(NumberFormat::parseDouble(campi[2 + 2 * s], NumberFormat::Comma))};
        o.Orientamento = NumberFormat::parseDouble(campi[9], NumberFormat::Comma);
        ostacoli.push_back(o);
    }
    return ostacoli;
}

} // namespace

TEST(IndiceIstanti, SameRecordsAsTheLiteralScanOnTheSampleDatasets)
{
    const fs::path dati = datiCondivisi();
    LP_NEEDS_SHARED_DATA(dati);
    int file = 0;
    for (const auto& scenario : fs::directory_iterator(dati)) {
        // Entries without a kestrel folder are not scenarios and are passed over before their
        // network file is looked for.
        if (!fs::is_directory(scenario.path() / "kestrel")) continue;
        const std::vector<Ostacolo> ostacoli = leggiOstacoli(scenario.path() / "network.txt");
        EXPECT_FALSE(ostacoli.empty()) << scenario.path();
        for (const auto& f : fs::directory_iterator(scenario.path() / "kestrel")) {
            const ListeIstanti istanti = leggiTraiettorie(f.path());
            const std::string nome = f.path().filename().string();
            Conteggi veicoli, urtiOstacoli;
            // All instants against the vehicles; obstacles have no box rejection, so the literal
            // reference is slow there: every fiftieth instant.
            confronta(istanti, nullptr, 15, 3, 1, veicoli, nome);
            confronta(istanti, &ostacoli, 15, 3, 50, urtiOstacoli, nome + " obstacles");
            // Catches a reader that runs without error but yields hardly any vehicles.
            EXPECT_GT(veicoli.esaminati, 1000) << nome;
            std::printf("%s: %lld projections, %lld vehicle hits; %lld against obstacles, %lld hits\n", nome.c_str(),
                        veicoli.esaminati, veicoli.urti, urtiOstacoli.esaminati, urtiOstacoli.urti);
            ++file;
        }
    }
    // The number of trajectory files over all scenarios; adding or removing a sample file means
    // changing it.
    EXPECT_EQ(file, 6);
}

TEST(IndiceIstanti, SharedBetweenThreadsBuildsEachGridOnce)
{
    // Two threads project interleaved vehicles through one lazily built index.
    std::mt19937 rng(21);
    const ListeIstanti istanti = trafficoCasuale(rng, 20, 0.1, 80, 60);
    IndiceIstanti indice(istanti);
    // Each job has its own result slot, so the threads write to different elements and share
    // nothing that changes except the index.
    struct Lavoro { int i, j; TCollisione c; bool r; };
    std::vector<Lavoro> lavori;
    // The list is complete before the threads start; growing it later would invalidate the
    // references they hold.
    for (int i = 1; i < int(istanti.size()); ++i)
        for (int j = 0; j < istanti[size_t(i)].count(); ++j) lavori.push_back({i, j, {}, false});
    // One thread takes jobs 0, 2, 4 and the other 1, 3, 5. Neighbouring jobs mostly belong to the
    // same instant, so both threads tend to need the same grid at about the same time.
    auto esegui = [&](size_t inizio) {
        for (size_t n = inizio; n < lavori.size(); n += 2) {
            Lavoro& l = lavori[n];
            l.r = ProiettaVeicolo(istanti, l.i, l.j, 15, 3, l.c, &indice);
        }
    };
    std::thread a(esegui, 0), b(esegui, 1);
    a.join();
    b.join();
    // The comparison waits for both joins, so the results are complete and no longer being
    // written.
    for (const Lavoro& l : lavori) {
        TCollisione atteso;
        ASSERT_EQ(ProiettaVeicoloLetterale(istanti, l.i, l.j, 15, 3, atteso), l.r);
        ASSERT_TRUE(uguali(atteso, l.c)) << "i " << l.i << " j " << l.j;
    }
}

// The walk frees the instants it has left behind; a lookup that comes back to one (a vehicle
// whose own step is longer than the dataset's) gets it built again, with the same answers.
TEST(IndiceIstanti, AFreedInstantIsBuiltAgainOnItsNextLookup)
{
    std::mt19937 rng(31);
    const ListeIstanti istanti = trafficoCasuale(rng, 12, 0.1, 60, 60);
    IndiceIstanti indice(istanti);
    // The answers from before anything is freed, in loop order. The second pass walks in the same
    // order, so n finds the matching one.
    std::vector<std::pair<TCollisione, bool>> prima;
    for (int i = 1; i < int(istanti.size()); ++i)
        for (int j = 0; j < istanti[size_t(i)].count(); ++j) {
            TCollisione c;
            const bool r = ProiettaVeicolo(istanti, i, j, 15, 3, c, &indice);
            prima.emplace_back(c, r);
        }
    // Only the even instants are freed, so a projection in the second pass meets rebuilt instants
    // next to ones that were kept.
    for (int k = 0; k < int(istanti.size()); k += 2) indice.libera(k);
    size_t n = 0;
    for (int i = 1; i < int(istanti.size()); ++i)
        for (int j = 0; j < istanti[size_t(i)].count(); ++j, ++n) {
            TCollisione c;
            ASSERT_EQ(ProiettaVeicolo(istanti, i, j, 15, 3, c, &indice), prima[n].second) << i << " " << j;
            ASSERT_TRUE(uguali(prima[n].first, c)) << "i " << i << " j " << j;
            // Looking two instants back needs i - 2 to exist.
            if (i >= 2) {
                EXPECT_EQ(indice.precedente(i, j, 2), istanti[size_t(i - 2)].indexOf(istanti[size_t(i)].chiave(j)));
            }
        }
}

TEST(IndiceIstanti, EarlierPositionsAnswerAsTheListsDo)
{
    // Keys repeated, in other letter cases, missing one or two instants back; texts that differ
    // only by leading zeros or blanks; an empty instant.
    const std::vector<std::vector<const char*>> chiavi{
        {"a", "B", "c", "a", "-1"}, {"b", "A", "x", "", "C"}, {"A", "c", "zz", "b", "", "a", "X"}, {"q"},
        {},  {"Ab", "aB", "12", "012", "-1", "x", "", "Ab"},
        {"AB", "ab", "aB", "12", "012", "0012", "-1", "X", "y", "", " x"}};
    // One inner list per instant, in order. Only the keys are filled in, because the position
    // lookup is compared with indexOf, which is given nothing but a key.
    ListeIstanti istanti(chiavi.size());
    for (size_t k = 0; k < chiavi.size(); ++k)
        for (const char* c : chiavi[k]) {
            Voce v;
            v.Chiave = c;
            istanti[k].Voci.push_back(v);
        }
    IndiceIstanti indice(istanti);
    // Looks at most two instants back, and at instant 1 only one. The expected position comes from
    // indexOf itself, so repeated and absent keys need no rules of their own here.
    for (int k = 1; k < int(istanti.size()); ++k)
        for (int j = 0; j < istanti[size_t(k)].count(); ++j)
            for (int indietro = 1; indietro <= std::min(k, 2); ++indietro)
                EXPECT_EQ(indice.precedente(k, j, indietro),
                          istanti[size_t(k - indietro)].indexOf(istanti[size_t(k)].chiave(j)))
                    << "instant " << k << " entry " << j << " back " << indietro;
}

TEST(GrigliaRiquadri, QueriesWidenedToSinglePrecisionNeverShrink)
{
    // Includes values below the normal float range, 16777217 (2^24 + 1, which a float cannot hold)
    // and pairs just beside 1024.
    const double casi[] = {0.0, 1.0, -1.0, 0.1, -0.1, 1e-40, -1e-40, 16777217.0, -16777217.0, 1024.0000001,
                           1023.9999999, -1024.0000001, 123456.789, 999999.99, -3e29, 3e29};
    for (double v : casi) {
        // The neighbours are one double step up and down, far less than a float step, so they test
        // the rounding right beside each value.
        for (double w : {v, std::nextafter(v, 1e300), std::nextafter(v, -1e300)}) {
            // The lower bound is rounded down and the upper bound up. For 16777217 that means at
            // most 16777216 and at least 16777218; rounding to nearest could shrink the query and
            // lose a box on its border.
            const float g = GrigliaRiquadri::giu(w), s = GrigliaRiquadri::su(w);
            EXPECT_LE(double(g), w) << w;
            EXPECT_GE(double(s), w) << w;
            // At most two float steps away.
            EXPECT_LE(std::nextafter(std::nextafter(g, INFINITY), INFINITY), float(w) + std::fabs(float(w)) * 1e-6f + 1e-44f)
                << w;
            // A value that a float holds exactly, such as 1.0, must come back unchanged from both,
            // so widening happens only where rounding would occur.
            if (double(float(w)) == w) {
                EXPECT_EQ(g, float(w));
                EXPECT_EQ(s, float(w));
            }
        }
    }
}
