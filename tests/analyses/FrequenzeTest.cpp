#include "OccorrenzeFixture.h"

#include "analyses/Frequenze.h"
#include "analyses/NomiFile.h"
#include "base/Errors.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

constexpr const char* kEsempio = "Energia\tOccorrenze\n1000\t5\n2500\t1\n3000\t2\n600000\t2\n";

struct Frequenze : ::testing::Test {
    CartellaTemporanea cartella;
    InterazioneRegistrata ui;
    StatoFrequenze f;

    void apri(const std::string& testo)
    {
        const std::string path = cartella.file("tabella.txt");
        scriviFile(path, testo);
        apriFrequenze(f, path, ui);
    }
    std::vector<std::string> colonna(std::string RigaSoglia::*campo) const
    {
        std::vector<std::string> out;
        for (const RigaSoglia& r : f.Soglie_TAB) out.push_back(r.*campo);
        return out;
    }
};

using Testi = std::vector<std::string>;

bool rosso(QRgb c) { return c == qRgb(255, 0, 0); }

} // namespace

TEST_F(Frequenze, OpeningReadsValuesWithTheCommaAndReportsTheCount)
{
    apri("Energia\tOccorrenze\r\n1,5\t3\r\n\r\n-2\t1\r\n7E3\t2");
    EXPECT_EQ(f.Formato, NumberFormat::Comma);
    EXPECT_EQ(f.ValoriFrequenze, (std::vector<double>{1.5, 0, -2, 7000}));
    EXPECT_EQ(f.ConteggiFrequenze, (std::vector<int32_t>{3, 0, 1, 2}));
    EXPECT_EQ(f.Min_TXT, "-2");
    EXPECT_EQ(f.Max_TXT, "7000");
    EXPECT_EQ(ui.messaggi, Testi{"Caricati 4 valori"});
}

TEST_F(Frequenze, MalformedLinesNameFileLineAndKeepThePreviousDataset)
{
    apri(kEsempio);
    const StatoFrequenze prima = f;
    struct Case { const char* testo; const char* atteso; };
    const Case cases[] = {
        {"T\n1\t1\n2\n", "line 3"},          // one field
        {"T\n1\t1\n   \n", "line 3"},        // spaces are not an empty line
        {"T\n1.5\t1\n", "'1.5'"},            // a point where the comma is expected
        {"T\n1\t2,5\n", "'2,5'"},            // the count is a whole number
        {"T\nabc\t1\n", "'abc'"},
    };
    for (const Case& c : cases) {
        try {
            apri(c.testo);
            ADD_FAILURE() << "accepted " << c.testo;
        } catch (const ParseError& e) {
            EXPECT_NE(std::string(e.what()).find(c.atteso), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("tabella.txt"), std::string::npos) << e.what();
        }
        EXPECT_EQ(f.ValoriFrequenze, prima.ValoriFrequenze);
        EXPECT_EQ(f.Max_TXT, prima.Max_TXT);
    }
    EXPECT_THROW(apriFrequenze(f, cartella.file("absent.txt"), ui), IoError);
}

TEST_F(Frequenze, DefaultThresholdsClassifyTheWorkedExample)
{
    apri(kEsempio);
    soglieBaseFrequenze(f);
    analizzaFrequenze(f, 300, 400);
    EXPECT_EQ(colonna(&RigaSoglia::Frequenza), (Testi{"6", "2", "0", "0", "0", "2"}));
    EXPECT_EQ(colonna(&RigaSoglia::PercentualeFrequenza),
              (Testi{"60,000", "20,000", "0,000", "0,000", "0,000", "20,000"}));
    EXPECT_EQ(testoTabellaFrequenze(f), "Frequenza\t%Frequenza\tSoglie\n6\t60,000\t2500\n2\t20,000\t10000\n"
                                        "0\t0,000\t50000\n0\t0,000\t100000\n0\t0,000\t500000\n2\t20,000\t500000\n");
    EXPECT_EQ(f.Piramide_IMG.size(), QSize(300, 400));
}

TEST_F(Frequenze, UniformThresholdsFromMax)
{
    f.Max_TXT = "600";
    soglieUniformiFrequenze(f);
    EXPECT_EQ(colonna(&RigaSoglia::Soglia), (Testi{"100", "200", "300", "400", "500", "500"}));

    f.Formato = NumberFormat::Comma;
    f.Max_TXT = "1";
    pulisciTabellaFrequenze(f);
    aggiungiRigaFrequenze(f);
    aggiungiRigaFrequenze(f);
    soglieUniformiFrequenze(f);
    EXPECT_EQ(colonna(&RigaSoglia::Soglia), (Testi{"0,333333333333333", "0,666666666666667", "0,666666666666667"}));

    pulisciTabellaFrequenze(f);
    f.Soglie_TAB[0].Soglia = "7";
    soglieUniformiFrequenze(f);
    EXPECT_EQ(colonna(&RigaSoglia::Soglia), Testi{"7"}) << "one row: nothing to spread";

    aggiungiRigaFrequenze(f);
    f.Max_TXT = "x";
    EXPECT_THROW(soglieUniformiFrequenze(f), CommandError);
}

