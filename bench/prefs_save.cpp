// The cost of the key-value store on the main thread: a Save of a level's worth of keys, reads, and Open.
#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

std::filesystem::path BenchDir()
{
    return std::filesystem::temp_directory_path() / ("tobble-prefs-bench-" + std::to_string(getpid()));
}

void FillKeys(int count, int value)
{
    for (int i = 0; i < count; ++i)
        engine::Prefs::SetInt("IntDataValue Key" + std::to_string(i), value + i);
}

// One Save committing `range(0)` changed keys to the file (WAL, synchronous=NORMAL).
void BM_SaveChangedKeys(benchmark::State& state)
{
    std::filesystem::remove_all(BenchDir());
    engine::Prefs::Open(BenchDir());
    int round = 0;
    for (auto _ : state) {
        FillKeys(static_cast<int>(state.range(0)), ++round);
        benchmark::DoNotOptimize(engine::Prefs::Save());
    }
    engine::Prefs::ResetForTests();
    std::filesystem::remove_all(BenchDir());
}
BENCHMARK(BM_SaveChangedKeys)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

// Reads are served from memory.
void BM_GetInt(benchmark::State& state)
{
    engine::Prefs::ResetForTests();
    FillKeys(100, 0);
    const std::string key = "IntDataValue Key50";
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::Prefs::GetInt(key, -1));
    engine::Prefs::ResetForTests();
}
BENCHMARK(BM_GetInt);

// Open of a store holding `range(0)` keys: checks the file and loads every value.
void BM_OpenStore(benchmark::State& state)
{
    std::filesystem::remove_all(BenchDir());
    engine::Prefs::Open(BenchDir());
    FillKeys(static_cast<int>(state.range(0)), 0);
    engine::Prefs::Close();
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::Prefs::Open(BenchDir()));
        engine::Prefs::ResetForTests();
    }
    std::filesystem::remove_all(BenchDir());
}
BENCHMARK(BM_OpenStore)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
