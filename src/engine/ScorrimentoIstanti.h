#pragma once

#include "engine/RunDistrazione.h"

/// What a walk over a dataset's instants ended with.
struct EsitoRun {
    /// The progress callback asked to stop (during the walk or at its end).
    bool Fermata = false;
    /// The dataset's time step [s] from its two middle instants; 0 when there is none. A step
    /// that is not positive leaves nothing to examine.
    double Passo = 0;
};

/// The dataset's time step [s] from its two middle instants; 0 when there is none.
double passoDataset(const ListeIstanti& istanti);

/// Examines every vehicle of every instant from the third on, for the distraction time
/// c.Imp.TempoDistrazione, adding to the results (they are not reset here). Progress covers
/// the instants; the walk ends early when the callback answers stop.
EsitoRun eseguiRun(ContestoRun& c);
