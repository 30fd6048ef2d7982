/*
 * Mirrors each registered collider as one Box2D body with one fixture, placed anew from its
 * object's transform when that has changed. A step syncs the entries, lets Box2D find contacts,
 * then compares the sorted pairs with those of the step before to queue exits and stays. Box2D's
 * user data, entryOf_ and pairs_ all hold raw pointers to heap-held entries, so remove drops the
 * pairs and the body before it frees one.
 */
#include "platform/physics/box2d_world.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/physics/collider_2d.h"

namespace ls {

namespace {

constexpr float kMinExtent = 1e-3f;

// Mixes the transform version and the address of the object and of every ancestor, so that a write
// to one of them or a new parent shows as a different key.
std::uint64_t poseKey(const GameObject& o) {
    std::uint64_t h = 1469598103934665603ull;
    for (const GameObject* p = &o; p != nullptr; p = p->parent()) {
        h = (h ^ p->transform().version()) * 1099511628211ull;
        h = (h ^ reinterpret_cast<std::uintptr_t>(p)) * 1099511628211ull;
    }
    return h;
}

struct Pose2D {
    b2Vec2 position;
    float angle;
    glm::vec2 scale;
};

// The matrix's x axis gives the angle and the axis lengths give the scale: an x axis of (0, 2) is
// a quarter turn at scale 2.
Pose2D pose2D(const GameObject& o) {
    glm::mat4 m = o.transform().localToWorld();
    glm::vec2 xAxis(m[0]);
    glm::vec2 yAxis(m[1]);
    return {b2Vec2(m[3].x, m[3].y),
            std::atan2(xAxis.y, xAxis.x),
            {glm::length(xAxis), glm::length(yAxis)}};
}

// The smaller id goes in the upper half, so (7, 3) and (3, 7) share the key 3 × 2^32 + 7.
std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) {
    return (static_cast<std::uint64_t>(std::min(a, b)) << 32) | std::max(a, b);
}

}  // namespace

struct Box2DWorld::Entry {
    Collider2D* collider = nullptr;
    std::uint32_t id = 0;
    ObjectHandle object;
    b2Body* body = nullptr;
    b2Fixture* fixture = nullptr;
    Collider2DDesc desc;  // as applied
    glm::vec2 scale{1.0f};
    std::uint64_t poseKey = 0;
};

Box2DWorld::Box2DWorld(ContactQueue& events)
    : events_(events), world_(std::make_unique<b2World>(b2Vec2(0.0f, 0.0f))) {
    world_->SetAllowSleeping(false);
}

Box2DWorld::~Box2DWorld() {
    // Reaches every collider still registered, so each of them must still be alive here.
    for (auto& e : entries_) e->collider->physics_ = nullptr;
}

void Box2DWorld::add(Collider2D& c) {
    if (entryOf_.count(&c) != 0) return;
    auto e = std::make_unique<Entry>();
    e->collider = &c;
    e->id = nextId_++;
    e->object = ObjectHandle::of(c.gameObject());
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.gravityScale = 0.0f;
    def.allowSleep = false;
    def.fixedRotation = true;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(e.get());
    e->body = world_->CreateBody(&def);
    e->desc = c.desc();
    build(*e);
    entryOf_[&c] = e.get();
    entries_.push_back(std::move(e));
}

void Box2DWorld::remove(Collider2D& c) {
    auto it = entryOf_.find(&c);
    if (it == entryOf_.end()) return;
    Entry* e = it->second;
    // Queues the exits while the entry they read from still exists.
    dropPairs(*e);
    world_->DestroyBody(e->body);
    entryOf_.erase(it);
    entries_.erase(std::find_if(entries_.begin(), entries_.end(),
                                [&](const auto& p) { return p.get() == e; }));
}

