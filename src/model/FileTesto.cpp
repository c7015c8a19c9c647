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

void scriviFileAtomico(const std::string& path, const std::string& contenuto)
{
    std::error_code ec;
    if (fs::is_directory(path, ec)) throw IoError("Cannot write '" + path + "': it is a folder");
    const std::string tmp = percorsoTemporaneo(path);
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) throw IoError("Cannot create '" + path + "': " + std::strerror(errno));
    bool ok = contenuto.empty() || std::fwrite(contenuto.data(), 1, contenuto.size(), f) == contenuto.size();
    int err = ok ? 0 : errno;
    if (std::fflush(f) != 0 && ok) { ok = false; err = errno; }
    if (std::fclose(f) != 0 && ok) { ok = false; err = errno; }
    if (!ok) {
        fs::remove(tmp, ec);
        throw IoError("Cannot write '" + path + "': " + std::strerror(err ? err : EIO));
    }
    sostituisciFile(tmp, path);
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
