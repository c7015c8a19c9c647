// Output failures: a folder that cannot be written, an output name taken by a folder and a
// write that fails half-way. Each ends the command with a message naming the file, keeps
// the files written before and never leaves a partial file under the real name.
#include "OccorrenzeFixture.h"

#include "analyses/Comandi.h"
#include "analyses/Frequenze.h"
#include "analyses/Occorrenze.h"
#include "analyses/Zone.h"
#include "maps/Pittura.h"
#include "base/Errors.h"
#include "base/AtomicFile.h"
#include "readers/TabellaKestrel.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

/// Every file of a folder tree, with its content.
std::vector<std::pair<std::string, std::string>> contenuto(const std::string& cartella)
{
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& e : fs::recursive_directory_iterator(cartella))
        if (e.is_regular_file()) out.emplace_back(e.path().string(), leggiFile(e.path().string()));
    std::sort(out.begin(), out.end());
    return out;
}

/// Files written from now on fail beyond `byte` bytes (EFBIG), as on a full disk. A temporary
/// file and a rename are used for every output, so /dev/full cannot stand in for the disk.
class DiscoPieno {
public:
    explicit DiscoPieno(rlim_t byte)
    {
        mSegnale = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &mPrima);
        rlimit r = mPrima;
        r.rlim_cur = byte;
        setrlimit(RLIMIT_FSIZE, &r);
    }
    ~DiscoPieno()
    {
        setrlimit(RLIMIT_FSIZE, &mPrima);
        std::signal(SIGXFSZ, mSegnale);
    }

private:
    rlimit mPrima{};
    void (*mSegnale)(int) = SIG_DFL;
};

StatoFrequenze tabellaFrequenze()
{
    StatoFrequenze f;
    f.ValoriFrequenze = {1000, 2500};
    f.ConteggiFrequenze = {5, 1};
    soglieBaseFrequenze(f);
    analizzaFrequenze(f, 60, 40);
    return f;
}

QImage rumore(int lato)
{
    // Noise does not compress, so the PNG is about as large as the pixels.
    QImage img(lato, lato, QImage::Format_RGB32);
    uint32_t x = 12345;
    for (int y = 0; y < lato; ++y)
        for (int c = 0; c < lato; ++c) {
            x = x * 1103515245u + 12345u;
            img.setPixel(c, y, x);
        }
    return img;
}

struct Scrittore {
    const char* nome;
    std::function<void(const std::string& path)> scrivi;
};

std::vector<Scrittore> scrittori()
{
    return {
        {"text", [](const std::string& p) { writeFileAtomically(p, std::string(20000, 'x')); }},
        {"results", [](const std::string& p) {
             Sessione s;
             s.Console.assign(2000, "Energia\t123456789");
             salvaRisultati(s, p);
         }},
        {"frequency table", [](const std::string& p) {
             StatoFrequenze f = tabellaFrequenze();
             f.Soglie_TAB.resize(2000, f.Soglie_TAB[0]);
             salvaTabellaFrequenze(f, p);
         }},
        {"zones", [](const std::string& p) {
             Sessione s;
             s.Zone.assign(2000, Zona{"Incrocio", 100, 40, 30, 20});
             salvaZone(s, p);
         }},
        {"converted table", [](const std::string& p) { scriviTabellaKestrel(ListeIstanti(), p, NumberFormat::Comma); }},
        {"picture", [](const std::string& p) { salvaPng(rumore(200), p); }},
    };
}

} // namespace

TEST(ScritturaFallita, OutputNameThatIsAFolderEndsTheCommandAndKeepsTheFolder)
{
    CartellaTemporanea cartella;
    const std::string nome = cartella.file("uscita.txt");
    fs::create_directory(nome);
    scriviFile(nome + "/dentro.txt", "keep");
    for (const Scrittore& w : scrittori()) {
        try {
            w.scrivi(nome);
            ADD_FAILURE() << w.nome << ": written over a folder";
        } catch (const IoError& e) {
            EXPECT_NE(std::string(e.what()).find(nome), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("folder"), std::string::npos) << e.what();
        }
        EXPECT_TRUE(fs::is_directory(nome)) << w.nome;
        EXPECT_EQ(contenuto(cartella.path()).size(), 1u) << w.nome << " left a temporary file";
    }
}

TEST(ScritturaFallita, WriteErrorKeepsThePreviousFileAndLeavesNoPartialOne)
{
    CartellaTemporanea cartella;
    for (const Scrittore& w : scrittori()) {
        const std::string nome = cartella.file(std::string(w.nome) + ".out");
        scriviFile(nome, "written before");
        {
            DiscoPieno pieno(64);
            try {
                w.scrivi(nome);
                ADD_FAILURE() << w.nome << ": no error on a full disk";
            } catch (const IoError& e) {
                EXPECT_NE(std::string(e.what()).find(nome), std::string::npos) << e.what();
            }
        }
        EXPECT_EQ(leggiFile(nome), "written before") << w.nome;
    }
    EXPECT_EQ(contenuto(cartella.path()).size(), scrittori().size()) << "a temporary file was left";
}

TEST(ScritturaFallita, DatasetFolderThatCannotBeWrittenEndsTheOccurrenceTables)
{
    CartellaTemporanea cartella;
    // Root writes through permissions, so it is stopped by a regular file standing where a
    // folder should be; other users also meet a read-only folder.
    scriviFile(cartella.file("dati.txt"), "not a folder");
    std::vector<std::string> cartelleDataset = {cartella.file("dati.txt")};
    if (geteuid() != 0) {
        fs::create_directories(cartella.file("sola lettura/Tabelle"));
        scriviFile(cartella.file("sola lettura/Tabelle/precedente.txt"), "earlier run");
        fs::permissions(cartella.file("sola lettura/Tabelle"), fs::perms(0555));
        fs::permissions(cartella.file("sola lettura"), fs::perms(0555));
        cartelleDataset.push_back(cartella.file("sola lettura"));
    }
    for (const std::string& dataset : cartelleDataset) {
        Sessione s;
        s.Dataset.CartellaDataset = dataset;
        s.Risultati.EnergieTotali = {1500, 2500};
        try {
            calcolaOccorrenze(s);
            ADD_FAILURE() << dataset << ": no error";
        } catch (const IoError& e) {
            EXPECT_NE(std::string(e.what()).find(dataset), std::string::npos) << e.what();
        }
        EXPECT_TRUE(s.Console.empty()) << dataset;
    }
    if (geteuid() != 0) {
        EXPECT_EQ(leggiFile(cartella.file("sola lettura/Tabelle/precedente.txt")), "earlier run");
        EXPECT_EQ(contenuto(cartella.file("sola lettura")).size(), 1u);
        fs::permissions(cartella.file("sola lettura"), fs::perms(0755));
        fs::permissions(cartella.file("sola lettura/Tabelle"), fs::perms(0755));
    }
    EXPECT_EQ(leggiFile(cartella.file("dati.txt")), "not a folder");
}
