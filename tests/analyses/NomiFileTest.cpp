#include "analyses/NomiFile.h"
#include "base/Errors.h"

#include <gtest/gtest.h>

namespace {

SuffissoUscite suffisso(const std::string& tempo, const std::string& energia)
{
    CampiImpostazioni campi;
    campi.TempoDistrazione_TXT = tempo;
    campi.LimiteEnergiaMinima_TXT = energia;
    return suffissoUscite(campi);
}

} // namespace

TEST(NomiFile, EveryOutputNameCarriesTheTextsAsTyped)
{
    struct Case {
        std::string tempo, energia;
        std::string valoriMedi, tabella, collisioni, legendaTipi, occorrenze, matriceTotale, legendaAree, extra;
    };
    // Names in the folder "/d/Tabelle" (dataset "rete1"); the area names have two spaces before "L.".
    const Case cases[] = {
        {"3", "0", "Valori medi 3 L.0.txt", "rete1 - tabella 3 L.0.txt", "Collisioni 3 L.0.png",
         "Tipi sbandamenti - Legenda 3 L.0.png", "Occorrenze - Energia 3 L.0.txt",
         "Aree collisioni Totale 3  L.0.txt", "Aree energia totale Veicolo-Veicolo Legenda 3  L.0.png",
         "Aree Feriti Totale 3  L.0.txt"},
        {"2,5", "1000", "Valori medi 2,5 L.1000.txt", "rete1 - tabella 2,5 L.1000.txt", "Collisioni 2,5 L.1000.png",
         "Tipi sbandamenti - Legenda 2,5 L.1000.png", "Occorrenze - Energia 2,5 L.1000.txt",
         "Aree collisioni Totale 2,5  L.1000.txt", "Aree energia totale Veicolo-Veicolo Legenda 2,5  L.1000.png",
         "Aree Feriti Totale 2,5  L.1000.txt"},
        // Spaces, exponents and empty texts stay as typed: nothing is trimmed or normalised.
        {" 3 ", "1e3", "Valori medi  3  L.1e3.txt", "rete1 - tabella  3  L.1e3.txt", "Collisioni  3  L.1e3.png",
         "Tipi sbandamenti - Legenda  3  L.1e3.png", "Occorrenze - Energia  3  L.1e3.txt",
         "Aree collisioni Totale  3   L.1e3.txt", "Aree energia totale Veicolo-Veicolo Legenda  3   L.1e3.png",
         "Aree Feriti Totale  3   L.1e3.txt"},
        {"", "", "Valori medi  L..txt", "rete1 - tabella  L..txt", "Collisioni  L..png",
         "Tipi sbandamenti - Legenda  L..png", "Occorrenze - Energia  L..txt", "Aree collisioni Totale   L..txt",
         "Aree energia totale Veicolo-Veicolo Legenda   L..png", "Aree Feriti Totale   L..txt"},
        {"3,0000", "-5", "Valori medi 3,0000 L.-5.txt", "rete1 - tabella 3,0000 L.-5.txt",
         "Collisioni 3,0000 L.-5.png", "Tipi sbandamenti - Legenda 3,0000 L.-5.png",
         "Occorrenze - Energia 3,0000 L.-5.txt", "Aree collisioni Totale 3,0000  L.-5.txt",
         "Aree energia totale Veicolo-Veicolo Legenda 3,0000  L.-5.png", "Aree Feriti Totale 3,0000  L.-5.txt"},
    };
    const std::string d = "/d/Tabelle/";
    for (const Case& c : cases) {
        const SuffissoUscite s = suffisso(c.tempo, c.energia);
        const std::string cartella = cartellaTabelle("/d");
        SCOPED_TRACE("time '" + c.tempo + "', threshold '" + c.energia + "'");
        EXPECT_EQ(fileValoriMedi(cartella, s), d + c.valoriMedi);
        EXPECT_EQ(fileTabellaDataset(cartella, "rete1", s), d + c.tabella);
        EXPECT_EQ(fileDisegno(cartella, DisegnoSalvato::Collisioni, s), d + c.collisioni);
        EXPECT_EQ(fileDisegno(cartella, DisegnoSalvato::LegendaSbandamenti, s), d + c.legendaTipi);
        EXPECT_EQ(fileOccorrenze("/d", "Energia", s), d + c.occorrenze);
        EXPECT_EQ(fileMatriceAree(cartella, MappeDi::Collisioni, Totale, s), d + c.matriceTotale);
        EXPECT_EQ(fileLegendaAree(cartella, MappeDi::Energia, VeicoloVeicolo, s), d + c.legendaAree);
        EXPECT_EQ(fileMatriceExtra(cartella, QuantitaExtra::Feriti, s), d + c.extra);
        // The zone analysis reads exactly the files the area windows write.
        EXPECT_EQ(d + nomeFileGriglia(GrigliaZone::Collisioni, s), d + c.matriceTotale);
        EXPECT_EQ(d + nomeFileGriglia(GrigliaZone::Feriti, s), d + c.extra);
    }
}

