#include "analyses/AnalisiZone.h"
#include "analyses/Comandi.h"
#include "analyses/NomiFile.h"
#include "base/TextLines.h"
#include "analyses/Zone.h"
#include "analyses/AnalizzaDistrazione.h"
#include "base/Errors.h"
#include "base/AtomicFile.h"
#include "base/NumberFormat.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <unordered_set>

namespace {

// The grid files of an analysis run with the default distraction time and energy threshold.
FileGrigliaZone fileGriglia(GrigliaZone griglia, int colonna, Combinazione modo)
{
    return {nomeFileGriglia(griglia, SuffissoUscite{}), colonna, modo, griglia};
}

} // namespace

const std::array<FileGrigliaZone, 7> FileGrigliaQuantita = {{
    fileGriglia(GrigliaZone::EnergiaTotale, 6, Combinazione::Somma),
    fileGriglia(GrigliaZone::EnergiaMedia, 7, Combinazione::MediaNonNulli),
    fileGriglia(GrigliaZone::EnergiaMax, 8, Combinazione::Massimo),
    fileGriglia(GrigliaZone::VettoreVelocitaTotale, 9, Combinazione::Somma),
    fileGriglia(GrigliaZone::VettoreVelocitaMedia, 10, Combinazione::MediaNonNulli),
    fileGriglia(GrigliaZone::Morti, 11, Combinazione::Somma),
    fileGriglia(GrigliaZone::Feriti, 12, Combinazione::Somma),
}};
const FileGrigliaZone FileGrigliaCollisioni = fileGriglia(GrigliaZone::Collisioni, 14, Combinazione::Somma);
const char* const InsiemeGrigliePredefinito = "3  L.0";

namespace {

// "T  L.E" <-> the two texts: the time text ends at the first "  L.".
std::string testoInsieme(const SuffissoUscite& s) { return s.TempoDistrazione + "  L." + s.LimiteEnergiaMinima; }

SuffissoUscite suffissoInsieme(const std::string& insieme)
{
    const size_t k = insieme.find("  L.");
    if (k == std::string::npos) return {insieme, ""};
    return {insieme.substr(0, k), insieme.substr(k + 4)};
}

} // namespace

std::string nomeFileGriglia(const FileGrigliaZone& f, const std::string& insieme)
{
    return nomeFileGriglia(f.Griglia, suffissoInsieme(insieme));
}

std::vector<std::string> insiemiGriglie(const std::string& cartella)
{
    std::set<std::string> trovati;
    if (cartella.empty()) return {};
    std::error_code errore;
    std::filesystem::directory_iterator it(cartella, errore);
    if (errore) return {};
    for (; it != std::filesystem::directory_iterator(); it.increment(errore)) {
        const std::string nome = it->path().filename().string();
        // Only the eight grids count: the maps and legends beside them name the same sets.
        const std::optional<SuffissoUscite> suffisso = suffissoDaFileAree(nome);
        if (suffisso && grigliaDelFile(nome, *suffisso)) trovati.insert(testoInsieme(*suffisso));
        if (errore) break;
    }
    return {trovati.begin(), trovati.end()};
}

namespace {

std::string elencoInsiemi(const std::vector<std::string>& insiemi)
{
    std::string testo;
    for (const std::string& i : insiemi) testo += (testo.empty() ? "\"" : ", \"") + i + "\"";
    return testo;
}

} // namespace

InsiemiGriglieMultipli::InsiemiGriglieMultipli(const std::string& cartella, std::vector<std::string> insiemi)
    : CommandError(cartella + " holds the grid files of several analyses (" + elencoInsiemi(insiemi) +
                   "): choose which to read"),
      mInsiemi(std::move(insiemi))
{
}

std::string scegliInsiemeGriglie(Sessione& s)
{
    const std::vector<std::string> trovati = insiemiGriglie(s.CartellaAnalisiPrecedente);
    auto presente = [&](const std::string& i) { return std::find(trovati.begin(), trovati.end(), i) != trovati.end(); };
    if (!s.InsiemeGriglie.empty()) {
        if (presente(s.InsiemeGriglie)) return s.InsiemeGriglie;
        throw CommandError(s.CartellaAnalisiPrecedente + " holds no grid files of the set \"" + s.InsiemeGriglie +
                           "\"" + (trovati.empty() ? std::string(" (it holds none)") : " (it holds " + elencoInsiemi(trovati) + ")"));
    }
    // With none found, the default names are read and a missing file says which.
    if (trovati.empty() || presente(InsiemeGrigliePredefinito)) return InsiemeGrigliePredefinito;
    if (trovati.size() == 1) return trovati.front();
    const std::optional<std::string> scelto = s.Ui->scegli(
        "La cartella contiene le griglie di più analisi: quale leggere?\r\n\r\n"
        "The folder holds the grids of several analyses: which to read?",
        trovati);
    if (scelto && presente(*scelto)) return *scelto;
    throw InsiemiGriglieMultipli(s.CartellaAnalisiPrecedente, trovati);
}

