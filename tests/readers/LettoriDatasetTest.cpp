#include "TestSupport.h"

#include "readers/LettoreHighD.h"
#include "readers/LettoreNgsim.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const Veicolo* trova(const DatasetLetto& d, size_t istante, int32_t id)
{
    for (const Voce& v : d.Dataset.Istanti.at(istante).Voci)
        if (v.V.Identificativo == id) return &v.V;
    return nullptr;
}

void centroAtteso(const Veicolo& v, double x, double y)
{
    double cx = 0, cy = 0;
    for (const PuntoF& p : v.Spigoli) cx += p.X / 4.0, cy += p.Y / 4.0;
    EXPECT_NEAR(cx, x, 1e-4);
    EXPECT_NEAR(cy, y, 1e-4);
}

} // namespace

TEST(LettoreHighD, FramesAtTheRecordingRateBoxesTurnedAboutTheirCentre)
{
    const DatasetLetto r = leggiHighD(fixture("highd/01_tracks.csv"), 1);
    // 25 Hz from the recording meta; frames 1..4 are instants 0..3.
    EXPECT_EQ(r.PassoTemporale, 0.04);
    ASSERT_EQ(r.Dataset.Istanti.size(), 4u);
    EXPECT_EQ(r.Dataset.Istanti[0].count(), 2);  // the truck enters at frame 2
    EXPECT_DOUBLE_EQ(r.Dataset.Istanti[3].veicolo(0).Istante, 0.12);

    // Car 1 drives to +x: heading 0, its box unturned; the image frame moved by (10, 20).
    const Veicolo* a = trova(r, 0, 1);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->AngoloRotazione, 0);
    EXPECT_NEAR(a->MinX, 110.0f, 1e-4);
    EXPECT_NEAR(a->MinY, 42.0f, 1e-4);
    EXPECT_NEAR(a->MaxX, 114.24f, 1e-4);
    EXPECT_NEAR(a->MaxY, 43.92f, 1e-4);
    EXPECT_DOUBLE_EQ(a->Velocita, 32 * 3.6);
    EXPECT_EQ(a->LunghezzaSagoma, 4.24);
    EXPECT_EQ(a->LarghezzaSagoma, 1.92);
    EXPECT_EQ(a->Corsia, 6);

    // Car 2 (direction 1) heads to -x and drifts: atan2(0.4, -30); the centre stays the box's.
    const Veicolo* b = trova(r, 0, 2);
    ASSERT_NE(b, nullptr);
    EXPECT_NEAR(b->AngoloRotazione, 180 - std::atan2(0.4, 30) * 180 / M_PI, 1e-9);
    centroAtteso(*b, 300 + 4.04 / 2 + 10, 10 + 1.82 / 2 + 20);
    // Its front is towards -x: TopRight (the front's left corner) lies left of TopLeft.
    EXPECT_LT(b->Spigoli[TopRight].X, b->Spigoli[TopLeft].X);

    // The standing truck of direction 2 heads along +x.
    EXPECT_EQ(trova(r, 1, 3)->AngoloRotazione, 0);
}

TEST(LettoreHighD, EveryNFramesKeepsOneInNFromTheFirst)
{
    const DatasetLetto r = leggiHighD(fixture("highd/01_tracks.csv"), 2);
    // Frames 1 and 3 at 25 / 2 Hz.
    EXPECT_EQ(r.PassoTemporale, 0.08);
    ASSERT_EQ(r.Dataset.Istanti.size(), 2u);
    EXPECT_EQ(r.Dataset.Istanti[1].count(), 3);
    EXPECT_NEAR(trova(r, 1, 1)->MinX, 110.0f + 2 * 1.28f, 1e-4);
    EXPECT_THROW(leggiHighD(fixture("highd/01_tracks.csv"), 0), CommandError);
}

TEST(LettoreHighD, MissingMetaFilesAreNamed)
{
    const std::string tracks = fixture("malformed/highd_senza_meta/01_tracks.csv");
    try {
        leggiHighD(tracks, 1);
        FAIL() << "loaded without its tracks meta file";
    } catch (const IoError& e) {
        EXPECT_NE(std::string(e.what()).find("01_tracksMeta.csv is missing"), std::string::npos) << e.what();
    }
    EXPECT_EQ(metaRegistrazioneHighD("/d/07_tracks.csv"), "/d/07_recordingMeta.csv");
}

TEST(LettoreNgsim, FeetToMetresHeadingsFromPositionsRepeatsCounted)
{
    const DatasetLetto r = leggiNgsim(fixture("ngsim/ngsim_piccolo.csv"));
    EXPECT_EQ(r.PassoTemporale, 0.1);
    ASSERT_EQ(r.Dataset.Istanti.size(), 4u);  // frames 100..103
    ASSERT_TRUE(r.Messaggio.has_value());
    EXPECT_NE(r.Messaggio->find("1 righe ripetute"), std::string::npos) << *r.Messaggio;
    EXPECT_EQ(r.Dataset.Istanti[1].count(), 2);  // the repeated row of vehicle 7 kept once

    const Veicolo* v7 = trova(r, 0, 7);
    ASSERT_NE(v7, nullptr);
    EXPECT_NEAR(v7->LunghezzaSagoma, 15 * 0.3048, 1e-12);
    EXPECT_NEAR(v7->LarghezzaSagoma, 6 * 0.3048, 1e-12);
    EXPECT_NEAR(v7->Velocita, 50 * 0.3048 * 3.6, 1e-9);
    // The first frame looks ahead: straight along the road.
    EXPECT_EQ(v7->AngoloRotazione, 0);
    // Frame 102 moved 3 ft across and 5 ft along: the heading of that step.
    EXPECT_NEAR(trova(r, 2, 7)->AngoloRotazione, std::atan2(3.0, 5.0) * 180 / M_PI, 1e-9);
    // Frame 103 moved straight again.
    EXPECT_NEAR(trova(r, 3, 7)->AngoloRotazione, 0, 1e-9);

    // Vehicle 9 stands for two frames, then moves across (+Local_X): both standing frames take
    // the heading of its first move, 90 degrees in the Y-down frame.
    EXPECT_NEAR(trova(r, 1, 9)->AngoloRotazione, 90, 1e-9);
    EXPECT_NEAR(trova(r, 2, 9)->AngoloRotazione, 90, 1e-9);

    // The front centre's along-road position is the box's front: length behind it.
    const Veicolo* primo = trova(r, 0, 7);
    EXPECT_NEAR(primo->MaxX - primo->MinX, 15 * 0.3048, 1e-4);
}

TEST(LettoreNgsim, TextInANumberColumnNamesLineAndColumn)
{
    const std::string path = fixture("malformed/ngsim_testo_in_numero.csv");
    const std::string m = messaggioParseError([&] { leggiNgsim(path); });
    EXPECT_NE(m.find(path + ", line 5, column 'Local_Y': 'cento' is not a valid number"), std::string::npos) << m;
    CartellaTemporanea dir;
    const std::string senza = dir.scrivi("s.csv", "Vehicle_ID,Frame_ID,Local_X\n1,2,3\n");
    EXPECT_NE(messaggioParseError([&] { leggiNgsim(senza); }).find("line 1, column 'Local_Y': the column is missing"),
              std::string::npos);
}
