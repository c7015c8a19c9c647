#include "analyses/Comandi.h"
#include "analyses/AnalizzaDistrazione.h"
#include "analyses/LetturaAnticipata.h"
#include "analyses/LetturaImpostazioni.h"
#include "analyses/NomiFile.h"
#include "analyses/Occorrenze.h"
#include "analyses/OsservatoreSessione.h"
#include "analyses/SalvaAree.h"
#include "maps/Pittura.h"
#include "base/AtomicFile.h"
#include "base/Errors.h"
#include "base/NumberFormat.h"

#include <filesystem>
#include <memory>
#include <system_error>

namespace {

// Both drawings get the dataset's extent at the drawing scale, cleared.
void preparaDisegni(Sessione& s)
{
    const DimensioniDisegno d = dimensioniDisegno(s.Dataset.EstensioneX, s.Dataset.EstensioneY, s.Imp.Scala);
    s.Dataset.LarghezzaDisegno = d.Larghezza;
    s.Dataset.AltezzaDisegno = d.Altezza;
    s.Disegni.Disegno_IMG = Pittura::immagineBianca(s.Dataset.LarghezzaDisegno, s.Dataset.AltezzaDisegno);
    s.Disegni.Sbandamenti_IMG = s.Disegni.Disegno_IMG.copy();
}

void salvaDisegni(const Sessione& s, const std::string& cartella)
{
    const SuffissoUscite suffisso = suffissoUscite(s.Campi);
    if (s.Imp.DisegnaCollisioniSbandamento) {
        salvaPng(s.Disegni.Sbandamenti_IMG, fileDisegno(cartella, DisegnoSalvato::Sbandamenti, suffisso));
        salvaPng(s.Disegni.LegendaTipi_IMG, fileDisegno(cartella, DisegnoSalvato::LegendaSbandamenti, suffisso),
                 Disegni::DimensioneLegendaVuota);
    }
    if (s.Imp.DisegnaCollisioniEnergia) {
        salvaPng(s.Disegni.Disegno_IMG, fileDisegno(cartella, DisegnoSalvato::Collisioni, suffisso));
        salvaPng(s.Disegni.LegendaCollisioni_IMG, fileDisegno(cartella, DisegnoSalvato::LegendaCollisioni, suffisso),
                 Disegni::DimensioneLegendaVuota);
    }
}

void salvaTabellaDataset(Sessione& s, const std::string& cartella)
{
    if (s.Imp.MostraTabella)
        salvaTabellaCollisioni(s, fileTabellaDataset(cartella, s.Dataset.NomeDataset, suffissoUscite(s.Campi)));
}

// The total-energy window's images and matrices, then the collision-count window's.
void salvaAree(Sessione& s, const std::string& nomeDataset)
{
    SalvaImmaginiEnergia(s, nomeDataset);
    SalvaMatriciEnergia(s, nomeDataset);
    SalvaImmaginiCollisioni(s, nomeDataset);
    SalvaMatriciCollisioni(s, nomeDataset);
}

// What a pooled run writes once at the end and an individual run after each dataset: the
// summary, the drawings, the occurrence tables and the area windows' files.
void salvaUscite(Sessione& s, const std::string& cartella, const std::string& nomeDataset)
{
    writeLinesAtomically(fileValoriMedi(cartella, suffissoUscite(s.Campi)), s.Console);
    salvaDisegni(s, cartella);
    if (s.Imp.ValutaOccorrenze) calcolaOccorrenze(s);
    if (s.Imp.AnalisiAree) salvaAree(s, nomeDataset);
}

void annunciaDataset(Sessione& s, size_t i, size_t n, const std::string& voce)
{
    s.Ui->stato("Dataset " + std::to_string(i + 1) + "/" + std::to_string(n) + ": " + voce);
}

// The user asked to stop: the command ends after the dataset in hand.
bool fermataRichiesta(Sessione& s, bool fermata)
{
    if (!fermata) return false;
    s.Console.push_back("Analisi interrotta dall'utente");
    return true;
}

// Loads the datasets of a multiple analysis in list order. With read-ahead, the next file is
// read on a thread of its own while the current dataset is analysed, when both fit in memory;
// its turn then does to the session exactly what the load in turn does.
class Caricamenti {
public:
    Caricamenti(Sessione& s, const CaricatoreDataset& carica, bool leggiAvanti)
        : mS(s), mCarica(carica), mLeggiAvanti(leggiAvanti)
    {
    }

    // The dataset's turn.
    void carica(const std::string& path)
    {
        std::unique_ptr<LetturaAnticipata> pronta = std::move(mLettura);
        // A read of another file or kind than the turn asks for is dropped, and so is one
        // that a load made now could contradict.
        if (pronta && pronta->path() == path && pronta->tipoSorgente() == mS.Dataset.TipoSorgente &&
            pronta->utilizzabile()) {
            caricaDatasetLetto(mS, *pronta);
        } else {
            pronta.reset();  // its records go before the file is read again
            mCarica(mS, path);
        }
        mCorrente = path;
    }

    // Starts reading the file that comes next, if that is safe.
    void leggiAvanti(const std::string& path)
    {
        mLettura.reset();
        if (!mLeggiAvanti) return;
        const std::string& tipo = mS.Dataset.TipoSorgente;
        // Only the trajectory tables and SSAM binary files are read ahead; the simulator kinds
        // load in their turn.
        if (tipo != "KESTREL" && tipo != "SSAM" && tipo != "TRJ") return;
        std::error_code errore;
        const uintmax_t prossimo = std::filesystem::file_size(path, errore);
        if (errore) return;  // the load in turn reports it
        uintmax_t corrente = std::filesystem::file_size(mCorrente, errore);
        if (errore) corrente = 0;
        if (!anticipoSostenibile(byteInMemoria(prossimo, tipo), byteInMemoria(corrente, tipo), memoriaDisponibile()))
            return;
        try {
            mLettura = std::make_unique<LetturaAnticipata>(mS.Dataset.TipoSorgente, path);
        } catch (const std::system_error&) {
            // No thread to be had: the file is loaded in its turn.
        }
    }

