#include "analyses/Comandi.h"
#include "analyses/AnalizzaDistrazione.h"
#include "analyses/LetturaImpostazioni.h"
#include "model/Geometria.h"
#include "base/NumberFormat.h"
#include "MainGrafico.h"
#include "TrafficoStrade.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr double Passo = 0.1;      // s, as the analysts record
constexpr int Istanti = 60;        // 6 s
constexpr double Distrazione = 3;  // s: 30 steps, so instants 2 to 29 are examined

// `veicoli` vehicles present at every instant: lanes of 25 vehicles, 3.5 m apart, in
// alternating directions, 30 m apart at the start; each lane has its own speed (50 to
// 80 km/h) and each vehicle differs from it by up to 5 %, so that some close on the one ahead
// and the drifts reach the neighbouring lanes.
StatoDataset traffico(int veicoli)
{
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> scarto(0.95, 1.05);
    const int perCorsia = 25;
    const int corsie = (veicoli + perCorsia - 1) / perCorsia;
    StatoDataset d;
    d.NomeDataset = std::to_string(veicoli);
    d.NomeDataset.insert(0, "traffico_");
    d.ListaFile = {d.NomeDataset};
    d.EstensioneX = perCorsia * 30 + 400;
    d.EstensioneY = corsie * 3.5 + 10;
    d.Istanti.resize(Istanti);
    for (int id = 0; id < veicoli; ++id) {
        const int corsia = id / perCorsia;
        const bool est = corsia % 2 == 0;
        const double angolo = est ? 0 : 180;
        const double v = (50 + 10 * (corsia % 4)) * scarto(gen);
        const double x0 = 200 + (id % perCorsia) * 30.0;
        const double y = 5 + corsia * 3.5;
        for (int i = 0; i < Istanti; ++i) {
            Veicolo r;
            r.Identificativo = id;
            r.Istante = i * Passo;
            r.Velocita = v;
            r.AngoloRotazione = angolo;
            r.Peso = 1200 + (id % 7) * 150;
            r.LunghezzaSagoma = 4.5;
            r.LarghezzaSagoma = 1.8;
            const double x = x0 + (est ? 1 : -1) * v / 3.6 * i * Passo;
            const PuntoF c0{float(x), float(y)};
            const auto altri = CalcolaRettangolo(c0, angolo, r.LunghezzaSagoma, r.LarghezzaSagoma);
            r.Spigoli = {c0, altri[0], altri[1], altri[2]};
            calcolaRiquadro(r);
            d.Istanti[size_t(i)].Voci.push_back({std::to_string(id), r});
        }
    }
    return d;
}

// The crossing roads of the projection benchmark as a dataset, with their rails as the
// network when `rete` is set.
StatoDataset strade(int veicoli, bool conRete, Rete& rete)
{
    traffico::Strade t = traffico::strade(veicoli, Istanti);
    StatoDataset d;
    d.NomeDataset = "strade_" + std::to_string(veicoli);
    d.ListaFile = {d.NomeDataset};
    d.EstensioneX = t.lato + 10;
    d.EstensioneY = t.lato + 10;
    d.Istanti = std::move(t.istanti);
    if (conRete) rete.Ostacoli = std::move(t.ostacoli);
    return d;
}

