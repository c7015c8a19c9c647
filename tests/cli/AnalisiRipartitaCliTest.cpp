// A pooled multiple analysis split into shards and merged, as a cluster job runs it: the
// merged folder against the single-machine "Tabelle", and the merges that must be refused.
#include "CliUtil.h"

#include <gtest/gtest.h>

#include <map>

namespace fs = std::filesystem;

namespace {

// The folder's files by name. The summary's elapsed-time line is wall-clock time, different
// between any two runs: it is blanked, every other byte is compared.
std::map<std::string, std::string> contenuto(const fs::path& cartella)
{
    std::map<std::string, std::string> file;
    for (const auto& e : fs::directory_iterator(cartella)) {
        std::string byte = leggiFile(e.path());
        const std::string tempo = "Tempo impiegato:\t";
        if (const size_t k = byte.find(tempo); k != std::string::npos)
            byte.replace(k + tempo.size(), byte.find('\n', k) - k - tempo.size(), "hh:mm:ss");
        file[e.path().filename().string()] = std::move(byte);
    }
    return file;
}

class AnalisiRipartitaCli : public ::testing::Test {
protected:
    EsitoCli esegui(const std::vector<std::string>& args) { return eseguiCli(args, mDir); }

    // A copy of `file` of the sample replications in mDir / nome.
    fs::path replicazioni(const std::string& nome, std::initializer_list<const char*> file)
    {
        const fs::path sorgente = datiCondivisi() / "replications" / "kestrel";
        const fs::path dati = mDir / nome;
        fs::create_directories(dati);
        for (const char* f : file) fs::copy_file(sorgente / f, dati / f);
        return dati;
    }

    CartellaTemporanea mCartella;
    const fs::path mDir{mCartella.path()};
};

} // namespace

// Two shards and a merge give the pooled folder, for each combination of outputs. A file that
// fails to load comes first in the list, so the pooled grid and drawings start at a dataset
// of the other shard, and the merge ends with status 3 as the pooled run does.
TEST_F(AnalisiRipartitaCli, TwoShardsMergeToThePooledFolder)
{
    LP_NEEDS_SHARED_DATA(datiCondivisi() / "replications" / "kestrel");
    const std::string rete = (datiCondivisi() / "replications" / "network.txt").string();
    const std::vector<std::vector<std::string>> casi = {
        {},
        {"--show-table", "--frequencies", "--round", "100"},
        {"--no-areas", "--time", "2,5", "--min-energy", "100", "--show-table"},
    };
    for (size_t k = 0; k < casi.size(); ++k) {
        SCOPED_TRACE("case " + std::to_string(k));
        const std::initializer_list<const char*> file{"roundabout_seed41.txt", "roundabout_seed42.txt",
                                                      "roundabout_seed43.txt"};
        const fs::path locale = replicazioni("locale" + std::to_string(k), file);
        const fs::path ripartita = replicazioni("ripartita" + std::to_string(k), file);
        for (const fs::path& d : {locale, ripartita}) std::ofstream(d / "0_vuoto.txt");

        auto comando = [&](const fs::path& dati, std::vector<std::string> coda) {
            std::vector<std::string> args{"--quiet", "--kestrel", (dati / "roundabout_seed42.txt").string(),
                                          "--network", rete};
            args.insert(args.end(), casi[k].begin(), casi[k].end());
            args.insert(args.end(), coda.begin(), coda.end());
            return args;
        };
        const EsitoCli pooled = esegui(comando(locale, {"multiple"}));
        ASSERT_EQ(pooled.rc, 3) << pooled.err;

        const fs::path parti = mDir / ("parti" + std::to_string(k));
        for (const char* quota : {"2/2", "1/2"}) {
            const EsitoCli e = esegui(comando(ripartita, {"multiple", "--shard", quota, "--partial", parti.string()}));
            // The first shard holds the empty file.
            EXPECT_EQ(e.rc, std::string(quota) == "1/2" ? 3 : 0) << e.err;
            EXPECT_FALSE(fs::exists(ripartita / "Tabelle")) << "a shard writes only its partial results";
        }
        const fs::path uscita = mDir / ("unione" + std::to_string(k));
        const EsitoCli unione = esegui({"--quiet", "merge", "--partial", parti.string(), "--out", uscita.string()});
        EXPECT_EQ(unione.rc, 3) << unione.err;
        EXPECT_NE(unione.err.find("skipped 0_vuoto.txt: "), std::string::npos) << unione.err;

        const auto attesi = contenuto(locale / "Tabelle");
        const auto ottenuti = contenuto(uscita);
        ASSERT_EQ(ottenuti.size(), attesi.size());
        for (const auto& [nome, byte] : attesi) {
            const auto it = ottenuti.find(nome);
            ASSERT_NE(it, ottenuti.end()) << nome;
            EXPECT_TRUE(it->second == byte) << nome << " differs";
        }
        // stdout lists the merged files, as the pooled run lists its own.
        EXPECT_EQ(std::count(unione.out.begin(), unione.out.end(), '\n'),
                  std::count(pooled.out.begin(), pooled.out.end(), '\n'));
        EXPECT_EQ(fs::directory_iterator(mDir) == fs::directory_iterator(), false);
        for (const auto& e : fs::directory_iterator(mDir))
            EXPECT_EQ(e.path().filename().string().find(".merge-"), std::string::npos) << "work folder left behind";
    }
}

