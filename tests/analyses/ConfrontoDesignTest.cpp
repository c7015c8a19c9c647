#include "analyses/Comandi.h"
#include "analyses/ConfrontoDesign.h"
#include "analyses/ReportConfronto.h"
#include "analyses/Riepilogo.h"
#include "base/NumberFormat.h"
#include "../CartelleConfronto.h"

#include <gtest/gtest.h>

#include <cmath>

namespace fs = std::filesystem;

namespace {

const char* const IntestazioneAttesa =
    "Metrica\tnA\tMediaA\tDevStdA\tnB\tMediaB\tDevStdB\tDifferenza\tIC95Inf\tIC95Sup\tt\tgdl\tp\tg\tU\tpU";

double numeroOppureNaN(const std::string& campo)
{
    return campo.empty() ? std::nan("") : NumberFormat::parseDouble(campo, NumberFormat::Comma);
}

} // namespace

TEST(MetricheDataset, RatesAndMeansFromTheRunsCounters)
{
    RisultatiAnalisi r;
    r.NumCollisioniFR = 2;
    r.NumCollisioniSX = 1;
    r.NumCollisioniDX = 3;
    r.NumUrtiElastici = 4;
    r.NumUrtiRigidi = 5;
    r.VeicoliIstantiEsaminati = 7200;  // at 0.5 s: one vehicle-hour
    r.EnergieFR = {100, 300};
    r.EnergieDX = {200};
    r.GravitaSX = {10, 20};
    r.ProbMortiConCinture = {0.25f, 0.5f};
    r.ProbFeritiConCinture = {0.75f};
    completaTotali(r, 1);  // as the summary leaves them
    const MetricheDataset m = metricheDataset(r, 0.5);
    const MetricheDataset attese{2, 1, 3, 6, 4, 5, 7200, 6, 200, 15, 0.75, 0.75};
    for (size_t k = 0; k < NumeroMetriche; ++k) EXPECT_DOUBLE_EQ(m[k], attese[k]) << nomiMetriche()[k];

    // Nothing examined or collided: no rate and no means, but counts of zero.
    const MetricheDataset vuote = metricheDataset(RisultatiAnalisi{}, 0.5);
    EXPECT_TRUE(std::isnan(vuote[7]));
    EXPECT_TRUE(std::isnan(vuote[8]));
    EXPECT_TRUE(std::isnan(vuote[9]));
    EXPECT_DOUBLE_EQ(vuote[3], 0.0);
}

TEST(RiassuntoBox, TukeyQuartilesWhiskersAndOutliers)
{
    const RiassuntoBox b = riassuntoBox({1, 2, 3, 4, 5, 6, 7, 8, 100, std::nan("")});
    EXPECT_DOUBLE_EQ(b.Q1, 3.0);
    EXPECT_DOUBLE_EQ(b.Mediana, 5.0);
    EXPECT_DOUBLE_EQ(b.Q3, 7.0);
    EXPECT_DOUBLE_EQ(b.BaffoInf, 1.0);
    EXPECT_DOUBLE_EQ(b.BaffoSup, 8.0);
    ASSERT_EQ(b.Esterni.size(), 1u);
    EXPECT_DOUBLE_EQ(b.Esterni[0], 100.0);
    EXPECT_TRUE(riassuntoBox({std::nan("")}).Vuoto);
}

