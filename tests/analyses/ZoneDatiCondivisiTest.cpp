#include "analyses/AnalisiZone.h"
#include "analyses/Comandi.h"
#include "base/NumberFormat.h"
#include "OccorrenzeFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

/// The values of a matrix file, read on their own: rows after the heading line, fields after
/// the row heading, a comma as decimal separator.
std::vector<std::vector<double>> matrice(const fs::path& p)
{
    std::vector<std::vector<double>> m;
    const std::vector<std::string> linee = leggiRighe(p);
    for (size_t r = 1; r < linee.size(); ++r) {
        std::vector<double> riga;
        size_t inizio = linee[r].find('\t');
        while (inizio != std::string::npos) {
            const size_t fine = linee[r].find('\t', inizio + 1);
            std::string campo = linee[r].substr(inizio + 1, fine == std::string::npos ? std::string::npos
                                                                                       : fine - inizio - 1);
            std::replace(campo.begin(), campo.end(), ',', '.');
            riga.push_back(std::stod(campo));
            inizio = fine;
        }
        m.push_back(riga);
    }
    return m;
}

double numero(const std::string& testo)
{
    std::string t = testo;
    std::replace(t.begin(), t.end(), ',', '.');
    return std::stod(t);
}

struct Attesi {
    double somma = 0, media = 0, massimo = 0;
};

/// Sum, mean of the non-zero cells and largest value of the cells [c0, c1] x [r0, r1].
Attesi combina(const std::vector<std::vector<double>>& m, size_t c0, size_t c1, size_t r0, size_t r1)
{
    Attesi a;
    long n = 0;
    for (size_t r = r0; r <= r1; ++r)
        for (size_t c = c0; c <= c1; ++c) {
            const double v = m.at(r).at(c);
            a.somma += v;
            if (v != 0) {
                a.media += v;
                ++n;
            }
            a.massimo = std::max(a.massimo, v);
        }
    if (n > 0) a.media /= double(n);
    return a;
}

void vicino(double atteso, const std::string& testo, const std::string& dove)
{
    EXPECT_NEAR(numero(testo), atteso, 1e-9 * std::max(1.0, std::fabs(atteso))) << dove;
}

} // namespace

