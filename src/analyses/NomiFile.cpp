#include "analyses/NomiFile.h"

#include "base/Errors.h"

#include <vector>

namespace {

// Between the time and the threshold texts: " L." in most names; the area names put one
// more space after the time.
const char* const SeparatoreSoglia = " L.";
const char* const SeparatoreSogliaAree = "  L.";

std::string suffisso(const SuffissoUscite& s, const std::string& estensione)
{
    return s.TempoDistrazione + SeparatoreSoglia + s.LimiteEnergiaMinima + estensione;
}

std::string nomeAree(const std::string& prefisso, const SuffissoUscite& s, const std::string& estensione)
{
    return prefisso + s.TempoDistrazione + SeparatoreSogliaAree + s.LimiteEnergiaMinima + estensione;
}

std::string prefissoAree(MappeDi mappe, TipoMappa tipo)
{
    static const std::array<const char*, 3> nomi{"Veicolo-Veicolo ", "Veicolo-Ostacolo ", "Totale "};
    return std::string(mappe == MappeDi::Collisioni ? "Aree collisioni " : "Aree energia totale ") +
           nomi[size_t(tipo)];
}

const char* prefissoExtra(QuantitaExtra quantita)
{
    static const std::array<const char*, 6> prefissi{
        "Aree energia media Totale ",          "Aree energia max Totale ",
        "Aree VettoreVelocita totale Totale ", "Aree VettoreVelocita media Totale ",
        "Aree Morti Totale ",                  "Aree Feriti Totale "};
    return prefissi[size_t(quantita)];
}

std::string prefissoGriglia(GrigliaZone griglia)
{
    switch (griglia) {
    case GrigliaZone::EnergiaTotale: return prefissoAree(MappeDi::Energia, Totale);
    case GrigliaZone::Collisioni: return prefissoAree(MappeDi::Collisioni, Totale);
    default: return prefissoExtra(QuantitaExtra(int(griglia) - int(GrigliaZone::EnergiaMedia)));
    }
}

// Every prefix an area file can start with, longest first, so that a legend is not taken
// for its map.
std::vector<std::string> prefissiAree()
{
    std::vector<std::string> out;
    for (MappeDi f : {MappeDi::Collisioni, MappeDi::Energia})
        for (int t = 0; t < 3; ++t) {
            out.push_back(prefissoAree(f, TipoMappa(t)) + "Legenda ");
            out.push_back(prefissoAree(f, TipoMappa(t)));
        }
    for (int q = 0; q < 6; ++q) out.push_back(prefissoExtra(QuantitaExtra(q)));
    return out;
}

bool iniziaCon(const std::string& testo, const std::string& inizio)
{
    return testo.compare(0, inizio.size(), inizio) == 0;
}

bool finisceCon(const std::string& testo, const std::string& fine)
{
    return testo.size() >= fine.size() && testo.compare(testo.size() - fine.size(), fine.size(), fine) == 0;
}

void verificaTesto(const std::string& testo, const char* campo)
{
    if (testo.find('/') != std::string::npos)
        throw CommandError(std::string(campo) + ": '" + testo +
                           "' holds a '/' and cannot be part of an output file name");
}

} // namespace

bool operator==(const SuffissoUscite& a, const SuffissoUscite& b)
{
    return a.TempoDistrazione == b.TempoDistrazione && a.LimiteEnergiaMinima == b.LimiteEnergiaMinima;
}

SuffissoUscite suffissoUscite(const CampiImpostazioni& campi)
{
    verificaTesto(campi.TempoDistrazione_TXT, "Maximum distraction time");
    verificaTesto(campi.LimiteEnergiaMinima_TXT, "Min. energy threshold");
    return {campi.TempoDistrazione_TXT, campi.LimiteEnergiaMinima_TXT};
}

std::string cartellaTabelle(const std::string& cartellaDataset, const std::string& nomeDataset)
{
    return cartellaDataset + "/" + (nomeDataset.empty() ? std::string("Tabelle") : "Tabelle " + nomeDataset);
}

std::string fileValoriMedi(const std::string& cartella, const SuffissoUscite& s)
{
    return cartella + "/Valori medi " + suffisso(s, ".txt");
}

std::string fileTabellaDataset(const std::string& cartella, const std::string& nomeDataset, const SuffissoUscite& s)
{
    return cartella + "/" + nomeDataset + " - tabella " + suffisso(s, ".txt");
}

std::string fileDisegno(const std::string& cartella, DisegnoSalvato disegno, const SuffissoUscite& s)
{
    static const std::array<const char*, 4> nomi{"Tipi sbandamenti ", "Tipi sbandamenti - Legenda ", "Collisioni ",
                                                 "Collisioni - Legenda "};
    return cartella + "/" + nomi[size_t(disegno)] + suffisso(s, ".png");
}

