#include "../TestUtil.h"
#include "analyses/Comandi.h"
#include "base/Errors.h"

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

class ProgressoRegistra : public Interazione {
public:
    std::vector<std::pair<long long, long long>> intervalli;
    std::vector<long long> posizioni;
    int eventi = 0;
    void setRange(long long a, long long b) override { intervalli.push_back({a, b}); }
    void setPosition(long long p) override { posizioni.push_back(p); }
    void processEvents() override { ++eventi; }
};

const std::string Intestazione =
    "Istante\tV.Esa.\tVel.\tAng.\tTem.FR\tV.FR\tVel.FR\tAn.FR\tAng.E\tEnerg.\tTem.SX\tV.SX\tVel.SX\tAn.SX\tAng.E\t"
    "Energ.\tTem.DX\tV.DX\tVel.DX\tAn.DX\tAng.E\tEnerg.\tDis.FR\tDis.SX\tDis.DX\tGrav.FR\tGrav.SX\tGrav.DX\tmassa\t"
    "m.FR\tm.SX\tm.DX\tE.e.FR\tE.c.FR\tE.e.SX\tE.c.SX\tE.e.DX\tE.c.DX";

} // namespace

TEST(SalvaRisultati, ConsoleLinesEachEndedByALineFeed)
{
    CartellaTemporanea dir;
    Sessione s;
    salvaRisultati(s, dir / "vuoto.txt");
    EXPECT_EQ(leggiFile(dir / "vuoto.txt"), "");
    s.Console = {"Energia impatto\tMin", "", "Traiettorie:\trete1"};
    salvaRisultati(s, dir / "riepilogo.txt");
    EXPECT_EQ(leggiFile(dir / "riepilogo.txt"), "Energia impatto\tMin\n\nTraiettorie:\trete1\n");
    EXPECT_THROW(salvaRisultati(s, (dir / "manca" / "x.txt").string()), IoError);
}

TEST(SalvaTabellaCollisioni, HeaderThenEveryRow)
{
    CartellaTemporanea dir;
    Sessione s;
    // Start state: one empty row.
    salvaTabellaCollisioni(s, dir / "inizio.txt");
    EXPECT_EQ(leggiFile(dir / "inizio.txt"), Intestazione + "\n" + std::string(37, '\t') + "\n");

    // A run that left no rows.
    s.Tabella_TXT.clear();
    salvaTabellaCollisioni(s, dir / "zero.txt");
    EXPECT_EQ(leggiFile(dir / "zero.txt"), Intestazione + "\n");

    s.Tabella_TXT.assign(3, RigaTabella{});
    for (int k = 0; k < 3; ++k) {
        s.Tabella_TXT[size_t(k)][0] = std::to_string(k);
        s.Tabella_TXT[size_t(k)][37] = "E" + std::to_string(k);
    }
    salvaTabellaCollisioni(s, dir / "tre.txt");
    std::string expected = Intestazione + "\n";
    for (int k = 0; k < 3; ++k) expected += std::to_string(k) + std::string(37, '\t') + "E" + std::to_string(k) + "\n";
    EXPECT_EQ(leggiFile(dir / "tre.txt"), expected);
}

TEST(SalvaTabellaCollisioni, ProgressEveryTenRows)
{
    CartellaTemporanea dir;
    Sessione s;
    ProgressoRegistra ui;
    s.Ui = &ui;
    s.Tabella_TXT.assign(25, RigaTabella{});
    salvaTabellaCollisioni(s, dir / "t.txt");
    EXPECT_EQ(ui.intervalli, (std::vector<std::pair<long long, long long>>{{0, 25}}));
    EXPECT_EQ(ui.posizioni, (std::vector<long long>{0, 10, 20, 25}));
    EXPECT_EQ(ui.eventi, 3);
}

TEST(SalvaImmagini, FourFilesBesideTheChosenName)
{
    CartellaTemporanea dir;
    Sessione s;
    s.Disegni.Disegno_IMG = QImage(30, 20, QImage::Format_ARGB32);
    s.Disegni.Disegno_IMG.fill(Qt::red);
    s.Disegni.Sbandamenti_IMG = QImage(30, 20, QImage::Format_ARGB32);
    s.Disegni.Sbandamenti_IMG.fill(Qt::blue);
    s.Disegni.LegendaTipi_IMG = QImage(100, 100, QImage::Format_ARGB32);
    s.Disegni.LegendaTipi_IMG.fill(Qt::green);
    salvaImmagini(s, (dir / "rete1 - collisioni 3.png").string());

    const QImage disegno(QString::fromStdString((dir / "rete1 - collisioni 3.png").string()));
    EXPECT_EQ(disegno.size(), QSize(30, 20));
    EXPECT_EQ(disegno.pixelColor(5, 5), QColor(Qt::red));
    const QImage sband(QString::fromStdString((dir / "rete1 - collisioni 3 - Tipi sbandamenti.png").string()));
    EXPECT_EQ(sband.pixelColor(5, 5), QColor(Qt::blue));
    const QImage tipi(QString::fromStdString((dir / "rete1 - collisioni 3 - Tipi sbandamenti - Legenda.png").string()));
    EXPECT_EQ(tipi.pixelColor(5, 5), QColor(Qt::green));
    // The energy legend was never drawn: an empty 100 x 100 image.
    const QImage legenda(QString::fromStdString((dir / "rete1 - collisioni 3 - Legenda.png").string()));
    EXPECT_EQ(legenda.size(), QSize(100, 100));

    // Nothing to save before any dataset gave the drawing a size.
    Sessione vuota;
    EXPECT_THROW(salvaImmagini(vuota, (dir / "x.png").string()), IoError);
}
