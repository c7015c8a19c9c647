#include "analyses/Comandi.h"
#include "analyses/LetturaAnticipata.h"
#include "base/NumberFormat.h"

#include "../TestUtil.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <typeinfo>

namespace fs = std::filesystem;

namespace {

// Records what the user would see, in order, and plays the user's part while the run
// processes events.
class UiRegistrata : public Interazione {
public:
    std::vector<std::string> eventi;
    std::function<void()> durante;
    fs::path cartellaTabelle;

    void messaggio(const std::string& text) override { eventi.push_back("message: " + text); }
    std::optional<std::string> chiediFileSalvataggio(const std::string& extension, const std::string& filter,
                                                     const std::string& name) override
    {
        eventi.push_back("save " + extension + " " + filter + " " + name);
        return (cartellaTabelle / (name + " convertita.txt")).string();
    }
    void stato(const std::string& text) override { eventi.push_back("status: " + text); }
    void processEvents() override
    {
        if (durante) durante();
    }
};

// Lines that hold the elapsed time differ from run to run.
bool rigaDiTempo(const std::string& riga) { return riga.rfind("Tempo impiegato:", 0) == 0; }

std::string senzaTempi(const std::string& testo)
{
    std::string out;
    size_t inizio = 0;
    while (inizio < testo.size()) {
        size_t fine = testo.find('\n', inizio);
        fine = fine == std::string::npos ? testo.size() : fine + 1;
        const std::string riga = testo.substr(inizio, fine - inizio);
        if (!rigaDiTempo(riga)) out += riga;
        inizio = fine;
    }
    return out;
}

// What a multiple analysis leaves behind: every file under the folder (by relative path),
// the session's state and what the user was shown.
struct Esito {
    std::map<std::string, std::string> file;
    std::string errore;
    std::vector<std::string> console;
    std::vector<std::string> eventi;
    std::string nome, titolo, cartella;
    std::vector<std::string> lista;
    long long osservazioni = 0;
    double estensioneX = 0, estensioneY = 0;
    int larghezza = 0, altezza = 0;
    QSize disegno, mappa;
    NumberFormat::Format formato;
    long long letture = 0;  // reads started on a thread of their own
};

void confronta(const Esito& a, const Esito& b)
{
    EXPECT_EQ(a.errore, b.errore);
    EXPECT_EQ(a.console, b.console);
    EXPECT_EQ(a.eventi, b.eventi);
    EXPECT_EQ(a.nome, b.nome);
    EXPECT_EQ(a.titolo, b.titolo);
    EXPECT_EQ(a.cartella, b.cartella);
    EXPECT_EQ(a.lista, b.lista);
    EXPECT_EQ(a.osservazioni, b.osservazioni);
    EXPECT_EQ(a.estensioneX, b.estensioneX);
    EXPECT_EQ(a.estensioneY, b.estensioneY);
    EXPECT_EQ(a.larghezza, b.larghezza);
    EXPECT_EQ(a.altezza, b.altezza);
    EXPECT_EQ(a.disegno, b.disegno);
    EXPECT_EQ(a.mappa, b.mappa);
    EXPECT_EQ(a.formato, b.formato);
    ASSERT_EQ(a.file.size(), b.file.size());
    for (auto ia = a.file.begin(), ib = b.file.begin(); ia != a.file.end(); ++ia, ++ib) {
        EXPECT_EQ(ia->first, ib->first);
        EXPECT_TRUE(ia->second == ib->second) << ia->first << " differs";
    }
}

// Replaces 1-based line `n` of a text file.
void sostituisciRiga(const fs::path& path, size_t n, const std::string& testo)
{
    std::vector<std::string> righe = leggiRighe(path);
    ASSERT_LT(n - 1, righe.size());
    righe[n - 1] = testo;
    std::ofstream out(path, std::ios::binary);
    for (const std::string& r : righe) out << r << '\n';
}

struct Caso {
    const char* nome;
    const char* sorgente;  // "kestrel", "ssam" or "trj" (the .trj fixtures)
    bool singolarmente;
    // Changes the copied data folder (the second file of the list) before the run.
    std::function<void(const fs::path& secondo)> guasto;
    // Plays the user during the run once the named dataset is being analysed.
    std::function<void(Sessione&)> utente;
    long long lettureAttese;
};

Esito esegui(const Caso& caso, bool leggiAvanti)
{
    const bool trj = std::string(caso.sorgente) == "trj";
    const fs::path sorgente = trj ? fs::path(LP_TEST_DATA) / "trj" : datiCondivisi() / "replications" / caso.sorgente;
    CartellaTemporanea tmp;
    const fs::path dati = tmp / "dati";
    fs::create_directories(dati);
    std::vector<fs::path> copiati;
    for (const auto& e : fs::directory_iterator(sorgente)) {
        if (trj && e.path().extension() != ".trj") continue;
        fs::copy_file(e.path(), dati / e.path().filename());
        copiati.push_back(dati / e.path().filename());
    }
    std::sort(copiati.begin(), copiati.end());

    UiRegistrata ui;
    ui.cartellaTabelle = tmp / "convertite";
    fs::create_directories(ui.cartellaTabelle);
    Sessione s;
    s.Ui = &ui;
    s.Campi.NonMostrareLaTabella = false;
    s.Campi.ValutaOccorrenze = true;
    s.Campi.AnalisiAree = true;
    if (std::string(caso.sorgente) == "kestrel") {
        caricaTraiettorieKestrel(s, copiati.front().string());
    } else if (trj) {
        s.Dataset.AnalisiMultiplaInCorso = true;
        s.Dataset.TipoSorgente = "TRJ";
        caricaDatasetTrj(s, copiati.front().string());
    } else {
        s.Dataset.AnalisiMultiplaInCorso = true;  // no converted-table offer for the first load
        s.Dataset.TipoSorgente = "SSAM";
        caricaDatasetSsam(s, copiati.front().string());
    }
    s.Campi.AnalizzaFileSingolarmente = caso.singolarmente;
    if (caso.guasto) caso.guasto(copiati[1]);
    if (caso.utente) ui.durante = [&] { caso.utente(s); };
    ui.eventi.clear();

    Esito e;
    const long long prima = LetturaAnticipata::avviate();
    try {
        if (leggiAvanti)
            analisiMultipla(s);
        else
            analisiMultiplaCon(s, caricaDatasetDaLista);
    } catch (const std::exception& ex) {
        // Messages name the file in the temporary folder, whose name differs between runs.
        e.errore = std::string(typeid(ex).name()) + ": " + ex.what();
        const std::string cartella = tmp.path();
        for (size_t k; (k = e.errore.find(cartella)) != std::string::npos;) e.errore.replace(k, cartella.size(), "<tmp>");
    }
    e.letture = LetturaAnticipata::avviate() - prima;
    EXPECT_EQ(LetturaAnticipata::inCorso(), 0) << "a read outlived the command";

    for (const auto& f : fs::recursive_directory_iterator(tmp.path())) {
        if (!f.is_regular_file()) continue;
        const std::string relativo = fs::relative(f.path(), tmp.path()).string();
        e.file[relativo] = senzaTempi(leggiFile(f.path()));
    }
    for (const std::string& riga : s.Console)
        if (!rigaDiTempo(riga)) e.console.push_back(riga);
    e.eventi = ui.eventi;
    // Folder names hold the temporary folder's name: keep them relative.
    auto relativo = [&](const std::string& p) { return fs::relative(p, tmp.path()).string(); };
    e.nome = s.Dataset.NomeDataset;
    e.titolo = s.TitoloFinestra;
    e.cartella = relativo(s.Dataset.CartellaDataset);
    e.lista = s.Dataset.ListaFile;
    e.osservazioni = s.Dataset.osservazioni();
    e.estensioneX = s.Dataset.EstensioneX;
    e.estensioneY = s.Dataset.EstensioneY;
    e.larghezza = s.Dataset.LarghezzaDisegno;
    e.altezza = s.Dataset.AltezzaDisegno;
    e.disegno = s.Disegni.Disegno_IMG.size();
    e.mappa = s.Disegni.Mappa_IMG.size();
    e.formato = s.Formato;
    return e;
}

// Ticks a box or types in a field once the named dataset is being analysed.
std::function<void(Sessione&)> quando(const std::string& nome, std::function<void(Sessione&)> azione)
{
    return [nome, azione](Sessione& s) {
        if (s.Dataset.NomeDataset == nome) azione(s);
    };
}

} // namespace

