#include "analyses/AnalizzaDistrazione.h"
#include "base/NumberFormat.h"

#include "../RisultatiRun.h"
#include "StatoRun.h"
#include "TestiTabella.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <stdexcept>
#include <tuple>

// The walk with projections on several threads must give exactly what the sequential walk
// gives: same lines, rows, lists, grid cells, dots and progress calls, also when stopped or
// when a projection throws.

namespace {

constexpr double Passo = 0.1;  // s

// A literal stand-in for the real projection, pure and safe on any thread: the box of the
// examined vehicle at instant i - 1 moves at its recorded speed along its heading plus the
// drift; at each instant k = i .. i + S - 1 it is tested against the boxes recorded at k in
// list order, skipping its own identifier. The first hit per direction is kept.
template <typename Bersagli>
bool proietta(const ListeIstanti& ist, int i, int j, double alfa, double T, TCollisione& col, const Bersagli& bersagli)
{
    col.reset();
    col.IndicePrecedente = ist[size_t(i - 1)].indexOf(ist[size_t(i)].chiave(j));
    if (col.IndicePrecedente < 0) return false;
    const Veicolo& v = ist[size_t(i - 1)].veicolo(col.IndicePrecedente);
    const double dt = ist[size_t(i)].veicolo(j).Istante - v.Istante;
    if (!(dt > 0)) return false;
    const long long S = std::llround(T / dt);
    const double cx = (v.MinX + v.MaxX) / 2.0, cy = (v.MinY + v.MaxY) / 2.0;
    const double mezzaX = (v.MaxX - v.MinX) / 2.0, mezzaY = (v.MaxY - v.MinY) / 2.0;
    for (size_t d = 0; d < 3; ++d) {
        const double rad = (v.AngoloRotazione + (d == 0 ? 0 : d == 1 ? -alfa : alfa)) * M_PI / 180;
        for (long long s = 1; s <= S && !col.Trovata[d]; ++s) {
            const long long k = i - 1 + s;
            if (k >= static_cast<long long>(ist.size())) break;
            const double x = cx + v.Velocita / 3.6 * double(s) * dt * std::cos(rad);
            const double y = cy + v.Velocita / 3.6 * double(s) * dt * std::sin(rad);
            const int m = bersagli(int(k), v.Identificativo, x - mezzaX, x + mezzaX, y - mezzaY, y + mezzaY);
            if (m < 0) continue;
            col.Trovata[d] = true;
            col.Indice[d] = m;
            col.Tempo[d] = double(k) * dt;
            col.IstanteCollisione[d] = int32_t(k);
            col.Punto[d] = PuntoF{float(x), float(y)};
        }
    }
    return col.qualcuna();
}

template <typename Record>
bool sovrapposti(const Record& r, double x0, double x1, double y0, double y1)
{
    return r.MinX <= x1 && x0 <= r.MaxX && r.MinY <= y1 && y0 <= r.MaxY;
}

bool proiettaVeicolo(const ListeIstanti& ist, int i, int j, double alfa, double T, TCollisione& col)
{
    return proietta(ist, i, j, alfa, T, col, [&](int k, int32_t id, double x0, double x1, double y0, double y1) {
        const ListaIstante& lista = ist[size_t(k)];
        for (int m = 0; m < lista.count(); ++m)
            if (lista.veicolo(m).Identificativo != id && sovrapposti(lista.veicolo(m), x0, x1, y0, y1)) return m;
        return -1;
    });
}

bool proiettaOstacoli(const ListeIstanti& ist, const std::vector<Ostacolo>& ostacoli, double alfa, double T, int i,
                      int j, TCollisione& col, const IndiceOstacoli*, const IndiceIstanti*)
{
    return proietta(ist, i, j, alfa, T, col, [&](int, int32_t, double x0, double x1, double y0, double y1) {
        for (size_t o = 0; o < ostacoli.size(); ++o)
            if (sovrapposti(ostacoli[o], x0, x1, y0, y1)) return int(o);
        return -1;
    });
}

template <typename Record>
void rettangolo(Record& r, double x0, double y0, double x1, double y1)
{
    r.Spigoli = {PuntoF{float(x0), float(y1)}, PuntoF{float(x1), float(y1)}, PuntoF{float(x1), float(y0)},
                 PuntoF{float(x0), float(y0)}};
    calcolaRiquadro(r);
}

// Dense traffic: eastbound and westbound lanes crossed by two northbound and southbound
// streams, speeds of 15 to 70 km/h, vehicles entering and leaving at random, a few missing
// records, and entries shuffled within each instant so that list order matters.
ListeIstanti traffico(unsigned seme, int veicoli, int istanti)
{
    std::mt19937 gen(seme);
    std::uniform_real_distribution<double> unif(0, 1);
    ListeIstanti ist(static_cast<size_t>(istanti));
    for (int id = 1; id <= veicoli; ++id) {
        const int corsia = int(unif(gen) * 8);
        double x, y, angolo;
        if (corsia < 6) {
            angolo = corsia % 2 ? 180 : 0;
            x = unif(gen) * 100;
            y = 5 + 3.5 * corsia;
        } else {
            angolo = corsia == 6 ? 90 : 270;
            x = corsia == 6 ? 30 : 60;
            y = unif(gen) * 30;
        }
        const double velocita = 15 + unif(gen) * 55;  // km/h
        const double peso = 900 + unif(gen) * 1600;
        const int entra = int(unif(gen) * istanti * 0.6);
        const int esce = entra + 5 + int(unif(gen) * istanti);
        const bool orizzontale = angolo == 0 || angolo == 180;
        for (int i = entra; i < std::min(esce, istanti); ++i) {
            if (unif(gen) < 0.04) continue;
            const double s = velocita / 3.6 * (i - entra) * Passo;
            const double px = x + s * std::cos(angolo * M_PI / 180);
            const double py = y + s * std::sin(angolo * M_PI / 180);
            Veicolo v;
            v.Identificativo = id;
            v.Istante = i * Passo;
            v.Velocita = velocita;
            v.AngoloRotazione = angolo;
            v.Peso = peso;
            v.LunghezzaSagoma = 4.5;
            v.LarghezzaSagoma = 1.8;
            const double mx = orizzontale ? 2.25 : 0.9, my = orizzontale ? 0.9 : 2.25;
            rettangolo(v, px - mx, py - my, px + mx, py + my);
            ist[size_t(i)].Voci.push_back({std::to_string(id), v});
        }
    }
    for (int i = 0; i < istanti; ++i) {
        auto& voci = ist[size_t(i)].Voci;
        std::shuffle(voci.begin(), voci.end(), gen);
        if (voci.empty()) {
            Veicolo v;
            v.Identificativo = -1;
            v.Istante = i * Passo;
            voci.push_back({"-1", v});
        }
    }
    return ist;
}

std::vector<Ostacolo> ostacoli()
{
    std::vector<Ostacolo> out(3);
    out[0].Tipo = "rigido";
    rettangolo(out[0], 96, 3, 98, 12);
    out[1].Tipo = "elastico";
    rettangolo(out[1], 2, 14, 4, 25);
    out[2].Tipo = "guardrail";
    out[2].Orientamento = 90;
    rettangolo(out[2], 44, 0, 46, 2);
    return out;
}

struct Scenario {
    const char* nome;
    unsigned seme;
    int veicoli;
    int istanti;
    bool conOstacoli;
    bool congiunta;          // two datasets pooled
    int fermaAllEvento = 0;  // the stop box ticked at this processEvents call (1-based)
    int fermaAlPunto = 0;    // ... at this energy dot
    int lanciaAllIstante = 0;  // the vehicle projection throws for the third entry of this instant
};

struct EsitoProva {
    std::vector<std::string> console;
    std::vector<RigaTabella> tabella;
    RisultatiRun risultati;
    std::vector<std::tuple<int, float, float, uint32_t>> punti;
    std::vector<std::string> disegni;
    std::vector<long long> posizioni;
    int eventi = 0;
    std::string errore;
    std::vector<double> collisioniFinali;
};

class InterazioneProva : public Interazione {
public:
    CampiImpostazioni* campi = nullptr;
    int fermaAllEvento = 0;
    std::vector<long long> posizioni;
    int eventi = 0;
    void setRange(long long a, long long b) override { posizioni.insert(posizioni.end(), {-1, a, b}); }
    void setPosition(long long p) override { posizioni.push_back(p); }
    void processEvents() override
    {
        if (++eventi == fermaAllEvento) campi->FermaAnalisi = true;
    }
};

class OsservatoreProva : public OsservatoreRun {
public:
    CampiImpostazioni* campi = nullptr;
    int fermaAlPunto = 0;
    std::vector<std::tuple<int, float, float, uint32_t>> punti;
    std::vector<std::string> disegni;
    void disegnaRete() override { disegni.push_back("rete"); }
    void puntoSbandamento(PuntoF p, uint32_t c) override { punti.emplace_back(0, p.X, p.Y, c); }
    void puntoEnergia(PuntoF p, uint32_t c) override
    {
        punti.emplace_back(1, p.X, p.Y, c);
        if (int(punti.size()) == 2 * fermaAlPunto) campi->FermaAnalisi = true;
    }
    void aggiornaAreeEnergia() override { disegni.push_back("areeEnergia"); }
    void aggiornaAreeCollisioni() override { disegni.push_back("areeCollisioni"); }
    void aggiornaLegendaTipi() override { disegni.push_back("legendaTipi"); }
    void aggiornaLegendaEnergia() override { disegni.push_back("legendaEnergia"); }
};

std::vector<double> valori(const TCollisione& c)
{
    std::vector<double> v{double(c.IndicePrecedente)};
    for (size_t d = 0; d < 3; ++d)
        v.insert(v.end(), {double(c.Trovata[d]), double(c.Indice[d]), c.Tempo[d], double(c.Punto[d].X),
                           double(c.Punto[d].Y), double(c.IstanteCollisione[d])});
    return v;
}

EsitoProva esegui(const Scenario& k, unsigned paralleli)
{
    StatoRun stato;
    StatoDataset& dataset = stato.dataset;
    Rete& rete = stato.rete;
    CampiImpostazioni& campi = stato.campi;
    Impostazioni& imp = stato.imp;
    RisultatiAnalisi& risultati = stato.risultati;
    campi.TempoDistrazione_TXT = "1,5";
    campi.NonMostrareLaTabella = false;
    imp.LimiteEnergiaMinima = 20000;
    InterazioneProva ui;
    ui.campi = &campi;
    ui.fermaAllEvento = k.fermaAllEvento;
    OsservatoreProva osservatore;
    osservatore.campi = &campi;
    osservatore.fermaAlPunto = k.fermaAlPunto;
    ContestoAnalisi c = stato.contesto(ui, osservatore);
    const auto adesso = std::chrono::steady_clock::now();
    c.Adesso = [adesso] { return adesso; };
    c.Motore.Paralleli = paralleli;
    c.Motore.ProiettaVeicolo = [&k](const ListeIstanti& ist, int i, int j, double a, double T, TCollisione& col,
                             const IndiceIstanti*) {
        if (i == k.lanciaAllIstante && j == 2) throw std::runtime_error("projection failed at " + ist[size_t(i)].chiave(j));
        return proiettaVeicolo(ist, i, j, a, T, col);
    };
    c.Motore.ProiettaVersoOstacoli = proiettaOstacoli;
    if (k.conOstacoli) rete.Ostacoli = ostacoli();
    dataset.NomeDataset = k.nome;
    dataset.EstensioneX = 100;
    dataset.EstensioneY = 35;
    dataset.ListaFile = {"a.txt"};
    if (k.congiunta) {
        dataset.ListaFile.push_back("b.txt");
        dataset.AnalisiMultiplaInCorso = true;
    }

    EsitoProva e;
    try {
        for (int posizione = 0; posizione < int(dataset.ListaFile.size()) && !campi.FermaAnalisi; ++posizione) {
            dataset.Istanti = traffico(k.seme + unsigned(posizione), k.veicoli, k.istanti);
            stato.analizza(c, posizione);
        }
    } catch (const std::exception& ex) {
        e.errore = ex.what();
    }
    e.console = stato.console;
    e.tabella = testiTabella(stato.tabella);
    e.risultati = risultatiRun(risultati);
    e.punti = osservatore.punti;
    e.disegni = osservatore.disegni;
    e.posizioni = ui.posizioni;
    e.eventi = ui.eventi;
    e.collisioniFinali = valori(risultati.CollisioneVeicoli);
    const std::vector<double> ostacoliFinali = valori(risultati.CollisioneOstacoli);
    e.collisioniFinali.insert(e.collisioniFinali.end(), ostacoliFinali.begin(), ostacoliFinali.end());
    return e;
}

} // namespace