TEST(NomiFile, FoldersAndTheRestOfTheFixedPieces)
{
    const SuffissoUscite s;
    EXPECT_EQ(cartellaTabelle("/d"), "/d/Tabelle");
    EXPECT_EQ(cartellaTabelle("/d", "Run1"), "/d/Tabelle Run1");
    EXPECT_EQ(cartellaTabelle("", ""), "/Tabelle");
    // Occurrence tables go to the pooled folder whatever the dataset.
    EXPECT_EQ(fileOccorrenze("/d", "Gravita", s), "/d/Tabelle/Occorrenze - Gravita 3 L.0.txt");

    const std::string r = "/d/Tabelle Run1";
    const std::pair<DisegnoSalvato, const char*> disegni[] = {
        {DisegnoSalvato::Sbandamenti, "/Tipi sbandamenti 3 L.0.png"},
        {DisegnoSalvato::LegendaSbandamenti, "/Tipi sbandamenti - Legenda 3 L.0.png"},
        {DisegnoSalvato::Collisioni, "/Collisioni 3 L.0.png"},
        {DisegnoSalvato::LegendaCollisioni, "/Collisioni - Legenda 3 L.0.png"}};
    for (const auto& [disegno, nome] : disegni) EXPECT_EQ(fileDisegno(r, disegno, s), r + nome);

    struct Area { MappeDi mappe; TipoMappa tipo; const char* mappa; const char* legenda; };
    const Area aree[] = {
        {MappeDi::Collisioni, VeicoloVeicolo, "Aree collisioni Veicolo-Veicolo 3  L.0",
         "Aree collisioni Veicolo-Veicolo Legenda 3  L.0"},
        {MappeDi::Collisioni, VeicoloOstacolo, "Aree collisioni Veicolo-Ostacolo 3  L.0",
         "Aree collisioni Veicolo-Ostacolo Legenda 3  L.0"},
        {MappeDi::Collisioni, Totale, "Aree collisioni Totale 3  L.0", "Aree collisioni Totale Legenda 3  L.0"},
        {MappeDi::Energia, VeicoloVeicolo, "Aree energia totale Veicolo-Veicolo 3  L.0",
         "Aree energia totale Veicolo-Veicolo Legenda 3  L.0"},
        {MappeDi::Energia, VeicoloOstacolo, "Aree energia totale Veicolo-Ostacolo 3  L.0",
         "Aree energia totale Veicolo-Ostacolo Legenda 3  L.0"},
        {MappeDi::Energia, Totale, "Aree energia totale Totale 3  L.0",
         "Aree energia totale Totale Legenda 3  L.0"}};
    for (const Area& a : aree) {
        EXPECT_EQ(fileMappaAree(r, a.mappe, a.tipo, s), r + "/" + a.mappa + ".png");
        EXPECT_EQ(fileMatriceAree(r, a.mappe, a.tipo, s), r + "/" + a.mappa + ".txt");
        EXPECT_EQ(fileLegendaAree(r, a.mappe, a.tipo, s), r + "/" + a.legenda + ".png");
    }

    // The main window's save dialogs and the companions of "Save images".
    EXPECT_EQ(nomePropostoSalvataggio(SalvataggioMenu::Risultati, "rete1", "2,5 s"), "rete1 - riepilogo 2,5 s");
    EXPECT_EQ(nomePropostoSalvataggio(SalvataggioMenu::TabellaCollisioni, "rete1", "3"), "rete1 - tabella 3");
    EXPECT_EQ(nomePropostoSalvataggio(SalvataggioMenu::Immagini, "", "3"), " - collisioni 3");
    const FileImmaginiSalvate png = fileImmaginiSalvate("/o/x.png");
    EXPECT_EQ(png.Collisioni, "/o/x.png");
    EXPECT_EQ(png.LegendaCollisioni, "/o/x - Legenda.png");
    EXPECT_EQ(png.Sbandamenti, "/o/x - Tipi sbandamenti.png");
    EXPECT_EQ(png.LegendaSbandamenti, "/o/x - Tipi sbandamenti - Legenda.png");
    // Only a final ".png" comes off.
    EXPECT_EQ(fileImmaginiSalvate("/o/x.PNG").LegendaCollisioni, "/o/x.PNG - Legenda.png");
    EXPECT_EQ(fileImmaginiSalvate("/o/x.png.bak").Sbandamenti, "/o/x.png.bak - Tipi sbandamenti.png");

    // The frequency tool cuts four characters whatever they are.
    EXPECT_EQ(filePiramideFrequenze("/o/Grafico.png"), "/o/Grafico piramide.png");
    EXPECT_EQ(fileGraficoFrequenze("/o/Grafico.jpg"), "/o/Grafico frequenze.png");
    EXPECT_EQ(fileSoglieFrequenze("/o/G.png"), "/o/G soglie.txt");
    EXPECT_EQ(fileSoglieFrequenze("abc"), " soglie.txt");
}

