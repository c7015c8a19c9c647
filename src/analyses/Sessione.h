#pragma once

#include "analyses/Georiferimento.h"
#include "analyses/PitturaDifferita.h"
#include "analyses/TabellaCollisioni.h"
#include "analyses/Zona.h"
#include "base/NumberFormat.h"
#include "maps/Disegni.h"
#include "maps/MappeAree.h"
#include "model/Impostazioni.h"
#include "model/Interazione.h"
#include "model/Rete.h"
#include "model/RigaCollisione.h"
#include "model/RisultatiAnalisi.h"
#include "model/StatoDataset.h"
#include "readers/OpzioniSimulatore.h"

#include <optional>
#include <string>
#include <vector>

/// Everything the main window owns: dataset, network, settings, results, console, table
/// and drawings. The GUI and the command line hold one each and run the same commands on it.
struct Sessione {
    CampiImpostazioni Campi;
    /// The settings as the running (or last) command parsed them.
    Impostazioni Imp;
    /// How every number is read and written: a point at start-up, a comma once a trajectory
    /// file was read (and once the frequency tool ran).
    NumberFormat::Format Formato = NumberFormat::Point;
    ClassiEnergia Classi;
    StatoDataset Dataset;
    /// vType files, the SUMO network's frame and the frame step of the simulator readers.
    OpzioniSimulatore Simulatore;
    ::Rete Rete;
    RisultatiAnalisi Risultati;
    /// The zones window's grid size and scale texts, copied from the main window's fields by
    /// "Details areas" (as typed, even when they are not numbers).
    std::string ZoneLatoArea_TXT = "5";
    std::string ZoneScala_TXT = "2";
    /// Console_TXT, one entry per line.
    std::vector<std::string> Console;
    /// Keep every collision of a run for a GIS export, also with the table hidden: the rows and
    /// the obstacle hits of each dataset analysed since the run's results were last cleared
    /// (every dataset of a pooled run). Off, a run records nothing more than before.
    bool ConservaCollisioni = false;
    std::vector<CollisioniDataset> CollisioniRun;
    /// The GIS export the analysis commands write after their own files, if asked for.
    std::optional<RichiestaGis> Gis;
    /// Tabella_TXT: one empty row at start; the last run's collision rows when the table is
    /// shown, as numbers (collisioni(): what the replay marks and a double click opens),
    /// formatted as the session's numbers were when that run ended.
    TabellaCollisioni Tabella_TXT;
    ::Disegni Disegni;
    /// Painting of Disegni and the area windows' images not done yet (see completaPittura).
    PitturaDifferita Pittura;
    /// The six images of each area window (TAreeDiCollisione, TAreeDiEnergiaTotale).
    ImmaginiAree AreeCollisioni;
    ImmaginiAree AreeEnergia;
    /// The main window's title: "Analisi distrazione alla guida - " + NomeDataset after a load.
    std::string TitoloFinestra = TitoloSenzaDataset;
    /// The title while no dataset is loaded.
    static constexpr const char* TitoloSenzaDataset = "Driving distraction analysis";
    /// The files the commands wrote, in order (the multiple analysis reports those it wrote).
    std::vector<std::string> FileScritti;
    /// The user's side: message boxes, save dialogs, progress and event processing.
    Interazione* Ui = &interazioneNulla();

    /// The zones of the zones window, in list order (numbered from 1 in its table).
    std::vector<Zona> Zone;
    /// Grid size, scale and dT fields of the zones window, and "Flow Sum".
    CampiDettaglioAree CampiZone;
    /// Folder of the grid files of the previous area analysis ("Previous analysis").
    std::string CartellaAnalisiPrecedente;
    /// The grid files to read there, by the "T  L.E" part of their names; empty: the default
    /// analysis's set when present, otherwise the folder's only set (the user picks among several).
    std::string InsiemeGriglie;
    /// Tabella_Zone_TXT: the column titles only until the first zone analysis.
    TabellaZone Tabella_Zone_TXT = tabellaZoneIniziale();
};
