#pragma once

#include "analyses/DopoAnalisi.h"
#include "analyses/Sessione.h"

#include <functional>
#include <string>
#include <vector>

/// The commands of the main window. The GUI's menu handlers and lantern-pilot-cli call
/// these, so both write the same files. Each throws std::runtime_error subclasses with a
/// clear message; the caller shows it (message box or stderr).

/// "Open KESTREL trajectories" / "Open SSAM trajectories" / "Open SSAM binary trajectories"
/// after the user picked `path`: sets TipoSorgente, clears AnalisiMultiplaInCorso and runs the
/// reader. A failed load leaves an empty dataset, never half of one. The KESTREL and SSAM text
/// loads return false when the file lacks the needed columns: the user was shown the
/// missing-column message and no dataset is loaded.
bool caricaTraiettorieKestrel(Sessione& s, const std::string& path);
bool caricaTraiettorieSsam(Sessione& s, const std::string& path);
/// "Open SUMO FCD trajectories": TipoSorgente "SUMO", read with s.Simulatore (vType files, the
/// SUMO network's frame when one is loaded).
void caricaTraiettorieFcd(Sessione& s, const std::string& path);
/// highD (a tracks file with its meta files beside it, one frame in s.Simulatore.OgniN) and
/// NGSIM trajectories: TipoSorgente "HIGHD" and "NGSIM".
void caricaTraiettorieHighD(Sessione& s, const std::string& path);
void caricaTraiettorieNgsim(Sessione& s, const std::string& path);
/// "Open simulator trajectories...": the kind told by the file's content (SUMO, HIGHD, NGSIM),
/// then its load; returns the kind.
std::string caricaTraiettorieSimulatore(Sessione& s, const std::string& path);
/// The kind a file would load as, without loading it.
std::string tipoTraiettorie(const std::string& path);
/// "Open SUMO network": reads the network (and the obstacles of `polyPath` when given, their
/// kinds by `tipiPoligoniTesto`, "type=kind,..."), keeps its frame for the FCD loads that follow,
/// replaces the network and draws it. The previous network stays on failure.
void caricaReteSumo(Sessione& s, const std::string& netPath, const std::string& polyPath = {},
                    const std::string& tipiPoligoniTesto = {});
/// Draws the loaded network again on fresh drawings of the current extents (after a trajectory
/// load that followed the network).
void ridisegnaRete(Sessione& s);
void caricaTraiettorieTrj(Sessione& s, const std::string& path);
/// "Open KESTREL network": replaces the network (the previous one stays on failure) and
/// redraws it on the two drawings.
void caricaRete(Sessione& s, const std::string& path);
/// Writes the loaded dataset as a KESTREL table (the converted-table layout).
void esportaTabellaKestrel(const Sessione& s, const std::string& path);
/// Before a load the user asked for: forgets what the last dataset's runs left to show (the
/// summary, the collision table, the drawings, the legends and the area maps), so that nothing
/// on screen belongs to a dataset that is no longer loaded, whatever comes of the load.
void dimenticaRisultati(Sessione& s);

/// The readers as the multiple analysis and the zone flow count run them: load `path`
/// without touching TipoSorgente or AnalisiMultiplaInCorso. NomeDataset, the title and
/// (unless a pooled analysis runs with AnalizzaFileSingolarmente ticked) CartellaDataset and
/// the file list change first; the dataset is swapped in on success and left empty on failure.
/// The gap and missing-column messages go to s.Ui; the SSAM readers (text and .trj) then offer
/// to save the converted table unless AnalisiMultiplaInCorso is set. A file without the needed
/// columns throws ParseError ("path: " + the missing-column message) instead of showing it.
void caricaDatasetKestrel(Sessione& s, const std::string& path);
void caricaDatasetSsam(Sessione& s, const std::string& path);
void caricaDatasetFcd(Sessione& s, const std::string& path);
void caricaDatasetHighD(Sessione& s, const std::string& path);
void caricaDatasetNgsim(Sessione& s, const std::string& path);
void caricaDatasetTrj(Sessione& s, const std::string& path);
/// The trajectory files of kind `tipo` ("KESTREL", "SSAM", "SUMO", ...) in `cartella` (ending
/// with the folder separator), as the load lists them for the multiple analysis.
std::vector<std::string> elencaFileSorgente(const std::string& cartella, const std::string& tipo);
/// What a successful load does besides swapping the records in: the extents [m] become the
/// dataset's, and the collision drawing and the map take their size at the scale typed now
/// (read in `formato`), keeping what they hold at the top left; in a pooled run the collision
/// drawing only grows, and an existing drift drawing grows with it. Throws ConversionError for
/// a scale that is not a number.
void adottaEstensioni(Sessione& s, double estensioneX, double estensioneY, NumberFormat::Format formato);
/// The reader of s.Dataset.TipoSorgente ("KESTREL", "SUMO", "HIGHD", "NGSIM", "TRJ", otherwise SSAM).
void caricaDatasetDaLista(Sessione& s, const std::string& path);
/// The filter of the converted-table save dialog the SSAM load opens.
extern const char* const FiltroTabellaConvertita;