// (Re)makes the fixture for the current shape and pose.
void Box2DWorld::build(Entry& e) {
    if (e.fixture != nullptr) e.body->DestroyFixture(e.fixture);
    const GameObject& o = e.collider->gameObject();
    Pose2D pose = pose2D(o);
    e.scale = pose.scale;
    e.poseKey = poseKey(o);
    b2Vec2 offset(e.desc.offset.x * pose.scale.x, e.desc.offset.y * pose.scale.y);
    b2FixtureDef def;
    def.isSensor = true;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&e);
    b2PolygonShape box;
    b2CircleShape circle;
    if (e.desc.shape == Collider2DShape::Box) {
        // dims are full edges: (4, 2) at scale (2, 1) gives halves of (4, 1). The minimum keeps a
        // zero size from making a degenerate polygon.
        glm::vec2 half = glm::max(glm::abs(e.desc.dims * pose.scale) * 0.5f, glm::vec2(kMinExtent));
        box.SetAsBox(half.x, half.y, offset, 0.0f);
        def.shape = &box;
    } else {
        circle.m_p = offset;
        // A circle cannot stretch, so the larger scale counts: radius 0.5 at scale (1, 3) becomes
        // 1.5.
        circle.m_radius =
            std::max(std::abs(e.desc.dims.x) * std::max(pose.scale.x, pose.scale.y), kMinExtent);
        def.shape = &circle;
    }
    e.fixture = e.body->CreateFixture(&def);
    e.body->SetTransform(pose.position, pose.angle);
}

void Box2DWorld::sync(Entry& e) {
    const GameObject& o = e.collider->gameObject();
    Collider2DDesc d = e.collider->desc();
    if (d != e.desc) {
        e.desc = d;
        build(e);
        return;
    }
    std::uint64_t key = poseKey(o);
    if (key == e.poseKey) return;
    Pose2D pose = pose2D(o);
    e.poseKey = key;
    // The scale is baked into the fixture, while a body carries only position and angle, so a new
    // scale needs a new fixture.
    if (glm::any(glm::greaterThan(glm::abs(pose.scale - e.scale), glm::vec2(1e-5f)))) {
        build(e);
        return;
    }
    e.body->SetTransform(pose.position, pose.angle);
}

void Box2DWorld::step(float dt) {
    for (auto& e : entries_) {
        sync(*e);
        e->body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    }
    world_->Step(dt, 1, 1);

    now_.clear();
    for (b2Contact* c = world_->GetContactList(); c != nullptr; c = c->GetNext()) {
        if (!c->IsTouching()) continue;
        auto* a = reinterpret_cast<Entry*>(c->GetFixtureA()->GetUserData().pointer);
        auto* b = reinterpret_cast<Entry*>(c->GetFixtureB()->GetUserData().pointer);
        // Colliders of one object do not report each other; of the rest, at least one side has to
        // be a trigger.
        if (a == nullptr || b == nullptr || a->object.object == b->object.object) continue;
        if (!a->desc.isTrigger && !b->desc.isTrigger) continue;
        if (a->id > b->id) std::swap(a, b);
        now_.push_back({pairKey(a->id, b->id), a, b});
    }
    std::sort(now_.begin(), now_.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
    now_.erase(std::unique(now_.begin(), now_.end(),
                           [](const Pair& x, const Pair& y) { return x.key == y.key; }),
               now_.end());

    // Pairs that stopped overlapping, then a stay for every pair overlapping now.
    std::size_t j = 0;
    // Both lists are sorted by key, so one pass finds what is gone: 3 and 5 before, 5 and 8 now,
    // gives an exit for 3, then stays for 5 and 8. A new pair starts with a stay.
    for (const Pair& p : pairs_) {
        while (j < now_.size() && now_[j].key < p.key) ++j;
        if (j == now_.size() || now_[j].key != p.key) {
            queueBoth(ContactHook::TriggerExit2D, *p.a, *p.b);
        }
    }
    for (const Pair& p : now_) queueBoth(ContactHook::TriggerStay2D, *p.a, *p.b);
    pairs_.swap(now_);
}

void Box2DWorld::queueBoth(ContactHook hook, const Entry& a, const Entry& b) {
    events_.push(hook, a.object, b.object);
    events_.push(hook, b.object, a.object);
}

void Box2DWorld::dropPairs(Entry& e) {
    auto gone = [&](const Pair& p) { return p.a == &e || p.b == &e; };
    for (const Pair& p : pairs_) {
        if (gone(p)) queueBoth(ContactHook::TriggerExit2D, *p.a, *p.b);
    }
    pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(), gone), pairs_.end());
}

}  // namespace ls