TEST(NomiFile, ATextWithASlashIsRefusedNamingTheField)
{
    const std::pair<std::string, std::string> casi[] = {{"3/4", "0"}, {"3", "../x"}, {"/", ""}};
    for (const auto& [tempo, energia] : casi) {
        try {
            suffisso(tempo, energia);
            ADD_FAILURE() << tempo << " " << energia;
        } catch (const CommandError& e) {
            const std::string testo = e.what();
            const bool tempoSbagliato = tempo.find('/') != std::string::npos;
            EXPECT_NE(testo.find(tempoSbagliato ? "Maximum distraction time" : "Min. energy threshold"),
                      std::string::npos)
                << testo;
            EXPECT_NE(testo.find(tempoSbagliato ? tempo : energia), std::string::npos) << testo;
        }
    }
    // A backslash or other punctuation is an ordinary character of a file name.
    EXPECT_EQ(suffisso("3\\4", "0.5").TempoDistrazione, "3\\4");
}

TEST(NomiFile, ZoneGridsOfTheDefaultAnalysis)
{
    const auto nomi = nomiFileGriglie(SuffissoUscite{});
    const std::array<std::string, NumeroGriglieZone> attesi = {
        "Aree energia totale Totale 3  L.0.txt", "Aree energia media Totale 3  L.0.txt",
        "Aree energia max Totale 3  L.0.txt",    "Aree VettoreVelocita totale Totale 3  L.0.txt",
        "Aree VettoreVelocita media Totale 3  L.0.txt", "Aree Morti Totale 3  L.0.txt",
        "Aree Feriti Totale 3  L.0.txt",         "Aree collisioni Totale 3  L.0.txt"};
    EXPECT_EQ(nomi, attesi);
    for (size_t g = 0; g < NumeroGriglieZone; ++g) {
        EXPECT_EQ(grigliaDelFile(attesi[g], SuffissoUscite{}), GrigliaZone(g)) << attesi[g];
        // The same file is no grid of an analysis with other settings.
        EXPECT_FALSE(grigliaDelFile(attesi[g], SuffissoUscite{"3", "1"})) << attesi[g];
    }
    for (const char* altro : {"Aree collisioni Veicolo-Veicolo 3  L.0.txt", "Aree collisioni Totale 3  L.0.png",
                              "Valori medi 3 L.0.txt", "", "Aree collisioni Totale 3 L.0.txt"})
        EXPECT_FALSE(grigliaDelFile(altro, SuffissoUscite{})) << altro;
}

TEST(NomiFile, AnAreaFileGivesTheSuffixOfItsAnalysis)
{
    struct Case { std::string file; std::optional<SuffissoUscite> atteso; };
    const Case cases[] = {
        {"/d/Tabelle/Aree collisioni Totale 3  L.0.png", SuffissoUscite{"3", "0"}},
        {"Aree collisioni Totale Legenda 2,5  L.1000.png", SuffissoUscite{"2,5", "1000"}},
        {"/x/Aree energia totale Veicolo-Ostacolo  3   L.1e3.txt", SuffissoUscite{" 3 ", "1e3"}},
        {"Aree VettoreVelocita media Totale   L..txt", SuffissoUscite{"", ""}},
        {"Aree Morti Totale 3  L.0  L.1.txt", SuffissoUscite{"3", "0  L.1"}},
        {"Aree collisioni Totale 3 L.0.txt", std::nullopt},   // one space: not an area name
        {"Valori medi 3 L.0.txt", std::nullopt},
        {"Aree collisioni Totale 3  L.0.jpg", std::nullopt},
        {"Aree collisioni Totale", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(suffissoDaFileAree(c.file), c.atteso) << c.file;

    // Whatever the texts, the suffix read back names the same grid files, which is what the
    // zone analysis needs. (A time text beginning "Legenda " would make a map's name a legend's:
    // the run only accepts numbers there.)
    const SuffissoUscite scritti[] = {{"3", "0"}, {"2,5", "1000"}, {"", ""}, {"3  L.0", "1"}, {" ", "  L."},
                                      {"3.5", "0,0"}, {"1e3", "-0"}};
    for (const SuffissoUscite& s : scritti)
        for (MappeDi f : {MappeDi::Collisioni, MappeDi::Energia})
            for (TipoMappa t : {VeicoloVeicolo, VeicoloOstacolo, Totale})
                for (const std::string& file : {fileMappaAree("/d", f, t, s), fileLegendaAree("/d", f, t, s),
                                                fileMatriceAree("/d", f, t, s)}) {
                    const auto letto = suffissoDaFileAree(file);
                    ASSERT_TRUE(letto) << file;
                    EXPECT_EQ(nomiFileGriglie(*letto), nomiFileGriglie(s)) << file;
                }
}
