// Engine core costs: per-frame dispatch, waiting routines, event lists.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/event_list.h"
#include "platform/core/world.h"

namespace {

using namespace ls;

class Ticker : public Component {
public:
    int ticks = 0;
    // DoNotOptimize keeps the compiler from dropping the count. Both dispatch benchmarks run this
    // same hook, so the difference between their figures is the World's own cost.
    void update() override { benchmark::DoNotOptimize(++ticks); }
};

constexpr int kComponents = 10'000;

// The World's per-frame pass over 10,000 components with an update hook.
void BM_FrameDispatch(benchmark::State& state) {
    World world;
    for (int i = 0; i < kComponents; ++i) world.createObject("T").addComponent<Ticker>();
    // The first frame runs untimed, so one-time start work is not measured.
    world.step();
    for (auto _ : state) world.step();
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_FrameDispatch);

// The same objects called through a plain loop of virtual calls.
void BM_PlainVirtualLoop(benchmark::State& state) {
    World world;
    std::vector<Component*> all;
    for (int i = 0; i < kComponents; ++i)
        all.push_back(&world.createObject("T").addComponent<Ticker>());
    world.step();
    for (auto _ : state) {
        for (Component* c : all) c->update();
        // Makes the compiler treat memory as read and written here, so the updates of one pass
        // cannot be merged with the next.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_PlainVirtualLoop);

class Waiter : public Component {
public:
    // Never finishes: after each wait it waits again, so the number of live routines stays
    // constant during the run.
    Routine loop(float seconds) {
        for (;;) co_await wait(seconds);
    }
};

// 1,000 routines due every frame, among `range(0)` waiting in all.
void BM_WaitingRoutines(benchmark::State& state) {
    const int waiting = static_cast<int>(state.range(0));
    constexpr int kDue = 1'000;
    World world;
    Waiter& w = world.createObject("W").addComponent<Waiter>();
    // A wait of exactly one frame time is what makes a routine due in each step.
    const float frame = static_cast<float>(world.frameTime());
    for (int i = 0; i < kDue; ++i) w.startRoutine(w.loop(frame));
    // These sleep for a million seconds and only fill the waiting set: none for the argument
    // 1,000, and 99,000 for 100,000.
    for (int i = kDue; i < waiting; ++i) w.startRoutine(w.loop(1e6f));
    world.step();
    for (auto _ : state) world.step();
    state.SetItemsProcessed(state.iterations() * kDue);
    // The inverted rate is time per resume: a step of 50 microseconds with 1,000 due routines
    // gives 50 ns.
    state.counters["ns_per_resume"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kDue),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WaitingRoutines)->Arg(1'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

void BM_EventListRaise(benchmark::State& state) {
    const int handlers = static_cast<int>(state.range(0));
    EventList list;
    int hits = 0;
    for (int i = 0; i < handlers; ++i) list.addListener([&hits] { ++hits; });
    for (auto _ : state) {
        list.raise();
        benchmark::DoNotOptimize(hits);
    }
    // Counts handler calls, not raises, so the runs with 1 and 10 listeners compare per handler.
    state.SetItemsProcessed(state.iterations() * handlers);
}
BENCHMARK(BM_EventListRaise)->Arg(1)->Arg(10);

}  // namespace

BENCHMARK_MAIN();
