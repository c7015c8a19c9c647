#include "model/StatoDataset.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {
Veicolo vehicleAt(double t)
{
    Veicolo v;
    v.Istante = t;
    return v;
}

// Buckets rows through the builder the way a reader does.
ListeIstanti bucket(double dt, const std::vector<double>& times)
{
    ListeIstanti ist;
    CostruttoreIstanti b(ist, dt, times.front(), NumberFormat::Point);
    for (double t : times) {
        size_t k = b.colloca(t);
        ist[k].Voci.push_back({"1", vehicleAt(t)});
    }
    return ist;
}
} // namespace

TEST(Bucketing, LeadingAndMissingInstantsAndBackwardsTimes)
{
    // First time 2.0, step 0.5: four leading empty instants.
    ListeIstanti a = bucket(0.5, {2.0, 2.0, 2.5});
    ASSERT_EQ(a.size(), 6u);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(a[size_t(i)].Voci.empty());
    EXPECT_EQ(a[4].count(), 2);
    EXPECT_EQ(a[5].count(), 1);

    // 0, 0.5, 2.0: instants 2 and 3 stay empty; a time going back joins the current list.
    ListeIstanti b = bucket(0.5, {0, 0.5, 2.0, 1.0});
    ASSERT_EQ(b.size(), 5u);
    EXPECT_TRUE(b[2].Voci.empty());
    EXPECT_TRUE(b[3].Voci.empty());
    EXPECT_EQ(b[4].count(), 2);
}

TEST(Bucketing, RepeatedAdditionsOfTheStepDoNotDrift)
{
    std::vector<double> times;
    for (int i = 0; i <= 30; ++i) {
        double t = i / 10.0;  // what the file says: 0,8 is 0.8
        times.push_back(t);
        times.push_back(t);
    }
    ListeIstanti ist = bucket(0.1, times);
    ASSERT_EQ(ist.size(), 31u);
    for (const auto& l : ist) EXPECT_EQ(l.count(), 2);
}

TEST(Bucketing, RejectsStepsThatCannotAdvance)
{
    ListeIstanti ist;
    EXPECT_THROW(CostruttoreIstanti(ist, 0.5, 1e9, NumberFormat::Point), std::runtime_error);
    ListeIstanti ist2;
    CostruttoreIstanti b(ist2, 0.0, 0.0, NumberFormat::Point);
    b.colloca(0);
    EXPECT_EQ(b.colloca(0), 0u);
    EXPECT_THROW(b.colloca(1), std::runtime_error);
    ListeIstanti ist3;
    CostruttoreIstanti c(ist3, 0.1, 0.0, NumberFormat::Point);
    c.colloca(0);
    EXPECT_THROW(c.colloca(1e9), std::runtime_error);
}

// Each jump is allowed, but a few rows far apart in time must not build tens of millions of
// instants (a placeholder record each): the load stops at the first time past the limit.
TEST(Bucketing, RejectsADatasetTooLongInInstants)
{
    ListeIstanti ist;
    CostruttoreIstanti b(ist, 1.0, 0.0, NumberFormat::Point, 100);
    b.colloca(0);
    b.colloca(60);
    EXPECT_EQ(b.colloca(99), 99u);  // 100 instants: the longest allowed
    try {
        b.colloca(100);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "the time 100 would make the dataset more than 100 instants long");
    }
    EXPECT_EQ(ist.size(), 100u) << "nothing opened for the rejected time";
}

