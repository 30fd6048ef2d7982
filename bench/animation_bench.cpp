// Animation cost per frame: 300 characters of 20 parts, two layers each (the upper one masked),
// every character in the middle of a cross-fade, against a frame of an empty world.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/world.h"
#include "platform/data/animation_reader.h"
#include "platform/data/assets.h"
#include "platform/media/animation_system.h"
#include "platform/media/animator.h"
#include "tests/support/parts.h"

namespace ls {
namespace {

constexpr int kCharacters = 300;
constexpr int kParts = 20;  // a chain below the character: P0/P1/.../P19

// The path of part i from the character down: partPath(2) is "P0/P1/P2". The names must match the
// children that BM_Animate300Characters creates, or the tracks would name parts that are not
// there.
std::string partPath(int i) {
    std::string p = "P0";
    for (int k = 1; k <= i; ++k) p += "/P" + std::to_string(k);
    return p;
}

// A clip moving every part: three rotation keys and two position keys each.
AssetRef<AnimationClip> clip(const char* name, float swing) {
    auto c = std::make_shared<AnimationClip>();
    c->name = name;
    c->length = 1.0f;
    c->loop = true;
    c->interpolation = ClipInterpolation::Smooth;
    for (int i = 0; i < kParts; ++i) {
        ClipTrack t;
        t.part = partPath(i);
        // swing is in degrees: with 30, the part turns 30 about X at 0.5 s and 30 the other way
        // about Z at 0.9 s.
        t.rotation = {{0.0f, glm::quat(1, 0, 0, 0)},
                      {0.5f, glm::angleAxis(glm::radians(swing), glm::vec3(1, 0, 0))},
                      {0.9f, glm::angleAxis(glm::radians(-swing), glm::vec3(0, 0, 1))}};
        t.position = {{0.0f, glm::vec3(0, 0.1f, 0)}, {0.5f, glm::vec3(0, 0.12f, 0)}};
        c->tracks.push_back(std::move(t));
    }
    return c;
}

AnimatorStateDef state(const char* name, AssetRef<AnimationClip> clip) {
    AnimatorStateDef s;
    s.name = name;
    // The name has to be read before the next line moves the pointer away and leaves clip null.
    s.clip = clip->name;
    s.clipAsset = std::move(clip);
    return s;
}

// Builds a controller without transitions: the base layer has two states and gets from Walk to Run
// only by the benchmark's crossFade call, while the upper layer has the single state Wave.
AssetRef<AnimatorController> controller() {
    auto c = std::make_shared<AnimatorController>();
    c->name = "bench";
    c->parameters = {{"Speed", AnimatorParamKind::Float, 0}};
    auto walk = clip("walk", 30), run = clip("run", 50), wave = clip("wave", 80);
    AnimatorLayerDef base;
    base.name = "Base";
    base.weight = 1;
    base.states = {state("Walk", walk), state("Run", run)};
    AnimatorLayerDef upper;
    upper.name = "Upper";
    upper.weight = 0.5f;
    // The mask holds one path, that of the eleventh part in the chain.
    upper.mask = {partPath(10)};
    upper.states = {state("Wave", wave)};
    c->layerDefs = {base, upper};
    // Set by hand to agree with the two entries of layerDefs.
    c->layers = 2;
    return c;
}

// The baseline also has an AnimationSystem, so what that system costs with no animator to serve is
// part of the empty frame.
void BM_EmptyFrame(benchmark::State& state) {
    World world;
    world.addSystem<AnimationSystem>();
    world.setActiveSceneNow(world.newScene("empty"));
    for (auto _ : state) world.step();
}
BENCHMARK(BM_EmptyFrame);

void BM_Animate300Characters(benchmark::State& state) {
    World world;
    world.addSystem<AnimationSystem>();
    auto scene = world.newScene("crowd");
    const AssetRef<AnimatorController> c = controller();
    for (int n = 0; n < kCharacters; ++n) {
        GameObject& root = scene->createRoot("C" + std::to_string(n));
        GameObject* parent = &root;
        // parent moves down to each new child, which makes one chain of 20 parts instead of 20
        // siblings and gives the paths that partPath spells.
        for (int i = 0; i < kParts; ++i) parent = &parent->createChild("P" + std::to_string(i));
        // All 300 animators share the one controller.
        root.addComponent<Animator>().setController(c);
    }
    world.setActiveSceneNow(std::move(scene));
    // An untimed step, so that work done only in the first frame stays out of the figure. It also
    // comes before the crossFade calls, which thus reach animators that have been through a frame.
    world.step();
    // Every character fades from Walk to Run for far longer than the run lasts.
    world.forEachObject([&](GameObject& o) {
        if (Animator* a = o.getComponent<Animator>()) a->crossFade("Run", 1e6f);
    });
    for (auto _ : state) world.step();
    // An inverted rate: the time divided by iterations times 300. A frame of 600 microseconds
    // gives 2 microseconds per character.
    state.counters["seconds_per_character"] = benchmark::Counter(
        kCharacters, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // The same frame shared among 300 * 20 = 6,000 parts: 600 microseconds give 0.1 microseconds
    // per part.
    state.counters["seconds_per_part"] =
        benchmark::Counter(kCharacters * kParts, benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}
BENCHMARK(BM_Animate300Characters)->Unit(benchmark::kMicrosecond);

using test::part;

// The shipped mother's controller (four layers, some forty transitions tested every frame) on 300
// figures with the parts its clips name, walking.
void BM_Animate300CastCharacters(benchmark::State& state) {
    AssetLibrary assets;
    // A non-empty result from loadCatalog marks the benchmark as failed, so no timing is reported
    // for it.
    if (!assets.loadCatalog(LIFESIM_SOURCE_DIR "/assets").empty()) state.SkipWithError("assets");
    const AssetRef<AnimatorController> c = assets.animator("cast/mother");
    World world;
    world.addSystem<AnimationSystem>();
    auto scene = world.newScene("crowd");
    for (int n = 0; n < kCharacters; ++n) {
        GameObject& root = scene->createRoot("C" + std::to_string(n));
        // Derives the figure from the controller itself: each path in a layer's mask or in a
        // clip's tracks is asked for below the root. Layers and clips can name the same path, so
        // part is called repeatedly for some of them.
        for (const AnimatorLayerDef& layer : c->layerDefs) {
            for (const std::string& m : layer.mask) part(root, m);
            for (const AnimatorStateDef& s : layer.states) {
                // A state may have no clip, and then it has no tracks to read.
                if (!s.clipAsset) continue;
                for (const ClipTrack& t : s.clipAsset->tracks) part(root, t.part);
            }
        }
        root.addComponent<Animator>().setController(c);
    }
    world.setActiveSceneNow(std::move(scene));
    world.step();
    world.forEachObject([&](GameObject& o) {
        // Set after the untimed first step, so the timed frames run with Speed at 1 from their
        // start.
        if (Animator* a = o.getComponent<Animator>()) a->setFloat("Speed", 1.0f);
    });
    for (auto _ : state) world.step();
    state.counters["seconds_per_character"] = benchmark::Counter(
        kCharacters, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Animate300CastCharacters)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ls

BENCHMARK_MAIN();
