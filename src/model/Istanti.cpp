#include "model/Istanti.h"

bool equalsIgnoreCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x == y) continue;
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

int ListaIstante::indexOf(std::string_view key) const
{
    for (size_t i = 0; i < Voci.size(); ++i)
        if (equalsIgnoreCase(Voci[i].Chiave, key)) return static_cast<int>(i);
    return -1;
}

const std::string* nomeProprio(const std::vector<std::string>* nomi, long long id)
{
    if (!nomi || id < 1 || static_cast<unsigned long long>(id) > nomi->size()) return nullptr;
    return &(*nomi)[size_t(id) - 1];
}

const std::string& nomeVeicolo(const ListaIstante& lista, int m, const std::vector<std::string>* nomi)
{
    const std::string* nome = nomeProprio(nomi, lista.veicolo(m).Identificativo);
    return nome ? *nome : lista.chiave(m);
}
