#pragma once

#include "maps/FotogrammaAnimazione.h"
#include "model/Istanti.h"
#include "model/Rete.h"
#include "model/RisultatiAnalisi.h"

#include <array>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

/// A vehicle-vehicle collision of the analysis as the replay needs it.
struct CollisioneAnimazione {
    /// The instant the driver looks away: its vehicles are the records the projection starts
    /// from (the table's "Istante" column).
    int Istante = 0;
    /// The examined vehicle's key text.
    std::string Veicolo;
    /// Energy [J] per direction FR, SX, DX with a collision.
    std::array<std::optional<double>, 3> Energie;
};

/// Reads one row of the individual collisions table: its time, examined vehicle and
/// energies. The only place that knows the table's columns and number format (a comma or
/// a point). Returns nothing for an empty row or one whose time is not a number or names no
/// instant of `istanti`.
std::optional<CollisioneAnimazione> collisioneDaRiga(const RigaTabella& riga, const ListeIstanti& istanti);

/// The index of the instant whose time [s] is nearest t, when it lies within half a time
/// step; -1 otherwise (and for an empty dataset).
int istanteDaTempo(const ListeIstanti& istanti, double t);

/// The collision markers of the replay, from the rows of an analysis. A collision is a ring
/// at its crossing point from the instant the driver looks away to its collision instant,
/// where it is filled. Points come from the run's projection, computed for the instants
/// asked for and kept.
class CollisioniAnimazione {
public:
    CollisioniAnimazione() = default;
    /// Rows of `tabella` over the loaded instants; alfa [degrees] and T [s] as in the run.
    CollisioniAnimazione(const std::vector<RigaTabella>& tabella, const ListeIstanti& istanti,
                         const std::vector<Ostacolo>& ostacoli, double alfa, double T);

    const std::vector<CollisioneAnimazione>& collisioni() const { return mCollisioni; }
    /// The markers to show at instant k.
    std::vector<MarcatoreCollisione> marcatori(int k);

private:
    struct Colpo {
        PuntoF Punto;
        int Istante;
        double Energia;
    };
    const std::vector<Colpo>& colpi(size_t c);

    const ListeIstanti* mIstanti = nullptr;
    const std::vector<Ostacolo>* mOstacoli = nullptr;
    double mAlfa = 15, mT = 3;
    int mPassiMassimi = 0;
    std::vector<CollisioneAnimazione> mCollisioni;  // ordered by Istante
    std::unordered_map<size_t, std::vector<Colpo>> mColpi;
};
