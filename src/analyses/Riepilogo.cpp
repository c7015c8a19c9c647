#include "analyses/Riepilogo.h"

#include "base/NumberFormat.h"

#include <array>
#include <cmath>
#include <initializer_list>
#include <string_view>

namespace {

using Formati = std::array<std::string_view, 6>;
constexpr Formati SetA{"0.0000", "0.00", "0.00", "0.000", "0.000", "0.000"};
constexpr Formati SetB{"0.0000", "0.000", "0.000", "0.000", "0.000", "0.000"};
constexpr Formati SetC{"0.0000", "0.0000", "0.000", "0.000", "0.000", "0.0"};

const char* const TitoliColonne = "\tMin\tMedia\tMax\tVar\tStDv\tTotale\t";

struct Scrittore {
    std::vector<std::string>& console;
    int F;
    NumberFormat::Format formato;

    std::string formatFixed(long double value, std::string_view pattern) const
    {
        return NumberFormat::formatFixed(value, pattern, formato);
    }

    void riga(std::string text) { console.push_back(std::move(text)); }

    // A statistics line, written only for a list that has values.
    void statistiche(const std::string& etichetta, const ListaF& valori, const Formati& f)
    {
        if (valori.empty()) return;
        const Statistiche s = calcolaStatistiche(valori, F);
        const long double campi[6] = {s.Min, s.Media, s.Max, s.Var, s.StDv, s.Totale};
        std::string line = etichetta;
        for (int k = 0; k < 6; ++k) {
            if (k > 0) line += '\t';
            line += formatFixed(campi[k], f[size_t(k)]);
        }
        riga(std::move(line));
    }

    struct Voce {
        std::string etichetta;
        const ListaF& valori;
        const Formati& formati;
    };

    // A title, the statistics lines of its lists and an empty line.
    void blocco(std::string titolo, std::initializer_list<Voce> voci)
    {
        riga(std::move(titolo));
        for (const Voce& v : voci) statistiche(v.etichetta, v.valori, v.formati);
        riga("");
    }
};

ListaF unisci(const ListaF& a, const ListaF& b, const ListaF& c)
{
    ListaF out;
    out.reserve(a.size() + b.size() + c.size());
    out.insert(out.end(), a.begin(), a.end());
    out.insert(out.end(), b.begin(), b.end());
    out.insert(out.end(), c.begin(), c.end());
    return out;
}

// A share in percent; a zero divisor gives 0 so the summary never fails.
std::string percentuale(long long parte, long long tutto, NumberFormat::Format formato)
{
    if (tutto == 0) return NumberFormat::formatFixed(0.0L, "0.00", formato);
    return NumberFormat::formatFixed(static_cast<long double>(100.0 * double(parte) / double(tutto)), "0.00", formato);
}

} // namespace

Statistiche calcolaStatistiche(const ListaF& valori, int F)
{
    Statistiche s;
    long double somma = 0, sommaQuadrati = 0;
    s.Min = s.Max = valori.front();
    for (float v : valori) {
        const long double x = v;
        somma += x;
        sommaQuadrati += x * x;
        if (x < s.Min) s.Min = x;
        if (x > s.Max) s.Max = x;
    }
    const long double n = static_cast<long double>(valori.size());
    s.Media = somma / n;
    if (valori.size() > 1) {
        const long double v = (sommaQuadrati - somma * somma / n) / (n - 1);
        // Rounding can push the variance of many equal values just below 0.
        s.Var = v > 0 ? v : 0;
    }
    s.StDv = sqrtl(s.Var);
    s.Totale = somma / static_cast<long double>(F);
    return s;
}

void completaTotali(RisultatiAnalisi& r, int F)
{
    r.EnergieTotali = unisci(r.EnergieFR, r.EnergieSX, r.EnergieDX);
    r.DurateTotali = unisci(r.DurateFR, r.DurateSX, r.DurateDX);
    r.GravitaTotali = unisci(r.GravitaFR, r.GravitaSX, r.GravitaDX);
    if (!r.EnergieTotali.empty())
        r.EnergiaMassima = static_cast<double>(calcolaStatistiche(r.EnergieTotali, F).Max);
}

