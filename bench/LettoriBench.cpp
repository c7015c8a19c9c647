#include "analyses/Comandi.h"
#include "readers/LettoreKestrel.h"
#include "base/LineStream.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>

// The large trajectory file comes from the environment: generated data is never committed.
namespace {

std::string fileGrande()
{
    const char* p = std::getenv("LP_BENCH_KESTREL");
    return p ? p : "/tmp/lantern_bench/large.txt";
}

uint64_t dimensione(const std::string& path)
{
    std::ifstream f(path, std::ios::binary | std::ios::ate);
    return f ? uint64_t(f.tellg()) : 0;
}

// Kilobytes of a line of /proc/self/status ("VmRSS", "VmHWM").
double statusKb(const char* key)
{
    std::ifstream f("/proc/self/status");
    std::string k;
    double kb = 0;
    while (f >> k) {
        if (k.size() > 1 && k.compare(0, k.size() - 1, key) == 0) {
            f >> kb;
            return kb;
        }
        f.ignore(1 << 10, '\n');
    }
    return 0;
}

// Starts a new peak for VmHWM (Linux: writing 5 to clear_refs).
void azzeraPicco()
{
    std::ofstream f("/proc/self/clear_refs");
    f << "5";
}

long long righeDati(const StatoDataset& d) { return d.osservazioni() - d.segnaposto(); }

bool presente(benchmark::State& state, const std::string& path)
{
    if (dimensione(path) > 0) return true;
    state.SkipWithError(("no file " + path + ": set LP_BENCH_KESTREL (see bench/README.md)").c_str());
    return false;
}

// Bytes of the file per run, and `conteggio` (lines or records of one run) per second.
void riportaRitmo(benchmark::State& state, const std::string& path, const char* nome, long long conteggio)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(dimensione(path)));
    state.counters[nome] = benchmark::Counter(double(conteggio), benchmark::Counter::kIsIterationInvariantRate);
}

/// The floor every reader pays: the file's lines through std::getline.
void BM_SoloRighe(benchmark::State& state)
{
    const std::string path = fileGrande();
    if (!presente(state, path)) return;
    long long righe = 0;
    for (auto _ : state) {
        std::ifstream f(path, std::ios::binary);
        std::string riga;
        righe = 0;
        while (std::getline(f, riga)) ++righe;
        benchmark::DoNotOptimize(righe);
    }
    riportaRitmo(state, path, "righe/s", righe);
}

/// The same lines through the readers' own buffer.
void BM_SoloRigheLineStream(benchmark::State& state)
{
    const std::string path = fileGrande();
    if (!presente(state, path)) return;
    long long righe = 0;
    for (auto _ : state) {
        LineStream in(path);
        std::string_view riga;
        righe = 0;
        while (in.next(riga)) ++righe;
        benchmark::DoNotOptimize(righe);
    }
    riportaRitmo(state, path, "righe/s", righe);
}

/// Whole KESTREL load: header, step pass, every field of every row, placeholders. The
/// argument is the number of threads (0: the reader's own choice); the times are wall-clock
/// and the CPU time is that of the whole process, both threads included.
void BM_LeggiKestrel(benchmark::State& state)
{
    const std::string path = fileGrande();
    if (!presente(state, path)) return;
    LetturaOpzioni opzioni;
    opzioni.Fili = unsigned(state.range(0));
    long long record = 0;
    for (auto _ : state) {
        DatasetLetto d = leggiKestrel(path, opzioni);
        record = righeDati(d.Dataset);
        benchmark::DoNotOptimize(d.Dataset.Istanti.data());
    }
    riportaRitmo(state, path, "record/s", record);
}

/// Peak memory of one load against the bytes its records occupy (entries of every instant,
/// placeholders included, at sizeof(Voce) each).
void BM_MemoriaKestrel(benchmark::State& state)
{
    const std::string path = fileGrande();
    if (!presente(state, path)) return;
    for (auto _ : state) {
        const double prima = statusKb("VmRSS");
        azzeraPicco();
        DatasetLetto d = leggiKestrel(path);
        const double picco = statusKb("VmHWM") - prima;
        const double voci = double(d.Dataset.osservazioni());
        const double byteRecord = voci * double(sizeof(Voce));
        state.counters["record"] = voci;
        state.counters["sizeof_Voce"] = double(sizeof(Voce));
        state.counters["picco_byte/record"] = picco * 1024 / voci;
        state.counters["picco/byte_record"] = picco * 1024 / byteRecord;
    }
}

/// Two loads in a row through the load command, as a multiple analysis does: the first
/// dataset is freed before the second is read, so the second peak stays near the first.
void BM_MemoriaFraDataset(benchmark::State& state)
{
    const std::string path = fileGrande();
    if (!presente(state, path)) return;
    for (auto _ : state) {
        Sessione s;
        const double base = statusKb("VmRSS");
        azzeraPicco();
        caricaDatasetKestrel(s, path);
        const double picco1 = statusKb("VmHWM") - base;
        const double dopo1 = statusKb("VmRSS") - base;
        azzeraPicco();
        caricaDatasetKestrel(s, path);
        const double picco2 = statusKb("VmHWM") - base;
        state.counters["picco1_MB"] = picco1 / 1024;
        state.counters["rss_dopo1_MB"] = dopo1 / 1024;
        state.counters["picco2_MB"] = picco2 / 1024;
        state.counters["picco2/picco1"] = picco2 / picco1;
    }
}

} // namespace

BENCHMARK(BM_SoloRighe)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SoloRigheLineStream)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LeggiKestrel)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_MemoriaKestrel)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MemoriaFraDataset)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
