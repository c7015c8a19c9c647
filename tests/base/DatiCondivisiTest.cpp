#include "../TestUtil.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

// The switch CI relies on: with LP_REQUIRE_SHARED_DATA=1 a missing sample file fails the test
// instead of skipping it, and a present one lets the test go on.
namespace {

class Obbligo {
public:
    explicit Obbligo(const char* valore)
    {
        if (const char* prima = std::getenv("LP_REQUIRE_SHARED_DATA")) mPrima = prima;
        ::setenv("LP_REQUIRE_SHARED_DATA", valore, 1);
    }
    ~Obbligo()
    {
        if (mPrima) ::setenv("LP_REQUIRE_SHARED_DATA", mPrima->c_str(), 1);
        else ::unsetenv("LP_REQUIRE_SHARED_DATA");
    }

private:
    std::optional<std::string> mPrima;
};

bool proseguito = false;

void richiedi(const std::filesystem::path& p)
{
    proseguito = false;
    LP_NEEDS_SHARED_DATA(p);
    proseguito = true;
}

} // namespace

TEST(DatiCondivisi, RequiredAndMissingFailsTheTest)
{
    Obbligo obbligo("1");
    EXPECT_TRUE(datiCondivisiObbligatori());
    EXPECT_FATAL_FAILURE(richiedi("/nonexistent/lantern-pilot/data"), "sample data missing: /nonexistent");
    EXPECT_FALSE(proseguito);
}

TEST(DatiCondivisi, PresentDataLetsTheTestGoOn)
{
    Obbligo obbligo("1");
    CartellaTemporanea dir;
    richiedi(dir.scrivi("dato.txt", "x"));
    EXPECT_TRUE(proseguito);
}

TEST(DatiCondivisi, OnlyTheValueOneMakesTheDataRequired)
{
    for (const char* valore : {"0", "", "yes"}) {
        Obbligo obbligo(valore);
        EXPECT_FALSE(datiCondivisiObbligatori()) << '"' << valore << '"';
    }
}
