#include "../TestUtil.h"
#include "analyses/Comandi.h"
#include "base/Errors.h"
#include "base/NumberFormat.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

class InterazioneProva : public Interazione {
public:
    struct Richiesta {
        std::string estensione, filtro, nome;
    };
    void messaggio(const std::string& text) override { messaggi.push_back(text); }
    std::optional<std::string> chiediFileSalvataggio(const std::string& estensione, const std::string& filtro,
                                                     const std::string& nome) override
    {
        richieste.push_back({estensione, filtro, nome});
        return risposta;
    }
    std::vector<std::string> messaggi;
    std::vector<Richiesta> richieste;
    std::optional<std::string> risposta;
};

class Caricamento : public ::testing::Test {
protected:
    // The loads switch the process-wide separator; the other tests of the binary expect it back.

    void SetUp() override
    {
        s.Ui = &ui;
        s.Formato = NumberFormat::Format{'.'};
    }

    // Copies a fixture into the test's own folder under `name` and returns its path.
    std::string copia(const std::string& fixture, const std::string& name)
    {
        const fs::path target = mDir / name;
        fs::copy_file(fs::path(LP_TEST_DATA) / fixture, target, fs::copy_options::overwrite_existing);
        return target.string();
    }
    std::string percorso(const std::string& name) const { return (mDir / name).string(); }

    Sessione s;
    InterazioneProva ui;
    CartellaTemporanea mCartella;
    const fs::path mDir{mCartella.path()};
};

QRgb rgb(uint32_t bgr) { return qRgb(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)); }

} // namespace

TEST_F(Caricamento, KestrelLoadSetsNameFolderListAndImages)
{
    const std::string path = copia("kestrel_istanti.txt", "b traffico.txt");
    copia("kestrel_istanti.txt", "A.txt");
    copia("ssam_esempio.csv", "c.csv");
    copia("kestrel_istanti.txt", ".nascosto.txt");
    s.Dataset.AnalisiMultiplaInCorso = true;
    s.Dataset.TipoSorgente = "SSAM";
    caricaTraiettorieKestrel(s, path);

    EXPECT_EQ(s.Dataset.TipoSorgente, "KESTREL");
    EXPECT_FALSE(s.Dataset.AnalisiMultiplaInCorso);
    EXPECT_EQ(s.Dataset.NomeDataset, "b traffico");
    EXPECT_EQ(s.TitoloFinestra, "Analisi distrazione alla guida - b traffico");
    EXPECT_EQ(s.Dataset.CartellaDataset, mDir.string());
    EXPECT_EQ(s.Dataset.ListaFile, (std::vector<std::string>{"A.txt", "b traffico.txt"}));
    EXPECT_EQ(s.Dataset.Istanti.size(), 7u);
    EXPECT_EQ(s.Formato.decimal, ',');
    for (const QImage* image : {&s.Disegni.Disegno_IMG, &s.Disegni.Mappa_IMG}) {
        EXPECT_EQ(image->size(), QSize(68, 64));
        EXPECT_EQ(image->pixel(67, 63), qRgb(255, 255, 255));
    }
    EXPECT_TRUE(ui.messaggi.empty());
    EXPECT_TRUE(ui.richieste.empty());
}

TEST_F(Caricamento, NameDropsTheLastFourCharacters)
{
    struct Case {
        const char* file;
        const char* nome;
    };
    const Case cases[] = {{"rete 1.txt", "rete 1"}, {"a.b", ""}, {"città.txt", "città"}, {"xàyzw", "x"}};
    for (const Case& c : cases) {
        caricaTraiettorieKestrel(s, copia("kestrel_istanti.txt", c.file));
        EXPECT_EQ(s.Dataset.NomeDataset, c.nome) << c.file;
    }
}

TEST_F(Caricamento, SsamLoadListsCsvFilesAndOffersTheConvertedTable)
{
    const std::string path = copia("ssam_esempio.csv", "esempio.csv");
    copia("ssam_esempio.csv", "altro.csv");
    copia("kestrel_istanti.txt", "rete.txt");
    ui.risposta = percorso("convertita.txt");
    caricaTraiettorieSsam(s, path);

    EXPECT_EQ(s.Dataset.TipoSorgente, "SSAM");
    EXPECT_EQ(s.Dataset.ListaFile, (std::vector<std::string>{"altro.csv", "esempio.csv"}));
    ASSERT_EQ(ui.richieste.size(), 1u);
    EXPECT_EQ(ui.richieste[0].estensione, ".txt");
    EXPECT_EQ(ui.richieste[0].filtro, "file di testo|*.txt");
    EXPECT_EQ(ui.richieste[0].nome, "esempio");
    EXPECT_EQ(leggiFile(percorso("convertita.txt")), leggiFile(std::string(LP_TEST_DATA) + "/ssam_esempio_convertita.txt"));
    EXPECT_EQ(s.Formato.decimal, ',');
    EXPECT_EQ(s.Dataset.Istanti.size(), 5u);
}

