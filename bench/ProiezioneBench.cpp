// Literal against indexed projection on generated traffic at a constant density: a square
// block of crossing two-lane roads that grows with the number of vehicles present at once.
#include "engine/IndiceIstanti.h"
#include "engine/Proiezione.h"
#include "model/Geometria.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int Istanti = 80;          // 8 s at 0.1 s: the projection of 3 s fits from the middle
constexpr double Passo = 0.1;
constexpr double Strada = 100;       // m between parallel roads
constexpr double VeicoliPerStrada = 16;  // per 100 m of road, both lanes: one every 12.5 m per lane

struct Scenario {
    ListeIstanti istanti;
    std::vector<Ostacolo> ostacoli;
    std::unique_ptr<IndiceIstanti> indice;
    std::unique_ptr<IndiceOstacoli> indiceOstacoli;
};

// n vehicles on a square grid of two-lane roads 100 m apart, sized so that the density stays
// the same whatever n; half of the roads run along X, half along Y, vehicles in both
// directions at 30 to 70 km/h; a rail on both sides of every road.
std::unique_ptr<Scenario> genera(int n)
{
    auto s = std::make_unique<Scenario>();
    std::mt19937 rng(static_cast<unsigned>(n));
    std::uniform_real_distribution<double> u(0, 1);
    const int perAsse = std::max(1, int(std::lround(std::sqrt(n / (2 * VeicoliPerStrada)))));
    const int strade = 2 * perAsse;
    const double lato = perAsse * Strada;

    struct Moto { double x, y, heading, kmh, L, W; };
    std::vector<Moto> moti;
    const int corsie = 2 * strade;
    const int perCorsia = (n + corsie - 1) / corsie;
    std::vector<double> velocitaCorsia(static_cast<size_t>(corsie));
    for (double& v : velocitaCorsia) v = 30 + u(rng) * 40;
    for (int v = 0; v < n; ++v) {
        // Round robin over the lanes, evenly spaced along each with a little jitter.
        const int c = v % corsie, posto = v / corsie;
        const int strada = c / 2;
        const bool avanti = c % 2 == 0;
        const bool lungoX = strada % 2 == 0;
        const double asse = (strada / 2 + 0.5) * Strada;
        const double corsia = asse + (avanti ? -1.75 : 1.75);
        const double pos = (posto + 0.2 * u(rng)) * lato / perCorsia;
        Moto m;
        m.kmh = velocitaCorsia[size_t(c)];
        m.L = u(rng) < 0.9 ? 4.5 : 12;
        m.W = m.L > 5 ? 2.5 : 1.8;
        m.heading = lungoX ? (avanti ? 0 : 180) : (avanti ? 90 : 270);
        m.x = lungoX ? pos : corsia;
        m.y = lungoX ? corsia : pos;
        moti.push_back(m);
    }
    s->istanti.resize(Istanti);
    for (int k = 0; k < Istanti; ++k) {
        auto& voci = s->istanti[size_t(k)].Voci;
        for (size_t v = 0; v < moti.size(); ++v) {
            const Moto& m = moti[v];
            Voce voce;
            voce.Chiave = std::to_string(v + 1);
            Veicolo& r = voce.V;
            r.Identificativo = int32_t(v + 1);
            r.Velocita = m.kmh;
            r.AngoloRotazione = m.heading;
            r.LunghezzaSagoma = m.L;
            r.LarghezzaSagoma = m.W;
            r.Istante = k * Passo;
            const double d = k * Passo * m.kmh / 3.6;
            const double t = m.heading * GradiInRadianti;
            r.Spigoli[0] = PuntoF{float(m.x + d * std::cos(t)), float(m.y + d * std::sin(t))};
            const auto c = CalcolaRettangolo(r.Spigoli[0], m.heading, m.L, m.W);
            for (size_t i = 0; i < 3; ++i) r.Spigoli[i + 1] = c[i];
            calcolaRiquadro(r);
            voci.push_back(voce);
        }
    }
    for (int strada = 0; strada < strade; ++strada) {
        const bool lungoX = strada % 2 == 0;
        const double asse = (strada / 2 + 0.5) * Strada;
        for (double lato2 : {-4.0, 4.0})
            for (double a = 0; a < lato; a += 20) {
                Ostacolo o;
                o.Tipo = "rigido";
                const float p0 = float(a), p1 = float(a + 20), q0 = float(asse + lato2), q1 = float(asse + lato2 + 0.3);
                o.Spigoli = lungoX ? std::array<PuntoF, 4>{PuntoF{p0, q0}, PuntoF{p1, q0}, PuntoF{p1, q1}, PuntoF{p0, q1}}
                                   : std::array<PuntoF, 4>{PuntoF{q0, p0}, PuntoF{q0, p1}, PuntoF{q1, p1}, PuntoF{q1, p0}};
                s->ostacoli.push_back(o);
            }
    }
    s->indice = std::make_unique<IndiceIstanti>(s->istanti);
    s->indice->preparaIndici();
    s->indiceOstacoli = std::make_unique<IndiceOstacoli>(s->ostacoli);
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
                r = modo == Letterale ? ProiettaVersoOstacoliLetterale(s.istanti, s.ostacoli, 15, 3, i, j, c)
                                      : ProiettaVersoOstacoli(s.istanti, s.ostacoli, 15, 3, i, j, c,
                                                              s.indiceOstacoli.get());
            else
                r = modo == Letterale ? ProiettaVeicoloLetterale(s.istanti, i, j, 15, 3, c)
                                      : ProiettaVeicolo(s.istanti, i, j, 15, 3, c, s.indice.get());
            urti += r;
        }
        i = i % (Istanti / 2) + 1;
    }
    benchmark::DoNotOptimize(urti);
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["obstacles"] = double(s.ostacoli.size());
    state.counters["per_vehicle"] = benchmark::Counter(double(state.iterations() * n),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void costruzioneIndici(benchmark::State& state)
{
    const Scenario& s = scenario(int(state.range(0)));
    for (auto _ : state) {
        IndiceIstanti indice(s.istanti);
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
