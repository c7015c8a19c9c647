/*
 * Runs the distraction analysis on small hand-made datasets and checks the counters, lists, grid,
 * table and console lines it leaves behind. RunTest inherits the run's state, and its fixture
 * swaps the real projections for fakes, so a test decides who hits what and can see which entries
 * were examined. A typical test fills dataset.Istanti, installs a fake collision if it needs one,
 * calls analizza with a dataset index and reads the state. The recorders stand in for the user
 * interface and the drawing. The final test keeps the real projections and therefore gives its
 * vehicles corners.
 */
#include "analyses/AnalizzaDistrazione.h"
#include "engine/IndiceIstanti.h"
#include "base/Errors.h"
#include "base/NumberFormat.h"

#include "StatoRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace {

// The corners stay unset, which is enough for the fake projections; a test on the real ones must
// fill Spigoli itself. At the default 1500 kg, a speed of 36 km/h (10 m/s) means 0.5 * 1500 * 100
// = 75000 J.
Veicolo veicolo(int id, double istante, double velocita, double angolo, double peso = 1500)
{
    Veicolo v;
    v.Identificativo = id;
    v.Istante = istante;
    v.Velocita = velocita;
    v.AngoloRotazione = angolo;
    v.Peso = peso;
    v.LunghezzaSagoma = 4;
    v.LarghezzaSagoma = 2;
    return v;
}

// n instants of step dt; every key in `presenti` is recorded at each instant listed for it.
ListeIstanti costruisci(int n, double dt, const std::map<std::string, std::vector<int>>& presenti)
{
    ListeIstanti ist(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // The id follows the map's key order and advances even when the key is absent at this
        // instant, so a key keeps one id throughout: "A" is 1 and "B" is 2 wherever they appear.
        int id = 1;
        for (const auto& [key, istanti] : presenti) {
            if (std::find(istanti.begin(), istanti.end(), i) != istanti.end())
                ist[size_t(i)].Voci.push_back({key, veicolo(id, i * dt, 36, 0)});
            ++id;
        }
        // Every instant holds at least one entry, as after a load.
        if (ist[size_t(i)].Voci.empty()) ist[size_t(i)].Voci.push_back({"-1", veicolo(-1, i * dt, 0, 0)});
    }
    return ist;
}

std::vector<int> tutti(int n)
{
    std::vector<int> v;
    for (int i = 0; i < n; ++i) v.push_back(i);
    return v;
}

// Keeps what the run reports to the user interface. Through durantiEventi a test can change the
// state in the middle of a run, as a click would.
class InterazioneRegistra : public Interazione {
public:
    std::vector<long long> posizioni;
    std::vector<std::pair<long long, long long>> intervalli;
    int eventi = 0;
    std::function<void()> durantiEventi;
    void setRange(long long a, long long b) override { intervalli.push_back({a, b}); }
    void setPosition(long long p) override { posizioni.push_back(p); }
    void processEvents() override
    {
        // Counted before the hook runs, so a hook that stops the run still leaves its own call in
        // the total.
        ++eventi;
        if (durantiEventi) durantiEventi();
    }
};

// Dots are kept with their colours, so a test can match them to a direction or an energy class.
// The other calls go by name into one list, which also preserves their order.
class OsservatoreRegistra : public OsservatoreRun {
public:
    std::vector<std::string> chiamate;
    std::vector<std::pair<PuntoF, uint32_t>> sbandamenti, energie;
    void disegnaRete() override { chiamate.push_back("rete"); }
    void puntoSbandamento(PuntoF p, uint32_t c) override { sbandamenti.push_back({p, c}); }
    void puntoEnergia(PuntoF p, uint32_t c) override { energie.push_back({p, c}); }
    void aggiornaAreeEnergia() override { chiamate.push_back("areeEnergia"); }
    void aggiornaAreeCollisioni() override { chiamate.push_back("areeCollisioni"); }
    void aggiornaLegendaTipi() override { chiamate.push_back("legendaTipi"); }
    void aggiornaLegendaEnergia() override { chiamate.push_back("legendaEnergia"); }
};