const char* const MessaggioAnalisiPrecedente =
    "Seleziona il file di una griglia qualsiasi nella cartella \"Tabelle\"\r\n\r\n"
    "Select any grid file in the \"Tabelle\" folder";

namespace {

constexpr size_t kColonne = 17;

const char* const kIntestazioni[3][16] = {
    {"Zone", "Zone", "Zone", "Zone", "Zone", "Energy", "Energy", "Energy", "Vector speed difference",
     "Vector speed difference", "Dead", "Injured", "Dead+Injured", "Collision", "Flow", "Travel Time"},
    {"Name", "X", "Y", "Width", "Height", "Total", "Average", "Max", "Total", "Average", "Seatbelts",
     "Seatbelts", "Seatbelts", "Total", "Total", "Average"},
    {"[]", "[m]", "[m]", "[m]", "[m]", "[J]", "[J]", "[J]", "[km/h]", "[km/h]", "[0-1]", "[0-1]", "[0-1]",
     "[]", "[v]", "[s]"},
};

const char* const kIntestazioneEsportazione =
    "Zone_Name\tZone_X\tZone_Y\tZone_Width\tZone_Height\tEnergy_Total\tEnergy_Average\tEnergy_Max\t"
    "dV_Total\tdV_Average\tDead_Seatbelts\tInjured_Seatbelts\tDead_Injured\tCollision\tFlow_Total\t"
    "Travel_Time";

/// Grid files read once per analysis and kept for the following zones.
class LettoreGriglie {
public:
    explicit LettoreGriglie(const std::string& cartella) : mCartella(cartella) {}

    const std::vector<std::string>& righe(const std::string& nome)
    {
        auto it = mFile.find(nome);
        if (it != mFile.end()) return it->second;
        const std::string path = percorso(nome);
        try {
            return mFile.emplace(nome, readLines(path)).first->second;
        } catch (const IoError& e) {
            std::string testo = std::string(e.what()) +
                                ". The zone analysis reads the grid files that a multiple dataset analysis "
                                "writes into its \"Tabelle\" folder with \"Analyze dangerous areas\" on.";
            if (mCartella.empty()) testo += " Choose that folder with \"Previous analysis\" first.";
            throw IoError(testo);
        }
    }

    std::string percorso(const std::string& nome) const { return mCartella + "/" + nome; }

private:
    std::string mCartella;
    std::map<std::string, std::vector<std::string>> mFile;
};

long long tronca(double value, NumberFormat::Format formato)
{
    double t = std::trunc(value);
    if (!(std::fabs(t) < 1e15))
        throw CommandError("Zone outside any grid: " + NumberFormat::formatGeneral(value, formato));
    return static_cast<long long>(t);
}

std::string unisciColonne(const std::vector<std::string>& riga)
{
    std::string linea;
    for (size_t c = 1; c < kColonne; ++c) {
        if (c > 1) linea += '\t';
        if (c < riga.size()) linea += riga[c];
    }
    return linea;
}

/// Grid files hold commas once a dataset was read: say so when the separators disagree.
std::string descriviZona(const std::string& zona) { return "zone '" + zona + "'"; }

} // namespace

void impostaAnalisiPrecedente(Sessione& s, const std::string& fileScelto)
{
    size_t slash = fileScelto.find_last_of('/');
    s.CartellaAnalisiPrecedente = slash == std::string::npos ? std::string() : fileScelto.substr(0, slash);
}

IntervalloCelle calcolaIntervalloCelle(const Zona& zona, double scala, double lato, NumberFormat::Format formato)
{
    IntervalloCelle c;
    c.c0 = tronca(zona.X / scala / lato, formato);
    c.c1 = c.c0 + tronca(zona.Larghezza / scala / lato, formato) - 1;
    c.r0 = tronca(zona.Y / scala / lato, formato);
    c.r1 = c.r0 + tronca(zona.Altezza / scala / lato, formato) - 1;
    return c;
}