void scriviRiepilogo(RisultatiAnalisi& r, double angolo, int F, NumberFormat::Format formato,
                     std::vector<std::string>& console)
{
    completaTotali(r, F);
    scriviTestoRiepilogo(r, angolo, F, formato, console);
}

void scriviTestoRiepilogo(const RisultatiAnalisi& r, double angolo, int F, NumberFormat::Format formato,
                          std::vector<std::string>& console)
{
    Scrittore w{console, F, formato};
    const std::string gradi = w.formatFixed(static_cast<long double>(angolo), "0");
    const std::array<std::string, 3> etichette{"Angolo   0°:\t", "Angolo -" + gradi + "°:\t",
                                               "Angolo +" + gradi + "°:\t"};
    const std::string totale = "Totale     :\t";
    auto titolo = [](const char* nome, const char* unita) { return nome + std::string(TitoliColonne) + unita; };

    w.blocco(titolo("Energia impatto", "[J=kg*m^2/s^2]"),
             {{etichette[0], r.EnergieFR, SetA}, {etichette[1], r.EnergieSX, SetA}, {etichette[2], r.EnergieDX, SetA},
              {totale, r.EnergieTotali, SetB}});
    w.blocco(titolo("durata distrazion.", "[s]"),
             {{etichette[0], r.DurateFR, SetB}, {etichette[1], r.DurateSX, SetB}, {etichette[2], r.DurateDX, SetB},
              {totale, r.DurateTotali, SetB}});
    w.blocco(titolo("Gravita' impatto", "[J/s]"),
             {{etichette[0], r.GravitaFR, SetB}, {etichette[1], r.GravitaSX, SetB}, {etichette[2], r.GravitaDX, SetB},
              {totale, r.GravitaTotali, SetB}});
    w.blocco(titolo("Energia impatto", "[J]"), {{"Veicolo.Esame :  \t", r.EnergieVeicoloEsame, SetB},
                                                {"Veicolo.Colliso:\t", r.EnergieVeicoloColliso, SetB}});
    w.blocco(titolo("Probabilita' [0.0-1.0]", "[incidenti]"),
             {{"Morti.SenzaCinture\t", r.ProbMortiSenzaCinture, SetC},
              {"Morti.ConCinture  \t", r.ProbMortiConCinture, SetC},
              {"Feriti.SenzaCinture\t", r.ProbFeritiSenzaCinture, SetC},
              {"Feriti.ConCinture   \t", r.ProbFeritiConCinture, SetC}});

    const long long P = r.CoppieAnalizzate;
    w.riga("Coppie analizzate: \t\t" + std::to_string(P / F));
    const std::array<long long, 3> conteggi{r.NumCollisioniFR, r.NumCollisioniSX, r.NumCollisioniDX};
    const long long N = conteggi[0] + conteggi[1] + conteggi[2];
    if (N == 0) {
        w.riga("Collisioni:\t0");
    } else {
        w.riga("Collisioni:\t" + std::to_string(N / F) + "\t:\t\t%\t" + percentuale(N, P, formato));
        for (size_t d = 0; d < 3; ++d)
            w.riga(etichette[d] + std::to_string(conteggi[d] / F) + "\t:\t" + percentuale(conteggi[d], N, formato) + "\t%\t" +
                   percentuale(conteggi[d], P, formato));
    }
    w.riga("");

    w.blocco(titolo("Energia impatto", "[J=kg*m^2/s^2]"),
             {{"Elastici :\t", r.EnergieElastici, SetB}, {"Rigidi :\t", r.EnergieRigidi, SetB}});
    w.blocco(titolo("durata distrazion.", "[s]"),
             {{"Elastici :\t", r.DurateElastici, SetB}, {"Rigidi :\t", r.DurateRigidi, SetB}});

    w.riga("Collisioni con ostacoli");
    w.riga("Elastici :\t" + std::to_string(r.NumUrtiElastici));
    w.riga("Rigidi :\t" + std::to_string(r.NumUrtiRigidi));
}
