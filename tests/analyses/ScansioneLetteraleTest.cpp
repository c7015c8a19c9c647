// The run with the search indexes, on every core, writes exactly what the run with the literal
// scans writes: summary lines, table rows, result lists, counters and area grids, on the
// sample datasets.
#include "analyses/Comandi.h"
#include "analyses/Sessione.h"
#include "analyses/AnalizzaDistrazione.h"
#include "analyses/LetturaImpostazioni.h"
#include "base/NumberFormat.h"

#include "../RisultatiRun.h"
#include "TestiTabella.h"
#include "../TestUtil.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

struct Uscite {
    std::vector<std::string> console;
    std::vector<RigaTabella> tabella;
    RisultatiRun risultati;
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
    s.Imp = leggiImpostazioni(s.Campi, s.Formato);
    OsservatoreRun osservatore;
    ContestoAnalisi c = creaContestoAnalisi(s, osservatore);
    const auto adesso = std::chrono::steady_clock::now();
    c.Adesso = [adesso] { return adesso; };
    c.Motore.Paralleli = 0;
    if (letterale) usaScansioniLetterali(c);
    AnalizzaDistrazione(c, 0);

    Uscite u;
    u.console = s.Console;
    u.tabella = testiTabella(s.Tabella_TXT);
    u.risultati = risultatiRun(s.Risultati);
    return u;
}

} // namespace

TEST(ScansioneLetterale, TheIndexedRunWritesWhatTheLiteralRunWrites)
{
    const fs::path dati = datiCondivisi();
    LP_NEEDS_SHARED_DATA(dati);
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
                expectStessiRisultati(indicizzata.risultati, letterale.risultati);
                urtiOstacoli += letterale.risultati.contatori[4] + letterale.risultati.contatori[5];
            }
            ++file;
        }
    }
    EXPECT_EQ(file, 6);
    EXPECT_GT(urtiOstacoli, 0);
}
