// The cost of one physics step in a level-sized world: 1,000 static trigger zones and 50 moving
// bodies (kinematic walkers moved by code, or dynamic bodies pushed around), with contact
// hooks delivered; and of one walker's frame of moveAndSlide among those zones and a level's
// walls and furniture.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace {

using namespace ls;

constexpr int kZones = 1000;  // a 40 × 25 grid, 5 units apart
constexpr float kSpacing = 5.0f;

class Counter : public Component {
public:
    int contacts = 0;
    void onTriggerEnter(const Contact&) override { ++contacts; }
    void onTriggerExit(const Contact&) override { ++contacts; }
};

void addZones(World& world) {
    for (int i = 0; i < kZones; ++i) {
        GameObject& z = world.createObject("Zone");
        z.transform().setPosition({(i % 40) * kSpacing, 0, (i / 40) * kSpacing});
        auto& box = z.addComponent<BoxCollider>();
        box.size = glm::vec3(2.0f);
        box.isTrigger = true;
        z.addComponent<Counter>();
    }
}

// Each walker circles its own zone at the grid spacing: through the four zones around it.
glm::vec3 walkerAt(int i, int step) {
    // 3 units a second, a brisk walk.
    float angle = static_cast<float>(step) * (3.0f * Time::kFixedDeltaTime / kSpacing) +
                  static_cast<float>(i);
    glm::vec3 centre((i * 7 % 40) * kSpacing, 0, (i * 3 % 25) * kSpacing);
    return centre + kSpacing * glm::vec3(std::cos(angle), 0, std::sin(angle));
}

void BM_StepZonesAndKinematicWalkers(benchmark::State& state) {
    const int walkers = static_cast<int>(state.range(0));
    World world;
    PhysicsWorld& physics = world.addSystem<PhysicsWorld>();
    addZones(world);
    std::vector<GameObject*> moving;
    for (int i = 0; i < walkers; ++i) {
        GameObject& w = world.createObject("Walker");
        w.transform().setPosition(walkerAt(i, 0));
        auto& capsule = w.addComponent<CapsuleCollider>();
        capsule.radius = 0.3f;
        capsule.height = 1.8f;
        w.addComponent<RigidBody>().isKinematic = true;
        moving.push_back(&w);
    }
    physics.fixedStep(world, Time::kFixedDeltaTime);
    int step = 0;
    for (auto _ : state) {
        ++step;
        for (int i = 0; i < walkers; ++i) moving[i]->transform().setPosition(walkerAt(i, step));
        physics.fixedStep(world, Time::kFixedDeltaTime);
    }
    state.counters["pairs"] = static_cast<double>(physics.contactPairCount());
    int contacts = 0;
    world.forEachObject([&](GameObject& o) {
        if (auto* c = o.getComponent<Counter>()) contacts += c->contacts;
    });
    state.counters["hooks/step"] = static_cast<double>(contacts) / step;
}
BENCHMARK(BM_StepZonesAndKinematicWalkers)->Arg(0)->Arg(50)->Unit(benchmark::kMicrosecond);

void BM_StepZonesAndDynamicBodies(benchmark::State& state) {
    World world;
    PhysicsWorld& physics = world.addSystem<PhysicsWorld>();
    addZones(world);
    GameObject& ground = world.createObject("Ground");
    ground.transform().setPosition({100, -1, 60});
    ground.addComponent<BoxCollider>().size = {220, 1, 140};
    std::vector<RigidBody*> bodies;
    for (int i = 0; i < 50; ++i) {
        GameObject& b = world.createObject("Ball");
        b.transform().setPosition(walkerAt(i, 0) + glm::vec3(0, 1, 0));
        b.addComponent<SphereCollider>().radius = 0.4f;
        bodies.push_back(&b.addComponent<RigidBody>());
    }
    int step = 0;
    for (auto _ : state) {
        ++step;
        // A push that turns round every second keeps them rolling through the zones.
        float dir = (step / 50) % 2 == 0 ? 1.0f : -1.0f;
        for (RigidBody* b : bodies) b->addForce({10.0f * dir, 0, 5.0f * dir});
        physics.fixedStep(world, Time::kFixedDeltaTime);
    }
    state.counters["pairs"] = static_cast<double>(physics.contactPairCount());
}
BENCHMARK(BM_StepZonesAndDynamicBodies)->Unit(benchmark::kMicrosecond);

