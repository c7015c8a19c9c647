#include "analyses/Occorrenze.h"
#include "analyses/AnalizzaDistrazione.h"
#include "analyses/NomiFile.h"
#include "base/Errors.h"
#include "base/AtomicFile.h"
#include "base/NumberFormat.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <utility>

namespace {

/// Event processing every 10 items is what the window does; on millions of values it
/// would cost more than the counting itself, so long lists report less often (always at
/// positions the short rule would also report).
long long passoAvanzamento(long long n)
{
    long long passo = 10;
    if (n > 100000) passo = (n / 10000 + 9) / 10 * 10;
    return passo;
}

/// step x nearest(q) as an integer; beyond the 64-bit range the float is already whole.
float multiploVicino(float quoziente, int32_t passo)
{
    const double q = static_cast<double>(quoziente);
    if (!(std::fabs(q) < 9.0e18 / (passo > 0 ? passo : 1))) return static_cast<float>(q * passo);
    const int64_t n = NumberFormat::roundEven(q);
    return static_cast<float>(n * static_cast<int64_t>(passo));
}

uint32_t chiave(float v)
{
    if (v == 0.0f) v = 0.0f;  // -0 and +0 compare equal
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

} // namespace

int32_t passoOccorrenze(const std::string& testo)
{
    int32_t passo = 0;
    if (!NumberFormat::tryParseInt32(testo, passo) || passo <= 0)
        throw CommandError("Rounds frequencies: '" + testo + "' is not a positive whole number");
    return passo;
}

void arrotondaOccorrenze(std::vector<float>& valori, int32_t passo)
{
    if (passo == 1) {
        for (float& v : valori) v = multiploVicino(v, 1);
        return;
    }
    const float divisore = static_cast<float>(passo);
    for (float& v : valori) {
        const float q = v / divisore;  // single precision, as the values are
        v = multiploVicino(q, passo);
    }
}

void contaOccorrenze(const std::vector<float>& valori, TabellaOccorrenze& tabella, Interazione& ui)
{
    tabella.Valori.clear();
    tabella.Conteggi.clear();
    const long long n = static_cast<long long>(valori.size());
    ui.setRange(0, n - 1);
    const long long passo = passoAvanzamento(n);
    // One pass with a map keeps the first-occurrence order of the literal pairwise scan.
    std::unordered_map<uint32_t, size_t> posizioni;
    for (long long i = 0; i < n; ++i) {
        const float v = valori[size_t(i)];
        if (v != v) {
            // NaN equals nothing, itself included: a new value that nobody counts.
            tabella.Valori.push_back(v);
            tabella.Conteggi.push_back(0);
        } else {
            auto [it, nuovo] = posizioni.try_emplace(chiave(v), tabella.Valori.size());
            if (nuovo) {
                tabella.Valori.push_back(v);
                tabella.Conteggi.push_back(0);
            }
            int32_t& c = tabella.Conteggi[it->second];
            c = static_cast<int32_t>(static_cast<uint32_t>(c) + 1u);
        }
        if (i % passo == 0) {
            ui.setPosition(i);
            ui.processEvents();
        }
    }
    ui.setPosition(n - 1);
}

void ordinaPerValore(TabellaOccorrenze& t, long long primo, long long ultimo)
{
    // Middle pivot, swap while the indexes have not crossed. The smaller side recurses and
    // the larger one loops, which bounds the stack; distinct values sort to one order anyway.
    while (primo < ultimo) {
        long long i = primo, j = ultimo;
        const double pivot = t.Valori[size_t((primo + ultimo) / 2)];
        do {
            while (t.Valori[size_t(i)] < pivot) ++i;
            while (t.Valori[size_t(j)] > pivot) --j;
            if (i <= j) {
                std::swap(t.Valori[size_t(i)], t.Valori[size_t(j)]);
                std::swap(t.Conteggi[size_t(i)], t.Conteggi[size_t(j)]);
                ++i;
                --j;
            }
        } while (i <= j);
        if (j - primo < ultimo - i) {
            if (primo < j) ordinaPerValore(t, primo, j);
            primo = i;
        } else {
            if (i < ultimo) ordinaPerValore(t, i, ultimo);
            ultimo = j;
        }
    }
}

void salvaOccorrenze(Sessione& s, const TabellaOccorrenze& tabella, const std::string& nomeTabella)
{
    const std::string path = fileOccorrenze(s.Dataset.CartellaDataset, nomeTabella, suffissoUscite(s.Campi));
    // A single analysis in a fresh folder has no "Tabelle" yet.
    createFolder(cartellaTabelle(s.Dataset.CartellaDataset));
    const long long n = static_cast<long long>(tabella.Valori.size());
    Interazione& ui = *s.Ui;
    ui.setRange(0, n - 1);
    std::string testo = nomeTabella + "\tOccorrenze\n";
    for (long long i = 0; i < n; ++i) {
        testo += NumberFormat::formatGeneral(tabella.Valori[size_t(i)], s.Formato);
        testo += '\t';
        testo += std::to_string(tabella.Conteggi[size_t(i)]);
        testo += '\n';
        if (i % 10 == 0) {
            ui.setPosition(i);
            ui.processEvents();
        }
    }
    ui.setPosition(n - 1);
    writeFileAtomically(path, testo);
    s.FileScritti.push_back(path);
}

void calcolaOccorrenze(Sessione& s)
{
    const auto t0 = std::chrono::steady_clock::now();
    const int32_t passo = passoOccorrenze(s.Campi.ArrotondaOccorrenze_LST);
    struct Quantita {
        std::vector<float>* lista;
        const char* nome;
    };
    const Quantita quantita[] = {{&s.Risultati.EnergieTotali, "Energia"},
                                 {&s.Risultati.DurateTotali, "Distrazione"},
                                 {&s.Risultati.GravitaTotali, "Gravita"}};
    TabellaOccorrenze tabella;
    for (const Quantita& q : quantita) {
        arrotondaOccorrenze(*q.lista, passo);
        contaOccorrenze(*q.lista, tabella, *s.Ui);
        ordinaPerValore(tabella, 0, static_cast<long long>(tabella.Valori.size()) - 1);
        salvaOccorrenze(s, tabella, q.nome);
        s.Console.emplace_back();
        s.Console.push_back(std::string("Occorrenze ") + q.nome + ":\t" +
                            formatDurata(std::chrono::steady_clock::now() - t0));
    }
}