// Partial results that do not make one whole run are refused with a message that names the
// fault, and no output folder appears; a shard run again replaces its files, so the resubmitted
// task completes the merge.
TEST_F(AnalisiRipartitaCli, IncompleteOrMixedPartialsAreRefused)
{
    const fs::path dati = mDir / "dati";
    fs::create_directories(dati);
    const fs::path fixture = fs::path(LP_TEST_DATA) / "kestrel_istanti.txt";
    for (const char* n : {"a.txt", "b.txt", "c.txt"}) fs::copy_file(fixture, dati / n);
    const fs::path p1 = mDir / "p1", p2 = mDir / "p2", p3 = mDir / "p3", giusta = mDir / "giusta";
    auto shard = [&](const char* quota, const fs::path& dir, std::vector<std::string> extra = {}) {
        std::vector<std::string> args{"--quiet", "--kestrel", (dati / "a.txt").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        args.insert(args.end(), {"multiple", "--shard", quota, "--partial", dir.string()});
        return esegui(args);
    };
    ASSERT_EQ(shard("1/2", p1).rc, 0);
    ASSERT_EQ(shard("2/2", p2, {"--time", "2"}).rc, 0);
    ASSERT_EQ(shard("1/3", p3).rc, 0);
    ASSERT_EQ(shard("2/2", giusta).rc, 0);
    const fs::path danneggiata = mDir / "danneggiata", troncata = mDir / "troncata", vuota = mDir / "vuota";
    for (const fs::path& d : {danneggiata, troncata, vuota}) fs::create_directories(d);
    // Whole sets but for one file, damaged in its results or cut short.
    const std::string byte = leggiFile(p1 / "dataset-000002.lppart");
    for (const fs::path& d : {danneggiata, troncata}) {
        fs::copy_file(p1 / "dataset-000000.lppart", d / "dataset-000000.lppart");
        fs::copy_file(giusta / "dataset-000001.lppart", d / "dataset-000001.lppart");
    }
    std::string guasta = byte;
    guasta[guasta.size() - 40] ^= 0x01;
    std::ofstream(danneggiata / "dataset-000002.lppart", std::ios::binary) << guasta;
    std::ofstream(troncata / "dataset-000002.lppart", std::ios::binary) << byte.substr(0, byte.size() / 3);

    struct Caso {
        std::vector<fs::path> cartelle;
        std::string messaggio;
    };
    const std::vector<Caso> casi = {
        {{p1}, "1 of 3 datasets have no partial result: 1 (b.txt)"},
        {{p1, p3}, "dataset 0 (a.txt) is there twice"},
        {{p1, p2}, "the settings differ"},
        {{danneggiata}, "checksum does not match"},
        {{troncata}, "not a valid partial result"},
        {{vuota}, "no partial results found"},
        {{mDir / "assente"}, "not a folder of partial results"},
    };
    for (const Caso& c : casi) {
        std::vector<std::string> args{"merge"};
        for (const fs::path& d : c.cartelle) args.insert(args.end(), {"--partial", d.string()});
        const fs::path uscita = mDir / "unione";
        args.insert(args.end(), {"--out", uscita.string()});
        const EsitoCli e = esegui(args);
        EXPECT_EQ(e.rc, 1) << c.messaggio;
        EXPECT_NE(e.err.find(c.messaggio), std::string::npos) << e.err;
        EXPECT_FALSE(fs::exists(uscita)) << c.messaggio;
    }

    // A dataset changed after a shard read the list: the shards saw different data.
    fs::remove_all(p2);
    std::ofstream(dati / "c.txt", std::ios::app) << "\n";
    ASSERT_EQ(shard("2/2", p2).rc, 0);
    EsitoCli e = esegui({"merge", "--partial", p1.string(), "--partial", p2.string(), "--out", (mDir / "u").string()});
    EXPECT_EQ(e.rc, 1);
    EXPECT_NE(e.err.find("the dataset file list (names, sizes or times) differs"), std::string::npos) << e.err;

    // Shard 1 resubmitted: its files are replaced, the pair merges.
    ASSERT_EQ(shard("1/2", p1).rc, 0);
    EXPECT_EQ(std::distance(fs::directory_iterator(p1), fs::directory_iterator()), 2);
    e = esegui({"merge", "--partial", p1.string(), "--partial", p2.string(), "--out", (mDir / "u").string()});
    EXPECT_EQ(e.rc, 0) << e.err;
    EXPECT_TRUE(fs::exists(mDir / "u" / "Valori medi 3 L.0.txt")) << e.out;
}

// What the command line refuses before any work.
TEST_F(AnalisiRipartitaCli, WrongShardOptionsAreUsageErrors)
{
    const std::string file = (fs::path(LP_TEST_DATA) / "kestrel_istanti.txt").string();
    const std::vector<std::pair<std::vector<std::string>, std::string>> casi = {
        {{"--kestrel", file, "multiple", "--shard", "3/2", "--partial", "p"}, "K/N with 1 <= K <= N"},
        {{"--kestrel", file, "multiple", "--shard", "0/2", "--partial", "p"}, "K/N with 1 <= K <= N"},
        {{"--kestrel", file, "multiple", "--shard", "1-2", "--partial", "p"}, "K/N with 1 <= K <= N"},
        {{"--kestrel", file, "multiple", "--shard", "1/2"}, "--shard needs --partial"},
        {{"--kestrel", file, "--individually", "multiple", "--shard", "1/2", "--partial", "p"}, "--partial goes with"},
        {{"merge", "--out", "u"}, "at least one --partial"},
        {{"merge", "--partial", "p"}, "give --out"},
        {{"--kestrel", file, "merge", "--partial", "p", "--out", "u"}, "come from the partial results"},
    };
    for (const auto& [args, messaggio] : casi) {
        const EsitoCli e = esegui(args);
        EXPECT_EQ(e.rc, 2) << messaggio;
        EXPECT_NE(e.err.find(messaggio), std::string::npos) << e.err;
    }
}

// An individual analysis needs no merge: each shard writes its own datasets' folders.
TEST_F(AnalisiRipartitaCli, IndividualShardsWriteTheirOwnFolders)
{
    const fs::path dati = mDir / "dati";
    fs::create_directories(dati);
    const fs::path fixture = fs::path(LP_TEST_DATA) / "kestrel_istanti.txt";
    for (const char* n : {"a.txt", "b.txt", "c.txt"}) fs::copy_file(fixture, dati / n);
    const EsitoCli e = esegui({"--quiet", "--kestrel", (dati / "a.txt").string(), "--individually", "multiple",
                               "--shard", "2/2"});
    ASSERT_EQ(e.rc, 0) << e.err;
    EXPECT_FALSE(fs::exists(dati / "Tabelle a"));
    EXPECT_TRUE(fs::exists(dati / "Tabelle b"));
    EXPECT_FALSE(fs::exists(dati / "Tabelle c"));
}