// One projection asked for by the run. The key is stored instead of the position in the list,
// since positions shift when a vehicle is missing from an instant.
struct Chiamata {
    int i;
    std::string chiave;
};

// The main window's state around one run, with projections that find nothing unless a test
// says otherwise.
class RunTest : public ::testing::Test, protected StatoRun {
protected:
    // ui and osservatore must stay above c: members are initialised in declaration order, and
    // contesto receives both of them.
    InterazioneRegistra ui;
    OsservatoreRegistra osservatore;
    ContestoAnalisi c = contesto(ui, osservatore);
    std::vector<Chiamata> chiamate;
    FunzioneProiettaVeicolo nessunaCollisione;

    void SetUp() override
    {
        const auto adesso = std::chrono::steady_clock::now();
        // The clock stands still, so the elapsed time printed in the summary is 00:00:00 on any
        // machine.
        c.Adesso = [adesso] { return adesso; };
        // Notes the entry, looks its key up in the instant before and reports no hit. Reading i -
        // 1 needs i to be at least 1, which holds because the run starts at instant 2.
        nessunaCollisione = [this](const ListeIstanti& ist, int i, int j, double, double, TCollisione& col,
                                   const IndiceIstanti*) {
            chiamate.push_back({i, ist[size_t(i)].chiave(j)});
            col.IndicePrecedente = ist[size_t(i - 1)].indexOf(ist[size_t(i)].chiave(j));
            col.reset();
            return false;
        };
        // These fakes record their calls and tick the stop box: one thread.
        c.Motore.Paralleli = 1;
        c.Motore.ProiettaVeicolo = nessunaCollisione;
        c.Motore.ProiettaVersoOstacoli = [](const ListeIstanti&, const std::vector<Ostacolo>&, double, double, int, int,
                                     TCollisione& col, const IndiceOstacoli*, const IndiceIstanti*) {
            col.reset();
            return false;
        };
        dataset.NomeDataset = "rete1";
        dataset.EstensioneX = 100;
        dataset.EstensioneY = 50;
        dataset.ListaFile = {"rete1.txt"};
    }

    // Vehicle "A" hits vehicle "B" in direction d, two instants ahead, at point p.
    void collisioneAB(int d, PuntoF p)
    {
        // Only A reports a hit, so the pair counts once per examined instant. Instant i + 2 must
        // exist and hold B: with 40 instants the last one examined is 9, so the furthest read is
        // 11.
        c.Motore.ProiettaVeicolo = [this, d, p](const ListeIstanti& ist, int i, int j, double, double, TCollisione& col,
                                         const IndiceIstanti*) {
            chiamate.push_back({i, ist[size_t(i)].chiave(j)});
            col.IndicePrecedente = ist[size_t(i - 1)].indexOf(ist[size_t(i)].chiave(j));
            col.reset();
            if (ist[size_t(i)].chiave(j) != "A") return false;
            const size_t ds = size_t(d);
            col.Trovata[ds] = true;
            col.IstanteCollisione[ds] = i + 2;
            col.Indice[ds] = ist[size_t(i + 2)].indexOf("B");
            col.Tempo[ds] = (i + 2) * 0.1;
            col.Punto[ds] = p;
            return true;
        };
    }

    bool contiene(const std::string& line) const
    {
        // Compares whole lines, so "Collisioni:\t0" is not satisfied by a line that goes on after
        // the 0.
        return std::find(console.begin(), console.end(), line) != console.end();
    }
};

// A head-on pair: A at 36 km/h heading 0, B at 36 km/h heading 180, 1500 kg each: 150000 J.
ListeIstanti frontale(int n)
{
    ListeIstanti ist = costruisci(n, 0.1, {{"A", tutti(n)}, {"B", tutti(n)}});
    // Voci[1] is B because the map yields its keys in order and both vehicles are there at every
    // instant.
    for (auto& l : ist) l.Voci[1].V.AngoloRotazione = 180;
    return ist;
}

} // namespace