// A house's worth of solid colliders on the ground among the zones: rooms of 10 × 10 with
// walls on two sides (a doorway in each) and a table and a cupboard in each, 8 × 5 of them.
void addRooms(World& world) {
    auto box = [&](glm::vec3 at, glm::vec3 size) {
        GameObject& o = world.createObject("Solid");
        o.transform().setPosition(at);
        o.addComponent<BoxCollider>().size = size;
    };
    box({100, -0.5f, 60}, {220, 1, 140});  // the ground
    for (int x = 0; x < 8; ++x) {
        for (int z = 0; z < 5; ++z) {
            const glm::vec3 corner(x * 10.0f, 0, z * 10.0f);
            box(corner + glm::vec3(2, 1, 0), {4, 2, 0.2f});  // a doorway from 4 to 6
            box(corner + glm::vec3(8, 1, 0), {4, 2, 0.2f});
            box(corner + glm::vec3(0, 1, 5), {0.2f, 2, 10});
            box(corner + glm::vec3(3, 0.4f, 4), {2, 0.8f, 1});
            box(corner + glm::vec3(8, 1, 8), {1, 2, 0.6f});
        }
    }
}

// One walker's frame of walking (3 units a second at 60 frames a second) through the rooms,
// sliding along walls and furniture as it goes round a loop.
void BM_WalkerMoveAndSlide(benchmark::State& state) {
    World world;
    PhysicsWorld& physics = world.addSystem<PhysicsWorld>();
    addZones(world);
    addRooms(world);
    GameObject& walker = world.createObject("Walker");
    walker.transform().setPosition({15, 0, 15});
    auto& capsule = walker.addComponent<CapsuleCollider>();
    capsule.radius = 0.3f;
    capsule.height = 1.8f;
    capsule.center = {0, 0.9f, 0};
    walker.addComponent<RigidBody>().isKinematic = true;
    physics.fixedStep(world, Time::kFixedDeltaTime);
    const SweepCapsule shape = SweepCapsule::of(walker);
    glm::vec3 at = walker.transform().position();
    int frame = 0;
    int hits = 0;
    for (auto _ : state) {
        // Heading round a 12-unit circle, turning a full turn in 25 s.
        const float angle = static_cast<float>(frame++) * (6.2831853f / 1500.0f);
        const glm::vec3 step = glm::vec3(std::cos(angle), 0, std::sin(angle)) * (3.0f / 60.0f);
        const MoveResult r = physics.moveAndSlide(walker, shape, at, step);
        at = r.position;
        hits += r.hit ? 1 : 0;
        benchmark::DoNotOptimize(at);
    }
    state.counters["hit%"] = 100.0 * hits / std::max(frame, 1);
}
BENCHMARK(BM_WalkerMoveAndSlide)->Unit(benchmark::kMicrosecond);

// One frame of the follow camera's view line: a sphere cast from a walker's head out to the place
// 6 behind and 3 above it, as it walks round the rooms (the walls often in the way).
void BM_CameraCastSphere(benchmark::State& state) {
    World world;
    PhysicsWorld& physics = world.addSystem<PhysicsWorld>();
    addZones(world);
    addRooms(world);
    physics.fixedStep(world, Time::kFixedDeltaTime);
    int frame = 0;
    int hits = 0;
    for (auto _ : state) {
        const float angle = static_cast<float>(frame++) * (6.2831853f / 1500.0f);
        const glm::vec3 facing(std::cos(angle), 0, std::sin(angle));
        const glm::vec3 head = glm::vec3(15, 1.6f, 15) + glm::vec3(-facing.z, 0, facing.x) * 12.0f;
        const CastResult r =
            physics.castSphere(head, head - facing * 6.0f + glm::vec3(0, 1.4f, 0), 0.2f);
        hits += r.hit ? 1 : 0;
        benchmark::DoNotOptimize(r);
    }
    state.counters["hit%"] = 100.0 * hits / std::max(frame, 1);
}
BENCHMARK(BM_CameraCastSphere)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
