#pragma once

#include "base/NumberFormat.h"
#include "model/Istanti.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

/// The loaded dataset and the fields that describe it.
/// StatoDataset::chiaveDaNome for many names in a row (a table's rows): the ids looked up once.
class ChiaviDaNomi {
public:
    /// `nomi`: StatoDataset::NomiVeicoli, which must outlive this.
    explicit ChiaviDaNomi(const std::vector<std::string>& nomi);
    std::string operator()(const std::string& testo) const;

private:
    std::unordered_map<std::string_view, size_t> mPosizioni;
};

struct StatoDataset {
    std::string TipoSorgente = "KESTREL";     // "KESTREL", "SSAM", "TRJ" (SSAM binary), "SUMO", "HIGHD" or "NGSIM"
    std::string NomeDataset;
    std::string CartellaDataset;
    std::string SeparatoreCartelle = "/";
    bool AnalisiMultiplaInCorso = false;
    ListeIstanti Istanti;
    /// The source's own vehicle ids where they are text (SUMO): entry k names Identificativo
    /// k + 1. Empty when the identifiers are the file's own numbers.
    std::vector<std::string> NomiVeicoli;
    /// What the vehicle of key `chiave` is called for the user: its own id where the source has
    /// ids of its own (their keys are the ids' positions from 1), else the key.
    std::string nomeDaChiave(const std::string& chiave) const;
    /// The key of the vehicle a user names: the vehicle whose own id is `testo` where the
    /// source has ids of its own (the tables show those), else `testo` taken as a key. For many
    /// names in a row, ChiaviDaNomi.
    std::string chiaveDaNome(const std::string& testo) const;
    double EstensioneX = 0;                   // m
    double EstensioneY = 0;                   // m
    /// Size of the drawing images (Disegno_IMG, Mappa_IMG): the extents at the drawing scale.
    int LarghezzaDisegno = 0;
    int AltezzaDisegno = 0;
    /// The dataset file list (Lista_File_LST): names without folder.
    std::vector<std::string> ListaFile;

    /// Number of entries of all instants.
    long long osservazioni() const;
    long long segnaposto() const;
};

/// Builds the instant lists of one load. Times are compared with a tolerance of a
/// millionth of the time step, so that repeated additions of the step do not drift.
class CostruttoreIstanti {
public:
    /// Opening more instants than this at once rejects the load.
    static constexpr long long MaxNuoviIstanti = 1000000;
    /// A dataset longer than this is rejected too: every empty instant holds a placeholder
    /// record, so a few rows far apart in time would otherwise take gigabytes.
    static constexpr long long MaxIstanti = 10000000;

    /// dt: the time step; t0: the first time of the file. Appends the leading empty instants.
    /// Throws CommandError (caller adds the line) when the leading instants are too many.
    /// `formato` writes the numbers of its messages; `maxIstanti` is the longest dataset.
    CostruttoreIstanti(ListeIstanti& target, double dt, double t0, NumberFormat::Format formato,
                       long long maxIstanti = MaxIstanti);

    /// Buckets a row of time t and returns the index of the instant list that receives it.
    /// Throws std::runtime_error with a reason when the step cannot advance to t.
    size_t colloca(double t);

private:
    ListeIstanti& mIstanti;
    double mDt;
    double mEps;
    double mCorrente = 0;
    bool mPrimaRiga = true;
    NumberFormat::Format mFormato;
    long long mMaxIstanti;
};

/// Finishing a load: placeholders, extents (+10, +20), gap check. Returns the gap message,
/// its numbers written with `formato`, when a gap larger than the step is found.
std::optional<std::string> completaDataset(StatoDataset& dataset, double dt, NumberFormat::Format formato);

/// Size in pixels of the drawing images of a dataset of that extent [m] at `scala` [px/m].
struct DimensioniDisegno {
    int Larghezza = 0;
    int Altezza = 0;
};
DimensioniDisegno dimensioniDisegno(double estensioneX, double estensioneY, double scala);

/// Raises the extents to the record's box (readers call it for every observation).
inline void estendi(StatoDataset& d, const Veicolo& v)
{
    if (v.MaxX > d.EstensioneX) d.EstensioneX = v.MaxX;
    if (v.MaxY > d.EstensioneY) d.EstensioneY = v.MaxY;
}

/// Sorted names of the regular files of a folder that end with the extension (letter case
/// kept), hidden files left out, ordered ignoring ASCII letter case, ties by bytes.
std::vector<std::string> elencaFile(const std::string& folder, const std::string& extension);
