/*
 * Checks the energy, speed change, duration and severity computed for a crash between two vehicles
 * and for one against an obstacle. Both calculations take the vehicle, what it hits, a drift angle
 * added to its heading, and two times whose difference is the duration. Speeds go in as km/h and
 * are divided by 3.6 for the energies, which are compared with values worked out by hand or with
 * the formulas they must satisfy.
 */
#include "engine/Impatto.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
Veicolo veicolo(double velocita, double peso, double angolo)
{
    Veicolo v;
    v.Velocita = velocita;
    v.Peso = peso;
    v.AngoloRotazione = angolo;
    return v;
}
} // namespace

TEST(ImpattoVeicoli, WorkedExamples)
{
    struct Case {
        const char* name;
        Veicolo prev, other;
        double deriva;
        double angoloE, energia, deltaV;
    };
    // Head-on: 36 km/h is 10 m/s, so the closing speed is 20 m/s (72 km/h), the reduced mass 750,
    // and 750 / 2 * 400 = 150000. Rear-end: 15 - 5 = 10 m/s, reduced mass 500, energy 25000.
    const Case cases[] = {
        {"head-on", veicolo(36, 1500, 0), veicolo(36, 1500, 180), 0, 180, 150000, 72},
        {"rear-end", veicolo(54, 1000, 0), veicolo(18, 1000, 0), 0, 0, 25000, 36},
        // 350 and 10 degrees: the angle stays 340, but cos 340 = cos 20 drives the energy.
        {"unfolded angle", veicolo(50, 1200, 350), veicolo(30, 1000, 10), 0, 340, -1, -1},
        // The examined vehicle carries its drifted heading: 10 - 15 = -5, normalised to 355.
        {"drifted heading", veicolo(50, 1200, 10), veicolo(30, 1000, 0), -15, 355, -1, -1},
    };
    for (const Case& c : cases) {
        const ImpattoVeicoli r = calcolaImpattoVeicoli(c.prev, c.other, c.deriva, 1.0, 1.3);
        EXPECT_NEAR(r.AngoloE, c.angoloE, 1e-9) << c.name;
        // A negative energy marks a case with no hand-made figures; the relations below still
        // apply to it.
        if (c.energia >= 0) {
            EXPECT_NEAR(r.Energia, c.energia, 1e-6) << c.name;
            EXPECT_NEAR(r.DeltaV, c.deltaV, 1e-9) << c.name;
        }
        // Perfectly plastic: what the two vehicles absorb is the energy lost.
        EXPECT_NEAR(r.Ee + r.Ec, r.Energia, r.Energia * 1e-5 + 1e-3) << c.name;
        // 1.3 - 1.0 is not exactly 0.3 in binary, hence the tolerance.
        EXPECT_NEAR(r.Durata, 0.3, 1e-12) << c.name;
        EXPECT_NEAR(r.Gravita, r.Energia / r.Durata, 1e-9 * r.Energia) << c.name;
        // Delta-v is the relative speed in km/h: E = mu/2 (dv/3.6)^2.
        const double mu = c.prev.Peso * c.other.Peso / (c.prev.Peso + c.other.Peso);
        EXPECT_NEAR(r.Energia, mu * 0.5 * std::pow(r.DeltaV / 3.6, 2), 1e-6 * (r.Energia + 1)) << c.name;
    }

    const ImpattoVeicoli unfolded = calcolaImpattoVeicoli(veicolo(50, 1200, 350), veicolo(30, 1000, 10), 0, 0, 1);
    const ImpattoVeicoli folded = calcolaImpattoVeicoli(veicolo(50, 1200, 20), veicolo(30, 1000, 0), 0, 0, 1);
    EXPECT_NEAR(unfolded.Energia, folded.Energia, 1e-6);
    EXPECT_NEAR(unfolded.DeltaV, folded.DeltaV, 1e-9);
}

