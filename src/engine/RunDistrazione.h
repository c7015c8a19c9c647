#pragma once

#include "base/NumberFormat.h"
#include "base/Progress.h"
#include "engine/Impatto.h"
#include "engine/IndiceIstanti.h"
#include "engine/OsservatoreRun.h"
#include "engine/Probabilita.h"
#include "model/Impostazioni.h"
#include "model/Istanti.h"
#include "model/Rete.h"
#include "model/RigaCollisione.h"
#include "model/RisultatiAnalisi.h"

#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

/// The projections a run calls, given the search indexes the run builds once over its
/// dataset and obstacles; tests replace them with fakes.
using FunzioneProiettaVeicolo = std::function<bool(const ListeIstanti&, int i, int j, double alfa, double T,
                                                   TCollisione&, const IndiceIstanti*)>;
using FunzioneProiettaVersoOstacoli =
    std::function<bool(const ListeIstanti&, const std::vector<Ostacolo>&, double alfa, double T, int i, int j,
                       TCollisione&, const IndiceOstacoli*, const IndiceIstanti*)>;

/// How a run projects: the real projections on every core unless a test or a benchmark asks
/// for the literal scans, fakes or another number of threads.
struct OpzioniMotore {
    FunzioneProiettaVeicolo ProiettaVeicolo;
    FunzioneProiettaVersoOstacoli ProiettaVersoOstacoli;
    /// Threads that compute the projections: 0 for every core, 1 for the sequential walk.
    /// With more than one, the two projections are called from several threads at once and
    /// must only read their arguments and write the record they are given; their results
    /// are still applied in list order, so every output is the same as the sequential walk's.
    unsigned Paralleli = 0;
};

/// The real projections, every core.
OpzioniMotore opzioniMotore();
/// Makes the run use the literal scans of every vehicle and obstacle, sequentially: the
/// reference the indexed run is compared with (identical results, much slower).
void usaScansioniLetterali(OpzioniMotore& opzioni);

/// Everything one run over one dataset reads and writes, as values: the settings come parsed,
/// the collisions go out as numeric rows, the stop request is the progress callback's answer.
struct ContestoRun {
    const ListeIstanti& Istanti;
    const ::Rete& Rete;
    /// TempoDistrazione, Angolo, LimiteEnergiaMinima and the flags of what to record.
    const Impostazioni& Imp;
    const ClassiEnergia& Classi;
    RisultatiAnalisi& Risultati;
    /// Receives every collision row when the table is shown (Imp.MostraTabella) or RegistraRighe.
    RigheCollisione& Righe;
    /// Lines of the arithmetic errors that the computations meet and go past.
    std::vector<std::string>& Diagnostica;
    Progress& Avanzamento;
    OsservatoreRun& Osservatore;
    /// The format of the numbers in the diagnostic lines.
    NumberFormat::Format Formato = NumberFormat::Point;
    OpzioniMotore Motore = opzioniMotore();
    /// Records the rows also when the table is hidden (an export reads them).
    bool RegistraRighe = false;
    /// Receives every obstacle hit when set.
    std::vector<UrtoOstacoloRiga>* UrtiOstacoli = nullptr;
    /// The source's own vehicle ids, entry k naming Identificativo k + 1 (SUMO), written into
    /// the rows instead of the keys; null when the keys are the ids.
    const std::vector<std::string>* NomiVeicoli = nullptr;
};

/// The physics and probabilities of one hit: they depend only on the dataset, so they are
/// computed with the projection, on any thread; the probabilities only for a counted hit.
template <typename Impatto>
struct CalcoloUrto {
    Impatto Valori;
    Probabilita Morti, Feriti;
};

/// The values of an entry's hits, in a slot the walk reuses from block to block: an entry
/// with a hit allocates nothing.
struct ValoriUrti {
    std::array<CalcoloUrto<ImpattoVeicoli>, 3> Veicoli;
    std::array<CalcoloUrto<ImpattoOstacolo>, 3> Ostacoli;
};