double combinaCelle(const std::vector<std::string>& righe, const IntervalloCelle& celle, Combinazione modo,
                    const std::string& file, const std::string& zona, NumberFormat::Format formato)
{
    if (celle.vuoto()) return 0;
    // Line 0 and field 0 are headings, never values.
    if (celle.c0 < 0 || celle.r0 < 0)
        throw CommandError(descriviZona(zona) + " starts before the first " + (celle.c0 < 0 ? "column" : "row") +
                           " of the grid in " + file + " (drag or import it inside the grid)");
    const long long ultimaRiga = static_cast<long long>(righe.size()) - 2;
    if (celle.r1 > ultimaRiga)
        throw CommandError(descriviZona(zona) + " reaches grid row " + std::to_string(celle.r1) + ", beyond the last row (" +
                           std::to_string(ultimaRiga) + ") of " + file);
    double somma = 0;
    long long conteggio = 0;
    double massimo = 0;
    std::vector<std::string> campi;
    for (long long r = celle.r0; r <= celle.r1; ++r) {
        const size_t linea = size_t(r + 1);
        NumberFormat::splitFields(righe[linea], '\t', campi);
        const long long ultimaColonna = static_cast<long long>(campi.size()) - 2;
        if (celle.c1 > ultimaColonna)
            throw CommandError(descriviZona(zona) + " reaches grid column " + std::to_string(celle.c1) +
                               ", beyond the last column (" + std::to_string(ultimaColonna) + ") of " + file +
                               ", line " + std::to_string(linea + 1));
        for (long long c = celle.c0; c <= celle.c1; ++c) {
            const std::string& testo = campi[size_t(c + 1)];
            double v = 0;
            if (!NumberFormat::tryParseDouble(testo, v, formato))
                throw ParseError(describeField(file, static_cast<long long>(linea) + 1,
                                               "field " + std::to_string(c + 2),
                                               NumberFormat::notANumber(testo, formato)));
            switch (modo) {
            case Combinazione::Somma:
                somma += v;
                break;
            case Combinazione::MediaNonNulli:
                if (v != 0) {
                    somma += v;
                    ++conteggio;
                }
                break;
            case Combinazione::Massimo:
                if (v > massimo) massimo = v;
                break;
            }
        }
    }
    switch (modo) {
    case Combinazione::Somma: return somma;
    case Combinazione::MediaNonNulli: return conteggio >= 1 ? somma / static_cast<double>(conteggio) : 0;
    case Combinazione::Massimo: return massimo;
    }
    return 0;
}

bool spigoloNellaZona(const Zona& zona, double scala, float x, float y)
{
    const double sinistra = zona.X / scala;
    const double destra = static_cast<double>(static_cast<int64_t>(zona.X) + zona.Larghezza) / scala;
    const double alto = zona.Y / scala;
    const double basso = static_cast<double>(static_cast<int64_t>(zona.Y) + zona.Altezza) / scala;
    const double px = x;
    const double py = y;
    return sinistra <= px && px < destra && alto <= py && py < basso;
}

void analizzaZone(Sessione& s)
{
    const auto t0 = std::chrono::steady_clock::now();
    applicaRettificaZone(s);
    const NumberFormat::Format formato = s.Formato;
    const double scala = leggiScalaZone(s.CampiZone, formato);
    const double lato = leggiLatoAreaZone(s.CampiZone, formato);
    const double deltaTempo = leggiDeltaTempoZone(s.CampiZone, formato);
    // Before the table is touched: a folder whose set is not settled leaves it as it was.
    const std::string insieme = scegliInsiemeGriglie(s);

    TabellaZone& tabella = s.Tabella_Zone_TXT;
    if (tabella.empty()) tabella = tabellaZoneIniziale();
    tabella.resize(4);
    for (size_t r = 1; r <= 3; ++r) {
        tabella[r].assign(kColonne, std::string());
        for (size_t c = 1; c < kColonne; ++c) tabella[r][c] = kIntestazioni[r - 1][c - 1];
    }
    const size_t numeroZone = s.Zone.size();
    tabella.resize(4 + numeroZone, std::vector<std::string>(kColonne));

    LettoreGriglie griglie(s.CartellaAnalisiPrecedente);
    for (size_t k = 0; k < numeroZone; ++k) {
        const Zona z = s.Zone.at(k);
        std::vector<std::string>& riga = tabella[k + 4];
        riga[0] = std::to_string(k + 1);
        riga[1] = z.Nome;
        const auto metri = testiMetriZona(z, scala, formato);
        std::copy(metri.begin(), metri.end(), riga.begin() + 2);
        const IntervalloCelle celle = calcolaIntervalloCelle(z, scala, lato, formato);
        for (const FileGrigliaZone& f : FileGrigliaQuantita) {
            const std::string nome = nomeFileGriglia(f, insieme);
            double v = combinaCelle(griglie.righe(nome), celle, f.Modo, griglie.percorso(nome), z.Nome, formato);
            riga[size_t(f.Colonna)] = NumberFormat::formatGeneral(v, formato);
        }
        // The sum of the two texts as written, so the column agrees with what is shown.
        riga[13] = NumberFormat::formatGeneral(
            NumberFormat::parseDouble(riga[11], formato) + NumberFormat::parseDouble(riga[12], formato), formato);
        const FileGrigliaZone& fc = FileGrigliaCollisioni;
        const std::string nomeCollisioni = nomeFileGriglia(fc, insieme);
        riga[size_t(fc.Colonna)] = NumberFormat::formatGeneral(
            combinaCelle(griglie.righe(nomeCollisioni), celle, fc.Modo, griglie.percorso(nomeCollisioni), z.Nome,
                         formato),
            formato);
        riga[15] = "0";
        riga[16] = "0";
    }
    s.Ui->processEvents();
    if (s.CampiZone.AnalizzaFlussi) contaFlussiZone(s, scala, deltaTempo);
    s.Ui->messaggio("Work time: " + formatDurata(std::chrono::steady_clock::now() - t0));
}

