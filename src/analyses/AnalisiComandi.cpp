#include "analyses/Comandi.h"
#include "analyses/AnalizzaDistrazione.h"
#include "analyses/ApportoParziale.h"
#include "analyses/DipingiSessione.h"
#include "analyses/EsportazioneGis.h"
#include "analyses/FileParziale.h"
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
#include "engine/ScorrimentoIstanti.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <system_error>

#include <unistd.h>

namespace {

// Both drawings get the dataset's extent at the drawing scale, cleared.
void preparaDisegni(Sessione& s)
{
    const DimensioniDisegno d = dimensioniDisegno(s.Dataset.EstensioneX, s.Dataset.EstensioneY, s.Imp.Scala);
    s.Dataset.LarghezzaDisegno = d.Larghezza;
    s.Dataset.AltezzaDisegno = d.Altezza;
    for (PitturaDifferita::Bersaglio b : {PitturaDifferita::Disegno, PitturaDifferita::Sbandamenti})
        ridipingi(s, b, [b, w = d.Larghezza, h = d.Altezza](Sessione& s) {
            immagineBersaglio(s, b) = Pittura::immagineBianca(w, h);
        });
}

void salvaImmagine(Sessione& s, const QImage& immagine, const std::string& path, QSize vuota = QSize())
{
    salvaPng(immagine, path, vuota);
    s.FileScritti.push_back(path);
}

void salvaDisegni(Sessione& s, const std::string& cartella)
{
    const SuffissoUscite suffisso = suffissoUscite(s.Campi);
    completaPittura(s);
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

// The GIS files the command was asked for: into the requested folder, or into a folder of the
// dataset's name there when datasets are analysed one by one.
void esportaGisRichiesto(Sessione& s, const std::string& nomeDataset)
{
    if (!s.Gis) return;
    const std::string cartella = nomeDataset.empty() ? s.Gis->Cartella : s.Gis->Cartella + "/" + nomeDataset;
    for (const std::string& file : esportaGis(s, cartella, s.Gis->Frame)) s.FileScritti.push_back(file);
}

// What a pooled run writes once at the end and an individual run after each dataset: the
// summary, the drawings, the occurrence tables, the area windows' files and the GIS files.
void salvaUscite(Sessione& s, const std::string& cartella, const std::string& nomeDataset)
{
    const std::string riepilogo = fileValoriMedi(cartella, suffissoUscite(s.Campi));
    writeLinesAtomically(riepilogo, s.Console);
    s.FileScritti.push_back(riepilogo);
    salvaDisegni(s, cartella);
    if (s.Imp.ValutaOccorrenze) calcolaOccorrenze(s);
    if (s.Imp.AnalisiAree) salvaAree(s, nomeDataset);
    esportaGisRichiesto(s, nomeDataset);
}

void annunciaDataset(Sessione& s, size_t i, size_t n, const std::string& voce)
{
    s.Ui->stato("Dataset " + std::to_string(i + 1) + "/" + std::to_string(n) + ": " + voce);
    s.Ui->avanzamentoDataset(static_cast<long long>(i), static_cast<long long>(n));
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
        return caricaVoce(lista, i, i + 1, scartati);
    }
    // The same, with the entry that comes next given (a shard skips the others' entries);
    // `prossima` beyond the list: none.
    bool caricaVoce(const std::vector<std::string>& lista, size_t i, size_t prossima,
                    std::vector<FileScartato>& scartati)
    {
        annunciaDataset(mS, i, lista.size(), lista[i]);
        const std::optional<std::string> errore = carica(percorso(lista[i]));
        if (prossima < lista.size()) leggiAvanti(percorso(lista[prossima]));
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

// The turns of a pooled run: each entry of the list loaded, then analysed. The analysis
// loads and walks the datasets; the merge of partial results replays what shards recorded.
class TurniCongiunti {
public:
    virtual ~TurniCongiunti() = default;
    /// Entry i's load; false when it failed (the entry is then added to `scartati`).
    virtual bool carica(size_t i, std::vector<FileScartato>& scartati) = 0;
    /// The loaded entry's analysis; true when the user asked to stop.
    virtual bool analizza(ContestoAnalisi& c, const TurnoAnalisi& turno) = 0;
    virtual void annulla() {}
    /// The clock of the elapsed-time line.
    virtual std::function<std::chrono::steady_clock::time_point()> orologio() { return {}; }
};

class TurniCaricati : public TurniCongiunti {
public:
    TurniCaricati(const std::vector<std::string>& lista, Caricamenti& caricamenti)
        : mLista(lista), mCaricamenti(caricamenti)
    {
    }
    bool carica(size_t i, std::vector<FileScartato>& scartati) override
    {
        return mCaricamenti.caricaVoce(mLista, i, scartati);
    }
    bool analizza(ContestoAnalisi& c, const TurnoAnalisi& turno) override { return analizzaTurno(c, turno); }
    void annulla() override { mCaricamenti.annulla(); }

private:
    const std::vector<std::string>& mLista;
    Caricamenti& mCaricamenti;
};

// The pooled fold over `n` entries in list order, its files written into
// cartellaTabelle(cartellaDati).
void analisiCongiunta(Sessione& s, size_t n, TurniCongiunti& turni, EsitoAnalisiMultipla& esito)
{
    s.Dataset.AnalisiMultiplaInCorso = true;
    preparaDisegni(s);
    const std::string cartellaDati = s.Dataset.CartellaDataset;
    const std::string cartella = cartellaTabelle(cartellaDati);

    OsservatoreSessione osservatore(s);
    ContestoAnalisi c = creaContestoAnalisi(s, osservatore);
    if (auto orologio = turni.orologio()) c.Adesso = std::move(orologio);
    int analizzati = 0;
    for (size_t i = 0; i < n && !esito.Fermata; ++i) {
        if (!turni.carica(i, esito.Scartati)) continue;
        // The accumulators start from empty at the first dataset that loads; the summary
        // waits for the end of the list, whichever file comes last.
        TurnoAnalisi turno;
        turno.Posizione = static_cast<int>(i);
        turno.Azzera = analizzati == 0;
        turno.Riepilogo = false;
        esito.Fermata = turni.analizza(c, turno);
        ++analizzati;
        if (esito.Fermata) turni.annulla();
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

// The list positions a share of a run takes: p mod N = K - 1 (all of them for 1/1).
std::vector<size_t> posizioniQuota(size_t n, const Ripartizione& r)
{
    std::vector<size_t> posizioni;
    for (size_t p = size_t(r.K - 1); p < n; p += size_t(r.N)) posizioni.push_back(p);
    return posizioni;
}

void analisiSingolarmente(Sessione& s, const std::vector<std::string>& lista, const std::vector<size_t>& posizioni,
                          Caricamenti& caricamenti, EsitoAnalisiMultipla& esito, const DopoDataset& dopo)
{
    s.Dataset.AnalisiMultiplaInCorso = false;
    const std::string cartellaDati = s.Dataset.CartellaDataset;
    OsservatoreSessione osservatore(s);
    ContestoAnalisi c = creaContestoAnalisi(s, osservatore);
    for (size_t k = 0; k < posizioni.size(); ++k) {
        const size_t i = posizioni[k];
        const size_t prossima = k + 1 < posizioni.size() ? posizioni[k + 1] : lista.size();
        if (!caricamenti.caricaVoce(lista, i, prossima, esito.Scartati)) continue;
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

// What every shard of a run shares, as the command found it before its first load.
ContestoParziale contestoParziale(const Sessione& s, const std::vector<std::string>& lista)
{
    ContestoParziale c;
    c.Campi = s.Campi;
    c.Classi = s.Classi;
    c.TipoSorgente = s.Dataset.TipoSorgente;
    c.NomeIniziale = s.Dataset.NomeDataset;
    c.EstensioneXIniziale = s.Dataset.EstensioneX;
    c.EstensioneYIniziale = s.Dataset.EstensioneY;
    c.FormatoIniziale = s.Formato;
    c.Rete.Ostacoli = s.Rete.Ostacoli;
    c.Rete.Archi = s.Rete.Archi;
    namespace fs = std::filesystem;
    for (const std::string& voce : lista) {
        const fs::path path = fs::path(s.Dataset.CartellaDataset + s.Dataset.SeparatoreCartelle + voce);
        VoceElenco v;
        v.Nome = voce;
        // A file that cannot be examined fails to load in its turn; it is recorded as unknown.
        std::error_code errore;
        const uintmax_t dimensione = fs::file_size(path, errore);
        if (!errore) v.Dimensione = dimensione;
        const fs::file_time_type modifica = fs::last_write_time(path, errore);
        if (!errore)
            v.Modifica = std::chrono::duration_cast<std::chrono::nanoseconds>(modifica.time_since_epoch()).count();
        c.Elenco.push_back(std::move(v));
    }
    return c;
}

// The merge's turns: each dataset's load and walk as its shard recorded them. The clock
// moves by the recorded times, so the elapsed-time line tells the work the shards did.
class TurniReplicati : public TurniCongiunti {
public:
    TurniReplicati(Sessione& s, const IndiceParziali& indice)
        : mS(s), mIndice(indice), mImpronta(improntaContesto(indice.Contesto))
    {
    }

    bool carica(size_t i, std::vector<FileScartato>& scartati) override
    {
        const std::string& voce = mIndice.Contesto.Elenco[i].Nome;
        annunciaDataset(mS, i, mIndice.File.size(), voce);
        // One dataset's results in memory at a time, read whole and verified only now.
        mCorrente = leggiParziale(mIndice.File[i]);
        const RisultatoParziale& p = mCorrente;
        if (p.Posizione != i || improntaContesto(p.Contesto) != mImpronta)
            throw CommandError("merge: " + mIndice.File[i] + " was replaced while the merge ran");
        mOra += std::chrono::nanoseconds(p.DurataCaricamento);
        if (!p.Caricato) {
            scartati.push_back({voce, p.Motivo});
            return false;
        }
        mS.Dataset.NomeDataset = p.NomeDataset;
        mS.TitoloFinestra = "Analisi distrazione alla guida - " + p.NomeDataset;
        adottaEstensioni(mS, p.EstensioneX, p.EstensioneY, p.Formato);
        mS.Formato = p.Formato;
        return true;
    }

    bool analizza(ContestoAnalisi& c, const TurnoAnalisi& turno) override
    {
        const RisultatoParziale& p = mCorrente;
        CorsaTurno corsa;
        corsa.Passo = p.Passo;
        corsa.Esegui = [&](ContestoRun& run) {
            applicaApporto(p, run);
            mOra += std::chrono::nanoseconds(p.DurataAnalisi);
            return false;
        };
        return analizzaTurno(c, turno, corsa);
    }

    std::function<std::chrono::steady_clock::time_point()> orologio() override
    {
        return [this] { return mOra; };
    }

private:
    Sessione& mS;
    const IndiceParziali& mIndice;
    const std::string mImpronta;
    RisultatoParziale mCorrente;
    std::chrono::steady_clock::time_point mOra{};
};

// A folder removed with what it holds when the object goes away.
class CartellaTemporanea {
public:
    explicit CartellaTemporanea(std::string path) : mPath(std::move(path)) {}
    ~CartellaTemporanea()
    {
        std::error_code errore;
        std::filesystem::remove_all(std::filesystem::path(mPath), errore);
    }
    CartellaTemporanea(const CartellaTemporanea&) = delete;
    CartellaTemporanea& operator=(const CartellaTemporanea&) = delete;
    const std::string& path() const { return mPath; }

private:
    std::string mPath;
};

// A shard of a pooled run: each of its datasets analysed on its own, from empty results,
// and what it adds to the pooled results recorded into a partial result file.
void analisiParziale(Sessione& s, const std::vector<std::string>& lista, const std::vector<size_t>& posizioni,
                     Caricamenti& caricamenti, EsitoAnalisiMultipla& esito, const std::string& cartellaParziali)
{
    s.Dataset.AnalisiMultiplaInCorso = true;
    const ContestoParziale contesto = contestoParziale(s, lista);
    createFolder(cartellaParziali);
    using Orologio = std::chrono::steady_clock;
    for (size_t k = 0; k < posizioni.size(); ++k) {
        const size_t i = posizioni[k];
        const size_t prossima = k + 1 < posizioni.size() ? posizioni[k + 1] : lista.size();
        RisultatoParziale p;
        p.Contesto = contesto;
        p.Posizione = i;
        const auto inizio = Orologio::now();
        const size_t scartati = esito.Scartati.size();
        p.Caricato = caricamenti.caricaVoce(lista, i, prossima, esito.Scartati);
        p.DurataCaricamento = std::chrono::duration_cast<std::chrono::nanoseconds>(Orologio::now() - inizio).count();
        if (!p.Caricato) {
            p.Motivo = esito.Scartati.size() > scartati ? esito.Scartati.back().Motivo : std::string();
        } else {
            const auto inizioAnalisi = Orologio::now();
            p.NomeDataset = s.Dataset.NomeDataset;
            p.Formato = s.Formato;
            p.EstensioneX = s.Dataset.EstensioneX;
            p.EstensioneY = s.Dataset.EstensioneY;
            p.Passo = passoDataset(s.Dataset.Istanti);
            // Empty results and no grid: the dataset's own share, with the collisions that the
            // pooled grid will place recorded as they come.
            s.Risultati = RisultatiAnalisi{};
            RegistratoreApporto registratore;
            ContestoAnalisi c = creaContestoAnalisi(s, registratore);
            TurnoAnalisi turno;
            turno.Posizione = static_cast<int>(i);
            turno.Azzera = false;
            turno.Riepilogo = false;
            esito.Fermata = analizzaTurno(c, turno);
            if (esito.Fermata) {
                // A dataset cut short would pass for a whole one in the merge.
                caricamenti.annulla();
                s.Console.push_back("Analisi interrotta dall'utente");
                break;
            }
            p.Apporto = std::move(s.Risultati);
            s.Risultati = RisultatiAnalisi{};
            p.Griglia = std::move(registratore.Griglia);
            p.Punti = std::move(registratore.Punti);
            // The table keeps showing them, as after any run.
            p.Righe.assign(s.Tabella_TXT.collisioni().begin(), s.Tabella_TXT.collisioni().end());
            p.DurataAnalisi = std::chrono::duration_cast<std::chrono::nanoseconds>(Orologio::now() - inizioAnalisi).count();
        }
        const std::string file = fileParziale(cartellaParziali, i);
        scriviParziale(file, p);
        s.FileScritti.push_back(file);
    }
}

EsitoAnalisiMultipla eseguiAnalisiMultipla(Sessione& s, const CaricatoreDataset& carica, bool leggiAvanti,
                                           const DopoDataset& dopo = {}, const Ripartizione& quota = {})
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
    if (quota.K < 1 || quota.K > quota.N)
        throw CommandError("Multiple dataset analysis: share " + std::to_string(quota.K) + "/" +
                           std::to_string(quota.N) + " does not exist");
    if (s.Imp.AnalizzaFileSingolarmente) {
        analisiSingolarmente(s, lista, posizioniQuota(lista.size(), quota), caricamenti, esito, dopo);
        esito.Dopo = dopoAnalisi(ModoAnalisi::MultiplaSingolarmente, s.Imp.AnalisiAree);
    } else if (!quota.CartellaParziali.empty()) {
        analisiParziale(s, lista, posizioniQuota(lista.size(), quota), caricamenti, esito, quota.CartellaParziali);
        esito.Dopo = DopoAnalisi::Niente;
    } else {
        if (quota.N != 1)
            throw CommandError("Multiple dataset analysis: a share of a pooled analysis needs a folder for its "
                               "partial results");
        TurniCaricati turni(lista, caricamenti);
        analisiCongiunta(s, lista.size(), turni, esito);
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
    esportaGisRichiesto(s, "");
    return dopoAnalisi(ModoAnalisi::Singola, s.Imp.AnalisiAree);
}

EsitoAnalisiMultipla analisiMultipla(Sessione& s) { return eseguiAnalisiMultipla(s, caricaDatasetDaLista, true); }

EsitoAnalisiMultipla analisiMultiplaCon(Sessione& s, const CaricatoreDataset& carica)
{
    return eseguiAnalisiMultipla(s, carica, false);
}

EsitoAnalisiMultipla analisiMultiplaRipartita(Sessione& s, const Ripartizione& quota)
{
    return eseguiAnalisiMultipla(s, caricaDatasetDaLista, true, {}, quota);
}

EsitoAnalisiMultipla unisciAnalisiParziali(Sessione& s, const std::vector<std::string>& cartelle,
                                           const std::string& uscita)
{
    namespace fs = std::filesystem;
    const IndiceParziali indice = indiceParziali(cartelle);
    const ContestoParziale& k = indice.Contesto;
    s.Campi = k.Campi;
    s.Campi.FermaAnalisi = false;
    s.Classi = k.Classi;
    s.Rete = ::Rete{};
    s.Rete.Ostacoli = k.Rete.Ostacoli;
    s.Rete.Archi = k.Rete.Archi;
    s.Dataset = StatoDataset{};
    s.Dataset.TipoSorgente = k.TipoSorgente;
    s.Dataset.NomeDataset = k.NomeIniziale;
    s.Dataset.EstensioneX = k.EstensioneXIniziale;
    s.Dataset.EstensioneY = k.EstensioneYIniziale;
    for (const VoceElenco& v : k.Elenco) s.Dataset.ListaFile.push_back(v.Nome);
    s.Formato = k.FormatoIniziale;
    s.Imp = leggiImpostazioni(s.Campi, s.Formato);
    s.FileScritti.clear();

    // The run writes beside a folder of its own, as beside the datasets; its files then move
    // into the output folder, so a merge that fails leaves no half of a result there.
    std::string destinazione = uscita;
    while (destinazione.size() > 1 && destinazione.back() == '/') destinazione.pop_back();
    const CartellaTemporanea lavoro(destinazione + ".merge-" + std::to_string(::getpid()));
    fs::remove_all(fs::path(lavoro.path()));
    createFolder(lavoro.path());
    s.Dataset.CartellaDataset = lavoro.path();
    TurniReplicati turni(s, indice);
    EsitoAnalisiMultipla esito;
    analisiCongiunta(s, indice.File.size(), turni, esito);
    esito.Dopo = dopoAnalisi(ModoAnalisi::MultiplaCongiunta, s.Imp.AnalisiAree);

    createFolder(destinazione);
    const std::string prodotta = cartellaTabelle(lavoro.path());
    for (std::string& file : s.FileScritti) {
        if (file.rfind(prodotta + "/", 0) != 0) continue;
        const std::string finale = destinazione + file.substr(prodotta.size());
        std::error_code errore;
        if (fs::exists(fs::path(file), errore)) {
            fs::rename(fs::path(file), fs::path(finale), errore);
            if (errore) throw IoError(finale + ": cannot be written: " + errore.message());
        }
        file = finale;
    }
    s.Dataset.CartellaDataset = destinazione;
    esito.FileScritti = s.FileScritti;
    return esito;
}

EsitoAnalisiMultipla analisiMultiplaIndividuale(Sessione& s, const DopoDataset& dopo)
{
    s.Campi.AnalizzaFileSingolarmente = true;
    return eseguiAnalisiMultipla(s, caricaDatasetDaLista, true, dopo);
}
