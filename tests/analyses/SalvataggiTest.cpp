#include "../TestUtil.h"
#include "analyses/Comandi.h"
#include "base/AtomicFile.h"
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
    s.Tabella_TXT = TabellaCollisioni(RigheCollisione{}, NumberFormat::Comma);
    salvaTabellaCollisioni(s, dir / "zero.txt");
    EXPECT_EQ(leggiFile(dir / "zero.txt"), Intestazione + "\n");

    // Rows with a hit on the right: the first and the last column filled, empty cells between.
    RigheCollisione righe(3);
    for (int k = 0; k < 3; ++k) {
        righe[size_t(k)].Istante = k + 0.5;
        UrtoRiga& dx = righe[size_t(k)].Urti[2];
        dx.Trovato = true;
        dx.ChiaveAltro = "E" + std::to_string(k);
        dx.Ec = 10 + k;
    }
    s.Tabella_TXT = TabellaCollisioni(righe, NumberFormat::Comma);
    salvaTabellaCollisioni(s, dir / "tre.txt");
    std::string expected = Intestazione + "\n";
    for (int k = 0; k < 3; ++k)
        expected += std::to_string(k) + ",5\t\t0\t0" + std::string(13, '\t') + "0\tE" + std::to_string(k) +
                    "\t0\t0\t0\t0\t\t\t0\t\t\t0\t0\t\t\t0\t\t\t\t\t0\t1" + std::to_string(k) + "\n";
    EXPECT_EQ(leggiFile(dir / "tre.txt"), expected);
}

TEST(SalvaTabellaCollisioni, ProgressEveryTenRows)
{
    CartellaTemporanea dir;
    Sessione s;
    ProgressoRegistra ui;
    s.Ui = &ui;
    s.Tabella_TXT = TabellaCollisioni(RigheCollisione(25), NumberFormat::Comma);
    salvaTabellaCollisioni(s, dir / "t.txt");
    EXPECT_EQ(ui.intervalli, (std::vector<std::pair<long long, long long>>{{0, 25}}));
    EXPECT_EQ(ui.posizioni, (std::vector<long long>{0, 10, 20, 25}));
    EXPECT_EQ(ui.eventi, 3);
}

// On a real run: the saved file holds, byte for byte, every row formatted whole and joined as
// the table used to be kept, in the numbers' format of the end of the run, whatever the
// session's format became afterwards.
TEST(SalvaTabellaCollisioni, RealRunSavedAsFormattedWholeInTheRunsFormat)
{
    const fs::path sorgente = datiCondivisi() / "replications";
    LP_NEEDS_SHARED_DATA(sorgente);
    CartellaTemporanea dir;
    const fs::path dati = dir / "roundabout_seed42.txt";
    fs::copy_file(sorgente / "kestrel" / "roundabout_seed42.txt", dati);
    Sessione s;
    s.Campi.NonMostrareLaTabella = false;
    caricaTraiettorieKestrel(s, dati.string());
    caricaRete(s, (sorgente / "network.txt").string());
    analisiSingola(s);
    const NumberFormat::Format formatoRun = s.Formato;
    ASSERT_EQ(formatoRun, NumberFormat::Comma);
    const RigheCollisione& righe = s.Tabella_TXT.collisioni();
    ASSERT_GT(righe.size(), 100u);
    ASSERT_EQ(s.Tabella_TXT.righe(), righe.size());

    const auto unisci = [](const auto& campi) {
        std::string riga;
        for (size_t c = 0; c < campi.size(); ++c) {
            if (c > 0) riga += '\t';
            riga += campi[c];
        }
        return riga;
    };
    std::vector<std::string> intere{unisci(TitoliTabella)};
    std::vector<std::string> conPunto{intere[0]};
    for (const RigaCollisione& r : righe) {
        intere.push_back(unisci(formattaRiga(r, formatoRun)));
        conPunto.push_back(unisci(formattaRiga(r, NumberFormat::Point)));
    }
    writeLinesAtomically((dir / "intera.txt").string(), intere);
    writeLinesAtomically((dir / "punto.txt").string(), conPunto);
    const std::string attesa = leggiFile(dir / "intera.txt");
    // The fixture must tell the two formats apart.
    ASSERT_NE(attesa, leggiFile(dir / "punto.txt"));

    salvaTabellaCollisioni(s, (dir / "tabella.txt").string());
    EXPECT_EQ(leggiFile(dir / "tabella.txt"), attesa);

    // The frequency tool or a reader may switch the session's format: the table stays as the
    // run left it, saved and shown.
    s.Formato = NumberFormat::Point;
    salvaTabellaCollisioni(s, (dir / "dopo.txt").string());
    EXPECT_EQ(leggiFile(dir / "dopo.txt"), attesa);
    EXPECT_EQ(s.Tabella_TXT.formato(), formatoRun);
    for (size_t k : {size_t(0), righe.size() / 2, righe.size() - 1}) {
        std::string riga;
        s.Tabella_TXT.aggiungiRiga(k, riga);
        EXPECT_EQ(riga, intere[k + 1]) << "row " << k;
    }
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