TEST_F(Caricamento, SaveOfferDependsOnTheAnalysisMode)
{
    const std::string path = copia("ssam_esempio.csv", "esempio.csv");
    s.Dataset.TipoSorgente = "SSAM";
    struct Case {
        bool pooled, individually;
        size_t richieste;
        bool listaRinnovata;
    };
    // Pooled: no dialog; one by one: a dialog for every file. The list is kept only in the
    // combination of a pooled run with the box ticked during it.
    const Case cases[] = {{true, false, 0, true}, {false, true, 1, true}, {true, true, 0, false}};
    for (const Case& c : cases) {
        ui.richieste.clear();
        s.Dataset.AnalisiMultiplaInCorso = c.pooled;
        s.Campi.AnalizzaFileSingolarmente = c.individually;
        s.Dataset.CartellaDataset = "prima";
        s.Dataset.ListaFile = {"x"};
        caricaDatasetDaLista(s, path);
        EXPECT_EQ(ui.richieste.size(), c.richieste) << c.pooled << c.individually;
        EXPECT_EQ(s.Dataset.CartellaDataset == "prima", !c.listaRinnovata) << c.pooled << c.individually;
        EXPECT_EQ(s.Dataset.TipoSorgente, "SSAM");
        EXPECT_EQ(s.Dataset.AnalisiMultiplaInCorso, c.pooled);
        EXPECT_EQ(s.Dataset.Istanti.size(), 5u);
    }
}

TEST_F(Caricamento, FailedLoadsLeaveAnEmptyDataset)
{
    caricaTraiettorieKestrel(s, copia("kestrel_istanti.txt", "buono.txt"));
    EXPECT_THROW(caricaTraiettorieKestrel(s, copia("kestrel_errore_conversione.txt", "errore.txt")), ParseError);
    EXPECT_TRUE(s.Dataset.Istanti.empty());
    EXPECT_EQ(s.Dataset.NomeDataset, "errore");

    caricaTraiettorieKestrel(s, copia("kestrel_istanti.txt", "buono.txt"));
    EXPECT_THROW(caricaTraiettorieSsam(s, copia("kestrel_istanti.txt", "finto.csv")), ParseError);
    EXPECT_TRUE(s.Dataset.Istanti.empty());
    EXPECT_EQ(s.Formato.decimal, ',');  // restored, not left as a point

    caricaTraiettorieKestrel(s, copia("kestrel_istanti.txt", "buono.txt"));
    EXPECT_THROW(caricaTraiettorieKestrel(s, percorso("manca.txt")), IoError);
    EXPECT_TRUE(s.Dataset.Istanti.empty());
}

TEST_F(Caricamento, MissingIdentificativoShowsTheMessageAndKeepsTheExtents)
{
    caricaTraiettorieKestrel(s, copia("kestrel_istanti.txt", "buono.txt"));
    caricaTraiettorieKestrel(s, copia("kestrel_senza_identificativo.txt", "senza.txt"));
    ASSERT_EQ(ui.messaggi.size(), 1u);
    EXPECT_EQ(ui.messaggi[0].rfind("Manca una delle colonne necessarie:\r\nidentificativo,Velocita\r\n", 0), 0u);
    EXPECT_TRUE(s.Dataset.Istanti.empty());
    EXPECT_EQ(s.Dataset.NomeDataset, "senza");
    EXPECT_DOUBLE_EQ(s.Dataset.EstensioneX, 34);
    EXPECT_EQ(s.Disegni.Disegno_IMG.size(), QSize(68, 64));
}

TEST_F(Caricamento, GapMessageGoesToTheUser)
{
    caricaTraiettorieKestrel(s, copia("kestrel_intervallo.txt", "gap.txt"));
    EXPECT_EQ(ui.messaggi, (std::vector<std::string>{"ATTENZIONE.\r\nProblema tra gli intervalli: 1,2...0,5"}));
    EXPECT_EQ(s.Dataset.Istanti.size(), 3u);
}

