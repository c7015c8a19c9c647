#pragma once

#include "base/NumberFormat.h"
#include "engine/OsservatoreRun.h"
#include "model/Impostazioni.h"
#include "model/Rete.h"
#include "model/RigaCollisione.h"
#include "model/RisultatiAnalisi.h"

#include <cstdint>
#include <string>
#include <vector>

/// A file of the dataset folder's list as the shard found it.
struct VoceElenco {
    std::string Nome;
    uint64_t Dimensione = 0;
    /// Modification time, nanoseconds since the epoch.
    int64_t Modifica = 0;
};

/// What every dataset of one pooled run shares: the settings, the state the command started
/// from, the network and the file list. Two partial results belong to the same run only when
/// these are identical.
struct ContestoParziale {
    CampiImpostazioni Campi;
    ClassiEnergia Classi;
    std::string TipoSorgente;
    /// The dataset loaded when the command started: the drawings take its extent.
    std::string NomeIniziale;
    double EstensioneXIniziale = 0;
    double EstensioneYIniziale = 0;
    NumberFormat::Format FormatoIniziale = NumberFormat::Point;
    ::Rete Rete;
    std::vector<VoceElenco> Elenco;
};

/// A dot of a drawing, in the order the run painted it.
struct PuntoDisegno {
    enum Disegno : uint8_t { Sbandamenti = 0, Energia = 1 };
    Disegno Su = Sbandamenti;
    PuntoF Punto{};
    uint32_t Colore = 0;
};

/// One dataset's share of a pooled run: how its load went and everything the run added to
/// the pooled results, as numbers, in the order it added them.
struct RisultatoParziale {
    ContestoParziale Contesto;
    /// 0-based position in Contesto.Elenco.
    uint64_t Posizione = 0;
    /// False when the file failed to load; Motivo then holds the reader's reason.
    bool Caricato = false;
    std::string Motivo;
    /// The loaded dataset: name, number format, extents [m] and instant step [s].
    std::string NomeDataset;
    NumberFormat::Format Formato = NumberFormat::Point;
    double EstensioneX = 0;
    double EstensioneY = 0;
    double Passo = 0;
    /// Counters and value lists of this dataset alone (the grid, totals and times unused).
    RisultatiAnalisi Apporto;
    std::vector<CollisioneGriglia> Griglia;
    std::vector<PuntoDisegno> Punti;
    /// The table rows, recorded when the table is shown.
    std::vector<RigaCollisione> Righe;
    /// Time spent loading and analysing the dataset [ns].
    int64_t DurataCaricamento = 0;
    int64_t DurataAnalisi = 0;
};

/// The file format's version; a reader refuses any other.
inline constexpr uint32_t VersioneParziale = 1;

/// The partial result's bytes: a signature line, the version, the content and a SHA-256 of
/// what precedes it. Numbers are stored bit for bit.
std::string codificaParziale(const RisultatoParziale& p);
/// Reads codificaParziale's bytes; `nome` names the file in the errors. Throws ParseError
/// for another format or version, a damaged checksum or a truncated file.
RisultatoParziale decodificaParziale(const std::string& byte, const std::string& nome);
/// The bytes of the shared part alone: equal bytes, same run.
std::string codificaContesto(const ContestoParziale& c);

/// A digest of codificaContesto's bytes: equal digests, same run.
std::string improntaContesto(const ContestoParziale& c);

/// Writes the partial result atomically (a rerun replaces it). Throws IoError.
void scriviParziale(const std::string& path, const RisultatoParziale& p);
/// Reads a partial result. Throws IoError or ParseError naming the file.
RisultatoParziale leggiParziale(const std::string& path);
/// Reads only the shared part and the position (the rest left empty), from the start of the
/// file: the checksum is not verified here, leggiParziale does it when the result is used.
RisultatoParziale leggiIntestazioneParziale(const std::string& path);

/// The partial result file of list position `posizione` in `cartella`.
std::string fileParziale(const std::string& cartella, uint64_t posizione);
/// The file name ending of partial results.
inline constexpr const char* EstensioneParziale = ".lppart";
