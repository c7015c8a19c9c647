#include "maps/MatriciAree.h"

#include "base/NumberFormat.h"

#include <algorithm>

const char* intestazioneMatrice(TipoMappa tipo)
{
    static const std::array<const char*, 3> parole{"VehicleVehicle", "VehicleObject", "Total"};
    return parole[size_t(tipo)];
}

std::string testoMatrice(const std::string& intestazione, const std::vector<double>& valori, int righe,
                         int colonne, double lato, NumberFormat::Format formato, const char* schema)
{
    std::string out = intestazione;
    for (int c = 0; c < colonne; ++c) out += '\t' + NumberFormat::formatFixed(double(c) * lato, "0", formato);
    out += '\n';
    size_t i = 0;
    for (int r = 0; r < righe; ++r) {
        out += NumberFormat::formatFixed(double(r) * lato, "0", formato);
        for (int c = 0; c < colonne; ++c, ++i) {
            out += '\t';
            out += NumberFormat::formatFixed(i < valori.size() ? valori[i] : 0.0, schema, formato);
        }
        out += '\n';
    }
    return out;
}

std::vector<MatriceExtra> matriciExtra(const Griglia& g)
{
    const size_t celle = size_t(g.righe()) * size_t(g.colonne());
    // The four kinds of a cell, added left to right.
    auto somma = [](const auto& v, size_t cella) {
        const size_t b = cella * 4;
        return ((v[b] + v[b + 1]) + v[b + 2]) + v[b + 3];
    };

    std::vector<MatriceExtra> out{
        {QuantitaExtra::EnergiaMedia, "0.0", {}},          {QuantitaExtra::EnergiaMax, "0.0", {}},
        {QuantitaExtra::VettoreVelocitaTotale, "0.0", {}}, {QuantitaExtra::VettoreVelocitaMedia, "0.0", {}},
        {QuantitaExtra::Morti, "0.0000", {}},              {QuantitaExtra::Feriti, "0.0000", {}}};
    for (auto& m : out) m.Valori.resize(celle);
    if (g.vuota()) return out;
    for (size_t cella = 0; cella < celle; ++cella) {
        const size_t b = cella * 4;
        int64_t numero = 0;
        for (size_t k = 0; k < 4; ++k) numero += g.NumeroGrezzo[b + k];
        double massimo = g.EnergiaMax[b];
        for (size_t k = 1; k < 4; ++k) massimo = std::max(massimo, g.EnergiaMax[b + k]);
        out[0].Valori[cella] = numero == 0 ? 0.0 : somma(g.EnergiaGrezza, cella) / double(numero);
        out[1].Valori[cella] = massimo;
        out[2].Valori[cella] = somma(g.SommaDeltaV, cella);
        out[3].Valori[cella] = numero == 0 ? 0.0 : somma(g.SommaDeltaVGrezza, cella) / double(numero);
        out[4].Valori[cella] = somma(g.SommaMorti, cella);
        out[5].Valori[cella] = somma(g.SommaFeriti, cella);
    }
    return out;
}