/// "Single dataset analysis": prepares the drawings, clears the stop box, parses the
/// threshold and the angle, runs the analysis and, when asked, saves the occurrence tables.
/// Returns what the window shows next (dopoAnalisi).
DopoAnalisi analisiSingola(Sessione& s);

/// A file of the list that could not be loaded: its list entry and the reader's reason, on one line.
struct FileScartato {
    std::string Voce;
    std::string Motivo;
};

/// How a multiple analysis ended.
struct EsitoAnalisiMultipla {
    /// The files that failed to load, in list order; none of them was analysed or counted.
    std::vector<FileScartato> Scartati;
    /// Every file written, in the order written.
    std::vector<std::string> FileScritti;
    bool Fermata = false;
    /// What the window shows next (dopoAnalisi).
    DopoAnalisi Dopo = DopoAnalisi::Niente;
};

/// "Multiple dataset analysis" over the file list: pooled into "Tabelle", or one folder
/// "Tabelle " + name per dataset. The stop box ends the whole command after the current
/// dataset. A file that fails to load (any reader error, missing columns included) is
/// skipped: it is not analysed, not counted, and the run ends as if it were not listed,
/// except that the summary then closes with the "File scartati:" lines naming the skipped
/// files. analisiMultipla reads the next file on a second thread while the current dataset
/// is analysed, when both fit in memory, and writes the same files and messages as loading
/// each in its turn; analisiMultiplaCon loads each file in its turn with `carica`.
EsitoAnalisiMultipla analisiMultipla(Sessione& s);
using CaricatoreDataset = std::function<void(Sessione&, const std::string& path)>;
EsitoAnalisiMultipla analisiMultiplaCon(Sessione& s, const CaricatoreDataset& carica);
/// A share of a multiple analysis: the datasets at the list positions p (0-based) with
/// p mod N = K - 1. A pooled analysis's share writes partial results into CartellaParziali,
/// one file per dataset (replaced when the share runs again), for unisciAnalisiParziali; an
/// individual analysis's share writes its datasets' folders as the whole run would.
struct Ripartizione {
    int K = 1;
    int N = 1;
    std::string CartellaParziali;
};
/// The multiple analysis of one share. A pooled share needs CartellaParziali; it writes only
/// the partial results (listed in FileScritti). A file that fails to load is recorded as
/// skipped. Throws CommandError for a share that does not exist (K outside 1..N).
EsitoAnalisiMultipla analisiMultiplaRipartita(Sessione& s, const Ripartizione& quota);
/// Merges the partial results found in `cartelle` (files ending in EstensioneParziale): checks
/// that they come from one run and hold every list position once, replays the pooled run in
/// list order and writes into `uscita` (created when missing) the files the pooled analysis
/// writes into its "Tabelle" folder, byte for byte, but for the elapsed time, which is the
/// time the shards recorded. The session takes the run's settings. Throws CommandError for
/// missing, repeated or inconsistent partial results, ParseError for a damaged one.
EsitoAnalisiMultipla unisciAnalisiParziali(Sessione& s, const std::vector<std::string>& cartelle,
                                           const std::string& uscita);
/// The multiple analysis with AnalizzaFileSingolarmente ticked; `dopo` is called after each
/// dataset analysed to its end (not a skipped file, not the one a stop cut short), its files
/// written, with the list entry.
using DopoDataset = std::function<void(const Sessione&, const std::string& voce)>;
EsitoAnalisiMultipla analisiMultiplaIndividuale(Sessione& s, const DopoDataset& dopo);

/// "Save results": the console lines, each ended by a line feed.
void salvaRisultati(const Sessione& s, const std::string& path);
/// "Save individual collisions table": header line, then every grid row.
void salvaTabellaCollisioni(Sessione& s, const std::string& path);
/// "Save images": the collision drawing at `path` and its three companions beside it.
void salvaImmagini(Sessione& s, const std::string& path);
