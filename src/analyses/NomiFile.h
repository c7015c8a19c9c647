#pragma once

#include "maps/MappeAree.h"
#include "maps/MatriciAree.h"
#include "model/Impostazioni.h"

#include <array>
#include <optional>
#include <string>

/// The names of every file and folder the commands write. Names join fixed pieces with the
/// distraction-time and energy-threshold texts exactly as the user typed them, and folders
/// with "/". The zone analysis finds the grid files of an earlier analysis by these names.

/// The two texts an analysis's output names carry ("3" and "0" by default).
struct SuffissoUscite {
    std::string TempoDistrazione = "3";
    std::string LimiteEnergiaMinima = "0";
};
bool operator==(const SuffissoUscite& a, const SuffissoUscite& b);

/// The texts of the settings fields, as typed. Throws CommandError for a text holding a
/// "/", which would put the file in another folder.
SuffissoUscite suffissoUscite(const CampiImpostazioni& campi);

/// The output folder of an analysis: cartellaDataset + "/Tabelle" for an empty dataset name
/// (pooled run, single analysis), else cartellaDataset + "/Tabelle " + nomeDataset.
std::string cartellaTabelle(const std::string& cartellaDataset, const std::string& nomeDataset = {});

/// The summary: "Valori medi <T> L.<E>.txt" in the folder.
std::string fileValoriMedi(const std::string& cartella, const SuffissoUscite& s);
/// One dataset's collision table: "<N> - tabella <T> L.<E>.txt".
std::string fileTabellaDataset(const std::string& cartella, const std::string& nomeDataset, const SuffissoUscite& s);

/// The main window's two drawings and their legends as a multiple analysis saves them.
enum class DisegnoSalvato { Sbandamenti, LegendaSbandamenti, Collisioni, LegendaCollisioni };
/// "Tipi sbandamenti <T> L.<E>.png", "Tipi sbandamenti - Legenda ...", "Collisioni ...",
/// "Collisioni - Legenda ...".
std::string fileDisegno(const std::string& cartella, DisegnoSalvato disegno, const SuffissoUscite& s);

/// An occurrence table: cartellaDataset + "/Tabelle/Occorrenze - <table> <T> L.<E>.txt"; the
/// tables always go to the pooled folder, whatever the mode.
std::string fileOccorrenze(const std::string& cartellaDataset, const std::string& nomeTabella,
                           const SuffissoUscite& s);

/// Which area window's files: the collision counts (TAreeDiCollisione) or the energies
/// (TAreeDiEnergiaTotale).
enum class MappeDi { Collisioni, Energia };

/// The area windows' files: "<prefix><T>  L.<E>.png" (two spaces: the prefix and the time
/// are followed by one each), the legends with "Legenda " after the prefix, the matrices
/// in ".txt". Prefixes run from "Aree collisioni Veicolo-Veicolo " to "Aree energia totale Totale ".
std::string fileMappaAree(const std::string& cartella, MappeDi mappe, TipoMappa tipo,
                          const SuffissoUscite& s);
std::string fileLegendaAree(const std::string& cartella, MappeDi mappe, TipoMappa tipo,
                            const SuffissoUscite& s);
std::string fileMatriceAree(const std::string& cartella, MappeDi mappe, TipoMappa tipo,
                            const SuffissoUscite& s);
/// The energy window's six further Totale matrices ("Aree energia media Totale ..." to
/// "Aree Feriti Totale ...").
std::string fileMatriceExtra(const std::string& cartella, QuantitaExtra quantita, const SuffissoUscite& s);

/// The matrices the zone analysis reads: the Totale matrix of the energy window, the six
/// further ones, and the Totale matrix of the collision window.
enum class GrigliaZone {
    EnergiaTotale,
    EnergiaMedia,
    EnergiaMax,
    VettoreVelocitaTotale,
    VettoreVelocitaMedia,
    Morti,
    Feriti,
    Collisioni
};
constexpr size_t NumeroGriglieZone = 8;
/// The file name (no folder) of one grid of the analysis with that suffix.
std::string nomeFileGriglia(GrigliaZone griglia, const SuffissoUscite& s);
/// The eight grid file names of one analysis, in GrigliaZone order.
std::array<std::string, NumeroGriglieZone> nomiFileGriglie(const SuffissoUscite& s);
/// Which grid of the analysis with that suffix a file name (no folder) is, if any.
std::optional<GrigliaZone> grigliaDelFile(const std::string& nomeFile, const SuffissoUscite& s);
/// The suffix of the analysis that wrote an area file (map, legend or matrix of either
/// window, with or without its folder), or nothing for another name. A time text that
/// itself holds "  L." splits at its first occurrence; the grid names the result gives are
/// the same, since every area name puts the two texts side by side.
std::optional<SuffissoUscite> suffissoDaFileAree(const std::string& nomeFile);

/// The names the main window's save dialogs propose: "<N> - riepilogo <T>",
/// "<N> - tabella <T>", "<N> - collisioni <T>" (no extension: the dialog adds it).
enum class SalvataggioMenu { Risultati, TabellaCollisioni, Immagini };
std::string nomePropostoSalvataggio(SalvataggioMenu voce, const std::string& nomeDataset,
                                    const std::string& tempoDistrazione);
/// "Save images": the collision drawing goes to the chosen path; the legend and the drift
/// drawing and its legend beside it, as base + " - Legenda.png", " - Tipi sbandamenti.png"
/// and " - Tipi sbandamenti - Legenda.png", base being the path less a final ".png".
struct FileImmaginiSalvate {
    std::string Collisioni, LegendaCollisioni, Sbandamenti, LegendaSbandamenti;
};
FileImmaginiSalvate fileImmaginiSalvate(const std::string& path);

/// The frequency tool's files from the name chosen in its picture dialog: the base is that
/// name less its last four characters (".png"; nothing is left of a shorter name), then
/// " piramide.png", " frequenze.png" and " soglie.txt".
std::string baseGraficiFrequenze(const std::string& nomeScelto);
std::string filePiramideFrequenze(const std::string& nomeScelto);
std::string fileGraficoFrequenze(const std::string& nomeScelto);
std::string fileSoglieFrequenze(const std::string& nomeScelto);
