// Scene-data costs: loading a gameplay-sized scene against only parsing its JSON text (target:
// within 3x), and instancing an already-parsed 1,000-object prefab (target: under 0.9 ms).
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "platform/core/world.h"
#include "platform/data/registry.h"
#include "platform/data/scene_loader.h"
#include "platform/data/scene_manager.h"

namespace {

using namespace ls;

// Has a number, a vector, a text and a flag, so that binding goes through several field types, and
// a method for event lists to call.
class Mover : public Component {
public:
    float speed = 0;
    glm::vec3 offset{0};
    std::string label;
    bool loop = false;
    void boost(float by) { speed += by; }
};

// Both members are references, written in the JSON as paths that must be resolved to live objects
// when the scene is bound.
class Linker : public Component {
public:
    Ref<GameObject> target;
    Ref<Mover> peer;
};

// Gives the load an event list to bind and an awake hook to run; reading mood through
// DoNotOptimize keeps the hook from being empty.
class Actor : public Component {
public:
    int mood = 0;
    EventList onDone;
    void awake() override { benchmark::DoNotOptimize(mood); }
};

// The names given here must equal the types, keys and the "Mover.Boost" call in the JSON text
// built below, or the scene and the prefab will not bind.
void registerBench(Registry& r) {
    r.add<Mover>("Mover")
        .field("speed", &Mover::speed)
        .field("offset", &Mover::offset)
        .field("label", &Mover::label)
        .field("loop", &Mover::loop)
        .op("Boost", &Mover::boost);
    r.add<Linker>("Linker").field("target", &Linker::target).field("peer", &Linker::peer);
    r.add<Actor>("Actor").field("mood", &Actor::mood).field("onDone", &Actor::onDone);
}

// One object entry with three components; every other one has an event-list call.
void appendObject(std::string& out, int group, int index, bool withCall) {
    // The remainders keep each target inside the 100 groups of 19 items: item 17 of group 99 calls
    // Boost on item 1 of group 0.
    std::string call =
        withCall
            ? fmt::format(
                  R"([ {{ "target": "/Group{}/Item{}", "call": "Mover.Boost", "arg": 1.5 }} ])",
                  (group + 1) % 100, (index + 3) % 19)
            : "[]";
    // Doubled braces come out as single JSON braces. Item 3 gets speed 3.5 and rotation 30. Links
    // wrap as the call does: item 18 has item 0 of its own group as peer, and group 95 targets
    // group 2.
    out += fmt::format(
        R"({{ "name": "Item{}", "position": [{}, 0, {}], "rotation": [0, {}, 0],
  "components": [
    {{ "type": "Mover", "speed": {}.5, "offset": [1, 2, 3], "label": "item {} of group {}", "loop": true }},
    {{ "type": "Linker", "target": "/Group{}", "peer": "../Item{}" }},
    {{ "type": "Actor", "mood": {}, "onDone": {} }} ] }})",
        index, index, group, index * 10, index, index, group, (group + 7) % 100, (index + 1) % 19,
        index % 5, call);
}

// 100 groups of 1 + 19 objects: 2,000 objects, 6,000 components, 1,000 event-list calls.
std::string gameplayScene() {
    std::string out = R"({ "name": "Bench", "objects": [)";
    int calls = 0;
    for (int g = 0; g < 100; ++g) {
        // The group's own three components give no fields, so they keep the defaults of their
        // classes.
        out += fmt::format(R"({}{{ "name": "Group{}",
  "components": [ {{ "type": "Mover" }}, {{ "type": "Linker" }}, {{ "type": "Actor" }} ],
  "children": [)",
                           g == 0 ? "" : ",", g);
        for (int i = 0; i < 19; ++i) {
            if (i > 0) out += ",\n";
            // Alternates over a number that runs on across groups: group 0 has calls on its even
            // items, while group 1 starts at 19 and has them on its odd ones.
            bool withCall = calls < 1000 && (g * 19 + i) % 2 == 0;
            calls += withCall ? 1 : 0;
            appendObject(out, g, i, withCall);
        }
        out += "] }\n";
    }
    return out + "] }";
}