// The multiple analysis that reads the next dataset while it analyses the current one leaves the
// same files, state and messages as loading each dataset in its turn, also when the user
// stops it or types in the fields meanwhile and when a file of the list is faulty.
TEST(LetturaAnticipata, SameFilesStateAndMessagesAsLoadingInTurn)
{
    LP_NEEDS_SHARED_DATA(datiCondivisi() / "replications" / "kestrel");
    auto ferma = [](Sessione& s) { s.Campi.FermaAnalisi = true; };
    const Caso casi[] = {
        {"KESTREL pooled", "kestrel", false, {}, {}, 2},
        {"KESTREL one by one", "kestrel", true, {}, {}, 2},
        {"SSAM pooled", "ssam", false, {}, {}, 2},
        // Each load offers to save the converted table.
        {"SSAM one by one", "ssam", true, {}, {}, 2},
        // The second file is being read ahead, or has been, when the stop comes: it is dropped.
        {"stop during the first dataset, pooled", "kestrel", false, {}, quando("roundabout_seed41", ferma), 1},
        {"stop during the first dataset, one by one", "ssam", true, {}, quando("roundabout_seed41", ferma), 1},
        // The image sizes follow the scale typed before each dataset's turn.
        {"scale typed during the run", "kestrel", false, {},
         quando("roundabout_seed42", [](Sessione& s) { s.Campi.scala_TXT = "3,5"; }), 2},
        {"scale that is not a number", "ssam", false, {},
         quando("roundabout_seed41", [](Sessione& s) { s.Campi.scala_TXT = "tre"; }), 1},
        // A faulty file is skipped at its turn, read ahead or not, and the run goes on to the next.
        {"faulty KESTREL row", "kestrel", false, [](const fs::path& f) { sostituisciRiga(f, 100, "0,5\tx"); }, {}, 2},
        {"faulty SSAM time line", "ssam", true, [](const fs::path& f) { sostituisciRiga(f, 200, "x"); }, {}, 2},
        {"KESTREL without the vehicle column", "kestrel", false,
         [](const fs::path& f) { sostituisciRiga(f, 2, "istante\tVelocit\xC3\xA0"); }, {}, 2},
        // Read ahead before the change: the turn reads it again.
        {"file rewritten during the run", "kestrel", false, {},
         quando("roundabout_seed41",
                [](Sessione& s) {
                    sostituisciRiga(fs::path(s.Dataset.CartellaDataset) / "roundabout_seed42.txt", 100, "0,5\tx");
                }),
         2},
        // Not read ahead (it is gone), skipped at its turn; the one after it is read ahead.
        {"file gone before its turn", "kestrel", true, [](const fs::path& f) { fs::remove(f); }, {}, 1},
        {"TRJ pooled", "trj", false, {}, {}, 4},
        {"TRJ one by one", "trj", true, {}, {}, 4},
        // The cut file is skipped at its turn: every other file is still read ahead.
        {"TRJ record cut short", "trj", false, [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) - 3); }, {}, 4},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const Esito inTurno = esegui(caso, false);
        const Esito anticipato = esegui(caso, true);
        EXPECT_EQ(inTurno.letture, 0) << inTurno.errore;
        EXPECT_EQ(anticipato.letture, caso.lettureAttese) << anticipato.errore;
        confronta(anticipato, inTurno);
    }
}