/// Both projections of one entry, computed into records of its own so that entries can be
/// projected on several threads; an exception is kept to be rethrown when the entry's results
/// are applied, in list order.
struct Esito {
    int I = 0;
    int J = 0;
    bool Esaminato = false;
    bool Veicoli = false;
    bool Ostacoli = false;
    TCollisione CollisioneVeicoli;
    TCollisione CollisioneOstacoli;
    std::exception_ptr ErroreVeicoli;
    std::exception_ptr ErroreOstacoli;
    /// Where the hits' values go; set by whoever gives the entry out, so that a block of
    /// entries stays small.
    ValoriUrti* Valori = nullptr;
    // Set when every direction hit has its values in Valori.
    bool ValoriVeicoli = false;
    bool ValoriOstacoli = false;
};

/// The projections of the entries of one dataset and the recording of their results: what
/// every examined vehicle needs, built once per run.
class RunDistrazione {
public:
    /// T: the distraction time [s].
    RunDistrazione(ContestoRun& c, double T);

    /// A vehicle is examined only when it was also recorded two instants earlier.
    bool esaminato(int i, int j) const;
    /// Entry j of instant i: its projections, then their results.
    void esamina(int i, int j);
    /// Reads only the dataset, the network and the settings: safe on any thread.
    void proietta(Esito& e) const;
    /// The results of an entry projected beforehand, applied in list order.
    void applica(const Esito& e);
    /// Asks the memory for what applying e will change; call it a few entries before applica(e).
    void anticipa(const Esito& e) const;
    /// Builds now what the projections of instant k's entries look up (its grid and its keys'
    /// earlier positions), which they would otherwise build on first use. Safe on any thread.
    void preparaIstante(int k) const;
    /// Hands back what the lookups of instants before k hold; only while no projection runs,
    /// and only instants no later projection looks up (one that does would build them again).
    void liberaIstantiPrima(int k);

private:
    ContestoRun& c;
    RisultatiAnalisi& r;
    const ListeIstanti& ist;
    double T;
    // Built once per run and shared by every projection of it; they give the same answers
    // as the literal scans.
    const IndiceIstanti indiceVeicoli;
    const IndiceOstacoli indiceOstacoli;
    // The slot of the entries examined one at a time.
    ValoriUrti valori;
    int liberati = 0;  // the instants before this one are freed

    double deriva(int d) const;
    const Veicolo& precedente(int i, const TCollisione& col) const;
    void punti(PuntoF p, int d, double energia);
    template <typename Impatto>
    void probabilita(double deltaV, const CalcoloUrto<Impatto>& urto);
    template <typename Impatto, typename Calcola>
    bool precalcola(const TCollisione& col, int i, std::array<CalcoloUrto<Impatto>, 3>& urti, Calcola&& calcola) const;
    void precalcolaVeicoli(Esito& e) const;
    void precalcolaOstacoli(Esito& e) const;
    template <typename Impatto, typename Calcola>
    const CalcoloUrto<Impatto>& valoriUrto(const std::array<CalcoloUrto<Impatto>, 3>* urti, size_t d,
                                           CalcoloUrto<Impatto>& adesso, Calcola&& calcola) const;
    void griglia(PuntoF p, double energia, int kind, double deltaV);
    void elaboraRiga(int i, int j, const std::array<CalcoloUrto<ImpattoVeicoli>, 3>* urti);
    void elaboraOstacoli(int i, int j, const std::array<CalcoloUrto<ImpattoOstacolo>, 3>* urti);
    void registraUrtoOstacolo(const std::string& chiave, const Veicolo& prev, double t0, int d, const TCollisione& col, const Ostacolo& o,
                              const CalcoloUrto<ImpattoOstacolo>& u, bool contato);
};

/// Clears the counters and value lists of the results (not the grid).
void azzeraRisultati(RisultatiAnalisi& r);
