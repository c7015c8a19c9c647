#include "analyses/Comandi.h"
#include "analyses/DipingiSessione.h"
#include "analyses/SalvaAree.h"

#include "../TestUtil.h"

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Every image the session paints, with the name a failure reports.
std::vector<std::pair<std::string, QImage>> immagini(const Sessione& s)
{
    std::vector<std::pair<std::string, QImage>> out{{"Disegno", s.Disegni.Disegno_IMG},
                                                    {"Mappa", s.Disegni.Mappa_IMG},
                                                    {"Sbandamenti", s.Disegni.Sbandamenti_IMG},
                                                    {"LegendaCollisioni", s.Disegni.LegendaCollisioni_IMG},
                                                    {"LegendaTipi", s.Disegni.LegendaTipi_IMG}};
    for (int t = 0; t < 3; ++t) {
        out.emplace_back("AreeEnergia mappa " + std::to_string(t), s.AreeEnergia.Mappe[size_t(t)]);
        out.emplace_back("AreeEnergia legenda " + std::to_string(t), s.AreeEnergia.Legende[size_t(t)]);
        out.emplace_back("AreeCollisioni mappa " + std::to_string(t), s.AreeCollisioni.Mappe[size_t(t)]);
        out.emplace_back("AreeCollisioni legenda " + std::to_string(t), s.AreeCollisioni.Legende[size_t(t)]);
    }
    return out;
}

void carica(Sessione& s, const fs::path& traiettorie, const fs::path& rete)
{
    caricaTraiettorieKestrel(s, traiettorie.string());
    caricaRete(s, rete.string());
}

} // namespace

// Painting held back until the images are looked at gives the pixels of painting at once: the
// drawings with the network and thousands of dots, the legends and the six area maps, also when
// the network and the scale change between the run and the painting.
TEST(PitturaDifferita, SamePixelsAsPaintingAtOnce)
{
    const fs::path cartella = datiCondivisi() / "replications";
    LP_NEEDS_SHARED_DATA(cartella);
    const fs::path traiettorie = cartella / "kestrel" / "roundabout_seed41.txt";
    const fs::path rete = cartella / "network.txt";

    Sessione subito;
    carica(subito, traiettorie, rete);
    analisiSingola(subito);
    ASSERT_TRUE(subito.AreeEnergia.Disegnate);

    Sessione dopo;
    dopo.Pittura.Differita = true;
    carica(dopo, traiettorie, rete);
    analisiSingola(dopo);
    // Nothing painted yet: not even the blank drawings were allocated.
    EXPECT_TRUE(dopo.Disegni.Disegno_IMG.isNull());
    EXPECT_FALSE(dopo.AreeEnergia.Disegnate);

    dopo.Rete = Rete();
    dopo.Imp.Scala = 7;
    dopo.Campi.scala_TXT = std::string("7");
    completaPittura(dopo);
    EXPECT_TRUE(dopo.AreeEnergia.Disegnate);
    EXPECT_TRUE(dopo.AreeCollisioni.Disegnate);
    const auto attese = immagini(subito);
    const auto dipinte = immagini(dopo);
    for (size_t k = 0; k < attese.size(); ++k) {
        EXPECT_FALSE(attese[k].second.isNull()) << attese[k].first;
        EXPECT_TRUE(dipinte[k].second == attese[k].second) << attese[k].first;
    }
    // Done once: a second call finds nothing left to paint.
    dopo.Disegni.Disegno_IMG.fill(Qt::black);
    completaPittura(dopo);
    EXPECT_EQ(dopo.Disegni.Disegno_IMG.pixelColor(0, 0), QColor(Qt::black));
}

// Saving paints first: the area images of a held-back run are written, not refused as "nothing
// to save yet", and a new load drops the painting of the images it replaces.
TEST(PitturaDifferita, SavingPaintsFirstAndANewLoadReplacesThePending)
{
    const fs::path cartella = datiCondivisi() / "replications";
    LP_NEEDS_SHARED_DATA(cartella);
    const fs::path dati = fs::temp_directory_path() / ("lp_pittura_" + std::to_string(::getpid()));
    fs::remove_all(dati);
    fs::create_directories(dati);
    fs::copy_file(cartella / "kestrel" / "roundabout_seed41.txt", dati / "roundabout_seed41.txt");

    Sessione s;
    s.Pittura.Differita = true;
    carica(s, dati / "roundabout_seed41.txt", cartella / "network.txt");
    analisiSingola(s);
    EXPECT_TRUE(SalvaImmaginiEnergia(s, "roundabout_seed41"));
    EXPECT_EQ(s.FileScritti.size(), 6u);
    for (const std::string& f : s.FileScritti) EXPECT_TRUE(fs::exists(f)) << f;

    // Two loads in a row paint the blank drawing and the network once, for the last load.
    carica(s, dati / "roundabout_seed41.txt", cartella / "network.txt");
    carica(s, dati / "roundabout_seed41.txt", cartella / "network.txt");
    EXPECT_EQ(s.Pittura.Passi[PitturaDifferita::Disegno].size(), 1u);
    fs::remove_all(dati);
}