TEST_F(Frequenze, CleanTableLeavesOneRowThatCollectsEverything)
{
    apri(kEsempio);
    soglieBaseFrequenze(f);
    pulisciTabellaFrequenze(f);
    ASSERT_EQ(f.Soglie_TAB.size(), 1u);
    f.Soglie_TAB[0].Soglia = "2600";  // values at most it and above it alike
    analizzaFrequenze(f, 200, 200);
    EXPECT_EQ(f.Soglie_TAB[0].Frequenza, "10");
    EXPECT_EQ(f.Soglie_TAB[0].PercentualeFrequenza, "100,000");
    // One red triangle, right down to the base.
    EXPECT_TRUE(rosso(f.Piramide_IMG.pixel(100, 175)));
    EXPECT_TRUE(rosso(f.Piramide_IMG.pixel(100, 30)));

    soglieBaseFrequenze(f);
    EXPECT_EQ(colonna(&RigaSoglia::Soglia), (Testi{"2500", "10000", "50000", "100000", "500000", "500000"}));
}

TEST_F(Frequenze, NoEntryInAnyClassGivesZeroSharesAndARedTriangle)
{
    apri("T\n5\t0\n6\t0\n");
    soglieBaseFrequenze(f);
    analizzaFrequenze(f, 200, 200);
    EXPECT_EQ(colonna(&RigaSoglia::PercentualeFrequenza), Testi(6, "0,000"));
    EXPECT_EQ(colonna(&RigaSoglia::Frequenza), Testi(6, "0"));
    EXPECT_TRUE(rosso(f.Piramide_IMG.pixel(100, 179))) << "no band lines at the base";
}

TEST_F(Frequenze, AThresholdThatDoesNotConvertLeavesTheTableAsItWas)
{
    apri(kEsempio);
    soglieBaseFrequenze(f);
    aggiungiRigaFrequenze(f);  // added and never filled
    const Testi prima = colonna(&RigaSoglia::Frequenza);
    try {
        analizzaFrequenze(f, 100, 100);
        FAIL();
    } catch (const CommandError& e) {
        EXPECT_NE(std::string(e.what()).find("row 7"), std::string::npos) << e.what();
    }
    EXPECT_EQ(colonna(&RigaSoglia::Frequenza), prima);
}

TEST_F(Frequenze, ValuesBetweenTheLastTwoBoundsAreNotCountedWithoutTheRepeat)
{
    apri(kEsempio);
    f.Soglie_TAB = {{"", "", "2000"}, {"", "", "3000"}, {"", "", "100000"}};
    analizzaFrequenze(f, 100, 100);
    EXPECT_EQ(colonna(&RigaSoglia::Frequenza), (Testi{"5", "3", "2"}));
    f.Soglie_TAB = {{"", "", "2000"}, {"", "", "2500"}, {"", "", "100000"}};
    analizzaFrequenze(f, 100, 100);
    EXPECT_EQ(colonna(&RigaSoglia::Frequenza), (Testi{"5", "1", "2"})) << "3000 lies in (2500, 100000]";
}

TEST_F(Frequenze, DeleteRowRemovesTheSelectedOrTheLastNeverTheOnlyOne)
{
    for (int i = 0; i < 6; ++i) f.Soglie_TAB[size_t(i)].Soglia = std::to_string(i);
    eliminaRigaFrequenze(f, 1);
    EXPECT_EQ(colonna(&RigaSoglia::Soglia), (Testi{"0", "2", "3", "4", "5"}));
    eliminaRigaFrequenze(f, -1);
    EXPECT_EQ(colonna(&RigaSoglia::Soglia), (Testi{"0", "2", "3", "4"}));
    for (int i = 0; i < 10; ++i) eliminaRigaFrequenze(f, 0);
    EXPECT_EQ(colonna(&RigaSoglia::Soglia), Testi{"4"});
}

TEST_F(Frequenze, SaveAllWritesPicturesAndTableBesideTheChosenName)
{
    apri(kEsempio);
    soglieBaseFrequenze(f);
    analizzaFrequenze(f, 320, 420);
    const std::string nome = cartella.file("Grafico.png");
    salvaTuttoFrequenze(f, nome, 500, 300);
    EXPECT_EQ(baseGraficiFrequenze(nome), cartella.file("Grafico"));
    EXPECT_EQ(leggiFile(cartella.file("Grafico soglie.txt")), testoTabellaFrequenze(f));
    const QImage piramide(QString::fromStdString(cartella.file("Grafico piramide.png")));
    const QImage grafico(QString::fromStdString(cartella.file("Grafico frequenze.png")));
    EXPECT_EQ(piramide.size(), QSize(320, 420));
    EXPECT_EQ(grafico.size(), QSize(500, 300));
    EXPECT_EQ(piramide.convertToFormat(QImage::Format_RGB32), f.Piramide_IMG.convertToFormat(QImage::Format_RGB32));

    salvaTabellaFrequenze(f, cartella.file("Soglie.txt"));
    EXPECT_EQ(leggiFile(cartella.file("Soglie.txt")), testoTabellaFrequenze(f));
    EXPECT_THROW(salvaTuttoFrequenze(f, cartella.file("missing/x.png"), 50, 50), IoError);
}
