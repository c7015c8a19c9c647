#include "../TestUtil.h"
#include "analyses/OsservatoreSessione.h"
#include "analyses/SalvaAree.h"
#include "base/Errors.h"
#include "base/NumberFormat.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace {

struct Messaggi : Interazione {
    std::vector<std::string> testi;
    void messaggio(const std::string& text) override { testi.push_back(text); }
};

std::set<std::string> nomi(const fs::path& cartella)
{
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(cartella)) out.insert(e.path().filename().string());
    return out;
}

/// A session as a run leaves it: a 2 x 2 cell grid of 5 m, extents 20 x 20 m at scale 2.
void preparaGriglia(Sessione& s, const std::string& cartella)
{
    s.Dataset.CartellaDataset = cartella;
    s.Dataset.EstensioneX = 20;
    s.Dataset.EstensioneY = 20;
    Griglia& g = s.Risultati.Griglia;
    g.azzera(5, 1, 1);
    g.GrigliaNumero[g.indice(1, 1, 0)] = 2;
    g.GrigliaEnergia[g.indice(1, 1, 0)] = 10000;
    g.NumeroGrezzo[g.indice(1, 1, 0)] = 2;
    g.EnergiaGrezza[g.indice(1, 1, 0)] = 10000;
    g.EnergiaMax[g.indice(1, 1, 0)] = 6000;
}

/// A session holding that grid, with the comma as decimal separator, saving into a scratch folder.
class GrigliaSalvata : public ::testing::Test {
protected:
    GrigliaSalvata()
    {
        s.Formato = NumberFormat::Comma;
        preparaGriglia(s, dir.path());
    }
    CartellaTemporanea dir;
    Sessione s;
};

} // namespace

TEST(SalvaAree, NothingIsWrittenBeforeTheFirstAnalysis)
{
    CartellaTemporanea dir;
    Sessione s;
    Messaggi ui;
    s.Ui = &ui;
    s.Dataset.CartellaDataset = dir.path();
    EXPECT_FALSE(SalvaImmaginiCollisioni(s, ""));
    EXPECT_FALSE(SalvaMatriciCollisioni(s, ""));
    EXPECT_FALSE(SalvaImmaginiEnergia(s, ""));
    EXPECT_FALSE(SalvaMatriciEnergia(s, "Run1"));
    EXPECT_EQ(ui.testi, std::vector<std::string>(4, NienteDaSalvare));
    EXPECT_TRUE(fs::is_empty(dir.path()));
    // The drawing has nothing to draw either.
    OsservatoreSessione oss(s);
    oss.aggiornaAreeEnergia();
    EXPECT_FALSE(s.AreeEnergia.Disegnate);
}

TEST_F(GrigliaSalvata, EnergyWindowWritesItsNineMatricesUnderTheDatasetName)
{
    s.Campi.TempoDistrazione_TXT = "2,5";
    s.Campi.LimiteEnergiaMinima_TXT = "1000";
    ASSERT_TRUE(SalvaMatriciEnergia(s, "Run1"));
    const fs::path out = dir / "Tabelle Run1";
    const std::set<std::string> attesi{
        "Aree energia totale Veicolo-Veicolo 2,5  L.1000.txt", "Aree energia totale Veicolo-Ostacolo 2,5  L.1000.txt",
        "Aree energia totale Totale 2,5  L.1000.txt",          "Aree energia media Totale 2,5  L.1000.txt",
        "Aree energia max Totale 2,5  L.1000.txt",             "Aree VettoreVelocita totale Totale 2,5  L.1000.txt",
        "Aree VettoreVelocita media Totale 2,5  L.1000.txt",   "Aree Morti Totale 2,5  L.1000.txt",
        "Aree Feriti Totale 2,5  L.1000.txt"};
    EXPECT_EQ(nomi(out), attesi);
    EXPECT_EQ(leggiFile(out / "Aree energia totale Totale 2,5  L.1000.txt"), "Total\t0\t5\n0\t0,0\t0,0\n5\t0,0\t10000,0\n");
    EXPECT_EQ(leggiFile(out / "Aree energia media Totale 2,5  L.1000.txt"), "Total\t0\t5\n0\t0,0\t0,0\n5\t0,0\t5000,0\n");
    EXPECT_EQ(leggiFile(out / "Aree Morti Totale 2,5  L.1000.txt"), "Total\t0\t5\n0\t0,0000\t0,0000\n5\t0,0000\t0,0000\n");
}

