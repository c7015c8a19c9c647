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
    EXPECT_EQ(CostruttoreIstanti::MaxIstanti, 10 * CostruttoreIstanti::MaxNuoviIstanti);
}
