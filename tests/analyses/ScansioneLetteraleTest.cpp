// The run with the search indexes, on every core, writes exactly what the run with the literal
// scans writes: summary lines, table rows, result lists, counters and area grids, on the
// sample datasets.
#include "analyses/Comandi.h"
#include "analyses/Sessione.h"
#include "engine/Analisi_Ostacoli.h"
#include "engine/AnalizzaDistrazione.h"
#include "engine/Proiezione.h"
#include "model/NumberFormat.h"

#include "../TestUtil.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

struct Uscite {
    std::vector<std::string> console;
    std::vector<RigaTabella> tabella;
    std::vector<ListaF> liste;
    std::vector<long long> contatori;
    std::vector<std::vector<double>> grigliaReale;
    std::vector<std::vector<int32_t>> grigliaIntera;
};

// One run over `istanti` instants from the middle of a file (all when 0), with or without its
// network.
Uscite esegui(const fs::path& file, const fs::path& rete, int istanti, bool letterale)
{
    Sessione s;
    caricaTraiettorieKestrel(s, file.string());
    ListeIstanti& lista = s.Dataset.Istanti;
    if (istanti > 0 && lista.size() > size_t(istanti)) {
        lista.erase(lista.begin(), lista.begin() + std::ptrdiff_t((lista.size() - size_t(istanti)) / 2));
        lista.resize(size_t(istanti));
    }
    if (!rete.empty()) caricaRete(s, rete.string());
    s.Campi.NonMostrareLaTabella = false;
    s.Imp.Angolo = leggiCampoNumerico(s.Campi.Angolo_TXT, "Angle");
    s.Imp.LimiteEnergiaMinima = leggiCampoNumerico(s.Campi.LimiteEnergiaMinima_TXT, "Min. energy threshold");
    OsservatoreRun osservatore;
    ContestoAnalisi c = contestoAnalisi(s.Dataset, s.Rete, s.Campi, s.Imp, s.Classi, s.Risultati, s.Console,
                                        s.Tabella_TXT, *s.Ui, osservatore);
    const auto adesso = std::chrono::steady_clock::now();
    c.Adesso = [adesso] { return adesso; };
    c.Paralleli = 0;
    if (letterale) {
        c.ProiettaVeicolo = [](const ListeIstanti& ist, int i, int j, double alfa, double T, TCollisione& col,
                               const IndiceIstanti*) { return ProiettaVeicoloLetterale(ist, i, j, alfa, T, col); };
        c.ProiettaVersoOstacoli = [](const ListeIstanti& ist, const std::vector<Ostacolo>& ost, double alfa, double T,
                                     int i, int j, TCollisione& col, const IndiceOstacoli*, const IndiceIstanti*) {
            return ProiettaVersoOstacoliLetterale(ist, ost, alfa, T, i, j, col);
        };
        c.Paralleli = 1;
    }
    AnalizzaDistrazione(c, 0);

    Uscite u;
    u.console = s.Console;
    u.tabella = s.Tabella_TXT;
    const RisultatiAnalisi& r = s.Risultati;
    u.liste = {r.EnergieFR, r.EnergieSX, r.EnergieDX, r.DurateFR, r.DurateSX, r.DurateDX, r.GravitaFR, r.GravitaSX,
               r.GravitaDX, r.EnergieVeicoloEsame, r.EnergieVeicoloColliso, r.ProbMortiSenzaCinture,
               r.ProbMortiConCinture, r.ProbFeritiSenzaCinture, r.ProbFeritiConCinture, r.EnergieElastici,
               r.EnergieRigidi, r.DurateElastici, r.DurateRigidi, r.EnergieTotali, r.DurateTotali, r.GravitaTotali};
    u.contatori = {r.NumCollisioniFR, r.NumCollisioniSX, r.NumCollisioniDX, r.CoppieAnalizzate, r.NumUrtiElastici,
                   r.NumUrtiRigidi};
    const Griglia& g = r.Griglia;
    u.grigliaReale = {g.GrigliaEnergia, g.EnergiaMax, g.SommaDeltaV, g.SommaMorti, g.SommaFeriti, g.EnergiaGrezza,
                      g.SommaDeltaVGrezza};
    u.grigliaIntera = {g.GrigliaNumero, g.NumeroGrezzo};
    return u;
}

} // namespace

TEST(ScansioneLetterale, TheIndexedRunWritesWhatTheLiteralRunWrites)
{
    const fs::path dati = datiCondivisi();
    if (!fs::is_directory(dati)) GTEST_SKIP() << "sample data not found; set LP_SHARED_DATA";
    NumberFormat::SeparatorGuard guard;
    int file = 0;
    long long urtiOstacoli = 0;
    for (const auto& scenario : fs::directory_iterator(dati)) {
        if (!fs::is_directory(scenario.path() / "kestrel")) continue;
        for (const auto& f : fs::directory_iterator(scenario.path() / "kestrel")) {
            SCOPED_TRACE(f.path().filename().string());
            // Every instant against the vehicles; with the network the literal obstacle scan,
            // which has no box rejection, is slow: 60 instants from the middle.
            for (const auto& [rete, istanti] : {std::pair{fs::path(), 0}, std::pair{scenario.path() / "network.txt", 60}}) {
                SCOPED_TRACE(rete.empty() ? "vehicles" : "with the network");
                const Uscite letterale = esegui(f.path(), rete, istanti, true);
                const Uscite indicizzata = esegui(f.path(), rete, istanti, false);
                if (rete.empty()) {
                    EXPECT_GT(letterale.tabella.size(), 10u);
                }
                EXPECT_EQ(indicizzata.console, letterale.console);
                EXPECT_EQ(indicizzata.tabella, letterale.tabella);
                EXPECT_EQ(indicizzata.liste, letterale.liste);
                EXPECT_EQ(indicizzata.contatori, letterale.contatori);
                EXPECT_EQ(indicizzata.grigliaReale, letterale.grigliaReale);
                EXPECT_EQ(indicizzata.grigliaIntera, letterale.grigliaIntera);
                urtiOstacoli += letterale.contatori[4] + letterale.contatori[5];
            }
            ++file;
        }
    }
    EXPECT_EQ(file, 6);
    EXPECT_GT(urtiOstacoli, 0);
}
