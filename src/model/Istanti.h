#pragma once

#include "model/Veicolo.h"

#include <string>
#include <string_view>
#include <vector>

/// One entry of an instant list: the identifier text as written in the file and its record.
struct Voce {
    std::string Chiave;
    Veicolo V;
};

/// The observations of one time step, in file order. Owns its records.
struct ListaIstante {
    std::vector<Voce> Voci;

    int count() const { return static_cast<int>(Voci.size()); }
    const Veicolo& veicolo(int index) const { return Voci[size_t(index)].V; }
    const std::string& chiave(int index) const { return Voci[size_t(index)].Chiave; }
    /// Position of a key (whole text, ASCII letter case ignored, first match) or -1.
    int indexOf(std::string_view key) const;
};

/// The loaded dataset: instant i stands for the time i * time step.
using ListeIstanti = std::vector<ListaIstante>;

/// The source's own id of the vehicle with identifier `id`: entry id - 1 of `nomi`
/// (StatoDataset::NomiVeicoli); null when `nomi` is null or has no such entry.
const std::string* nomeProprio(const std::vector<std::string>* nomi, long long id);

/// What entry m of a list is called for the user: the source's own id where the dataset keeps
/// them (`nomi`, entry k naming Identificativo k + 1: StatoDataset::NomiVeicoli), else its key.
/// `nomi` may be null.
const std::string& nomeVeicolo(const ListaIstante& lista, int m, const std::vector<std::string>* nomi);

bool equalsIgnoreCase(std::string_view a, std::string_view b);