TEST(AnalisiParallela, SameResultsAsTheSequentialWalk)
{
    const Scenario cases[] = {
        {"sparse", 11, 20, 80, false, false},
        {"dense", 12, 160, 90, true, false},
        {"pooled", 13, 120, 70, true, true},
        {"stopped at the second events", 14, 120, 90, true, true, 2},
        {"stopped by the fifth dot", 15, 150, 60, true, false, 0, 5},
        {"projection throws", 16, 150, 60, true, false, 0, 0, 23},
    };
    for (const Scenario& k : cases) {
        SCOPED_TRACE(k.nome);
        const EsitoProva sequenziale = esegui(k, 1);
        // The fixtures must exercise what they claim to.
        EXPECT_EQ(sequenziale.errore.empty(), k.lanciaAllIstante == 0) << sequenziale.errore;
        if (k.fermaAlPunto) {
            EXPECT_GE(sequenziale.punti.size(), 10u);
        } else if (!k.fermaAllEvento && !k.lanciaAllIstante) {
            EXPECT_GT(sequenziale.tabella.size(), 10u);
            EXPECT_GT(sequenziale.punti.size(), 20u);
            if (k.conOstacoli) {
                EXPECT_GT(sequenziale.risultati.contatori[4] + sequenziale.risultati.contatori[5], 0);
            }
        }

        for (unsigned fili : {2u, 4u}) {
            SCOPED_TRACE(fili);
            const EsitoProva parallelo = esegui(k, fili);
            EXPECT_EQ(parallelo.errore, sequenziale.errore);
            EXPECT_EQ(parallelo.console, sequenziale.console);
            EXPECT_EQ(parallelo.tabella, sequenziale.tabella);
            expectStessiRisultati(parallelo.risultati, sequenziale.risultati);
            EXPECT_EQ(parallelo.punti, sequenziale.punti);
            EXPECT_EQ(parallelo.disegni, sequenziale.disegni);
            EXPECT_EQ(parallelo.posizioni, sequenziale.posizioni);
            EXPECT_EQ(parallelo.eventi, sequenziale.eventi);
            EXPECT_EQ(parallelo.collisioniFinali, sequenziale.collisioniFinali);
        }
    }
}
