#pragma once

#include "maps/FotogrammaAnimazione.h"
#include "model/Istanti.h"
#include "model/RigaCollisione.h"
#include "model/StatoDataset.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

/// A vehicle-vehicle collision of the analysis as the replay needs it.
struct CollisioneAnimazione {
    /// The instant the driver looks away: its vehicles are the records the projection starts
    /// from (the table's "Istante").
    int Istante = 0;
    /// The examined vehicle's key text.
    std::string Veicolo;
    /// What a direction hits: energy [J], crossing point [m] and the instant of the impact.
    struct Colpo {
        double Energia = 0;
        PuntoF Punto;
        int Istante = 0;
    };
    /// Per direction FR, SX, DX.
    std::array<std::optional<Colpo>, 3> Colpi;
};

/// The dataset's time step [s]: the span from its first to its last instant over the number
/// of steps between them; 0 with fewer than two instants.
double passoIstanti(const ListeIstanti& istanti);

/// The index of the instant whose time [s] is nearest t, when it lies within half a time
/// step; -1 otherwise (and for an empty dataset).
int istanteDaTempo(const ListeIstanti& istanti, double t);

/// Reads one collision row of the run over the loaded dataset: the only place that knows how
/// a row names its instants and its vehicle (Veicolo is the key). Nothing when the row's time
/// names no instant.
std::optional<CollisioneAnimazione> collisioneDaRiga(const RigaCollisione& riga, const StatoDataset& dataset);

/// The collision markers of the replay. A collision is a ring at its crossing point from the
/// instant the driver looks away to its impact, where it is filled. As on the drawings, only
/// the hits above the minimum energy [J] are shown.
class CollisioniAnimazione {
public:
    CollisioniAnimazione() = default;
    CollisioniAnimazione(const RigheCollisione& righe, const StatoDataset& dataset, double energiaMinima);

    const std::vector<CollisioneAnimazione>& collisioni() const { return mCollisioni; }
    /// The markers to show at instant k.
    std::vector<MarcatoreCollisione> marcatori(int k) const;

private:
    std::vector<CollisioneAnimazione> mCollisioni;  // ordered by Istante
    /// The longest span from a look-away to its impact, in instants.
    int mDurataMassima = 0;
};