// The run on one generated dataset; range(1) is the number of threads (0: every core,
// 1: sequential), or -1 for the reference: the literal scans, sequential.
void esegui(benchmark::State& state, StatoDataset& dataset, const Rete& rete, int veicoli)
{
    Sessione s;  // the main window's settings: distraction time 3 s, grid 5 m, table hidden
    s.Formato = NumberFormat::Comma;
    s.Imp = leggiImpostazioni(s.Campi, s.Formato);
    s.Dataset = std::move(dataset);
    s.Rete = rete;
    OsservatoreRun osservatore;
    ContestoAnalisi c = creaContestoAnalisi(s, osservatore);
    const RisultatiAnalisi& risultati = s.Risultati;
    if (state.range(1) < 0)
        usaScansioniLetterali(c);
    else
        c.Motore.Paralleli = unsigned(state.range(1));
    const double esaminati = double(veicoli) * (Istanti - int(Distrazione / Passo) - 2);
    for (auto _ : state) {
        try {
            AnalizzaDistrazione(c, 0);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
        benchmark::DoNotOptimize(risultati.CoppieAnalizzate);
    }
    state.counters["collisions"] = double(risultati.NumCollisioniFR + risultati.NumCollisioniSX +
                                          risultati.NumCollisioniDX);
    state.counters["obstacle_hits"] = double(risultati.NumUrtiRigidi + risultati.NumUrtiElastici);
    state.counters["per_vehicle"] =
        benchmark::Counter(esaminati, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Crossing roads at a constant density; range(2) adds the rails as a network.
void BM_Run(benchmark::State& state)
{
    const int veicoli = int(state.range(0));
    Rete rete;
    StatoDataset dataset = strade(veicoli, state.range(2) != 0, rete);
    esegui(state, dataset, rete, veicoli);
}

// Stacked lanes 3.5 m apart: nearly every drift reaches the next lane, so the run is
// dominated by the physics and bookkeeping of the hits.
void BM_RunCorsie(benchmark::State& state)
{
    const int veicoli = int(state.range(0));
    const Rete rete;
    StatoDataset dataset = traffico(veicoli);
    esegui(state, dataset, rete, veicoli);
}

// The replications folder copied to a temporary folder, so that the "Tabelle" folder the
// analysis writes never lands in the sample data. LP_REPLICATIONS in the environment names
// another folder; LP_SHARED_DATA another sample data folder.
fs::path copiaRepliche()
{
    fs::path origine;
    if (const char* env = std::getenv("LP_REPLICATIONS"))
        origine = env;
    else if (const char* dati = std::getenv("LP_SHARED_DATA"))
        origine = fs::path(dati) / "replications" / "kestrel";
    else
        origine = fs::path(LP_SHARED_DATA) / "replications" / "kestrel";
    const fs::path copia = fs::temp_directory_path() / ("lp_bench_repliche_" + std::to_string(::getpid()));
    fs::remove_all(copia);
    fs::create_directories(copia);
    try {
        for (const auto& e : fs::directory_iterator(origine))
            if (e.is_regular_file()) fs::copy_file(e.path(), copia / e.path().filename());
    } catch (...) {
        fs::remove_all(copia);
        throw;
    }
    return copia;
}

// "Multiple dataset analysis", pooled, end to end: every replication read, analysed and
// its files written, as the menu command does. read_ahead:1 is the menu command, which reads
// the next file while the current one is analysed; read_ahead:0 loads each in its turn.
void BM_AnalisiMultiplaCongiunta(benchmark::State& state)
{
    const bool leggiAvanti = state.range(0) != 0;
    fs::path cartella;
    try {
        cartella = copiaRepliche();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    std::vector<fs::path> file;
    for (const auto& e : fs::directory_iterator(cartella)) file.push_back(e.path());
    std::sort(file.begin(), file.end());
    if (file.empty()) {
        state.SkipWithError("no replications to analyse");
        fs::remove_all(cartella);
        return;
    }
    uintmax_t byte = 0;
    for (const fs::path& f : file) byte += fs::file_size(f);
    for (auto _ : state) {
        Sessione s;
        try {
            caricaTraiettorieKestrel(s, file.front().string());
            if (leggiAvanti)
                analisiMultipla(s);
            else
                analisiMultiplaCon(s, caricaDatasetDaLista);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
        benchmark::DoNotOptimize(s.Risultati.CoppieAnalizzate);
    }
    state.counters["datasets"] = double(file.size());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(byte));
    fs::remove_all(cartella);
}

} // namespace

BENCHMARK(BM_Run)
    ->ArgNames({"vehicles", "threads", "network"})
    ->ArgsProduct({{50, 100, 200, 400}, {-1, 1, 0}, {0}})
    ->ArgsProduct({{200}, {-1, 1, 0}, {1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_RunCorsie)
    ->ArgNames({"vehicles", "threads"})
    ->ArgsProduct({{50, 100, 200, 400}, {-1, 1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_AnalisiMultiplaCongiunta)->ArgName("read_ahead")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) { return eseguiBenchmarkGrafici(argc, argv); }