    // Cancels a read in flight and waits for it (also done when the object goes away).
    void annulla() { mLettura.reset(); }

private:
    Sessione& mS;
    const CaricatoreDataset& mCarica;
    const bool mLeggiAvanti;
    std::string mCorrente;
    std::unique_ptr<LetturaAnticipata> mLettura;
};

void analisiCongiunta(Sessione& s, const std::vector<std::string>& lista, Caricamenti& caricamenti)
{
    s.Dataset.AnalisiMultiplaInCorso = true;
    preparaDisegni(s);
    const std::string cartellaDati = s.Dataset.CartellaDataset;
    const std::string cartella = cartellaTabelle(cartellaDati);

    // An empty list runs no dataset but goes through every later step all the same.
    if (lista.empty()) {
        createFolder(cartella);
        s.Console = {"Nessun dataset da analizzare", "File analizati:\t0"};
    }

    OsservatoreSessione osservatore(s);
    ContestoAnalisi c = creaContestoAnalisi(s, osservatore);
    bool fermata = false;
    for (size_t i = 0; i < lista.size() && !fermata; ++i) {
        annunciaDataset(s, i, lista.size(), lista[i]);
        caricamenti.carica(cartellaDati + s.Dataset.SeparatoreCartelle + lista[i]);
        if (i + 1 < lista.size()) caricamenti.leggiAvanti(cartellaDati + s.Dataset.SeparatoreCartelle + lista[i + 1]);
        fermata = fermataRichiesta(s, AnalizzaDistrazione(c, static_cast<int>(i)));
        if (fermata) caricamenti.annulla();
        s.Console.push_back("File analizati:\t" + std::to_string(i + 1));
        createFolder(cartella);
        salvaTabellaDataset(s, cartella);
    }
    salvaUscite(s, cartella, "");
}

void analisiSingolarmente(Sessione& s, const std::vector<std::string>& lista, Caricamenti& caricamenti)
{
    s.Dataset.AnalisiMultiplaInCorso = false;
    const std::string cartellaDati = s.Dataset.CartellaDataset;
    OsservatoreSessione osservatore(s);
    ContestoAnalisi c = creaContestoAnalisi(s, osservatore);
    for (size_t i = 0; i < lista.size(); ++i) {
        annunciaDataset(s, i, lista.size(), lista[i]);
        caricamenti.carica(cartellaDati + s.Dataset.SeparatoreCartelle + lista[i]);
        if (i + 1 < lista.size()) caricamenti.leggiAvanti(cartellaDati + s.Dataset.SeparatoreCartelle + lista[i + 1]);
        preparaDisegni(s);
        const bool fermata = fermataRichiesta(s, AnalizzaDistrazione(c, static_cast<int>(i)));
        if (fermata) caricamenti.annulla();
        // The list entry less its extension, whatever the extension's length.
        const std::string nome = lista[i].substr(0, lista[i].size() >= 4 ? lista[i].size() - 4 : 0);
        const std::string cartella = cartellaTabelle(cartellaDati, nome);
        createFolder(cartella);
        salvaTabellaDataset(s, cartella);
        salvaUscite(s, cartella, nome);
        if (fermata) break;
    }
}

DopoAnalisi eseguiAnalisiMultipla(Sessione& s, const CaricatoreDataset& carica, bool leggiAvanti)
{
    s.Campi.FermaAnalisi = false;
    // Without a loaded dataset there is no folder to list or to write beside.
    if (s.Dataset.CartellaDataset.empty())
        throw CommandError("Multiple dataset analysis: no dataset is loaded; open trajectories first");
    s.Imp = leggiImpostazioni(s.Campi, s.Formato);
    // The number of datasets is the list's count when the command starts; a reader that
    // lists the folder again keeps its order.
    const std::vector<std::string> lista = s.Dataset.ListaFile;
    Caricamenti caricamenti(s, carica, leggiAvanti);
    if (s.Imp.AnalizzaFileSingolarmente) {
        analisiSingolarmente(s, lista, caricamenti);
        return dopoAnalisi(ModoAnalisi::MultiplaSingolarmente, s.Imp.AnalisiAree);
    }
    analisiCongiunta(s, lista, caricamenti);
    return dopoAnalisi(ModoAnalisi::MultiplaCongiunta, s.Imp.AnalisiAree);
}

} // namespace

DopoAnalisi analisiSingola(Sessione& s)
{
    s.Imp = leggiImpostazioni(s.Campi, s.Formato);
    preparaDisegni(s);
    s.Campi.FermaAnalisi = false;
    s.Dataset.AnalisiMultiplaInCorso = false;
    OsservatoreSessione osservatore(s);
    ContestoAnalisi c = creaContestoAnalisi(s, osservatore);
    AnalizzaDistrazione(c, 0);
    if (s.Imp.ValutaOccorrenze) calcolaOccorrenze(s);
    return dopoAnalisi(ModoAnalisi::Singola, s.Imp.AnalisiAree);
}

DopoAnalisi analisiMultipla(Sessione& s) { return eseguiAnalisiMultipla(s, caricaDatasetDaLista, true); }

DopoAnalisi analisiMultiplaCon(Sessione& s, const CaricatoreDataset& carica)
{
    return eseguiAnalisiMultipla(s, carica, false);
}
