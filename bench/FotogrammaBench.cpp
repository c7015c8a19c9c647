// One replay frame of generated traffic: the picture the window paints and the frame command
// writes, at 1280 x 800 with the whole block of roads in view.
#include "engine/IndiceIstanti.h"
#include "engine/ProiezioniAnimazione.h"
#include "maps/FotogrammaAnimazione.h"
#include "MainGrafico.h"
#include "TrafficoStrade.h"

#include <map>

#include <benchmark/benchmark.h>

namespace {

struct Dati {
    traffico::Strade strade;
    ::Rete rete;
    QRectF vista;
    explicit Dati(int n) : strade(traffico::strade(n, 50))
    {
        rete.Ostacoli = strade.ostacoli;
        for (Ostacolo& o : rete.Ostacoli) calcolaRiquadro(o);
        vista = QRectF(0, 0, strade.lato, strade.lato);
    }
};

const Dati& dati(int n)
{
    static std::map<int, Dati> cache;
    auto it = cache.find(n);
    if (it == cache.end()) it = cache.emplace(n, Dati(n)).first;
    return it->second;
}

ScenaAnimazione scena(const Dati& d, int k)
{
    ScenaAnimazione s;
    s.Istanti = &d.strade.istanti;
    s.Rete = &d.rete;
    s.Istante = k;
    return s;
}

// Consecutive instants, as the replay plays them.
void BM_Fotogramma(benchmark::State& state)
{
    const Dati& d = dati(int(state.range(0)));
    int k = 1;
    for (auto _ : state) {
        QImage img = disegnaFotogramma(scena(d, k), QSize(1280, 800), d.vista);
        benchmark::DoNotOptimize(img.constBits());
        k = k % 40 + 1;
    }
    state.counters["vehicles"] = double(d.strade.istanti[1].count());
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Fotogramma)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

// The same with a selected vehicle: its projections are computed and drawn in every frame.
void BM_FotogrammaConProiezioni(benchmark::State& state)
{
    const Dati& d = dati(int(state.range(0)));
    // Kept for the whole replay, as the window keeps it.
    const IndiceOstacoli indice(d.rete.Ostacoli);
    int k = 1;
    for (auto _ : state) {
        ScenaAnimazione s = scena(d, k);
        s.Selezionato = 0;
        const ProiezioniVeicolo p = ProiezioniAnimazione(d.strade.istanti, d.rete.Ostacoli, k + 1, 0, 15, 3, &indice);
        s.Proiezioni = &p;
        QImage img = disegnaFotogramma(s, QSize(1280, 800), d.vista);
        benchmark::DoNotOptimize(img.constBits());
        k = k % 40 + 1;
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FotogrammaConProiezioni)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return eseguiBenchmarkGrafici(argc, argv); }
