// The latency of one preference write that survives a crash of the process, and, for comparison,
// of one that also survives power loss (an fsync per write). Reports the median and the 99th
// percentile of single writes as counters (microseconds). The store lives under $TMPDIR
// (default /tmp): run it on the file system the data directory is on.

#include "platform/prefs/prefs_store.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kKeys[] = {"Activity", "UnlockedLevel", "Cash", "soundpref", "PAK", "POP"};

void writeLatency(benchmark::State& state, ls::PrefsDurability durability) {
    std::string pattern = (fs::temp_directory_path() / "lifesim-bench-XXXXXX").string();
    const fs::path dir = mkdtemp(pattern.data());
    std::vector<double> micros;
    {
        ls::PrefsStore store = ls::PrefsStore::open(dir / ls::PrefsStore::kFileName, durability);
        int i = 0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            store.setInt(kKeys[i % std::size(kKeys)], i);
            const auto end = std::chrono::steady_clock::now();
            micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
            ++i;
        }
        benchmark::DoNotOptimize(store.getInt("Cash", 0));
    }
    fs::remove_all(dir);
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) { return micros[static_cast<std::size_t>(q * (micros.size() - 1))]; };
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
}

void BM_PrefWrite_ProcessCrashSafe(benchmark::State& state) {
    writeLatency(state, ls::PrefsDurability::ProcessCrash);
}
void BM_PrefWrite_PowerLossSafe(benchmark::State& state) {
    writeLatency(state, ls::PrefsDurability::PowerLoss);
}

// Reads for scale: every read goes to the file, nothing is cached.
void BM_PrefRead(benchmark::State& state) {
    std::string pattern = (fs::temp_directory_path() / "lifesim-bench-XXXXXX").string();
    const fs::path dir = mkdtemp(pattern.data());
    {
        ls::PrefsStore store = ls::PrefsStore::open(dir / ls::PrefsStore::kFileName);
        for (const std::string& key : kKeys) store.setInt(key, 1);
        int i = 0;
        for (auto _ : state)
            benchmark::DoNotOptimize(store.getInt(kKeys[i++ % std::size(kKeys)], 0));
    }
    fs::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_PrefWrite_ProcessCrashSafe)->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrefWrite_PowerLossSafe)->Iterations(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrefRead)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
