#include "readers/TipoTraiettorie.h"

#include "base/Errors.h"

#include <cerrno>
#include <cstring>
#include <fstream>

std::string riconosciTipoTraiettorie(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw IoError(path + ": cannot open the file (" + std::strerror(errno) + ")");
    std::string inizio(4096, '\0');
    in.read(inizio.data(), std::streamsize(inizio.size()));
    inizio.resize(size_t(in.gcount()));
    if (inizio.size() >= 2 && static_cast<unsigned char>(inizio[0]) == 0x1F &&
        static_cast<unsigned char>(inizio[1]) == 0x8B)
        return "SUMO";
    size_t k = inizio.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (k < inizio.size() && (inizio[k] == ' ' || inizio[k] == '\t' || inizio[k] == '\r' || inizio[k] == '\n')) ++k;
    if (k < inizio.size() && inizio[k] == '<') return "SUMO";
    const std::string intestazione = inizio.substr(k, inizio.find_first_of("\r\n", k) - k);
    auto ha = [&](const char* nome) {
        // A whole column name between commas (or the line's ends).
        const std::string n = nome;
        size_t p = 0;
        while ((p = intestazione.find(n, p)) != std::string::npos) {
            const bool prima = p == 0 || intestazione[p - 1] == ',' || intestazione[p - 1] == '"';
            const size_t q = p + n.size();
            const bool dopo = q == intestazione.size() || intestazione[q] == ',' || intestazione[q] == '"';
            if (prima && dopo) return true;
            p = q;
        }
        return false;
    };
    if (ha("Vehicle_ID") && ha("Frame_ID") && ha("Local_Y")) return "NGSIM";
    if (ha("frame") && ha("id") && ha("xVelocity")) return "HIGHD";
    throw CommandError(path + ": not a SUMO FCD, highD tracks or NGSIM trajectory file");
}
