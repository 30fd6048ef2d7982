#pragma once
// The 3D half of PhysicsWorld, on Bullet's discrete dynamics world (internal to physics/).
//
// Every collider is one Bullet collision object, except the solid colliders on a body's own
// object, which make up that body's compound shape. Triggers are collision objects without
// contact response; their overlaps are read from the dispatcher's contact manifolds after each
// step. A broadphase filter keeps only the pairs that can report or collide, so the many static
// trigger zones of a level never pair with each other. Each pair of "units" (a standalone
// collider, or a body with its solid colliders) is tracked from step to step to produce the
// begin and end hooks.

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/physics/contact_queue.h"
#include "platform/physics/physics_world.h"

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btCollisionObject;
class btConvexShape;

namespace ls {

class Collider;
class GameObject;
class RigidBody;

class BulletWorld {
public:
    explicit BulletWorld(ContactQueue& events);
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    void add(Collider& c);
    void remove(Collider& c);
    void add(RigidBody& b);
    void remove(RigidBody& b);

    // Moves what code moved, simulates `dt`, writes dynamic bodies back, queues contact hooks.
    void step(float dt);

    glm::vec3 gravity() const;
    void setGravity(glm::vec3 g);
    std::size_t pairCount() const { return pairs_.size(); }

    // PhysicsWorld::moveAndSlide (bullet_sweep.cpp).
    MoveResult moveAndSlide(const GameObject& mover, const SweepCapsule& shape, glm::vec3 from,
                            glm::vec3 displacement);
    // PhysicsWorld::castSphere (bullet_sweep.cpp).
    CastResult castSphere(glm::vec3 from, glm::vec3 to, float radius);

    struct ColliderEntry;
    struct BodyEntry;
    class PairFilter;
    class SweepFilter;

    enum class BodyKind { None, Kinematic, Dynamic };
    // Whose contacts these are: a standalone collider, or a body with its solid colliders.
    struct Unit {
        std::uint32_t id = 0;
        ObjectHandle object;              // the collider's object (the body's, for its compound)
        ObjectHandle bodyObject;          // the body's object, when it belongs to one
        const BodyEntry* body = nullptr;  // shared by the parts of one body
        BodyKind kind = BodyKind::None;
        bool trigger = false;
    };

private:
    struct Pair {
        std::uint64_t key;
        Unit* a;
        Unit* b;
    };
    enum class Role { Unresolved, Static, Follower, Member };

    BodyEntry* registeredBodyOn(const GameObject& o) const;
    void resolve(ColliderEntry& e);
    void setupRole(ColliderEntry& e, Role role, BodyEntry* body);
    void teardownRole(ColliderEntry& e);
    void buildStandalone(ColliderEntry& e);
    void syncStandalone(ColliderEntry& e);
    void syncBody(BodyEntry& b);
    void rebuildBody(BodyEntry& b);
    void applyBodyParams(BodyEntry& b, bool force);
    void applyForces(BodyEntry& b);
    void writeBack(BodyEntry& b);
    void findContacts();
    void newUnit(Unit& u);
    void dropUnit(Unit& u);
    void queueBoth(ContactHook hook, const Unit& a, const Unit& b);
    // The collision objects a shape at `at` overlaps (deeper than touching) that a sweep of it
    // would meet.
    template <class Filter>
    std::vector<const btCollisionObject*> overlapsAt(const Filter& filter,
                                                     const btConvexShape& shape, glm::vec3 at);

    ContactQueue& events_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<PairFilter> filter_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;

    std::vector<std::unique_ptr<ColliderEntry>> colliders_;  // index kept in the entry
    std::unordered_map<const Collider*, ColliderEntry*> colliderOf_;
    std::vector<std::unique_ptr<BodyEntry>> bodies_;
    std::unordered_map<const RigidBody*, BodyEntry*> bodyOf_;
    std::vector<Pair> pairs_;  // overlapping or touching after the last step, by key
    std::vector<Pair> now_;    // scratch
    std::uint32_t nextUnitId_ = 1;
    bool resolveSome_ = false;
    bool resolveAll_ = false;
};

}  // namespace ls
