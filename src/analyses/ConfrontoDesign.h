#pragma once

#include "analyses/MetricheDataset.h"
#include "analyses/Sessione.h"
#include "analyses/StatisticheConfronto.h"

#include <array>
#include <string>
#include <vector>

/// What "Compare designs" runs on: two folders of replications, each with its network.
struct OpzioniConfronto {
    std::string CartellaA, ReteA;  // an empty network: none
    std::string CartellaB, ReteB;
    std::string Tipo = "kestrel";  // "kestrel", "ssam" or "fcd" (SUMO FCD)
    /// Output folder; empty: "Confronto" beside folder A.
    std::string Uscita;
};

/// One analysed dataset of the comparison.
struct DatasetConfronto {
    char Scenario = 'A';  // 'A' or 'B'
    std::string File;     // the list entry
    MetricheDataset Metriche{};
};

/// The total-energy area map of one design: the cells of its datasets' total maps, averaged
/// over the datasets, row by row.
struct MappaDesign {
    int Righe = 0, Colonne = 0;
    std::vector<double> Valori;
    double LatoArea = 5;  // m
    int Dataset = 0;
};

struct RisultatoConfronto {
    std::vector<DatasetConfronto> Dataset;
    /// Per metric; a metric with fewer than 2 values on a side has only nA, nB and the means.
    std::array<StatisticheConfronto, NumeroMetriche> Statistiche{};
    std::array<MappaDesign, 2> Mappe;
    /// Files the multiple analysis skipped because they could not be loaded: "A" or "B", a
    /// tab, then "path: reason".
    std::vector<std::string> Saltati;
    /// The user stopped the run: nothing was compared.
    bool Interrotto = false;
    /// The settings as typed, one "name: text" line each, for the report.
    std::vector<std::string> Impostazioni;
    NumberFormat::Format Formato = NumberFormat::Comma;
};

/// Runs the individual multiple analysis over every trajectory file of each folder (writing its
/// usual files beside the data) and compares the designs metric by metric. s.Ui->stato names
/// the design and dataset; the stop box ends the run. Throws CommandError for a folder without
/// trajectory files, a side with fewer than 2 datasets (naming the side) or an unknown kind.
RisultatoConfronto eseguiConfronto(Sessione& s, const OpzioniConfronto& o);

/// The values of metric `k` over the datasets of design `scenario` ('A' or 'B'), in run order.
std::vector<double> valoriMetrica(const RisultatoConfronto& r, char scenario, size_t k);

/// The output folder `o` names (its default beside folder A).
std::string cartellaUscitaConfronto(const OpzioniConfronto& o);

/// The column names of "Confronto.txt", in order.
const std::vector<std::string>& colonneConfronto();
/// "Confronto.txt": the statistics table; undefined statistics are empty fields.
std::vector<std::string> righeConfronto(const RisultatoConfronto& r);
/// "Confronto - dataset.txt": one line of metrics per dataset.
std::vector<std::string> righeDatasetConfronto(const RisultatoConfronto& r);
/// Writes the two text files into `cartella` (created if missing).
void scriviConfronto(const RisultatoConfronto& r, const std::string& cartella);
