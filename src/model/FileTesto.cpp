#include "model/FileTesto.h"

#include "model/Errors.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

std::string percorsoTemporaneo(const std::string& path)
{
    static std::atomic<unsigned> contatore{0};
    return path + ".part" + std::to_string(::getpid()) + "-" + std::to_string(contatore++);
}

void sostituisciFile(const std::string& temporaneo, const std::string& path)
{
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        fs::remove(temporaneo, ec);
        throw IoError("Cannot write '" + path + "': it is a folder");
    }
    fs::rename(temporaneo, path, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temporaneo, ignored);
        throw IoError("Cannot write '" + path + "': " + ec.message());
    }
}

ScritturaAtomica::ScritturaAtomica(const std::string& path) : mPath(path)
{
    std::error_code ec;
    if (fs::is_directory(path, ec)) throw IoError("Cannot write '" + path + "': it is a folder");
    mTemporaneo = percorsoTemporaneo(path);
    mFile = std::fopen(mTemporaneo.c_str(), "wb");
    if (!mFile) throw IoError("Cannot create '" + path + "': " + std::strerror(errno));
}

ScritturaAtomica::~ScritturaAtomica()
{
    if (!mFile) return;
    std::fclose(mFile);
    std::error_code ec;
    fs::remove(mTemporaneo, ec);
}

void ScritturaAtomica::scrivi(std::string_view testo)
{
    // The first failure is kept and reported by chiudi().
    if (mErrore == 0 && !testo.empty() && std::fwrite(testo.data(), 1, testo.size(), mFile) != testo.size())
        mErrore = errno ? errno : EIO;
}

void ScritturaAtomica::chiudi()
{
    if (std::fflush(mFile) != 0 && mErrore == 0) mErrore = errno ? errno : EIO;
    const int chiusura = std::fclose(mFile);
    mFile = nullptr;
    if (chiusura != 0 && mErrore == 0) mErrore = errno ? errno : EIO;
    if (mErrore != 0) {
        std::error_code ec;
        fs::remove(mTemporaneo, ec);
        throw IoError("Cannot write '" + mPath + "': " + std::strerror(mErrore));
    }
    sostituisciFile(mTemporaneo, mPath);
}

void scriviFileAtomico(const std::string& path, const std::string& contenuto)
{
    ScritturaAtomica file(path);
    file.scrivi(contenuto);
    file.chiudi();
}

void scriviRigheFile(const std::string& path, const std::vector<std::string>& righe)
{
    size_t n = 0;
    for (const auto& r : righe) n += r.size() + 1;
    std::string testo;
    testo.reserve(n);
    for (const auto& r : righe) {
        testo += r;
        testo += '\n';
    }
    scriviFileAtomico(path, testo);
}

void creaCartella(const std::string& path)
{
    std::error_code ec;
    if (fs::is_directory(path, ec)) return;
    if (!fs::create_directory(path, ec) || ec)
        throw IoError("Cannot create the folder '" + path + "': " +
                      (ec ? ec.message() : std::string("a file of that name is in the way")));
}
