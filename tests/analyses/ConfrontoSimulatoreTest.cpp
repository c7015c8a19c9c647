// SUMO's FCD read directly against the same run converted into a KESTREL file by the shared
// converter: the analysis must find the same collisions, up to the rounding of the text.
#include "analyses/Comandi.h"
#include "base/NumberFormat.h"
#include "../TestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace {

namespace fs = std::filesystem;

std::string sumo(const std::string& nome) { return std::string(LP_TEST_DATA) + "/sumo/" + nome; }

struct Esito {
    int32_t collisioni[3];
    double media[3];  // mean energy per direction FR, SX, DX
    long long osservazioni;
};

double media(const ListaF& l)
{
    return l.empty() ? 0.0 : std::accumulate(l.begin(), l.end(), 0.0) / double(l.size());
}

Esito analizza(Sessione& s)
{
    analisiSingola(s);
    const RisultatiAnalisi& r = s.Risultati;
    return {{r.NumCollisioniFR, r.NumCollisioniSX, r.NumCollisioniDX},
            {media(r.EnergieFR), media(r.EnergieSX), media(r.EnergieDX)},
            s.Dataset.osservazioni()};
}

} // namespace

TEST(ConfrontoSimulatore, FcdReadDirectlyMatchesTheConvertedKestrelFile)
{
    CartellaTemporanea dati;
    fs::create_directories(dati / "fcd");
    fs::create_directories(dati / "kestrel");
    fs::copy_file(sumo("fcd/rotatoria.xml.gz"), dati / "fcd/rotatoria.xml.gz");
    fs::copy_file(sumo("kestrel/rotatoria.txt"), dati / "kestrel/rotatoria.txt");

    Sessione diretta;
    diretta.Simulatore.FileTipi = {sumo("rotatoria.rou.xml")};
    caricaReteSumo(diretta, sumo("rotatoria.net.xml"));
    caricaTraiettorieFcd(diretta, dati.file("fcd/rotatoria.xml.gz"));
    EXPECT_EQ(diretta.Dataset.TipoSorgente, "SUMO");
    EXPECT_EQ(diretta.Dataset.ListaFile, std::vector<std::string>{"rotatoria.xml.gz"});
    EXPECT_EQ(diretta.Dataset.NomeDataset, "rotatoria");
    const Esito a = analizza(diretta);

    Sessione convertita;
    caricaTraiettorieKestrel(convertita, dati.file("kestrel/rotatoria.txt"));
    const Esito b = analizza(convertita);

    EXPECT_EQ(a.osservazioni, b.osservazioni);
    // The network's frame is the converter's: the extents agree to the written millimetre.
    EXPECT_NEAR(diretta.Dataset.EstensioneX, convertita.Dataset.EstensioneX, 2e-3);
    EXPECT_NEAR(diretta.Dataset.EstensioneY, convertita.Dataset.EstensioneY, 2e-3);
    int32_t totaleA = 0, totaleB = 0;
    for (int k = 0; k < 3; ++k) {
        totaleA += a.collisioni[k];
        totaleB += b.collisioni[k];
        EXPECT_LE(std::abs(a.collisioni[k] - b.collisioni[k]), std::max(1, b.collisioni[k] / 100)) << "direction " << k;
        EXPECT_NEAR(a.media[k], b.media[k], 0.01 * b.media[k]) << "direction " << k;
    }
    EXPECT_GT(totaleB, 100);  // a comparison over enough collisions to mean something
    EXPECT_LE(std::abs(totaleA - totaleB), totaleB / 100);
}

TEST(ConfrontoSimulatore, FrameFromTheTrajectoriesWithoutANetworkFindsTheSameCollisions)
{
    Sessione conRete;
    conRete.Simulatore.FileTipi = {sumo("rotatoria.rou.xml")};
    caricaReteSumo(conRete, sumo("rotatoria.net.xml"));
    caricaTraiettorieFcd(conRete, sumo("fcd/rotatoria.xml.gz"));
    const Esito a = analizza(conRete);

    Sessione senzaRete;
    senzaRete.Simulatore.FileTipi = {sumo("rotatoria.rou.xml")};
    caricaTraiettorieFcd(senzaRete, sumo("fcd/rotatoria.xml.gz"));
    const Esito b = analizza(senzaRete);
    // Only the shift differs: single-precision corners may move a borderline hit.
    for (int k = 0; k < 3; ++k) {
        EXPECT_LE(std::abs(a.collisioni[k] - b.collisioni[k]), std::max(1, b.collisioni[k] / 100)) << k;
        EXPECT_NEAR(a.media[k], b.media[k], 0.01 * b.media[k]) << k;
    }
}
