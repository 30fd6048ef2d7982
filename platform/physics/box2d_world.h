#pragma once
// The 2D half of PhysicsWorld, on Box2D (internal to physics/). Interface elements do not move
// by physics: each collider is a body placed where its object is, and the world is stepped only
// to keep its contact list, from which the overlapping pairs of a step are read. Box2D makes
// contacts only where a body is dynamic, so every body is dynamic with neither gravity nor
// sleep, and every fixture is a sensor (overlaps are reported, nothing is pushed).

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/physics/contact_queue.h"

class b2World;

namespace ls {

class Collider2D;

class Box2DWorld {
public:
    explicit Box2DWorld(ContactQueue& events);
    ~Box2DWorld();
    Box2DWorld(const Box2DWorld&) = delete;
    Box2DWorld& operator=(const Box2DWorld&) = delete;

    void add(Collider2D& c);
    void remove(Collider2D& c);
    // Places the colliders, updates the contacts, queues stay and exit hooks.
    void step(float dt);
    std::size_t pairCount() const { return pairs_.size(); }

    struct Entry;

private:
    struct Pair {
        std::uint64_t key;
        Entry* a;
        Entry* b;
    };
    void build(Entry& e);
    void sync(Entry& e);
    void dropPairs(Entry& e);
    void queueBoth(ContactHook hook, const Entry& a, const Entry& b);

    ContactQueue& events_;
    std::unique_ptr<b2World> world_;
    std::vector<std::unique_ptr<Entry>> entries_;
    std::unordered_map<const Collider2D*, Entry*> entryOf_;
    std::vector<Pair> pairs_;  // overlapping after the last step, by key
    std::vector<Pair> now_;
    std::uint32_t nextId_ = 1;
};

}  // namespace ls
