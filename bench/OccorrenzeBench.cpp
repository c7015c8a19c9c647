#include "analyses/Occorrenze.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

/// Energies spread like a run's: many small impacts, a long tail of large ones.
std::vector<float> energie(size_t n)
{
    std::mt19937 gen(42);
    std::lognormal_distribution<float> d(8.0f, 1.5f);
    std::vector<float> v(n);
    for (float& x : v) x = d(gen);
    return v;
}

/// Rounding, counting and sorting of one pooled list, as "Analyze frequencies" does.
void BM_Occorrenze(benchmark::State& state)
{
    const std::vector<float> origine = energie(size_t(state.range(0)));
    const int32_t passo = int32_t(state.range(1));
    TabellaOccorrenze t;
    for (auto _ : state) {
        std::vector<float> v = origine;
        arrotondaOccorrenze(v, passo);
        contaOccorrenze(v, t, interazioneNulla());
        ordinaPerValore(t, 0, (long long)t.Valori.size() - 1);
        benchmark::DoNotOptimize(t.Valori.data());
    }
    state.counters["distinct"] = double(t.Valori.size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_Occorrenze)->Args({1000000, 1})->Args({5000000, 1})->Args({5000000, 1000})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
