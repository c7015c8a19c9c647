#include "TestSupport.h"

#include "base/Errors.h"
#include "base/NumberFormat.h"
#include "readers/LettoreKestrel.h"
#include "readers/LettoreSsam.h"
#include "readers/TabellaKestrel.h"

#include <gtest/gtest.h>

TEST(TabellaKestrel, ConvertedSsamTableMatchesGoldenFile)
{
    CartellaTemporanea dir;
    const DatasetLetto r = leggiSsam(fixture("ssam_esempio.csv"), nullptr);
    const std::string out = (dir.path() / "convertita.txt").string();
    scriviTabellaKestrel(r.Dataset.Istanti, out, NumberFormat::Comma);
    EXPECT_EQ(leggiFile(out), leggiFile(fixture("ssam_esempio_convertita.txt")));
}

TEST(TabellaKestrel, ReadBackGivesTheSameTable)
{
    CartellaTemporanea dir;
    const std::string prima = (dir.path() / "prima.txt").string();
    const std::string dopo = (dir.path() / "dopo.txt").string();
    scriviTabellaKestrel(leggiKestrel(fixture("kestrel_istanti.txt")).Dataset.Istanti, prima, NumberFormat::Comma);
    const DatasetLetto r = leggiKestrel(prima);
    EXPECT_EQ(r.Dataset.segnaposto(), 4);  // placeholders come back as rows with key -1
    scriviTabellaKestrel(r.Dataset.Istanti, dopo, NumberFormat::Comma);
    EXPECT_EQ(leggiFile(prima), leggiFile(dopo));
    EXPECT_FALSE(std::filesystem::exists(prima + ".part"));
}

TEST(TabellaKestrel, UnwritableTargetIsAnError)
{
    CartellaTemporanea dir;
    EXPECT_THROW(scriviTabellaKestrel({}, (dir.path() / "manca" / "t.txt").string(), NumberFormat::Comma), IoError);
    EXPECT_THROW(scriviTabellaKestrel({}, dir.path().string(), NumberFormat::Comma), IoError);  // a folder
}
