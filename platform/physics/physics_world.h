#pragma once
// The physics system: 3D bodies, colliders and triggers on Bullet, 2D overlaps of interface
// elements on Box2D. The app adds it to the World; colliders and bodies register with it while
// they are active and enabled (without it they do nothing). Each fixed step (0.02 s of scaled
// time) it moves colliders that code has moved, simulates, writes dynamic bodies back to their
// transforms and delivers contact hooks:
//
//   onTriggerEnter / onTriggerExit   once when two colliders, one of them a trigger, begin and
//       end overlapping. A pair reports only when at least one side belongs to a RigidBody
//       (kinematic counts): two static colliders never report to each other, a static trigger
//       zone reports a kinematic player walking in.
//   onCollisionEnter   when two solid colliders begin touching, one of them a dynamic body.
//   onTriggerStay2D    every step for every overlapping 2D pair, one of them a trigger.
//   onTriggerExit2D    when such a pair stops overlapping.
//
// Each hook goes to the active, enabled components of both objects (a collider on a child of a
// body's object also tells the body's object). The 3D hooks are given a Contact: the other
// collider's object and the object of the body it moves with, which differ for a collider on a
// child of its body; the 2D hooks the other collider's object. A collider
// deactivated, disabled or destroyed while overlapping ends its pairs: the leave hooks follow
// at the next step or at the end of the frame, whichever comes first; a pair whose objects are
// gone with a scene load reports nothing.
//
// Walkers move through the world with moveAndSlide: a capsule swept against the solid colliders
// as of the last step, stopping short of what it meets and sliding along it. castSphere finds
// the first fixed wall along a line (a camera's view of what it follows).

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>

#include "platform/core/system.h"

namespace ls {

class Collider;
class Collider2D;
class RigidBody;
class BulletWorld;
class Box2DWorld;
class ContactQueue;
class GameObject;

// An upright capsule to walk with: radius and whole height (end caps included) in world units,
// and its centre's offset from the position that is moved.
struct SweepCapsule {
    float radius = 0.3f;
    float height = 1.8f;
    glm::vec3 center{0.0f, 0.9f, 0.0f};

    // The first CapsuleCollider on `o`, in world units; the default capsule when it has none.
    static SweepCapsule of(const GameObject& o);
};

struct MoveResult {
    glm::vec3 position{0.0f};      // where the move ended
    bool hit = false;              // something solid stopped or turned it
    glm::vec3 normal{0.0f};        // the face it last met (horizontal, towards the mover), when hit
    GameObject* object = nullptr;  // whose collider that face is (a body's object for its parts)
};

// What a cast sphere met first on its way.
struct CastResult {
    bool hit = false;
    float distance = 0.0f;         // how far its centre went: the whole way when it met nothing
    GameObject* object = nullptr;  // whose collider it met, when it hit
};

class PhysicsWorld : public System {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void fixedStep(World& world, float dt) override;
    void sceneLoaded(World& world, Scene& scene) override;
    void endFrame(World& world) override;

    glm::vec3 gravity() const;
    void setGravity(glm::vec3 g);
    // Physics steps taken so far.
    std::uint64_t stepCount() const { return steps_; }
    // Pairs overlapping or touching as of the last step (3D and 2D).
    std::size_t contactPairCount() const;

    // Walks `shape` from `from` by `displacement` over the ground: the height is kept (the
    // displacement's y is ignored) and everything it meets is taken as a wall. It stops
    // kSkinDistance short of the solid colliders in its way and slides along them, a few times
    // per move, so a corner stops it. Triggers, the mover's own colliders and body (those on
    // `mover` or below it) and colliders the shape already overlaps at `from` do not hold it,
    // so a walker caught inside something walks out. The sweep is continuous: no step is too
    // long for a thin wall. Colliders are where the last physics step put them.
    MoveResult moveAndSlide(const GameObject& mover, const SweepCapsule& shape, glm::vec3 from,
                            glm::vec3 displacement);
    static constexpr float kSkinDistance = 0.01f;

    // Casts a sphere of `radius` from `from` to `to` against the fixed solid colliders, those of
    // no body (walls, fences, furniture, props, the cast standing in a level): triggers, bodies
    // (walkers, vehicles, swimmers) and colliders the sphere already overlaps at `from` do not
    // stop it. A follow camera keeps in front of what stands between it and its target with it.
    CastResult castSphere(glm::vec3 from, glm::vec3 to, float radius);

    // Called by the components as they are enabled and disabled.
    void add(Collider& c);
    void remove(Collider& c);
    void add(RigidBody& b);
    void remove(RigidBody& b);
    void add(Collider2D& c);
    void remove(Collider2D& c);

private:
    // Registers what was enabled before this system was added to the World.
    void discover(World& world);

    std::unique_ptr<ContactQueue> events_;
    std::unique_ptr<BulletWorld> bullet_;
    std::unique_ptr<Box2DWorld> box2d_;
    std::uint64_t steps_ = 0;
    bool discovered_ = false;
};

}  // namespace ls
