#include "OccorrenzeFixture.h"

#include "analyses/NomiFile.h"
#include "analyses/Occorrenze.h"
#include "base/Errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>

namespace {

/// The pairwise scan the counting replaces: first-occurrence order, exact equality.
TabellaOccorrenze contaLetterale(const std::vector<float>& v)
{
    TabellaOccorrenze t;
    for (size_t i = 0; i < v.size(); ++i) {
        if (std::find(t.Valori.begin(), t.Valori.end(), double(v[i])) != t.Valori.end()) continue;
        t.Valori.push_back(v[i]);
        t.Conteggi.push_back(0);
        for (float w : v)
            if (w == v[i]) ++t.Conteggi.back();
    }
    return t;
}

struct SessioneOccorrenze {
    CartellaTemporanea cartella;
    Sessione s;
    SessioneOccorrenze() { s.Dataset.CartellaDataset = cartella.path(); }
    std::string tabella(const std::string& nome) const
    {
        return leggiFile(fileOccorrenze(s.Dataset.CartellaDataset, nome, suffissoUscite(s.Campi)));
    }
};

} // namespace

TEST(Occorrenze, RoundingStepsHalvesToEven)
{
    struct Case { float value; int32_t step; float expected; };
    const Case cases[] = {
        {1234, 1000, 1000}, {1499, 1000, 1000}, {1500, 1000, 2000}, {2500, 1000, 2000}, {2600, 1000, 3000},
        {2.5f, 1, 2},       {3.5f, 1, 4},       {-2.5f, 1, -2},     {0.4f, 1, 0},       {15, 10, 20},
        {25, 10, 20},       {35, 10, 40},       {-1500, 1000, -2000}, {49999, 100000, 0}, {449.99f, 1000, 0},
    };
    for (const Case& c : cases) {
        std::vector<float> v{c.value};
        arrotondaOccorrenze(v, c.step);
        EXPECT_EQ(v[0], c.expected) << c.value << " step " << c.step;
        EXPECT_FALSE(std::signbit(v[0]) && v[0] == 0) << "no negative zero from " << c.value;
    }
}

TEST(Occorrenze, RoundingStepText)
{
    EXPECT_EQ(passoOccorrenze("1000"), 1000);
    EXPECT_EQ(passoOccorrenze("1"), 1);
    EXPECT_EQ(passoOccorrenze("250"), 250);  // typed text that selects no item
    for (const char* bad : {"", "abc", "0", "-10", "1,5"}) EXPECT_THROW(passoOccorrenze(bad), CommandError) << bad;
}

TEST(Occorrenze, CountingKeepsFirstOccurrenceOrderAndCounts)
{
    std::mt19937 gen(7);
    std::uniform_int_distribution<int> d(-20, 20);
    std::vector<float> v(3000);
    for (float& x : v) x = float(d(gen)) * 0.5f;
    v.push_back(-0.0f);  // equal to +0: one distinct value
    TabellaOccorrenze t;
    contaOccorrenze(v, t, interazioneNulla());
    const TabellaOccorrenze atteso = contaLetterale(v);
    EXPECT_EQ(t.Valori, atteso.Valori);
    EXPECT_EQ(t.Conteggi, atteso.Conteggi);
}

TEST(Occorrenze, QuicksortGivesAscendingOrderWithCountsAttached)
{
    std::mt19937 gen(11);
    for (int n : {0, 1, 2, 3, 10, 1000}) {
        for (int ordine = 0; ordine < 3; ++ordine) {
            std::vector<double> valori(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i) valori[size_t(i)] = i * 3.0 - 100;
            if (ordine == 1) std::reverse(valori.begin(), valori.end());
            if (ordine == 2) std::shuffle(valori.begin(), valori.end(), gen);
            TabellaOccorrenze t;
            t.Valori = valori;
            for (double x : valori) t.Conteggi.push_back(int32_t(x) * 7);
            ordinaPerValore(t, 0, n - 1);
            std::vector<double> ordinati = valori;
            std::sort(ordinati.begin(), ordinati.end());
            EXPECT_EQ(t.Valori, ordinati) << "n " << n << " order " << ordine;
            for (size_t i = 0; i < t.Valori.size(); ++i) EXPECT_EQ(t.Conteggi[i], int32_t(t.Valori[i]) * 7);
        }
    }
}