TEST_F(GrigliaSalvata, CountWindowWritesMatricesAndImagesInTabelle)
{
    OsservatoreSessione(s).aggiornaAreeCollisioni();
    ASSERT_TRUE(SalvaMatriciCollisioni(s, ""));
    ASSERT_TRUE(SalvaImmaginiCollisioni(s, ""));
    const fs::path out = dir / "Tabelle";
    EXPECT_EQ(nomi(out), (std::set<std::string>{
                             "Aree collisioni Veicolo-Veicolo 3  L.0.txt", "Aree collisioni Veicolo-Ostacolo 3  L.0.txt",
                             "Aree collisioni Totale 3  L.0.txt", "Aree collisioni Veicolo-Veicolo 3  L.0.png",
                             "Aree collisioni Veicolo-Ostacolo 3  L.0.png", "Aree collisioni Totale 3  L.0.png",
                             "Aree collisioni Veicolo-Veicolo Legenda 3  L.0.png",
                             "Aree collisioni Veicolo-Ostacolo Legenda 3  L.0.png",
                             "Aree collisioni Totale Legenda 3  L.0.png"}));
    EXPECT_EQ(leggiFile(out / "Aree collisioni Veicolo-Veicolo 3  L.0.txt"),
              "VehicleVehicle\t0\t5\n0\t0,0\t0,0\n5\t0,0\t2,0\n");
    // Collision-free VeicoloOstacolo map: every cell maroon. Row 0 lies above the title.
    const QImage vo(QString::fromStdString((out / "Aree collisioni Veicolo-Ostacolo 3  L.0.png").string()));
    ASSERT_EQ(vo.size(), QSize(40, 40));
    EXPECT_EQ(vo.pixel(5, 5), qRgb(0x80, 0, 0));
    EXPECT_EQ(vo.pixel(15, 5), qRgb(0x80, 0, 0));
    EXPECT_EQ(vo.pixel(10, 5), qRgb(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(vo.pixel(20, 5), qRgb(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(vo.pixel(25, 5), qRgb(255, 255, 255));
    EXPECT_EQ(vo.pixel(15, 13), qRgb(0x80, 0, 0));  // row 1, left of the title
    const QImage leg(QString::fromStdString((out / "Aree collisioni Totale Legenda 3  L.0.png").string()));
    EXPECT_EQ(leg.size(), QSize(260, 230));
}

TEST(OsservatoreSessione, DotsLegendsAndBadScale)
{
    Sessione s;
    s.Imp.Scala = 2;
    s.Disegni.Disegno_IMG = QImage(40, 40, QImage::Format_RGB32);
    s.Disegni.Disegno_IMG.fill(Qt::white);
    s.Disegni.Sbandamenti_IMG = s.Disegni.Disegno_IMG.copy();
    OsservatoreSessione oss(s);
    // 20.5 rounds to 20 and 7.5 to 8.
    oss.puntoEnergia(PuntoF{10.25f, 3.75f}, 0x0000FF);
    EXPECT_EQ(s.Disegni.Disegno_IMG.pixel(20, 8), qRgb(255, 0, 0));
    EXPECT_EQ(s.Disegni.Disegno_IMG.pixel(21, 9), qRgb(255, 0, 0));  // both ends of the line
    EXPECT_EQ(s.Disegni.Disegno_IMG.pixel(19, 8), qRgb(255, 255, 255));
    EXPECT_EQ(s.Disegni.Sbandamenti_IMG.pixel(20, 8), qRgb(255, 255, 255));
    oss.puntoSbandamento(PuntoF{1.f, 1.f}, 0xFF0000);
    EXPECT_EQ(s.Disegni.Sbandamenti_IMG.pixel(2, 2), qRgb(0, 0, 255));

    s.Imp.Scala = 1;
    oss.aggiornaLegendaTipi();
    oss.aggiornaLegendaEnergia();
    // As wide as its longest line ("... (Right)" at 5 points), at least 100.
    EXPECT_EQ(s.Disegni.LegendaTipi_IMG.height(), 42);
    EXPECT_GE(s.Disegni.LegendaTipi_IMG.width(), 100);
    EXPECT_EQ(s.Disegni.LegendaCollisioni_IMG.size(), QSize(130, 115));

    CartellaTemporanea dir;
    preparaGriglia(s, dir.path());
    // The network polygons follow the scale typed now: without a network it is not read.
    s.Campi.scala_TXT = "x";
    EXPECT_NO_THROW(oss.aggiornaAreeCollisioni());
    s.Rete.Archi.push_back(Arco{});
    EXPECT_THROW(oss.aggiornaAreeCollisioni(), CommandError);
}
