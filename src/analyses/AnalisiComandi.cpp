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
#include <optional>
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

void salvaImmagine(Sessione& s, const QImage& immagine, const std::string& path, QSize vuota = QSize())
{
    salvaPng(immagine, path, vuota);
    s.FileScritti.push_back(path);
}

void salvaDisegni(Sessione& s, const std::string& cartella)
{
    const SuffissoUscite suffisso = suffissoUscite(s.Campi);
    if (s.Imp.DisegnaCollisioniSbandamento) {
        salvaImmagine(s, s.Disegni.Sbandamenti_IMG, fileDisegno(cartella, DisegnoSalvato::Sbandamenti, suffisso));
        salvaImmagine(s, s.Disegni.LegendaTipi_IMG, fileDisegno(cartella, DisegnoSalvato::LegendaSbandamenti, suffisso),
                      Disegni::DimensioneLegendaVuota);
    }
    if (s.Imp.DisegnaCollisioniEnergia) {
        salvaImmagine(s, s.Disegni.Disegno_IMG, fileDisegno(cartella, DisegnoSalvato::Collisioni, suffisso));
        salvaImmagine(s, s.Disegni.LegendaCollisioni_IMG,
                      fileDisegno(cartella, DisegnoSalvato::LegendaCollisioni, suffisso), Disegni::DimensioneLegendaVuota);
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
    const std::string riepilogo = fileValoriMedi(cartella, suffissoUscite(s.Campi));
    writeLinesAtomically(riepilogo, s.Console);
    s.FileScritti.push_back(riepilogo);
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
    // The entries of the list are files of the dataset folder as the command found it.
    Caricamenti(Sessione& s, const CaricatoreDataset& carica, bool leggiAvanti)
        : mS(s), mCarica(carica), mLeggiAvanti(leggiAvanti), mCartella(s.Dataset.CartellaDataset)
    {
    }

    // Entry i's turn: announced, loaded, and the entry after it read ahead. False when the
    // file failed to load: the entry and the reader's reason are then added to `scartati`.
    bool caricaVoce(const std::vector<std::string>& lista, size_t i, std::vector<FileScartato>& scartati)
    {
        annunciaDataset(mS, i, lista.size(), lista[i]);
        const std::optional<std::string> errore = carica(percorso(lista[i]));
        if (i + 1 < lista.size()) leggiAvanti(percorso(lista[i + 1]));
        if (!errore) return true;
        scartati.push_back({lista[i], *errore});
        return false;
    }

    // Cancels a read in flight and waits for it (also done when the object goes away).
    void annulla() { mLettura.reset(); }

private:
    std::string percorso(const std::string& voce) const { return mCartella + mS.Dataset.SeparatoreCartelle + voce; }

    // The dataset's turn: the reader's reason when the file fails to load. A failed file
    // leaves the dataset's name, the title and the number format as they were, so that the
    // run goes on as if it were not listed.
    std::optional<std::string> carica(const std::string& path)
    {
        std::unique_ptr<LetturaAnticipata> pronta = std::move(mLettura);
        mCorrente = path;
        const std::string nome = mS.Dataset.NomeDataset;
        const std::string titolo = mS.TitoloFinestra;
        const NumberFormat::Format formato = mS.Formato;
        try {
            // A read of another file or kind than the turn asks for is dropped, and so is one
            // that a load made now could contradict.
            if (pronta && pronta->path() == path && pronta->tipoSorgente() == mS.Dataset.TipoSorgente &&
                pronta->utilizzabile()) {
                caricaDatasetLetto(mS, *pronta);
            } else {
                pronta.reset();  // its records go before the file is read again
                mCarica(mS, path);
            }
            return std::nullopt;
        } catch (const ParseError& e) {
            return ripristina(nome, titolo, formato, motivo(path, e.what()));
        } catch (const IoError& e) {
            return ripristina(nome, titolo, formato, motivo(path, e.what()));
        }
    }

    // Starts reading the file that comes next, if that is safe.
    void leggiAvanti(const std::string& path)
    {
        mLettura.reset();
        if (!mLeggiAvanti) return;
        // Only the kinds LetturaAnticipata reads (KESTREL, SSAM text and .trj) are read ahead;
        // the simulator kinds load in their turn.
        const std::string& tipo = mS.Dataset.TipoSorgente;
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

    std::string ripristina(const std::string& nome, const std::string& titolo, NumberFormat::Format formato,
                           std::string motivo)
    {
        mS.Dataset.NomeDataset = nome;
        mS.TitoloFinestra = titolo;
        mS.Formato = formato;
        return motivo;
    }

    // The reader's message on one line (a list gives one line per file), less the path it
    // starts with: the caller names the file.
    static std::string motivo(const std::string& path, const std::string& messaggio)
    {
        std::string resto = messaggio;
        if (resto.rfind(path, 0) == 0 && resto.size() > path.size() + 2) {
            const std::string dopo = resto.substr(path.size(), 2);
            if (dopo == ": " || dopo == ", ") resto.erase(0, path.size() + 2);
        }
        std::string riga;
        for (char c : resto) {
            const bool spazio = c == '\r' || c == '\n' || c == '\t' || c == ' ';
            if (!spazio)
                riga += c;
            else if (!riga.empty() && riga.back() != ' ')
                riga += ' ';
        }
        while (!riga.empty() && riga.back() == ' ') riga.pop_back();
        return riga;
    }

    Sessione& mS;
    const CaricatoreDataset& mCarica;
    const bool mLeggiAvanti;
    const std::string mCartella;
    std::string mCorrente;
    std::unique_ptr<LetturaAnticipata> mLettura;
};

// The lines that close the summary when files were skipped: their count, then one line each.
void aggiungiScartati(Sessione& s, const std::vector<FileScartato>& scartati)
{
    if (scartati.empty()) return;
    s.Console.push_back("File scartati:\t" + std::to_string(scartati.size()));
    for (const FileScartato& f : scartati) s.Console.push_back("\t" + f.Voce);
}

void analisiCongiunta(Sessione& s, const std::vector<std::string>& lista, Caricamenti& caricamenti,
                      EsitoAnalisiMultipla& esito)
{
    s.Dataset.AnalisiMultiplaInCorso = true;
    preparaDisegni(s);
    const std::string cartellaDati = s.Dataset.CartellaDataset;
    const std::string cartella = cartellaTabelle(cartellaDati);

    OsservatoreSessione osservatore(s);
    ContestoAnalisi c = creaContestoAnalisi(s, osservatore);
    int analizzati = 0;
    for (size_t i = 0; i < lista.size() && !esito.Fermata; ++i) {
        if (!caricamenti.caricaVoce(lista, i, esito.Scartati)) continue;
        // The accumulators start from empty at the first dataset that loads; the summary
        // waits for the end of the list, whichever file comes last.
        TurnoAnalisi turno;
        turno.Posizione = static_cast<int>(i);
        turno.Azzera = analizzati == 0;
        turno.Riepilogo = false;
        esito.Fermata = analizzaTurno(c, turno);
        ++analizzati;
        if (esito.Fermata) caricamenti.annulla();
        createFolder(cartella);
        salvaTabellaDataset(s, cartella);
    }

    if (analizzati == 0) {
        // Nothing of an earlier command may pass for this folder's result.
        azzeraAnalisi(c);
        createFolder(cartella);
        s.Console = {"Nessun dataset da analizzare"};
    } else {
        concludiAnalisiCongiunta(c, analizzati);
        fermataRichiesta(s, esito.Fermata);
    }
    s.Console.push_back("File analizati:\t" + std::to_string(analizzati));
    aggiungiScartati(s, esito.Scartati);
    salvaUscite(s, cartella, "");
}

void analisiSingolarmente(Sessione& s, const std::vector<std::string>& lista, Caricamenti& caricamenti,
                          EsitoAnalisiMultipla& esito, const DopoDataset& dopo)
{
    s.Dataset.AnalisiMultiplaInCorso = false;
    const std::string cartellaDati = s.Dataset.CartellaDataset;
    OsservatoreSessione osservatore(s);
    ContestoAnalisi c = creaContestoAnalisi(s, osservatore);
    for (size_t i = 0; i < lista.size(); ++i) {
        if (!caricamenti.caricaVoce(lista, i, esito.Scartati)) continue;
        preparaDisegni(s);
        esito.Fermata = fermataRichiesta(s, AnalizzaDistrazione(c, static_cast<int>(i)));
        if (esito.Fermata) caricamenti.annulla();
        // The loaded dataset's name, so that its folder matches its table whatever the kind.
        const std::string nome = s.Dataset.NomeDataset;
        const std::string cartella = cartellaTabelle(cartellaDati, nome);
        createFolder(cartella);
        salvaTabellaDataset(s, cartella);
        salvaUscite(s, cartella, nome);
        if (esito.Fermata) break;
        // Only a dataset analysed to its end is reported.
        if (dopo) dopo(s, lista[i]);
    }
}

EsitoAnalisiMultipla eseguiAnalisiMultipla(Sessione& s, const CaricatoreDataset& carica, bool leggiAvanti,
                                           const DopoDataset& dopo = {})
{
    s.Campi.FermaAnalisi = false;
    // Without a loaded dataset there is no folder to list or to write beside.
    if (s.Dataset.CartellaDataset.empty())
        throw CommandError("Multiple dataset analysis: no dataset is loaded; open trajectories first");
    s.Imp = leggiImpostazioni(s.Campi, s.Formato);
    s.FileScritti.clear();
    // The number of datasets is the list's count when the command starts; a reader that
    // lists the folder again keeps its order.
    const std::vector<std::string> lista = s.Dataset.ListaFile;
    Caricamenti caricamenti(s, carica, leggiAvanti);
    EsitoAnalisiMultipla esito;
    if (s.Imp.AnalizzaFileSingolarmente) {
        analisiSingolarmente(s, lista, caricamenti, esito, dopo);
        esito.Dopo = dopoAnalisi(ModoAnalisi::MultiplaSingolarmente, s.Imp.AnalisiAree);
    } else {
        analisiCongiunta(s, lista, caricamenti, esito);
        esito.Dopo = dopoAnalisi(ModoAnalisi::MultiplaCongiunta, s.Imp.AnalisiAree);
    }
    esito.FileScritti = s.FileScritti;
    return esito;
}

} // namespace

DopoAnalisi analisiSingola(Sessione& s)
{
    if (s.Dataset.Istanti.empty())
        throw CommandError("Single dataset analysis: no dataset is loaded; open trajectories first");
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

EsitoAnalisiMultipla analisiMultipla(Sessione& s) { return eseguiAnalisiMultipla(s, caricaDatasetDaLista, true); }

EsitoAnalisiMultipla analisiMultiplaCon(Sessione& s, const CaricatoreDataset& carica)
{
    return eseguiAnalisiMultipla(s, carica, false);
}

EsitoAnalisiMultipla analisiMultiplaIndividuale(Sessione& s, const DopoDataset& dopo)
{
    s.Campi.AnalizzaFileSingolarmente = true;
    return eseguiAnalisiMultipla(s, caricaDatasetDaLista, true, dopo);
}