TEST(CompletaDataset, PlaceholdersExtentsSizesAndGap)
{
    StatoDataset d;
    CostruttoreIstanti b(d.Istanti, 0.5, 0, NumberFormat::Point);
    Veicolo v = vehicleAt(0);
    v.Spigoli = {PuntoF{-5, -5}, PuntoF{30, 1}, PuntoF{30, 40}, PuntoF{-5, 40}};
    calcolaRiquadro(v);
    estendi(d, v);
    d.Istanti[b.colloca(0)].Voci.push_back({"7", v});
    Veicolo w = vehicleAt(2.0);
    d.Istanti[b.colloca(2.0)].Voci.push_back({"7", w});
    auto message = completaDataset(d, 0.5, NumberFormat::Point);
    ASSERT_EQ(d.Istanti.size(), 5u);
    const Veicolo& p = d.Istanti[2].veicolo(0);
    EXPECT_EQ(d.Istanti[2].chiave(0), "-1");
    EXPECT_EQ(p.Identificativo, -1);
    EXPECT_DOUBLE_EQ(p.Istante, 1.0);
    EXPECT_FLOAT_EQ(p.Spigoli[TopLeft].Y, 0.1f);
    EXPECT_EQ(p.MaxX, 0.0f);
    EXPECT_DOUBLE_EQ(d.EstensioneX, 40);
    EXPECT_DOUBLE_EQ(d.EstensioneY, 60);
    const DimensioniDisegno dimensioni = dimensioniDisegno(d.EstensioneX, d.EstensioneY, 2);
    EXPECT_EQ(dimensioni.Larghezza, 80);
    EXPECT_EQ(dimensioni.Altezza, 120);
    EXPECT_FALSE(message.has_value());
    EXPECT_EQ(d.segnaposto(), 3);
}

TEST(CompletaDataset, ReportsOnlyTheFirstGap)
{
    StatoDataset d;
    d.Istanti.resize(4);
    const double times[] = {0, 0.5, 2.0, 5.0};
    for (int i = 0; i < 4; ++i) d.Istanti[size_t(i)].Voci.push_back({"1", vehicleAt(times[i])});
    auto message = completaDataset(d, 0.5, NumberFormat::Point);
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(*message, "ATTENZIONE.\r\nProblema tra gli intervalli: 2...0.5");
}

TEST(ElencaFile, SortedIgnoringCaseHiddenAndOtherExtensionsLeftOut)
{
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / "lp_elenca_test";
    fs::remove_all(dir);
    fs::create_directories(dir / "sub.txt");
    for (const char* n : {"b.txt", "A.txt", "a.txt", ".h.txt", "c.TXT", "d.csv"}) std::ofstream(dir / n) << "x";
    EXPECT_EQ(elencaFile(dir.string(), ".txt"), (std::vector<std::string>{"A.txt", "a.txt", "b.txt"}));
    fs::remove_all(dir);
}

// A dataset with ids of its own (SUMO) names a vehicle by the id its key stands for, and a
// name typed by the user leads back to that key; without such ids keys are names.
TEST(StatoDataset, VehicleNamesAndKeysOfASourceWithItsOwnIds)
{
    StatoDataset d;
    d.NomiVeicoli = {"flow.0", "2", "1"};
    struct Caso {
        const char* chiave;
        const char* nome;
    };
    const Caso casi[] = {{"1", "flow.0"}, {"2", "2"}, {"3", "1"}, {"4", "4"}, {"0", "0"}, {"02", "02"}, {"-1", "-1"},
                         {"", ""}, {"99999999999999999999", "99999999999999999999"}};
    for (const Caso& c : casi) EXPECT_EQ(d.nomeDaChiave(c.chiave), c.nome) << c.chiave;
    // Numeric ids are the source's: "1" is the third vehicle, not the first.
    EXPECT_EQ(d.chiaveDaNome("1"), "3");
    EXPECT_EQ(d.chiaveDaNome("flow.0"), "1");
    EXPECT_EQ(d.chiaveDaNome("FLOW.0"), "FLOW.0");
    EXPECT_EQ(d.chiaveDaNome("7"), "7");

    const StatoDataset kestrel;
    EXPECT_EQ(kestrel.nomeDaChiave("12"), "12");
    EXPECT_EQ(kestrel.chiaveDaNome("12"), "12");
}