// A pooled analysis of the three replications, then zones over its "Tabelle" folder: one zone
// over the whole grid gives the sum (mean, largest) of every matrix, four quadrants add up to
// it, and the flow over the whole grid counts every vehicle of every dataset.
TEST(ZoneDatiCondivisi, ZonesOverAPooledAnalysisAgreeWithItsMatrices)
{
    const fs::path sorgente = datiCondivisi() / "replications";
    LP_NEEDS_SHARED_DATA(sorgente / "kestrel");
    CartellaTemporanea cartella;
    const fs::path dir = cartella.path();
    fs::create_directories(dir / "kestrel");
    for (const auto& e : fs::directory_iterator(sorgente / "kestrel"))
        fs::copy_file(e.path(), dir / "kestrel" / e.path().filename());

    Sessione s;
    caricaTraiettorieKestrel(s, (dir / "kestrel" / "roundabout_seed41.txt").string());
    caricaRete(s, (sorgente / "network.txt").string());
    analisiMultipla(s);
    ASSERT_EQ(s.Dataset.ListaFile.size(), 3u);

    const fs::path tabelle = dir / "kestrel" / "Tabelle";
    const auto collisioni = matrice(tabelle / FileGrigliaCollisioni.Nome);
    ASSERT_FALSE(collisioni.empty());
    const size_t colonne = collisioni[0].size(), righeGriglia = collisioni.size();
    ASSERT_GT(colonne, 2u);
    ASSERT_GT(righeGriglia, 2u);

    // Grid size 5 m at 2 px/m: 10 px per cell. Quadrants split at column cx and row cy.
    const int cx = int(colonne / 2), cy = int(righeGriglia / 2);
    const int larghezza = int(colonne) * 10, altezza = int(righeGriglia) * 10;
    s.Zone = {Zona{"Tutto", 0, 0, larghezza, altezza},
              Zona{"NO", 0, 0, cx * 10, cy * 10},
              Zona{"NE", cx * 10, 0, larghezza - cx * 10, cy * 10},
              Zona{"SO", 0, cy * 10, cx * 10, altezza - cy * 10},
              Zona{"SE", cx * 10, cy * 10, larghezza - cx * 10, altezza - cy * 10}};
    s.CampiZone.LatoArea_TXT = "5";
    s.CampiZone.scala_TXT = "2";
    s.CampiZone.deltaTempo_TXT = "0,5";  // the datasets' time step
    s.CampiZone.AnalizzaFlussi = true;
    s.CartellaAnalisiPrecedente = tabelle.string();
    analizzaZone(s);

    const TabellaZone& t = s.Tabella_Zone_TXT;
    ASSERT_EQ(t.size(), 4u + s.Zone.size());
    const std::vector<std::string>& tutto = t[4];
    EXPECT_EQ(tutto[1], "Tutto");
    EXPECT_EQ(tutto[4], std::to_string(colonne * 5));
    EXPECT_EQ(tutto[5], std::to_string(righeGriglia * 5));

    std::vector<const FileGrigliaZone*> file;
    for (const FileGrigliaZone& f : FileGrigliaQuantita) file.push_back(&f);
    file.push_back(&FileGrigliaCollisioni);
    const size_t quadranti[4][4] = {{0, size_t(cx) - 1, 0, size_t(cy) - 1},
                                    {size_t(cx), colonne - 1, 0, size_t(cy) - 1},
                                    {0, size_t(cx) - 1, size_t(cy), righeGriglia - 1},
                                    {size_t(cx), colonne - 1, size_t(cy), righeGriglia - 1}};
    for (const FileGrigliaZone* f : file) {
        const auto m = matrice(tabelle / f->Nome);
        ASSERT_EQ(m.size(), righeGriglia) << f->Nome;
        const Attesi intera = combina(m, 0, colonne - 1, 0, righeGriglia - 1);
        const size_t col = size_t(f->Colonna);
        switch (f->Modo) {
        case Combinazione::Somma: vicino(intera.somma, tutto[col], f->Nome); break;
        case Combinazione::MediaNonNulli: vicino(intera.media, tutto[col], f->Nome); break;
        case Combinazione::Massimo: EXPECT_EQ(numero(tutto[col]), intera.massimo) << f->Nome; break;
        }
        double parti = 0, massimo = 0;
        for (size_t q = 0; q < 4; ++q) {
            const auto& b = quadranti[q];
            const Attesi a = combina(m, b[0], b[1], b[2], b[3]);
            const std::string& cella = t[5 + q][col];
            if (f->Modo == Combinazione::Somma) vicino(a.somma, cella, f->Nome + std::string(" quadrant"));
            if (f->Modo == Combinazione::MediaNonNulli) vicino(a.media, cella, f->Nome + std::string(" quadrant"));
            if (f->Modo == Combinazione::Massimo) {
                EXPECT_EQ(numero(cella), a.massimo) << f->Nome;
            }
            parti += numero(cella);
            massimo = std::max(massimo, numero(cella));
        }
        if (f->Modo == Combinazione::Somma) vicino(intera.somma, NumberFormat::formatGeneral(parti, s.Formato), f->Nome);
        if (f->Modo == Combinazione::Massimo) {
            EXPECT_EQ(massimo, intera.massimo) << f->Nome;
        }
    }
    // The analysis found collisions, and the pooled grid holds them.
    EXPECT_GT(numero(tutto[14]), 0);
    EXPECT_GT(numero(tutto[6]), 0);
    vicino(numero(tutto[11]) + numero(tutto[12]), tutto[13], "Dead+Injured");

    // Every vehicle of the three replications (99, 94 and 105) lies in the whole grid from its
    // first record: the mean flow is 298 / 3 -> 99, and its time covers every record (7758,
    // 6839 and 10008 rows of 0,5 s) spread over the 298 vehicles.
    EXPECT_EQ(tutto[15], "99");
    vicino((7758 + 6839 + 10008) * 0.5 / 298, tutto[16], "Travel time");
    for (size_t q = 0; q < 4; ++q) EXPECT_LE(std::stoi(t[5 + q][15]), 99) << q;
    EXPECT_TRUE(s.Dataset.AnalisiMultiplaInCorso);

    // The saved table and the export carry the same cells, tab-joined.
    const fs::path tabella = dir / "zone.txt", esportata = dir / "export.txt";
    salvaTabellaZone(s, tabella.string());
    esportaTabellaZone(s, esportata.string());
    const auto linee = leggiRighe(tabella), esportate = leggiRighe(esportata);
    ASSERT_EQ(linee.size(), 3u + s.Zone.size());
    ASSERT_EQ(esportate.size(), 1u + s.Zone.size());
    for (size_t k = 0; k < s.Zone.size(); ++k) EXPECT_EQ(linee[3 + k], esportate[1 + k]);
    EXPECT_EQ(linee[3].substr(0, 6), "Tutto\t");
}
