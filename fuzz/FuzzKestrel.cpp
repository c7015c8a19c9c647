#include "FileTemporaneo.h"

#include "readers/LettoreKestrel.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

// What a load gives: every record's key, identifier, time and box, the extents, or the error.
std::string esito(const std::string& path, unsigned fili)
{
    LetturaOpzioni opzioni;
    opzioni.Fili = fili;
    try {
        const DatasetLetto letto = leggiKestrel(path, opzioni);
        std::string s;
        auto aggiungi = [&s](const auto& v) { s.append(reinterpret_cast<const char*>(&v), sizeof v); };
        aggiungi(letto.Dataset.EstensioneX);
        aggiungi(letto.Dataset.EstensioneY);
        for (const ListaIstante& lista : letto.Dataset.Istanti) {
            aggiungi(lista.Voci.size());
            for (const Voce& voce : lista.Voci) {
                s += voce.Chiave;
                s += '\t';
                aggiungi(voce.V.Identificativo);
                aggiungi(voce.V.Istante);
                aggiungi(voce.V.MinX);
                aggiungi(voce.V.MaxY);
            }
        }
        return s;
    } catch (const std::runtime_error& e) {
        return std::string("error: ") + e.what();
    }
}

} // namespace

// Any input must either load or throw one of our std::runtime_error kinds, and give the same
// records, or the same first fault, when its rows are read in parts on several threads.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = fileTemporaneo(data, size, ".txt");
    const std::string uno = esito(path, 1);
    if (esito(path, 3) != uno) std::abort();
    return 0;
}
