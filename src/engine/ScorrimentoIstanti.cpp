#include "engine/ScorrimentoIstanti.h"

#include "base/NumberFormat.h"
#include "base/ParallelTasks.h"
#include "base/SoglieHeap.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <new>
#include <thread>
#include <type_traits>

namespace {

// Beyond this many steps the distraction covers any dataset; it keeps the rounding defined.
constexpr double MaxPassi = 1e15;

// Instants between two turns of the user's side's events.
constexpr long long kIstantiTraEventi = 10;

// Progress after each instant: at instant 2, then every kIstantiTraEventi instants, the user's
// side may handle its events; in between the stop request is only asked.
class Avanzamento {
public:
    explicit Avanzamento(Progress& p) : mProgress(p) {}

    // True when the user asked to stop after the instant.
    bool dopoIstante(long long i)
    {
        if (i == mProssimo) {
            mProssimo = i + kIstantiTraEventi;
            return !mProgress.advance(i);
        }
        return !mProgress.proceed();
    }

private:
    Progress& mProgress;
    long long mProssimo = 2;
};

void contaCoppie(ContestoRun& c, long long S, long long i)
{
    const long long conteggio = c.Istanti[size_t(i)].count();
    c.Risultati.CoppieAnalizzate += S * conteggio * conteggio;
}

void scorriSequenziale(ContestoRun& c, RunDistrazione& run, long long S, long long ultimo)
{
    const ListeIstanti& ist = c.Istanti;
    Avanzamento avanzamento(c.Avanzamento);
    for (long long i = 2; i <= ultimo; ++i) {
        contaCoppie(c, S, i);
        for (int j = 0; j < ist[size_t(i)].count(); ++j) {
            run.esamina(int(i), j);
            if (!c.Avanzamento.proceed()) break;
        }
        if (avanzamento.dopoIstante(i)) break;
    }
}

// Entries between asking the memory for what an entry's results change and applying them.
constexpr size_t kAnticipo = 8;

// The hit values' slots of a block. Never cleared: an entry's slots are written by its own
// projection for the directions it hits before anything reads them, so a block's slots are
// first touched by the threads that project it, not cleared beforehand by the one that applies.
class Scomparti {
public:
    static_assert(std::is_trivially_copyable_v<ValoriUrti> && std::is_trivially_destructible_v<ValoriUrti>);