void contaFlussiZone(Sessione& s, double scala, double deltaTempo, const CaricatoreDataset& carica)
{
    struct StatoFlusso {
        std::unordered_set<int32_t> Identificativi;
        int32_t Conteggio = 0;
        double Tempo = 0;
    };
    const size_t numeroZone = s.Zone.size();
    if (s.Tabella_Zone_TXT.size() < 4 + numeroZone)
        throw CommandError("The zone table has no row for every zone: analyse the zones first");
    std::vector<StatoFlusso> stato(numeroZone);
    s.Dataset.AnalisiMultiplaInCorso = true;

    // A copy: a load may refresh the list.
    const std::vector<std::string> lista = s.Dataset.ListaFile;
    for (size_t f = 0; f < lista.size(); ++f) {
        s.Ui->stato("Flow count: dataset " + std::to_string(f + 1) + " of " + std::to_string(lista.size()) + ", " +
                    lista[f]);
        const std::string path = s.Dataset.CartellaDataset + "/" + lista[f];
        if (carica)
            carica(s, path);
        else
            caricaDatasetDaLista(s, path);
        const ListeIstanti& istanti = s.Dataset.Istanti;
        s.Ui->setRange(0, static_cast<long long>(istanti.size()) - 1);
        for (size_t i = 0; i < istanti.size(); ++i) {
            for (const Voce& voce : istanti[i].Voci) {
                const Veicolo& v = voce.V;
                if (v.Identificativo < 0) continue;
                // Zones may be moved while events are processed: read them at every step.
                if (s.Zone.size() < numeroZone) throw CommandError("Zones were deleted during the flow count");
                for (size_t k = 0; k < numeroZone; ++k) {
                    StatoFlusso& st = stato[k];
                    if (st.Identificativi.count(v.Identificativo)) {
                        st.Tempo += deltaTempo;
                        continue;
                    }
                    for (const PuntoF& p : v.Spigoli) {
                        if (spigoloNellaZona(s.Zone[k], scala, p.X, p.Y)) {
                            ++st.Conteggio;
                            st.Identificativi.insert(v.Identificativo);
                            st.Tempo += deltaTempo;
                            break;
                        }
                    }
                }
            }
            if (i % 20 == 0) {
                s.Ui->setPosition(static_cast<long long>(i));
                s.Ui->processEvents();
            }
            s.Ui->processEvents();
        }
        // A vehicle is counted again in the next dataset.
        for (StatoFlusso& st : stato) st.Identificativi.clear();
        s.Ui->processEvents();
    }

    // With no dataset the flow columns keep "0": the mean per dataset is not defined.
    if (lista.empty()) return;
    for (size_t k = 0; k < numeroZone; ++k) {
        std::vector<std::string>& riga = s.Tabella_Zone_TXT[k + 4];
        riga[15] = std::to_string(NumberFormat::roundEven(static_cast<double>(stato[k].Conteggio) /
                                                          static_cast<double>(lista.size())));
        if (stato[k].Conteggio >= 1)
            riga[16] = NumberFormat::formatGeneral(stato[k].Tempo / stato[k].Conteggio, s.Formato);
    }
}

std::vector<std::string> righeTabellaZone(const Sessione& s)
{
    std::vector<std::string> righe;
    for (size_t r = 1; r < s.Tabella_Zone_TXT.size(); ++r) righe.push_back(unisciColonne(s.Tabella_Zone_TXT[r]));
    return righe;
}

void salvaTabellaZone(const Sessione& s, const std::string& path) { writeLinesAtomically(path, righeTabellaZone(s)); }

std::vector<std::string> righeEsportazioneZone(const Sessione& s)
{
    std::vector<std::string> righe = {kIntestazioneEsportazione};
    for (size_t r = 4; r < s.Tabella_Zone_TXT.size(); ++r) righe.push_back(unisciColonne(s.Tabella_Zone_TXT[r]));
    return righe;
}

void esportaTabellaZone(const Sessione& s, const std::string& path)
{
    writeLinesAtomically(path, righeEsportazioneZone(s));
}