TEST(LetturaAnticipata, ReadsAheadOnlyWhenBothDatasetsFitInHalfTheFreeMemory)
{
    struct Caso {
        uintmax_t prossimo, corrente, memoria;
        bool atteso;
    };
    constexpr uintmax_t kMax = std::numeric_limits<uintmax_t>::max();
    const Caso casi[] = {
        {100, 100, 1000, true},    // 400 bytes of records next to 500 free
        {125, 125, 1000, false},   // exactly half is too much
        {249, 0, 1000, true},
        {0, 0, 0, false},          // free memory unknown
        {kMax / 2, kMax / 2, kMax, false},  // no overflow
    };
    for (const Caso& c : casi)
        EXPECT_EQ(anticipoSostenibile(c.prossimo, c.corrente, c.memoria), c.atteso)
            << c.prossimo << " + " << c.corrente << " of " << c.memoria;
    EXPECT_GT(memoriaDisponibile(), 0u);
    // A binary file's records take several times its size: it counts as that much text.
    EXPECT_EQ(byteInMemoria(100, "KESTREL"), 100u);
    EXPECT_EQ(byteInMemoria(100, "SSAM"), 100u);
    EXPECT_EQ(byteInMemoria(100, "TRJ"), 600u);
    EXPECT_EQ(byteInMemoria(kMax / 2, "TRJ"), kMax);
}

TEST(LetturaAnticipata, DroppedReadIsCancelledAndJoined)
{
    const fs::path file = datiCondivisi() / "replications" / "kestrel" / "roundabout_seed43.txt";
    LP_NEEDS_SHARED_DATA(file);
    const int prima = LetturaAnticipata::inCorso();
    {
        LetturaAnticipata lettura("KESTREL", file.string());
        EXPECT_EQ(LetturaAnticipata::inCorso(), prima + 1);
    }
    EXPECT_EQ(LetturaAnticipata::inCorso(), prima);

    // A read that ran to its end hands over its records once, and its error every time.
    LetturaAnticipata completa("KESTREL", file.string());
    EXPECT_GT(completa.prendi().Dataset.osservazioni(), 0);
    LetturaAnticipata mancante("SSAM", file.string() + ".none");
    EXPECT_THROW(mancante.prendi(), std::runtime_error);
    EXPECT_THROW(mancante.prendi(), std::runtime_error);
}
