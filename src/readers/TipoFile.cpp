#include "readers/TipoFile.h"

#include "base/Errors.h"
#include "readers/TipoTraiettorie.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>

namespace {

std::string minuscolo(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// The file's first bytes: enough for a header and the first records.
std::string inizioFile(const std::string& path, size_t quanti)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw IoError(path + ": cannot open the file (" + std::strerror(errno) + ")");
    std::string testo(quanti, '\0');
    in.read(testo.data(), std::streamsize(testo.size()));
    testo.resize(size_t(in.gcount()));
    return testo;
}

// A network file's obstacle and link lines start with their kind; a trajectory table's rows
// start with an instant.
bool sembraRete(const std::string& testo)
{
    size_t inizio = 0;
    while (inizio < testo.size()) {
        size_t fine = testo.find('\n', inizio);
        if (fine == std::string::npos) fine = testo.size();
        const std::string primo = testo.substr(inizio, testo.find_first_of("\t\r\n", inizio) - inizio);
        if (primo == "rigido" || primo == "elastico" || primo == "arco") return true;
        inizio = fine + 1;
    }
    return false;
}

// The root element of an uncompressed XML file is named before any other element.
bool radiceNet(const std::string& testo)
{
    size_t p = 0;
    while ((p = testo.find('<', p)) != std::string::npos) {
        const char dopo = p + 1 < testo.size() ? testo[p + 1] : '\0';
        if (dopo == '?' || dopo == '!') {
            ++p;
            continue;
        }
        return testo.compare(p, 4, "<net") == 0 && p + 4 < testo.size() &&
               (testo[p + 4] == ' ' || testo[p + 4] == '>' || testo[p + 4] == '\t' || testo[p + 4] == '\r' ||
                testo[p + 4] == '\n');
    }
    return false;
}

} // namespace

std::string riconosciTipoFile(const std::string& path)
{
    std::string nome = minuscolo(path);
    const bool compresso = nome.ends_with(".gz");
    if (compresso) nome.resize(nome.size() - 3);
    if (nome.ends_with(".net.xml")) return "RETE_SUMO";
    if (nome.ends_with(".trj")) return "TRJ";
    if (nome.ends_with(".txt")) return sembraRete(inizioFile(path, 65536)) ? "RETE" : "KESTREL";
    if (nome.ends_with(".xml")) {
        // A compressed network without the usual name is taken for trajectories: its reader says so.
        if (!compresso && radiceNet(inizioFile(path, 4096))) return "RETE_SUMO";
        return "SUMO";
    }
    if (nome.ends_with(".csv")) {
        try {
            return riconosciTipoTraiettorie(path);
        } catch (const CommandError&) {
            return "SSAM";  // the SSAM export has no header of its own to tell it by
        }
    }
    throw CommandError(path + ": neither trajectories nor a network (.txt, .csv, .trj, .xml)");
}
