// A command whose output cannot be written ends with exit code 1 and a message naming the
// path, and leaves what was on disk as it was.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string leggiTutto(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream o;
    o << in.rdbuf();
    return o.str();
}

std::string traApici(const std::string& s)
{
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

class UscitaFallita : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::random_device rd;
        mDir = fs::temp_directory_path() / ("lp_cli_out_" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(mDir / "dati");
        fs::copy_file(fs::path(LP_TEST_DATA) / "kestrel_istanti.txt", mDir / "dati" / "kestrel_istanti.txt");
    }
    void TearDown() override { fs::remove_all(mDir); }

    /// Runs the command line; returns the exit code and fills mErr with its stderr.
    int esegui(const std::vector<std::string>& args)
    {
        std::string cmd = traApici(LP_CLI_BIN);
        for (const auto& a : args) cmd += ' ' + traApici(a);
        cmd += " >/dev/null 2>" + traApici((mDir / "err").string());
        const int status = std::system(cmd.c_str());
        mErr = leggiTutto(mDir / "err");
        fs::remove(mDir / "err");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    size_t fileNellaCartella() const
    {
        size_t n = 0;
        for (const auto& e : fs::recursive_directory_iterator(mDir)) n += e.is_regular_file() ? 1 : 0;
        return n;
    }

    fs::path mDir;
    std::string mErr;
};

} // namespace

TEST_F(UscitaFallita, TablesFolderBlockedByAFileEndsTheMultipleAnalysis)
{
    // A regular file named like the results folder stops root as well as any user.
    std::ofstream(mDir / "dati" / "Tabelle") << "not a folder";
    const size_t prima = fileNellaCartella();
    EXPECT_EQ(esegui({"--kestrel", (mDir / "dati" / "kestrel_istanti.txt").string(), "multiple"}), 1);
    EXPECT_NE(mErr.find("Tabelle"), std::string::npos) << mErr;
    EXPECT_EQ(leggiTutto(mDir / "dati" / "Tabelle"), "not a folder");
    EXPECT_EQ(fileNellaCartella(), prima) << "a file was left behind";
}

TEST_F(UscitaFallita, SaveNamesThatCannotBeWrittenEndTheCommand)
{
    const std::string tabella = (mDir / "tabella.txt").string();
    std::ofstream(tabella) << "Energia\tOccorrenze\n1000\t5\n2500\t1\n";
    fs::create_directory(mDir / "risultati.txt");
    const size_t prima = fileNellaCartella();
    struct Caso {
        std::vector<std::string> args;
        const char* nome;
    };
    const Caso casi[] = {
        {{"--kestrel", (mDir / "dati" / "kestrel_istanti.txt").string(), "single", "--save-results",
          (mDir / "risultati.txt").string()},
         "risultati.txt"},
        {{"frequency", tabella, "--save-all", (mDir / "tabella.txt" / "grafico.png").string()}, "grafico"},
        {{"--kestrel", (mDir / "dati" / "kestrel_istanti.txt").string(), "export-table",
          (mDir / "risultati.txt").string()},
         "risultati.txt"},
    };
    for (const Caso& c : casi) {
        EXPECT_EQ(esegui(c.args), 1) << c.nome;
        EXPECT_NE(mErr.find(c.nome), std::string::npos) << mErr;
    }
    EXPECT_TRUE(fs::is_directory(mDir / "risultati.txt"));
    EXPECT_EQ(fileNellaCartella(), prima) << "a file was left behind";
}