TEST(ImpattoVeicoli, HeadOnVelocitiesAndAbsorbedEnergies)
{
    // Equal masses at 10 and -10 m/s end with a common velocity of 0, so each gives up its whole
    // 1500 / 2 * 100 = 75000.
    const ImpattoVeicoli r = calcolaImpattoVeicoli(veicolo(36, 1500, 0), veicolo(36, 1500, 180), 0, 0, 0.1);
    EXPECT_DOUBLE_EQ(r.Energia, 150000);
    EXPECT_NEAR(r.U1.X, 10, 1e-5);
    EXPECT_NEAR(r.U1.Y, 0, 1e-5);
    EXPECT_NEAR(r.U2.X, -10, 1e-5);
    EXPECT_NEAR(r.Uc.X, 0, 1e-5);
    EXPECT_NEAR(r.Uc.Y, 0, 1e-5);
    EXPECT_NEAR(r.Ee, 75000, 0.5);
    EXPECT_NEAR(r.Ec, 75000, 0.5);
}

TEST(ImpattoVeicoli, DegenerateInputsNeverGiveNaN)
{
    // Collision recorded at t0: no duration, no severity.
    const ImpattoVeicoli zero = calcolaImpattoVeicoli(veicolo(36, 1500, 0), veicolo(36, 1500, 180), 0, 2.0, 2.0);
    // Both times are 2.0. Severity is energy over duration, so without a special case this would
    // be a division by zero.
    EXPECT_EQ(zero.Durata, 0);
    EXPECT_EQ(zero.Gravita, 0);

    // Masses summing to 0.
    const ImpattoVeicoli massless = calcolaImpattoVeicoli(veicolo(36, 0, 0), veicolo(36, 0, 180), 0, 0, 1);
    // The reduced mass would be 0 / 0 here; the results must come out as 0 and not as NaN.
    EXPECT_EQ(massless.Energia, 0);
    EXPECT_EQ(massless.Ee, 0);
    EXPECT_EQ(massless.Ec, 0);
    EXPECT_EQ(massless.Uc.X, 0);
    EXPECT_EQ(massless.Uc.Y, 0);

    // Equal velocity vectors: rounding may make the radicand slightly negative.
    for (double s : {13.7, 36.0, 49.3, 101.1}) {
        const ImpattoVeicoli same = calcolaImpattoVeicoli(veicolo(s, 1000, 33), veicolo(s, 1300, 33), 0, 0, 1);
        EXPECT_FALSE(std::isnan(same.Energia)) << s;
        EXPECT_NEAR(same.Energia, 0, 1e-6) << s;
        EXPECT_FALSE(std::isnan(same.DeltaV)) << s;
    }
}

TEST(ImpattoOstacolo, ElasticAndRigid)
{
    Ostacolo elastico{"elastico", 0, {}, 0, 0, 0, 0};
    Ostacolo rigido{"rigido", 90, {}, 0, 0, 0, 0};
    Ostacolo maiuscolo{"Elastico", 0, {}, 0, 0, 0, 0};

    // Parallel to an elastic obstacle: nothing is absorbed.
    const ImpattoOstacolo parallel = calcolaImpattoOstacolo(veicolo(50, 1200, 0), elastico, 0, 0, 1);
    EXPECT_EQ(parallel.Energia, 0);
    EXPECT_EQ(parallel.DeltaV, 0);

    // Across an elastic obstacle: only the crossing component counts.
    const ImpattoOstacolo across = calcolaImpattoOstacolo(veicolo(50, 1200, 0), elastico, 30, 0, 1);
    EXPECT_NEAR(across.Energia, 0.5 * 1200 * std::pow(50 / 3.6 * 0.5, 2), 1e-6);
    EXPECT_NEAR(across.DeltaV, 25, 1e-9);

    // The whole kinetic energy at 13.89 m/s, about 115740.7: a rigid obstacle takes all of it.
    const double stopped = (1200 * 0.5) * ((50 / 3.6) * (50 / 3.6));
    const ImpattoOstacolo wall = calcolaImpattoOstacolo(veicolo(50, 1200, 0), rigido, 0, 1.0, 1.5);
    EXPECT_DOUBLE_EQ(wall.Energia, stopped);
    EXPECT_NEAR(wall.Energia, 115740.7, 0.1);
    EXPECT_EQ(wall.DeltaV, 50);
    EXPECT_EQ(wall.Durata, 0.5);

    // Only the exact text "elastico" is elastic.
    const ImpattoOstacolo capital = calcolaImpattoOstacolo(veicolo(50, 1200, 0), maiuscolo, 0, 0, 1);
    EXPECT_DOUBLE_EQ(capital.Energia, stopped);
    EXPECT_EQ(capital.DeltaV, 50);
}
