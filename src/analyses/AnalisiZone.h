#pragma once

#include "analyses/NomiFile.h"
#include "analyses/Sessione.h"
#include "base/Errors.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

/// Zone analysis over the grid files of a previous area analysis, with the optional flow
/// count, and the two text outputs of the zone table.

/// How the cells of a zone are combined.
enum class Combinazione { Somma, MediaNonNulli, Massimo };

/// One grid file read by the zone analysis and the table column it fills.
struct FileGrigliaZone {
    /// The name written by an analysis with the default settings.
    std::string Nome;
    int Colonna;
    Combinazione Modo;
    /// Which grid it is, to name it in another analysis's set.
    GrigliaZone Griglia;
};
/// The file of `f` in the set `insieme` ("T  L.E": time and threshold texts of the analysis).
std::string nomeFileGriglia(const FileGrigliaZone& f, const std::string& insieme);
/// The set an analysis with the default settings writes: "3  L.0".
extern const char* const InsiemeGrigliePredefinito;
/// The sets of grid files in `cartella` ("T  L.E" of every file named like a grid file),
/// sorted; none when the folder cannot be listed.
std::vector<std::string> insiemiGriglie(const std::string& cartella);

/// The folder holds several sets of grid files and none was chosen; what() lists them.
class InsiemiGriglieMultipli : public CommandError {
public:
    InsiemiGriglieMultipli(const std::string& cartella, std::vector<std::string> insiemi);
    const std::vector<std::string>& insiemi() const { return mInsiemi; }

private:
    std::vector<std::string> mInsiemi;
};
/// The set the zone analysis reads: Sessione::InsiemeGriglie when given (CommandError when
/// the folder has no file of it), else the default set when present, else the only set, else
/// the one the user picks (s.Ui->scegli); InsiemiGriglieMultipli when nobody picks.
std::string scegliInsiemeGriglie(Sessione& s);
/// The seven quantities in table order (columns 6 to 12) and the collision file (column 14),
/// as an analysis with the default distraction time (3) and energy threshold (0) names them.
extern const std::array<FileGrigliaZone, 7> FileGrigliaQuantita;
extern const FileGrigliaZone FileGrigliaCollisioni;

/// The message shown before the "Previous analysis" dialog.
extern const char* const MessaggioAnalisiPrecedente;
/// "Previous analysis" after the user chose a grid image: its folder becomes
/// CartellaAnalisiPrecedente (no trailing separator).
void impostaAnalisiPrecedente(Sessione& s, const std::string& fileScelto);

/// Grid cells of a zone: columns c0..c1 and rows r0..r1 (empty when c1 < c0 or r1 < r0),
/// c0 = trunc(X / s / g), c1 = c0 + trunc(Larghezza / s / g) − 1, and alike for rows.
struct IntervalloCelle {
    long long c0 = 0, c1 = -1, r0 = 0, r1 = -1;
    bool vuoto() const { return c1 < c0 || r1 < r0; }
};
IntervalloCelle calcolaIntervalloCelle(const Zona& zona, double scala, double lato, NumberFormat::Format formato);

/// Combines the cells of a grid file's lines (line r + 1, field c + 1 for cell (c, r)).
/// Throws CommandError naming the zone and the file when the range lies outside the grid,
/// ParseError when a cell is not a number in `formato`.
double combinaCelle(const std::vector<std::string>& righe, const IntervalloCelle& celle, Combinazione modo,
                    const std::string& file, const std::string& zona, NumberFormat::Format formato);

/// Whether a corner (metres) lies in the zone: left and top edges in, right and bottom out.
bool spigoloNellaZona(const Zona& zona, double scala, float x, float y);

/// "Analyze zones": snaps the zones, rebuilds Tabella_Zone_TXT from the grid files of
/// CartellaAnalisiPrecedente, runs the flow count when CampiZone.AnalizzaFlussi is on and
/// shows "Work time: hh:mm:ss". Throws on a bad field (table untouched), a missing grid file
/// (IoError naming it), a zone outside the grid, a bad cell, or a dataset that fails to load.
void analizzaZone(Sessione& s);
/// Loads one dataset of the file list into the session (full path).
using CaricatoreDataset = std::function<void(Sessione&, const std::string&)>;
/// The flow count alone over s.Dataset.ListaFile (columns 15 and 16 of the zone rows, which
/// must exist). Loads each dataset into the session with `carica` (by default the reader of
/// TipoSorgente) and leaves AnalisiMultiplaInCorso on. A dataset that fails to load stops it.
void contaFlussiZone(Sessione& s, double scala, double deltaTempo, const CaricatoreDataset& carica = {});

/// "Save table": table rows 1 to the last, columns 1 to 16 tab-joined.
std::vector<std::string> righeTabellaZone(const Sessione& s);
void salvaTabellaZone(const Sessione& s, const std::string& path);
/// "Export": one heading line, then rows 4 to the last, columns 1 to 16.
std::vector<std::string> righeEsportazioneZone(const Sessione& s);
void esportaTabellaZone(const Sessione& s, const std::string& path);