std::string fileOccorrenze(const std::string& cartellaDataset, const std::string& nomeTabella,
                           const SuffissoUscite& s)
{
    return cartellaTabelle(cartellaDataset) + "/Occorrenze - " + nomeTabella + " " + suffisso(s, ".txt");
}

std::string fileMappaAree(const std::string& cartella, MappeDi mappe, TipoMappa tipo,
                          const SuffissoUscite& s)
{
    return cartella + "/" + nomeAree(prefissoAree(mappe, tipo), s, ".png");
}

std::string fileLegendaAree(const std::string& cartella, MappeDi mappe, TipoMappa tipo,
                            const SuffissoUscite& s)
{
    return cartella + "/" + nomeAree(prefissoAree(mappe, tipo) + "Legenda ", s, ".png");
}

std::string fileMatriceAree(const std::string& cartella, MappeDi mappe, TipoMappa tipo,
                            const SuffissoUscite& s)
{
    return cartella + "/" + nomeAree(prefissoAree(mappe, tipo), s, ".txt");
}

std::string fileMatriceExtra(const std::string& cartella, QuantitaExtra quantita, const SuffissoUscite& s)
{
    return cartella + "/" + nomeAree(prefissoExtra(quantita), s, ".txt");
}

std::string nomeFileGriglia(GrigliaZone griglia, const SuffissoUscite& s)
{
    return nomeAree(prefissoGriglia(griglia), s, ".txt");
}

std::array<std::string, NumeroGriglieZone> nomiFileGriglie(const SuffissoUscite& s)
{
    std::array<std::string, NumeroGriglieZone> out;
    for (size_t g = 0; g < NumeroGriglieZone; ++g) out[g] = nomeFileGriglia(GrigliaZone(g), s);
    return out;
}

std::optional<GrigliaZone> grigliaDelFile(const std::string& nomeFile, const SuffissoUscite& s)
{
    const auto nomi = nomiFileGriglie(s);
    for (size_t g = 0; g < nomi.size(); ++g)
        if (nomi[g] == nomeFile) return GrigliaZone(g);
    return std::nullopt;
}

std::optional<SuffissoUscite> suffissoDaFileAree(const std::string& nomeFile)
{
    const size_t barra = nomeFile.find_last_of('/');
    const std::string nome = barra == std::string::npos ? nomeFile : nomeFile.substr(barra + 1);
    std::string resto;
    if (finisceCon(nome, ".png") || finisceCon(nome, ".txt"))
        resto = nome.substr(0, nome.size() - 4);
    else
        return std::nullopt;
    for (const std::string& prefisso : prefissiAree()) {
        if (!iniziaCon(resto, prefisso)) continue;
        const std::string testi = resto.substr(prefisso.size());
        const size_t soglia = testi.find(SeparatoreSogliaAree);
        if (soglia == std::string::npos) return std::nullopt;
        return SuffissoUscite{testi.substr(0, soglia), testi.substr(soglia + std::string(SeparatoreSogliaAree).size())};
    }
    return std::nullopt;
}

std::string nomePropostoSalvataggio(SalvataggioMenu voce, const std::string& nomeDataset,
                                    const std::string& tempoDistrazione)
{
    static const std::array<const char*, 3> infissi{" - riepilogo ", " - tabella ", " - collisioni "};
    return nomeDataset + infissi[size_t(voce)] + tempoDistrazione;
}

FileImmaginiSalvate fileImmaginiSalvate(const std::string& path)
{
    const std::string estensione = ".png";
    std::string base = path;
    if (finisceCon(base, estensione)) base.resize(base.size() - estensione.size());
    return {path, base + " - Legenda.png", base + " - Tipi sbandamenti.png",
            base + " - Tipi sbandamenti - Legenda.png"};
}

std::string baseGraficiFrequenze(const std::string& nomeScelto)
{
    return nomeScelto.size() >= 4 ? nomeScelto.substr(0, nomeScelto.size() - 4) : std::string();
}

std::string filePiramideFrequenze(const std::string& nomeScelto)
{
    return baseGraficiFrequenze(nomeScelto) + " piramide.png";
}

std::string fileGraficoFrequenze(const std::string& nomeScelto)
{
    return baseGraficiFrequenze(nomeScelto) + " frequenze.png";
}

std::string fileSoglieFrequenze(const std::string& nomeScelto)
{
    return baseGraficiFrequenze(nomeScelto) + " soglie.txt";
}