TEST_F(Caricamento, NetworkIsDrawnGreyThenSilverAtScale)
{
    caricaTraiettorieKestrel(s, copia("kestrel_istanti.txt", "t.txt"));
    caricaRete(s, copia("rete.txt", "rete.txt"));
    EXPECT_EQ(s.Rete.Ostacoli.size(), 3u);
    EXPECT_EQ(s.Rete.Archi.size(), 2u);
    const QRgb bianco = qRgb(255, 255, 255), grigio = rgb(0x808080), argento = rgb(0xC0C0C0);
    for (const QImage* image : {&s.Disegni.Disegno_IMG, &s.Disegni.Sbandamenti_IMG}) {
        ASSERT_EQ(image->size(), QSize(68, 64));
        // The link's corner (10.25, 3.75) at scale 2: 20.5 rounds to 20, 7.5 to 8.
        EXPECT_EQ(image->pixel(20, 8), argento);
        EXPECT_EQ(image->pixel(19, 8), bianco);
        EXPECT_EQ(image->pixel(20, 7), bianco);
        EXPECT_EQ(image->pixel(40, 20), argento);  // far corner, edge painted
        EXPECT_EQ(image->pixel(41, 20), bianco);
        EXPECT_EQ(image->pixel(11, 7), grigio);    // the rigid obstacle
        EXPECT_EQ(image->pixel(4, 3), argento);    // a link covers the elastic obstacle under it
    }
}

TEST_F(Caricamento, FailedNetworkLoadKeepsThePreviousNetwork)
{
    caricaTraiettorieKestrel(s, copia("kestrel_istanti.txt", "t.txt"));
    caricaRete(s, copia("rete.txt", "rete.txt"));
    const QImage prima = s.Disegni.Disegno_IMG;
    std::ofstream(percorso("corta.txt")) << "RETE\narco\t0\t0\t1\t0\t1\t1\t0\t1\nrigido\t1\t2\n";
    EXPECT_THROW(caricaRete(s, percorso("corta.txt")), ParseError);
    s.Campi.scala_TXT = "tre";
    EXPECT_THROW(caricaRete(s, percorso("rete.txt")), CommandError);
    EXPECT_EQ(s.Rete.Ostacoli.size(), 3u);
    EXPECT_EQ(s.Rete.Archi.size(), 2u);
    EXPECT_EQ(s.Disegni.Disegno_IMG, prima);
}

TEST_F(Caricamento, TheDrawingsAreSizedAtTheScaleTypedAndABadScaleLoadsNothing)
{
    const std::string path = copia("kestrel_istanti.txt", "scala.txt");
    s.Campi.scala_TXT = "2,5";
    caricaTraiettorieKestrel(s, path);
    EXPECT_EQ(s.Dataset.LarghezzaDisegno, 85);
    EXPECT_EQ(s.Disegni.Disegno_IMG.width(), 85);
    // Read with the comma the load switched to.
    s.Campi.scala_TXT = "2.5";
    EXPECT_THROW(caricaTraiettorieKestrel(s, path), CommandError);
    EXPECT_TRUE(s.Dataset.Istanti.empty());
}

// A scale that asks for more pixels than a machine holds loads the dataset without its
// drawings, and says so, at the load and at a network load that redraws them.
TEST_F(Caricamento, DrawingsBeyondThePixelLimitAreLeftOutWithAMessage)
{
    s.Campi.scala_TXT = "1000000";
    caricaTraiettorieKestrel(s, copia("kestrel_istanti.txt", "enorme.txt"));
    EXPECT_FALSE(s.Dataset.Istanti.empty());
    EXPECT_TRUE(s.Disegni.Disegno_IMG.isNull());
    EXPECT_TRUE(s.Disegni.Mappa_IMG.isNull());
    caricaRete(s, copia("rete.txt", "rete.txt"));
    EXPECT_TRUE(s.Disegni.Sbandamenti_IMG.isNull());
    ASSERT_EQ(ui.messaggi.size(), 2u);
    for (const std::string& m : ui.messaggi) EXPECT_NE(m.find("too large to draw"), std::string::npos) << m;
}

TEST_F(Caricamento, NetworkBeforeTrajectoriesGivesEmptyImages)
{
    s.Formato = NumberFormat::Format{','};
    caricaRete(s, copia("rete.txt", "rete.txt"));
    EXPECT_EQ(s.Rete.Ostacoli.size(), 3u);
    EXPECT_EQ(s.Disegni.Disegno_IMG.width(), 0);
    EXPECT_EQ(s.Disegni.Sbandamenti_IMG.height(), 0);
}