// Examined instants run from 2 to n - 31, which leaves two instants behind and the 30 projected
// steps ahead. For n = 32 that is 2 to 1, an empty range, yet the summary must still be printed
// and the run marked as done.
TEST_F(RunTest, TooFewInstantsGiveTheEmptySummary)
{
    // T = 3 s, step 0.1 s: 30 steps; 32 instants leave nothing to examine.
    dataset.Istanti = costruisci(32, 0.1, {{"A", tutti(32)}});
    analizza(c, 0);
    EXPECT_TRUE(chiamate.empty());
    EXPECT_EQ(risultati.CoppieAnalizzate, 0);
    ASSERT_GE(console.size(), 4u);
    EXPECT_EQ(console.front(), "Energia impatto\tMin\tMedia\tMax\tVar\tStDv\tTotale\t[J=kg*m^2/s^2]");
    EXPECT_TRUE(contiene("Coppie analizzate: \t\t0"));
    EXPECT_TRUE(contiene("Collisioni:\t0"));
    const std::vector<std::string> coda(console.end() - 6, console.end());
    const std::vector<std::string> expected{"Elastici :\t0", "Rigidi :\t0", "", "Tempo impiegato:\t00:00:00", "",
                                            "Traiettorie:\trete1"};
    EXPECT_EQ(coda, expected);
    EXPECT_TRUE(risultati.AnalisiEseguita);
}

