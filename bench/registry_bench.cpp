// Building the registry of every game class: the time it takes and the heap it keeps.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include "platform/data/registry.h"
#include "runtime/registry_setup.h"

namespace {

std::size_t heapInUse() {
    return mallinfo2().uordblks;
}

void BM_RegisterAll(benchmark::State& state) {
    std::size_t kept = 0;
    for (auto _ : state) {
        const std::size_t before = heapInUse();
        auto registry = std::make_unique<ls::Registry>();
        ls::registerAll(*registry);
        kept = heapInUse() - before;
        benchmark::DoNotOptimize(registry.get());
    }
    state.counters["heap_bytes"] = static_cast<double>(kept);
}
BENCHMARK(BM_RegisterAll)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
