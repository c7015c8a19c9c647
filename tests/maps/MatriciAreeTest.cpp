#include "GrigliaDiProva.h"

#include "maps/MatriciAree.h"
#include "maps/Pittura.h"
#include "base/AtomicFile.h"
#include "base/Errors.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

TEST(MatriciAree, WorkedExampleOfTheCountMatrix)
{
    Griglia g = grigliaVuota(2, 1, 5);
    g.GrigliaNumero[g.indice(0, 1, 0)] = 3;  // three front collisions
    g.GrigliaNumero[g.indice(1, 0, 1)] = 1;  // one left drift
    const ValoriAree v = valoriCollisioni(g);
    EXPECT_EQ(testoMatrice("VehicleVehicle", v.Valori[VeicoloVeicolo], v.Righe, v.Colonne, g.LatoArea, NumberFormat::Comma),
              "VehicleVehicle\t0\t5\t10\n"
              "0\t0,0\t3,0\t0,0\n"
              "5\t1,0\t0,0\t0,0\n");
    EXPECT_EQ(testoMatrice("VehicleObject", v.Valori[VeicoloOstacolo], v.Righe, v.Colonne, g.LatoArea, NumberFormat::Comma),
              "VehicleObject\t0\t5\t10\n0\t0,0\t0,0\t0,0\n5\t0,0\t0,0\t0,0\n");
}

TEST(MatriciAree, EdgesRoundHalfAwayAndEnergiesKeepOneDecimal)
{
    Griglia g = grigliaVuota(1, 1, 2.5);
    g.GrigliaEnergia[g.indice(1, 1, 2)] = 10000;
    g.GrigliaEnergia[g.indice(0, 0, 3)] = 0.05;
    const ValoriAree v = valoriEnergia(g);
    EXPECT_EQ(testoMatrice("Total", v.Valori[Totale], v.Righe, v.Colonne, g.LatoArea, NumberFormat::Comma),
              "Total\t0\t3\n0\t0,1\t0,0\n3\t0,0\t10000,0\n");
}

TEST(MatriciAree, ExtraMatricesCombineTheFourKinds)
{
    Griglia g = grigliaVuota(1, 0, 5);
    // Cell (0, 1): three raw collisions, two kinds.
    const size_t a = g.indice(0, 1, 0), b = g.indice(0, 1, 3);
    g.NumeroGrezzo[a] = 2;
    g.NumeroGrezzo[b] = 1;
    g.EnergiaGrezza[a] = 300;
    g.EnergiaGrezza[b] = 150;
    g.EnergiaMax[a] = 200;
    g.EnergiaMax[b] = 150;
    g.SommaDeltaV[a] = 20;
    g.SommaDeltaV[b] = 10.5;
    // One dataset: the averaged and the raw speed-change sums agree.
    g.SommaDeltaVGrezza[a] = 20;
    g.SommaDeltaVGrezza[b] = 10.5;
    g.SommaMorti[a] = 0.12345;
    g.SommaFeriti[b] = 0.5;
    const auto extra = matriciExtra(g);
    ASSERT_EQ(extra.size(), 6u);
    const QuantitaExtra quantita[] = {QuantitaExtra::EnergiaMedia,          QuantitaExtra::EnergiaMax,
                                      QuantitaExtra::VettoreVelocitaTotale, QuantitaExtra::VettoreVelocitaMedia,
                                      QuantitaExtra::Morti,                 QuantitaExtra::Feriti};
    const char* attesi[] = {"0,0\t150,0", "0,0\t200,0", "0,0\t30,5", "0,0\t10,2", "0,0000\t0,1235", "0,0000\t0,5000"};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(extra[i].Quantita, quantita[i]);
        EXPECT_EQ(testoMatrice("Total", extra[i].Valori, 1, 2, 5, NumberFormat::Comma, extra[i].Formato),
                  std::string("Total\t0\t5\n0\t") + attesi[i] + "\n")
            << i;
    }
}

TEST(MatriciAree, HeaderWordsOfTheMapKinds)
{
    EXPECT_STREQ(intestazioneMatrice(VeicoloVeicolo), "VehicleVehicle");
    EXPECT_STREQ(intestazioneMatrice(VeicoloOstacolo), "VehicleObject");
    EXPECT_STREQ(intestazioneMatrice(Totale), "Total");
}

TEST(MatriciAree, WritesReplaceFilesAndFailuresNameThePath)
{
    CartellaTemporanea dir;
    const std::string cartella = dir.path() + "/Tabelle";
    createFolder(cartella);
    createFolder(cartella);  // already there: fine
    writeFileAtomically(cartella + "/a.txt", "long old content\n");
    writeFileAtomically(cartella + "/a.txt", "x\n");
    std::ifstream in(cartella + "/a.txt", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(ss.str(), "x\n");
    // One level only: a missing parent folder is an error.
    try {
        createFolder(dir.path() + "/missing/Tabelle");
        FAIL() << "no error";
    } catch (const IoError& e) {
        EXPECT_NE(std::string(e.what()).find("missing/Tabelle"), std::string::npos) << e.what();
    }
    EXPECT_THROW(writeFileAtomically(dir.path() + "/missing/a.txt", "x"), IoError);
    EXPECT_THROW(salvaPng(QImage(4, 4, QImage::Format_RGB32), dir.path() + "/missing/a.png"), IoError);
}