    ValoriUrti* almeno(size_t n)
    {
        if (n > mCapacita) {
            // A little room to spare: the blocks' sizes vary with the traffic.
            const size_t capacita = n + n / 4;
            mDati.reset(static_cast<ValoriUrti*>(std::malloc(capacita * sizeof(ValoriUrti))));
            if (!mDati) {
                mCapacita = 0;
                throw std::bad_alloc();
            }
            mCapacita = capacita;
        }
        return mDati.get();
    }

private:
    struct Libera {
        void operator()(ValoriUrti* p) const { std::free(p); }
    };
    std::unique_ptr<ValoriUrti, Libera> mDati;
    size_t mCapacita = 0;
};

// The same walk with the projections of a block of instants computed on several threads
// while the previous block is applied. Blocks end where the walk lets the user's side handle
// events, so the window is served at least as often as by the sequential walk; a stop ends
// the applying at the same entry, and the block projected ahead is dropped.
void scorriParallelo(ContestoRun& c, RunDistrazione& run, long long S, long long ultimo, unsigned fili)
{
    const ListeIstanti& ist = c.Istanti;
    std::array<std::vector<Esito>, 2> blocchi;
    // One slot of hit values per entry of each block, kept from block to block.
    std::array<Scomparti, 2> valori;
    // Declared after the blocks: its destructor stops the tasks that write them.
    ParallelTasks compiti(fili);

    // The instants a block's projections look up are indexed by the block before it: built
    // on first use instead, both threads met at every new instant, one waiting for the other.
    // A block [da, a] looks up the grids from da to about a + S and the keys of da to a.
    const long long n = static_cast<long long>(ist.size());
    long long preparati = -1;  // every instant up to this one is, or is being, prepared
    // The last instant of the block after the one ending at a.
    auto fineBlocco = [ultimo](long long a) { return std::min(a + kIstantiTraEventi, ultimo); };
    auto avvia = [&](long long da, long long a, std::vector<Esito>& blocco, Scomparti& spazio) {
        const long long prossimoA = fineBlocco(a);
        const long long prepDa = std::max(preparati + 1, a + 1);
        const long long prepA = std::min(prossimoA + S, n - 1);
        const size_t preparazioni = a < ultimo && prepA >= prepDa ? size_t(prepA - prepDa + 1) : 0;
        if (preparazioni > 0) preparati = prepA;
        blocco.clear();
        size_t voci = 0;
        for (long long i = da; i <= a; ++i) voci += size_t(ist[size_t(i)].count());
        blocco.reserve(voci);
        ValoriUrti* slot = spazio.almeno(voci);
        for (long long i = da; i <= a; ++i)
            for (int j = 0; j < ist[size_t(i)].count(); ++j) {
                Esito& e = blocco.emplace_back();
                e.I = int(i);
                e.J = j;
                e.Valori = slot + (blocco.size() - 1);
            }
        std::vector<Esito>* esiti = &blocco;
        // The preparations first: the other thread starts on them while this one applies.
        compiti.start(preparazioni + blocco.size(), [&run, esiti, preparazioni, prepDa](size_t k) {
            if (k < preparazioni)
                run.preparaIstante(int(prepDa + (long long)k));
            else
                run.proietta((*esiti)[k - preparazioni]);
        });
    };

    Avanzamento avanzamento(c.Avanzamento);
    long long da = 2, a = 2;
    size_t corrente = 0;
    avvia(da, a, blocchi[corrente], valori[corrente]);
    for (;;) {
        compiti.wait();
        // Nothing runs now, and no later block looks up an instant before da - 2.
        run.liberaIstantiPrima(int(da) - 2);
        const long long prossimoDa = a + 1;
        const long long prossimoA = fineBlocco(a);
        if (prossimoDa <= ultimo) avvia(prossimoDa, prossimoA, blocchi[1 - corrente], valori[1 - corrente]);

        const std::vector<Esito>& blocco = blocchi[corrente];
        for (size_t e = 0; e < std::min(kAnticipo, blocco.size()); ++e) run.anticipa(blocco[e]);
        size_t inizio = 0;
        for (long long i = da; i <= a; ++i) {
            contaCoppie(c, S, i);
            const int conteggio = ist[size_t(i)].count();
            for (int j = 0; j < conteggio; ++j) {
                const size_t e = inizio + size_t(j);
                if (e + kAnticipo < blocco.size()) run.anticipa(blocco[e + kAnticipo]);
                run.applica(blocco[e]);
                if (!c.Avanzamento.proceed()) break;
            }
            inizio += size_t(conteggio);
            if (avanzamento.dopoIstante(i)) return;
        }
        if (prossimoDa > ultimo) return;
        da = prossimoDa;
        a = prossimoA;
        corrente = 1 - corrente;
    }
}

unsigned numeroFili(unsigned richiesti)
{
    if (richiesti > 0) return richiesti;
    return std::max(1u, std::thread::hardware_concurrency());
}

} // namespace

double passoDataset(const ListeIstanti& ist)
{
    if (ist.size() < 2) return 0;
    const size_t m = ist.size() / 2;
    if (ist[m].Voci.empty() || ist[m - 1].Voci.empty()) return 0;
    return ist[m].veicolo(0).Istante - ist[m - 1].veicolo(0).Istante;
}

EsitoRun eseguiRun(ContestoRun& c)
{
    const ListeIstanti& ist = c.Istanti;
    const double T = c.Imp.TempoDistrazione;
    RunDistrazione run(c, T);

    EsitoRun esito;
    const long long n = static_cast<long long>(ist.size());
    const double dt = passoDataset(ist);
    esito.Passo = dt;

    long long S = 0;
    if (dt > 0) S = NumberFormat::roundEven(std::clamp(T / dt, -MaxPassi, MaxPassi));
    c.Avanzamento.range(0, n - S);
    c.Avanzamento.position(0);

    if (dt > 0) {
        // The walk allocates and frees all along: the memory stays for its next use.
        TrattieniHeap trattieni;
        const long long ultimo = std::min(n - S - 1, n - 1);
        const unsigned fili = numeroFili(c.Motore.Paralleli);
        if (fili > 1 && ultimo >= 2)
            scorriParallelo(c, run, S, ultimo, fili);
        else
            scorriSequenziale(c, run, S, ultimo);
    }

    c.Avanzamento.position(n - S);
    // A stop asked for at any moment of the walk, or before it, ends the command after it.
    esito.Fermata = !c.Avanzamento.proceed();
    return esito;
}
