#pragma once

#include <array>
#include <cstdint>
#include <string>

/// The main window's settings fields, as typed or ticked. A command parses the texts once, when
/// it starts, into Impostazioni.
struct CampiImpostazioni {
    std::string TempoDistrazione_TXT = "3";
    std::string Angolo_TXT = "15";
    std::string scala_TXT = "2";
    std::string LatoArea_TXT = "5";
    std::string LimiteEnergiaMinima_TXT = "0";
    std::string ArrotondaOccorrenze_LST = "1000";
    bool NonMostrareLaTabella = true;
    bool AnalizzaFileSingolarmente = false;
    bool AnalisiAree = true;
    bool ValutaOccorrenze = false;
    bool FermaAnalisi = false;
    bool DisegnaCollisioniEnergia = true;
    bool DisegnaCollisioniSbandamento = true;
};

/// Parsed settings, stored by the commands before the engine runs.
struct Impostazioni {
    double TempoDistrazione = 3;     // s
    double Angolo = 15;              // degrees
    double Scala = 2;                // pixels per metre
    double LatoArea = 5;             // m
    double LimiteEnergiaMinima = 0;  // J
    int32_t ArrotondaOccorrenze = 1000;
    /// The collision rows are recorded (the table is shown).
    bool MostraTabella = false;
    bool AnalizzaFileSingolarmente = false;
    bool AnalisiAree = true;
    bool ValutaOccorrenze = false;
    bool DisegnaCollisioniEnergia = true;
    bool DisegnaCollisioniSbandamento = true;
};

/// Energy classes: nine thresholds [J] and ten colours (0x00BBGGRR).
struct ClassiEnergia {
    std::array<double, 9> SoglieEnergia{2100, 4000, 10000, 20000, 40000, 70000, 100000, 250000, 500000};
    std::array<uint32_t, 10> ColoriEnergia{0x005100, 0x008000, 0x00FF00, 0x00FFBF, 0x00FFFF,
                                           0x008080, 0x0080FF, 0x0058B0, 0x0000FF, 0x000080};
};

/// Class 0 to 9 of an energy: 0 below the first threshold, 9 at or above the last.
int ClasseEnergia(double energia, const std::array<double, 9>& soglie);