TEST(Occorrenze, WritesTheThreeTablesAndConsoleLines)
{
    SessioneOccorrenze f;
    f.s.Risultati.EnergieTotali = {2600, 1234, 1500, 1499, 2500};
    f.s.Risultati.DurateTotali = {0.5f, 1.25f, 2.9f, 0.1f, 3};
    f.s.Risultati.GravitaTotali = {5200, 987.2f, 517.2f, 14990, 833.3f};
    f.s.Console = {"summary"};
    calcolaOccorrenze(f.s);

    EXPECT_TRUE(std::filesystem::is_directory(f.cartella.path() + "/Tabelle")) << "created when missing";
    EXPECT_EQ(f.tabella("Energia"), "Energia\tOccorrenze\n1000\t2\n2000\t2\n3000\t1\n");
    // Every duration rounds to 0 with the default step.
    EXPECT_EQ(f.tabella("Distrazione"), "Distrazione\tOccorrenze\n0\t5\n");
    EXPECT_EQ(f.tabella("Gravita"), "Gravita\tOccorrenze\n1000\t3\n5000\t1\n15000\t1\n");
    EXPECT_TRUE(std::filesystem::exists(f.cartella.path() + "/Tabelle/Occorrenze - Energia 3 L.0.txt"));

    ASSERT_EQ(f.s.Console.size(), 7u);
    EXPECT_EQ(f.s.Console[1], "");
    const std::regex tempo("\\d\\d:\\d\\d:\\d\\d");
    const char* nomi[] = {"Energia", "Distrazione", "Gravita"};
    for (int q = 0; q < 3; ++q) {
        const std::string& riga = f.s.Console[size_t(2 + 2 * q)];
        const std::string testa = std::string("Occorrenze ") + nomi[q] + ":\t";
        ASSERT_EQ(riga.compare(0, testa.size(), testa), 0) << riga;
        EXPECT_TRUE(std::regex_match(riga.substr(testa.size()), tempo)) << riga;
    }
    // The rounded values replace the run's values.
    EXPECT_EQ(f.s.Risultati.EnergieTotali, (ListaF{3000, 1000, 2000, 1000, 2000}));
}

TEST(Occorrenze, RoundedValuesStayInThePooledLists)
{
    SessioneOccorrenze f;
    f.s.Risultati.EnergieTotali = {1234, 1499, 1500};
    calcolaOccorrenze(f.s);
    f.s.Campi.ArrotondaOccorrenze_LST = "1";
    calcolaOccorrenze(f.s);
    EXPECT_EQ(f.tabella("Energia"), "Energia\tOccorrenze\n1000\t2\n2000\t1\n");
}

TEST(Occorrenze, RunWithoutCollisionsWritesTitleLinesOnly)
{
    SessioneOccorrenze f;
    calcolaOccorrenze(f.s);
    EXPECT_EQ(f.tabella("Energia"), "Energia\tOccorrenze\n");
    EXPECT_EQ(f.tabella("Distrazione"), "Distrazione\tOccorrenze\n");
    EXPECT_EQ(f.tabella("Gravita"), "Gravita\tOccorrenze\n");
}

TEST(Occorrenze, FileNameUsesFieldTextsAndValuesUseTheSeparator)
{
    SessioneOccorrenze f;
    f.s.Formato = NumberFormat::Comma;
    f.s.Campi.TempoDistrazione_TXT = "2,5";
    f.s.Campi.LimiteEnergiaMinima_TXT = "100";
    f.s.Campi.ArrotondaOccorrenze_LST = "1";
    f.s.Risultati.EnergieTotali = {3.5f, 1e16f, 2.5f};
    calcolaOccorrenze(f.s);
    EXPECT_EQ(leggiFile(f.cartella.path() + "/Tabelle/Occorrenze - Energia 2,5 L.100.txt"),
              "Energia\tOccorrenze\n2\t1\n4\t1\n1,00000002725642E16\t1\n");
}

TEST(Occorrenze, FolderThatCannotBeCreatedEndsTheComputation)
{
    SessioneOccorrenze f;
    f.s.Dataset.CartellaDataset = f.cartella.path() + "/missing/deeper";
    f.s.Risultati.EnergieTotali = {1};
    EXPECT_THROW(calcolaOccorrenze(f.s), IoError);
    EXPECT_TRUE(f.s.Console.empty()) << "no console line for a table that was not written";
}