// Two designs over the sample replications: design A two seeds with the network, design B two
// seeds without it (so no obstacle hits). The files are written, each folder gets the
// individual analysis' usual files, and the statistics file holds what the per-dataset file's
// values give.
TEST(ConfrontoDesign, TwoFoldersOfReplicationsEndToEnd)
{
    const fs::path sorgente = datiCondivisi() / "replications" / "kestrel";
    LP_NEEDS_SHARED_DATA(sorgente);
    const CartelleDesign cartelle;
    const fs::path lavoro = cartelle.lavoro.path();
    const fs::path &a = cartelle.a, &b = cartelle.b;

    Sessione s;
    OpzioniConfronto o;
    o.CartellaA = a.string();
    o.ReteA = cartelle.rete.string();
    o.CartellaB = b.string() + "/";
    const RisultatoConfronto r = eseguiConfronto(s, o);
    ASSERT_FALSE(r.Interrotto);
    const std::string uscita = cartellaUscitaConfronto(o);
    EXPECT_EQ(fs::path(uscita), lavoro / "Confronto");
    scriviConfronto(r, uscita);
    scriviReportConfronto(r, uscita);

    EXPECT_TRUE(fs::exists(a / "Tabelle roundabout_seed41" / "Valori medi 3 L.0.txt"));
    EXPECT_TRUE(fs::exists(b / "Tabelle roundabout_seed43" / "Valori medi 3 L.0.txt"));
    EXPECT_GT(fs::file_size(lavoro / "Confronto" / "Confronto.pdf"), 1000u);
    for (const std::string& n : nomiMetriche()) EXPECT_TRUE(fs::exists(lavoro / "Confronto" / ("Confronto - " + n + ".png"))) << n;

    const std::vector<std::string> dataset = leggiRighe(lavoro / "Confronto" / "Confronto - dataset.txt");
    ASSERT_EQ(dataset.size(), 5u);
    EXPECT_EQ(dataset[0].rfind("Scenario\tFile\tCollisioni FR\t", 0), 0u);
    EXPECT_EQ(dataset[1].rfind("A\troundabout_seed41.txt\t", 0), 0u);
    EXPECT_EQ(dataset[4].rfind("B\troundabout_seed43.txt\t", 0), 0u);
    std::array<std::vector<double>, NumeroMetriche> perA, perB;
    for (size_t i = 1; i < dataset.size(); ++i) {
        const std::vector<std::string> campi = NumberFormat::splitFields(dataset[i]);
        ASSERT_EQ(campi.size(), 2 + NumeroMetriche);
        for (size_t k = 0; k < NumeroMetriche; ++k)
            (campi[0] == "A" ? perA : perB)[k].push_back(numeroOppureNaN(campi[2 + k]));
    }
    // The same seed in both folders: the run is the same, less the obstacles.
    const std::vector<std::string> a42 = NumberFormat::splitFields(dataset[2]);
    const std::vector<std::string> b42 = NumberFormat::splitFields(dataset[3]);
    for (size_t k = 0; k < 4; ++k) EXPECT_EQ(a42[2 + k], b42[2 + k]) << nomiMetriche()[k];
    EXPECT_EQ(b42[2 + 4], "0");
    EXPECT_EQ(b42[2 + 5], "0");
    EXPECT_GT(perA[6][0], 0.0);

    const std::vector<std::string> confronto = leggiRighe(lavoro / "Confronto" / "Confronto.txt");
    ASSERT_EQ(confronto.size(), 1 + NumeroMetriche);
    EXPECT_EQ(confronto[0], IntestazioneAttesa);
    for (size_t k = 0; k < NumeroMetriche; ++k) {
        const std::vector<std::string> campi = NumberFormat::splitFields(confronto[1 + k]);
        ASSERT_EQ(campi.size(), 16u) << confronto[1 + k];
        EXPECT_EQ(campi[0], nomiMetriche()[k]);
        // Recomputed from the values as written (15 significant digits).
        try {
            const StatisticheConfronto atteso = confrontaCampioni(perA[k], perB[k]);
            const double colonne[] = {atteso.MediaA, atteso.DevStdA, atteso.MediaB, atteso.DevStdB,
                                      atteso.Differenza, atteso.IC95Inf, atteso.IC95Sup, atteso.t,
                                      atteso.gdl, atteso.p, atteso.g, atteso.U, atteso.pU};
            const size_t indici[] = {2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
            for (size_t c = 0; c < 13; ++c) {
                if (std::isnan(colonne[c])) {
                    EXPECT_EQ(campi[indici[c]], "") << campi[0] << " column " << indici[c];
                    continue;
                }
                EXPECT_NEAR(numeroOppureNaN(campi[indici[c]]), colonne[c], std::abs(colonne[c]) * 1e-9 + 1e-12)
                    << campi[0] << " column " << indici[c];
            }
        } catch (const CommandError&) {
            EXPECT_EQ(campi[10], "") << campi[0];
        }
    }
    // No obstacles in design B: its rigid hits are constant (zero).
    EXPECT_EQ(NumberFormat::splitFields(confronto[6])[6], "0");
}

TEST(ConfrontoDesign, RefusesAFolderWithOneDatasetNamingTheSide)
{
    const CartelleBConUnDataset cartelle;
    const fs::path lavoro = cartelle.lavoro.path();
    struct Caso {
        std::string a, b, kind, atteso;
    };
    const Caso casi[] = {
        {(lavoro / "B").string(), (lavoro / "A").string(), "kestrel", "design A has 1 dataset"},
        {(lavoro / "A").string(), (lavoro / "B").string(), "kestrel", "design B has 1 dataset"},
        {(lavoro / "nessuna").string(), (lavoro / "A").string(), "kestrel", "design A folder"},
        {(lavoro / "A").string(), (lavoro / "A").string(), "ssam", "design A folder"},  // no .csv files
        {(lavoro / "A").string(), (lavoro / "A").string(), "fcd", "design A folder"},  // no .xml files
        {(lavoro / "A").string(), (lavoro / "A").string(), "csv", "kind 'csv'"},
    };
    for (const Caso& c : casi) {
        Sessione s;
        OpzioniConfronto o;
        o.CartellaA = c.a;
        o.CartellaB = c.b;
        o.Tipo = c.kind;
        try {
            eseguiConfronto(s, o);
            ADD_FAILURE() << "no error: " << c.atteso;
        } catch (const CommandError& e) {
            EXPECT_NE(std::string(e.what()).find(c.atteso), std::string::npos) << e.what();
        }
    }
}