void BM_ParseSceneJson(benchmark::State& state) {
    const std::string text = gameplayScene();
    for (auto _ : state) {
        // The two flags let parse throw on bad text and skip comments.
        nlohmann::json doc = nlohmann::json::parse(text, nullptr, true, true);
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseSceneJson)->Unit(benchmark::kMillisecond);

// Parse, compile, create every object and component, bind every field and call, go live
// (creation and enable hooks run). The old scene's teardown is outside the timing.
void BM_LoadScene(benchmark::State& state) {
    const std::string text = gameplayScene();
    Registry registry;
    registerBench(registry);
    AssetLibrary assets;
    World world;
    SceneLoader loader(world, registry, assets, std::filesystem::temp_directory_path());
    std::size_t objects = 0, components = 0;
    for (auto _ : state) {
        SceneBuild b;
        b.name = "Bench";
        // Built inside the loop, so parsing the text is part of the load time, as it must be for
        // the comparison with BM_ParseSceneJson.
        b.file = std::make_unique<SourceFile>("scenes/Bench.json", text);
        ErrorSink errors(true);
        // Each stage needs what the one before left in b, and the chain stops at the first that
        // fails.
        if (!b.file->ok() || !loader.compile(b, errors) || !loader.instantiate(b, errors) ||
            !loader.bind(b, errors)) {
            // With no error collected, the file itself failed to parse.
            state.SkipWithError(errors.empty() ? "parse" : errors.errors()[0].text().c_str());
            break;
        }
        world.setActiveSceneNow(std::move(b.scene));
        objects = b.objects;
        components = b.pending.size();
        state.PauseTiming();
        // Replacing the loaded scene with an empty one puts its teardown inside the pause;
        // otherwise the next iteration's swap would pay for it.
        world.setActiveSceneNow(world.newScene("empty"));
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["components"] = static_cast<double>(components);
}
BENCHMARK(BM_LoadScene)->Unit(benchmark::kMillisecond);

// A prefab of 1,000 objects (one component each) instanced into a scene being built.
void BM_InstancePrefab(benchmark::State& state) {
    // The process id keeps benchmarks that run at the same time out of each other's folders.
    std::filesystem::path root = std::filesystem::temp_directory_path() /
                                 fmt::format("lifesim-bench-{}", static_cast<long>(getpid()));
    std::filesystem::create_directories(root / "scenes" / "prefabs");
    {
        std::string prefab =
            R"({ "name": "Crowd", "components": [ { "type": "Mover" } ], "children": [)";
        // 999 children and the root make the 1,000 objects.
        for (int i = 0; i < 999; ++i) {
            prefab += fmt::format(
                R"({}{{ "name": "P{}", "position": [{}, 0, 1],
                      "components": [ {{ "type": "Mover", "speed": 2, "label": "p" }} ] }})",
                i == 0 ? "" : ",", i, i);
        }
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the prefab is read.
        std::ofstream(root / "scenes" / "prefabs" / "crowd.json") << prefab << "] }";
    }
    Registry registry;
    registerBench(registry);
    World world;
    SceneManager& scenes = world.addSystem<SceneManager>(world, registry, root);
    std::unique_ptr<Scene> scene = world.newScene("Bench");
    // One copy is made before the timing, so that reading and parsing the file is not counted in
    // the loop.
    if (!scenes.instantiatePrefab("prefabs/crowd.json", *scene)) state.SkipWithError("prefab");
    int made = 0;
    for (auto _ : state) {
        Result<GameObject*> copy = scenes.instantiatePrefab("prefabs/crowd.json", *scene);
        benchmark::DoNotOptimize(copy);
        // Starts a new scene after 50 timed copies, so the scene does not grow with the number of
        // iterations. Assigning it destroys the 50,000 or so old objects, which is why the timer
        // is paused.
        if (++made == 50) {
            state.PauseTiming();
            scene = world.newScene("Bench");
            made = 0;
            state.ResumeTiming();
        }
    }
    scene.reset();
    std::error_code ec;
    // The error_code overload does not throw, so a failed clean-up cannot end the benchmark run.
    std::filesystem::remove_all(root, ec);
}
BENCHMARK(BM_InstancePrefab)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
