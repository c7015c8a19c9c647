// Literal against indexed projection on generated traffic at a constant density: a square
// block of crossing two-lane roads that grows with the number of vehicles present at once.
#include "engine/IndiceIstanti.h"
#include "engine/Proiezione.h"
#include "TrafficoStrade.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using traffico::Istanti;

struct Scenario {
    traffico::Strade strade;
    std::unique_ptr<IndiceIstanti> indice;
    std::unique_ptr<IndiceOstacoli> indiceOstacoli;
};

std::unique_ptr<Scenario> genera(int n)
{
    auto s = std::make_unique<Scenario>();
    s->strade = traffico::strade(n);
    s->indice = std::make_unique<IndiceIstanti>(s->strade.istanti);
    s->indice->preparaIndici();
    s->indiceOstacoli = std::make_unique<IndiceOstacoli>(s->strade.ostacoli);
    return s;
}

const Scenario& scenario(int n)
{
    static std::vector<std::unique_ptr<Scenario>> cache(1000);
    if (!cache[size_t(n)]) cache[size_t(n)] = genera(n);
    return *cache[size_t(n)];
}

enum Modo { Letterale, Indicizzato };

// One iteration projects every vehicle of one instant in the first half of the dataset.
template <Modo modo, bool ostacoli>
void proiezione(benchmark::State& state)
{
    const int n = int(state.range(0));
    const Scenario& s = scenario(n);
    TCollisione c;
    int i = 1;
    long long urti = 0;
    for (auto _ : state) {
        for (int j = 0; j < n; ++j) {
            bool r;
            if constexpr (ostacoli)
                r = modo == Letterale ? ProiettaVersoOstacoliLetterale(s.strade.istanti, s.strade.ostacoli, 15, 3, i, j, c)
                                      : ProiettaVersoOstacoli(s.strade.istanti, s.strade.ostacoli, 15, 3, i, j, c,
                                                              s.indiceOstacoli.get());
            else
                r = modo == Letterale ? ProiettaVeicoloLetterale(s.strade.istanti, i, j, 15, 3, c)
                                      : ProiettaVeicolo(s.strade.istanti, i, j, 15, 3, c, s.indice.get());
            urti += r;
        }
        i = i % (Istanti / 2) + 1;
    }
    benchmark::DoNotOptimize(urti);
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["obstacles"] = double(s.strade.ostacoli.size());
    state.counters["per_vehicle"] = benchmark::Counter(double(state.iterations() * n),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void costruzioneIndici(benchmark::State& state)
{
    const Scenario& s = scenario(int(state.range(0)));
    for (auto _ : state) {
        IndiceIstanti indice(s.strade.istanti);
        indice.preparaIndici();
        benchmark::DoNotOptimize(&indice.griglia(0));
    }
    state.SetItemsProcessed(state.iterations() * Istanti);
}

} // namespace

#define VEICOLI ->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond)
BENCHMARK(proiezione<Letterale, false>) VEICOLI;
BENCHMARK(proiezione<Indicizzato, false>) VEICOLI;
BENCHMARK(proiezione<Letterale, true>) VEICOLI;
BENCHMARK(proiezione<Indicizzato, true>) VEICOLI;
BENCHMARK(costruzioneIndici) VEICOLI;

BENCHMARK_MAIN();
