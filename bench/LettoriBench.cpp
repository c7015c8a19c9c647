#include "analyses/Comandi.h"
#include "readers/LettoreKestrel.h"
#include "base/LineStream.h"
#include "readers/LettoreTrj.h"
#include "readers/TabellaKestrel.h"

#include <benchmark/benchmark.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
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

// `leggi(path)` once per iteration; reports the data records of one load per second.
template <typename Lettura>
void misuraLettura(benchmark::State& state, const std::string& path, Lettura leggi)
{
    long long record = 0;
    for (auto _ : state) {
        DatasetLetto d = leggi(path);
        record = righeDati(d.Dataset);
        benchmark::DoNotOptimize(d.Dataset.Istanti.data());
    }
    riportaRitmo(state, path, "record/s", record);
}

// A KESTREL load on the number of threads given as the argument (0: the reader's own choice).
void misuraKestrel(benchmark::State& state, const std::string& path)
{
    LetturaOpzioni opzioni;
    opzioni.Fili = unsigned(state.range(0));
    misuraLettura(state, path, [&](const std::string& p) { return leggiKestrel(p, opzioni); });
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
    misuraKestrel(state, path);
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

// A .trj file of `veicoli` vehicles over `passi` steps of 0.1 s (little-endian, version 3.0,
// metres) and the same rows as the KESTREL table its load converts to, both written once into
// LP_BENCH_TRJ (default /tmp/lantern_bench); returns the path without extension.
std::string datiTrj(int veicoli, int passi)
{
    const char* cartella = std::getenv("LP_BENCH_TRJ");
    const std::filesystem::path dir = cartella ? cartella : "/tmp/lantern_bench";
    const std::string base = (dir / ("trj_" + std::to_string(veicoli) + "x" + std::to_string(passi))).string();
    if (dimensione(base + ".trj") > 0 && dimensione(base + ".txt") > 0) return base;
    std::filesystem::create_directories(dir);
    std::string b;
    auto byte = [&](unsigned char c) { b.push_back(char(c)); };
    auto parola = [&](uint32_t w) {
        if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap32(w);
        char c[4];
        std::memcpy(c, &w, 4);
        b.append(c, 4);
    };
    auto reale = [&](float v) { parola(std::bit_cast<uint32_t>(v)); };
    auto intero = [&](int32_t v) { parola(std::bit_cast<uint32_t>(v)); };
    byte(0), byte('L'), reale(3.0f), byte(0);
    byte(1), byte(1), reale(1.0f), intero(0), intero(0), intero(2000), intero(2000);
    for (int k = 0; k < passi; ++k) {
        byte(2), reale(float(k) * 0.1f);
        for (int v = 0; v < veicoli; ++v) {
            // Vehicles on 20 parallel roads 50 m apart, each 12 m/s along X.
            const float x = float(std::fmod(v * 37.0 + k * 1.2, 1900.0)), y = float(50 * (v % 20) + 40);
            byte(3), intero(v + 1), intero(v % 20), byte(1);
            for (float f : {x + 4.5f, y, x, y, 4.5f, 1.8f, 12.0f, 0.0f, 0.0f, 0.0f}) reale(f);
        }
    }
    std::ofstream(base + ".trj", std::ios::binary) << b;
    scriviTabellaKestrel(leggiTrj(base + ".trj", nullptr).Dataset.Istanti, base + ".txt", NumberFormat::Comma);
    return base;
}

/// A .trj load against the KESTREL reader on the same rows (the table the .trj load converts
/// to), both on the caller's thread.
void BM_LeggiTrj(benchmark::State& state)
{
    misuraLettura(state, datiTrj(500, 2000) + ".trj", [](const std::string& p) { return leggiTrj(p, nullptr); });
}

void BM_LeggiKestrelStesseRighe(benchmark::State& state) { misuraKestrel(state, datiTrj(500, 2000) + ".txt"); }

} // namespace

BENCHMARK(BM_LeggiTrj)->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_LeggiKestrelStesseRighe)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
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