// B is skipped at 4, where it is absent, and at 6, because instant 4 lies two before it. It is
// still examined at 5: instant 3 holds it, and the gap in between does not matter.
TEST_F(RunTest, ExaminesOnlyVehiclesPresentTwoInstantsEarlier)
{
    // 40 instants, 30 steps: instants 2 to 9 are examined. B is missing at instant 4.
    std::vector<int> b{0, 1, 2, 3, 5, 6, 7, 8, 9};
    dataset.Istanti = costruisci(40, 0.1, {{"A", tutti(40)}, {"B", b}});
    // Every projection of the run gets one search index, built over the dataset.
    std::set<const IndiceIstanti*> indici;
    c.Motore.ProiettaVeicolo = [&](const ListeIstanti& ist, int i, int j, double a, double t, TCollisione& col,
                            const IndiceIstanti* indice) {
        // Compared by address: the projections must receive the dataset itself and an index built
        // on it, not a copy.
        EXPECT_EQ(&ist, &dataset.Istanti);
        EXPECT_TRUE(indice && &indice->istanti() == &dataset.Istanti);
        indici.insert(indice);
        return nessunaCollisione(ist, i, j, a, t, col, indice);
    };
    analizza(c, 0);
    EXPECT_EQ(indici.size(), 1u);
    std::vector<int> esaminatiA, esaminatiB;
    for (const Chiamata& ch : chiamate) (ch.chiave == "A" ? esaminatiA : esaminatiB).push_back(ch.i);
    EXPECT_EQ(esaminatiA, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(esaminatiB, (std::vector<int>{2, 3, 5, 7, 8, 9}));
    // 30 steps times the entries squared: 7 instants with 2 entries, one with 1.
    EXPECT_EQ(risultati.CoppieAnalizzate, 30 * (7 * 4 + 1));
    EXPECT_TRUE(contiene("Coppie analizzate: \t\t870"));
}

TEST_F(RunTest, CountedCollisionFillsListsDotsGridAndTable)
{
    campi.NonMostrareLaTabella = false;
    dataset.Istanti = frontale(40);
    // With a grid side of 5 this point falls in row 1 (7 / 5) and column 2 (12.5 / 5); numero
    // takes the row first.
    collisioneAB(FR, PuntoF{12.5f, 7.0f});
    analizza(c, 0);

    // A is examined at instants 2 to 9, each time hitting B head-on.
    EXPECT_EQ(risultati.NumCollisioniFR, 8);
    ASSERT_EQ(risultati.EnergieFR.size(), 8u);
    EXPECT_EQ(risultati.EnergieFR[0], 150000.0f);
    // The duration runs from instant i - 1 to i + 2, three steps of 0.1 s. The severity is the
    // energy divided by it: 150000 / 0.3 = 500000.
    EXPECT_NEAR(risultati.DurateFR[0], 0.3f, 1e-6);
    EXPECT_NEAR(risultati.GravitaFR[0], 500000.0f, 1);
    EXPECT_EQ(risultati.EnergieVeicoloEsame.size(), 8u);
    EXPECT_EQ(risultati.ProbMortiConCinture.size(), 8u);
    EXPECT_NEAR(risultati.ProbMortiConCinture[0], 0.1364f, 1e-4);  // delta-v 72 km/h, seatbelt
    EXPECT_TRUE(risultati.EnergieSX.empty());

    ASSERT_EQ(osservatore.sbandamenti.size(), 8u);
    EXPECT_EQ(osservatore.sbandamenti[0].second, 0x0080FFu);
    EXPECT_EQ(osservatore.energie[0].second, classi.ColoriEnergia[7]);  // 100000 <= E < 250000
    EXPECT_EQ(risultati.Griglia.numero(1, 2, FR), 8);
    // Each of the 8 hits adds 72, the closing speed of two vehicles at 36 km/h with opposite
    // headings.
    EXPECT_EQ(risultati.Griglia.SommaDeltaV[risultati.Griglia.indice(1, 2, FR)], 8 * 72.0);

    ASSERT_EQ(tabella.righe(), 8u);
    const RigaTabella t = tabella.riga(0);
    // Row 0 comes from examined instant 2: its look-away time is that of instant 1 (0.1 s) and its
    // impact time that of instant 4 (0.4 s).
    EXPECT_EQ(t[0], "0,1");
    EXPECT_EQ(t[1], "A");
    EXPECT_EQ(t[2], "36");
    EXPECT_EQ(t[3], "0");
    EXPECT_EQ(t[4], "0,4");
    EXPECT_EQ(t[5], "B");
    EXPECT_EQ(t[6], "36");
    EXPECT_EQ(t[7], "180");
    EXPECT_EQ(t[8], "180");
    EXPECT_EQ(t[9], "150000");
    EXPECT_EQ(t[10], "");  // no SX collision
    EXPECT_EQ(t[22], NumberFormat::formatGeneral(0.4 - 0.1, NumberFormat::Comma));
    EXPECT_EQ(t[28], "1500");
    EXPECT_EQ(t[29], "1500");
    EXPECT_EQ(t[30], "");
    EXPECT_NE(t[32], "");
    EXPECT_EQ(t[34], "");

    // The share is taken over the examined pairs: 30 steps * 4 pairs * 8 instants = 960, and 100 *
    // 8 / 960 gives 0,83.
    EXPECT_TRUE(contiene("Collisioni:\t8\t:\t\t%\t" +
                         NumberFormat::formatFixed(100.0L * 8 / (30 * 4 * 8), "0.00", NumberFormat::Comma)));
    // The whole list is compared, so each call must come exactly once and in this order: network,
    // areas, legends.
    EXPECT_EQ(osservatore.chiamate,
              (std::vector<std::string>{"rete", "areeEnergia", "areeCollisioni", "legendaTipi", "legendaEnergia"}));
}

// The minimum is exclusive for the counters: 150000 J against a limit of 150000 leaves the lists,
// the dots and the grid empty. The table is not filtered by it and keeps its 8 rows.
TEST_F(RunTest, EnergyEqualToTheThresholdIsListedButNotCounted)
{
    campi.NonMostrareLaTabella = false;
    imp.LimiteEnergiaMinima = 150000;
    dataset.Istanti = frontale(40);
    collisioneAB(FR, PuntoF{12.5f, 7.0f});
    analizza(c, 0);
    EXPECT_EQ(tabella.righe(), 8u);
    EXPECT_EQ(tabella.cella(0, 9), "150000");
    EXPECT_EQ(risultati.NumCollisioniFR, 0);
    EXPECT_TRUE(risultati.EnergieFR.empty());
    EXPECT_TRUE(risultati.ProbMortiSenzaCinture.empty());
    EXPECT_TRUE(osservatore.energie.empty());
    EXPECT_TRUE(osservatore.sbandamenti.empty());
    EXPECT_EQ(risultati.Griglia.numero(1, 2, FR), 0);
    EXPECT_TRUE(contiene("Collisioni:\t0"));
}

// Hiding the table affects its rows alone; the hits are counted either way. The three old rows,
// one of them at 99 s, must be gone in each case, so that a run does not show the rows of the one
// before it.
TEST_F(RunTest, HiddenTableKeepsOnlyItsTitleRow)
{
    struct Case {
        bool nascosta;
        bool collisioni;
        size_t righe;
    };
    const Case cases[] = {{true, true, 1}, {false, true, 8}, {false, false, 0}};
    for (const Case& k : cases) {
        campi.NonMostrareLaTabella = k.nascosta;
        RigheCollisione vecchie(3);
        vecchie[0].Istante = 99;
        tabella = TabellaCollisioni(vecchie, NumberFormat::Comma);
        dataset.Istanti = frontale(40);
        // The fake installed by collisioneAB survives from one case to the next, so the one
        // without hits is put back first.
        c.Motore.ProiettaVeicolo = nessunaCollisione;
        if (k.collisioni) collisioneAB(SX, PuntoF{1, 1});
        analizza(c, 0);
        EXPECT_EQ(tabella.righe(), k.righe) << k.nascosta << k.collisioni;
        if (k.nascosta) {
            EXPECT_EQ(tabella.cella(0, 0), "");
        }
        EXPECT_EQ(risultati.NumCollisioniSX, k.collisioni ? 8 : 0);
    }
}

// Index 0 of two files only adds to the totals; index 1 is the last and prints the summary. With
// 41 instants the second dataset is examined at 2 to 10, which puts 9 hits on top of the first 8.
TEST_F(RunTest, PoolingAddsUpAndSummarisesAfterTheLastDataset)
{
    dataset.AnalisiMultiplaInCorso = true;
    dataset.ListaFile = {"a.txt", "b.txt"};
    dataset.Istanti = frontale(40);
    collisioneAB(FR, PuntoF{12.5f, 7.0f});

    analizza(c, 0);
    // No summary yet: only the closing lines.
    EXPECT_EQ(console.size(), 4u);
    EXPECT_EQ(risultati.NumCollisioniFR, 8);

    dataset.Istanti = frontale(41);
    analizza(c, 1);
    EXPECT_EQ(risultati.NumCollisioniFR, 17);
    EXPECT_EQ(risultati.EnergieFR.size(), 17u);
    // The count is shown per dataset, while the percentage uses the raw totals: 100 * 17 / 2040 =
    // 0,83.
    EXPECT_TRUE(contiene("Angolo   0°:\t8\t:\t100,00\t%\t" +
                         NumberFormat::formatFixed(100.0L * 17 / (30 * 4 * 17), "0.00", NumberFormat::Comma)));
    // The grid shows per-dataset averages: 17 / 2 rounds to 8.
    EXPECT_EQ(risultati.Griglia.numero(1, 2, FR), 8);
    EXPECT_EQ(risultati.Griglia.NumeroGrezzo[risultati.Griglia.indice(1, 2, FR)], 17);
    // The speed-change sum is averaged per dataset, its raw twin keeps all 17 head-on hits.
    EXPECT_DOUBLE_EQ(risultati.Griglia.SommaDeltaV[risultati.Griglia.indice(1, 2, FR)], 17 * 72.0 / 2);
    ASSERT_FALSE(risultati.Griglia.SommaDeltaVGrezza.empty());
    EXPECT_DOUBLE_EQ(risultati.Griglia.SommaDeltaVGrezza[risultati.Griglia.indice(1, 2, FR)], 17 * 72.0);

    // Datasets analysed individually: each run starts from zero.
    campi.AnalizzaFileSingolarmente = true;
    // dataset.Istanti still holds the 41 instants, so this run must give 9 by itself; 26 would
    // mean that the earlier totals were kept.
    dataset.AnalisiMultiplaInCorso = false;
    analizza(c, 1);
    EXPECT_EQ(risultati.NumCollisioniFR, 9);
    EXPECT_TRUE(contiene("Angolo   0°:\t9\t:\t100,00\t%\t" +
                         NumberFormat::formatFixed(100.0L * 9 / (30 * 4 * 9), "0.00", NumberFormat::Comma)));
}

// In the first run the box is ticked once both entries of instant 2 are done, so the pairs are 30
// * 4 = 120 and instant 3 is not begun. A stopped run still prints its summary down to the closing
// line.
TEST_F(RunTest, StopBoxEndsTheRunAtTheNextPoll)
{
    dataset.Istanti = frontale(100);
    // The user ticks the box while the first events are processed (instant 2).
    ui.durantiEventi = [this] { campi.FermaAnalisi = true; };
    analizza(c, 0);
    ASSERT_EQ(chiamate.size(), 2u);
    EXPECT_EQ(chiamate[1].i, 2);
    EXPECT_EQ(ui.eventi, 1);
    EXPECT_TRUE(contiene("Coppie analizzate: \t\t120"));
    EXPECT_EQ(console.back(), "Traiettorie:\trete1");

    // Ticked by the first examined entry: the second entry is not examined.
    chiamate.clear();
    campi.FermaAnalisi = false;
    ui.durantiEventi = nullptr;
    // Despite its name this is the fixture's fake. It is copied because the member is overwritten
    // next, and a wrapper that called the member would call itself without end.
    auto reale = c.Motore.ProiettaVeicolo;
    c.Motore.ProiettaVeicolo = [this, reale](const ListeIstanti& ist, int i, int j, double a, double t, TCollisione& col,
                                      const IndiceIstanti* indice) {
        campi.FermaAnalisi = true;
        return reale(ist, i, j, a, t, col, indice);
    };
    analizza(c, 0);
    EXPECT_EQ(chiamate.size(), 1u);
}

// The ticked box brings the summary out at index 1 of three files. A box ticked before the start
// still lets one entry through, here A with its hit, hence 8 + 1 = 9 hits, shown as 9 / 2 = 4. The
// pairs of the instant just begun count in full: 30 * 4 * 9 = 1080.
TEST_F(RunTest, StoppedPooledRunSummarisesWhatItAnalysed)
{
    dataset.AnalisiMultiplaInCorso = true;
    dataset.ListaFile = {"a.txt", "b.txt", "c.txt"};
    dataset.Istanti = frontale(40);
    collisioneAB(FR, PuntoF{12.5f, 7.0f});
    analizza(c, 0);
    campi.FermaAnalisi = true;
    analizza(c, 1);
    // Two datasets analysed (the second stopped after one entry): divided by 2.
    EXPECT_EQ(risultati.NumCollisioniFR, 9);
    EXPECT_TRUE(contiene("Collisioni:\t4\t:\t\t%\t" +
                         NumberFormat::formatFixed(100.0L * 9 / (30 * 4 * 9), "0.00", NumberFormat::Comma)));
}

// A time step that is not positive must end the run before an entry is examined. A single instant,
// or none, gives a step of 0 and takes the same path. The message opens the console and carries
// the index passed to analizza, here 3.
TEST_F(RunTest, BadTimeStepIsReportedAboveTheSummary)
{
    struct Case {
        ListeIstanti istanti;
        std::string riga;
    };
    ListeIstanti indietro = costruisci(40, 0.1, {{"A", tutti(40)}});
    indietro[20].Voci[0].V.Istante = 1.8;  // instant 20 recorded at 1.8 s, after 1.9 s
    // The expected step is worked out from 19 * 0.1, the same product that costruisci stored, so
    // both texts carry the same rounding.
    const Case cases[] = {
        {indietro, "intervallo dIst[" + NumberFormat::formatGeneral(1.8 - 19 * 0.1, NumberFormat::Comma) + "] < 0 File: 3"},
        {costruisci(1, 0.1, {{"A", {0}}}), "intervallo dIst[0] < 0 File: 3"},
        {ListeIstanti{}, "intervallo dIst[0] < 0 File: 3"},
    };
    campi.AnalizzaFileSingolarmente = true;
    for (const Case& k : cases) {
        chiamate.clear();
        dataset.Istanti = k.istanti;
        analizza(c, 3);
        EXPECT_TRUE(chiamate.empty());
        ASSERT_FALSE(console.empty());
        EXPECT_EQ(console.front(), k.riga);
        EXPECT_EQ(console[1], "Energia impatto\tMin\tMedia\tMax\tVar\tStDv\tTotale\t[J=kg*m^2/s^2]");
        EXPECT_FALSE(campi.FermaAnalisi);
    }
}

// One vehicle hits two obstacles from the same instant. The hits must go to separate counters by
// kind of obstacle and stay out of the vehicle collisions.
TEST_F(RunTest, ObstacleHitsCountByKind)
{
    dataset.Istanti = frontale(40);
    // The fake's col.Indice refers to positions in this list: 0 is the rigid wall, 1 the elastic
    // barrier.
    rete.Ostacoli = {Ostacolo{"rigido", 90, {}, 0, 0, 0, 0}, Ostacolo{"elastico", 0, {}, 0, 0, 0, 0}};
    // A hits the wall straight ahead and the elastic barrier drifting left; B hits nothing.
    c.Motore.ProiettaVersoOstacoli = [](const ListeIstanti& ist, const std::vector<Ostacolo>&, double, double T, int i,
                                 int j, TCollisione& col, const IndiceOstacoli*, const IndiceIstanti*) {
        col.IndicePrecedente = ist[size_t(i - 1)].indexOf(ist[size_t(i)].chiave(j));
        col.reset();
        EXPECT_EQ(T, 3);
        if (ist[size_t(i)].chiave(j) != "A") return false;
        col.Trovata = {true, true, false};
        col.Indice = {0, 1, -1};
        col.Tempo = {(i + 1) * 0.1, (i + 3) * 0.1, -1};
        col.IstanteCollisione = {i + 1, i + 3, -1};
        col.Punto[0] = {1, 1};
        col.Punto[1] = {6, 1};
        return true;
    };
    analizza(c, 0);
    EXPECT_EQ(risultati.NumUrtiRigidi, 8);
    EXPECT_EQ(risultati.NumUrtiElastici, 8);
    // A rigid wall takes the whole kinetic energy, 750 * 10^2 = 75000 J. The elastic barrier takes
    // only the part crossing it, 750 * (10 * sin 15°)^2, about 5024 J.
    EXPECT_EQ(risultati.EnergieRigidi[0], static_cast<float>((1500 * 0.5) * ((36 / 3.6) * (36 / 3.6))));
    // Durations count from instant i - 1.
    EXPECT_NEAR(risultati.DurateElastici[0], 0.4f, 1e-6);
    EXPECT_NEAR(risultati.DurateRigidi[0], 0.2f, 1e-6);
    // Heading 0 - 15 against an elastic barrier at 0: the crossing component of 36 km/h.
    EXPECT_NEAR(risultati.EnergieElastici[0], 750 * std::pow(10 * std::sin(15 * M_PI / 180), 2), 0.01);
    EXPECT_EQ(risultati.ProbMortiSenzaCinture.size(), 16u);
    EXPECT_EQ(risultati.NumCollisioniFR + risultati.NumCollisioniSX, 0);
    EXPECT_TRUE(risultati.EnergieTotali.empty());
    // Both points lie in row 0; x = 1 falls in column 0 and x = 6 in column 1.
    EXPECT_EQ(risultati.Griglia.numero(0, 0, KindOstacolo), 8);
    EXPECT_EQ(risultati.Griglia.numero(0, 1, KindOstacolo), 8);
    EXPECT_EQ(osservatore.sbandamenti[1].second, 0xFF0000u);  // SX colour
    EXPECT_TRUE(contiene("Elastici :\t8"));
    EXPECT_TRUE(contiene("Rigidi :\t8"));
    EXPECT_TRUE(contiene("Collisioni:\t0"));
}

TEST_F(RunTest, FieldTextsThatAreNotNumbersEndTheRun)
{
    dataset.Istanti = frontale(40);
    campi.LatoArea_TXT = "5.0";  // a point after a load that set the comma
    EXPECT_THROW(analizza(c, 0), CommandError);
    // This field has to be valid again, so that the next error can only come from the distraction
    // time, whose text the message must quote.
    campi.LatoArea_TXT = "5";
    campi.TempoDistrazione_TXT = "tre";
    try {
        analizza(c, 0);
        // FAIL records the failure and returns from the test instead of throwing, so the handler
        // below does not take it for the expected error.
        FAIL();
    } catch (const CommandError& e) {
        EXPECT_NE(std::string(e.what()).find("'tre'"), std::string::npos);
    }
}

// Fractions of a second are cut off, not rounded: 3999 ms stays at 3 s.
TEST(FormatDurata, HoursMinutesSeconds)
{
    using namespace std::chrono;
    EXPECT_EQ(formatDurata(seconds(3)), "00:00:03");
    EXPECT_EQ(formatDurata(milliseconds(3999)), "00:00:03");
    EXPECT_EQ(formatDurata(hours(2) + minutes(5) + seconds(9)), "02:05:09");
}

// With the real projections: a vehicle at 36 km/h (1 m per step of 0.1 s) whose front edge is
// 2.5 m behind a stationary vehicle's rear edge hits it at the third step, 0.3 s later.
TEST(RunWithProjections, RearApproachHitAtTheThirdStep)
{
    StatoRun stato;
    StatoDataset& dataset = stato.dataset;
    CampiImpostazioni& campi = stato.campi;
    RisultatiAnalisi& risultati = stato.risultati;
    TabellaCollisioni& tabella = stato.tabella;
    // 0.3 s at 0.1 s per step makes 3 steps, and with 6 instants only instant 2 can be examined (6
    // - 3 - 1 = 2). Hence the 3 * 2 * 2 pairs below.
    campi.TempoDistrazione_TXT = "0,3";
    campi.NonMostrareLaTabella = false;
    OsservatoreRun osservatore;
    ContestoAnalisi c = stato.contesto(interazioneNulla(), osservatore);
    dataset.NomeDataset = "rear";
    dataset.EstensioneX = 40;
    dataset.EstensioneY = 30;
    dataset.ListaFile = {"rear.txt"};
    for (int i = 0; i < 6; ++i) {
        ListaIstante l;
        Veicolo a = veicolo(1, i * 0.1, 36, 0);
        // The front edge stands at x = i + 4 and the other vehicle's rear edge at 7.5. From
        // instant 1, where the gap is 7.5 - 5 = 2.5, the front reaches 6, 7 and then 8, passing
        // 7.5 at instant 4.
        a.Spigoli = {PuntoF{float(i), 10}, PuntoF{float(i + 4), 10}, PuntoF{float(i + 4), 8}, PuntoF{float(i), 8}};
        // Must follow the corners, since the vehicle is all this call has to work from.
        calcolaRiquadro(a);
        Veicolo b = veicolo(2, i * 0.1, 0, 0);
        b.Spigoli = {PuntoF{7.5f, 10}, PuntoF{11.5f, 10}, PuntoF{11.5f, 8}, PuntoF{7.5f, 8}};
        calcolaRiquadro(b);
        l.Voci = {{"1", a}, {"2", b}};
        dataset.Istanti.push_back(l);
    }
    stato.analizza(c, 0);
    EXPECT_EQ(risultati.CoppieAnalizzate, 3 * 2 * 2);
    ASSERT_EQ(tabella.righe(), 1u);
    EXPECT_EQ(tabella.cella(0, 1), "1");
    EXPECT_EQ(tabella.cella(0, 4), "0,4");
    EXPECT_EQ(tabella.cella(0, 5), "2");
    EXPECT_EQ(tabella.cella(0, 22), "0,3");
    EXPECT_EQ(risultati.NumCollisioniFR, 1);
}
