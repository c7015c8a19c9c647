#include "base/AtomicFile.h"

#include "../TestUtil.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

// The id of a process that has ended: a child that exits at once, waited for.
long pidFinito()
{
    const pid_t figlio = ::fork();
    if (figlio == 0) ::_exit(0);
    int stato = 0;
    ::waitpid(figlio, &stato, 0);
    return static_cast<long>(figlio);
}

} // namespace

// A write killed half way leaves "<name>.part<pid>-<n>"; the next write into that folder
// removes it once its process is gone, and leaves a running process's temporaries alone.
TEST(AtomicFile, WriteRemovesTheTemporariesOfProcessesThatNoLongerRun)
{
    CartellaTemporanea cartella;
    const fs::path dir = cartella.path();
    const std::string morto = "Valori medi 3 L.0.txt.part" + std::to_string(pidFinito()) + "-0";
    const std::string vivo = "Collisioni 3 L.0.png.part" + std::to_string(::getppid()) + "-3";
    const std::string mio = "tabella.txt.part" + std::to_string(::getpid()) + "-99";
    const std::vector<std::string> altri = {"appunti.part1.txt", "dati.part-1", "x.part12-", "note.txt"};
    for (const std::string& n : {morto, vivo, mio}) std::ofstream(dir / n) << "half";
    for (const std::string& n : altri) std::ofstream(dir / n) << "kept";

    writeFileAtomically((dir / "Valori medi 3 L.0.txt").string(), "intero\n");
    EXPECT_FALSE(fs::exists(dir / morto));
    EXPECT_TRUE(fs::exists(dir / vivo));
    EXPECT_TRUE(fs::exists(dir / mio)) << "this process may still be writing it";
    for (const std::string& n : altri) EXPECT_TRUE(fs::exists(dir / n)) << n;
    EXPECT_EQ(leggiFile(dir / "Valori medi 3 L.0.txt"), "intero\n");
}
