/*
 * Fronts two simulations, Bullet for 3D and Box2D for 2D, which report into one shared
 * ContactQueue. Gravity, sweeps and casts go straight to Bullet, while colliders and bodies are
 * routed by type and hold a `physics_` pointer for as long as they are registered. Each fixed step
 * runs Bullet and then Box2D, delivering the queued contacts after each.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>

#include "platform/core/world.h"
#include "platform/physics/box2d_world.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/collider.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/contact_queue.h"
#include "platform/physics/rigid_body.h"

namespace ls {

// The queue is declared before both worlds, so it is built before they take a reference to it and
// destroyed after them.
PhysicsWorld::PhysicsWorld()
    : events_(std::make_unique<ContactQueue>()),
      bullet_(std::make_unique<BulletWorld>(*events_)),
      box2d_(std::make_unique<Box2DWorld>(*events_)) {}

PhysicsWorld::~PhysicsWorld() = default;

glm::vec3 PhysicsWorld::gravity() const {
    return bullet_->gravity();
}

void PhysicsWorld::setGravity(glm::vec3 g) {
    bullet_->setGravity(g);
}

std::size_t PhysicsWorld::contactPairCount() const {
    return bullet_->pairCount() + box2d_->pairCount();
}

MoveResult PhysicsWorld::moveAndSlide(const GameObject& mover, const SweepCapsule& shape,
                                      glm::vec3 from, glm::vec3 displacement) {
    return bullet_->moveAndSlide(mover, shape, from, displacement);
}

CastResult PhysicsWorld::castSphere(glm::vec3 from, glm::vec3 to, float radius) {
    return bullet_->castSphere(from, to, radius);
}

SweepCapsule SweepCapsule::of(const GameObject& o) {
    const auto* c = o.getComponent<CapsuleCollider>();
    if (c == nullptr) return {};
    const Transform& t = o.transform();
    const glm::mat4 m = t.localToWorld();
    const glm::vec3 scale = glm::abs(glm::vec3(
        glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))));
    // The larger horizontal scale sets the radius: radius 0.5 and height 2 under scale (1, 2, 3)
    // give 1.5 and 4. The centre is scaled and turned but not moved, as it is an offset from the
    // object's position.
    return {c->radius * std::max(scale.x, scale.z), c->height * scale.y,
            t.rotation() * (c->center * scale)};
}

void PhysicsWorld::add(Collider& c) {
    c.physics_ = this;
    bullet_->add(c);
}
void PhysicsWorld::remove(Collider& c) {
    bullet_->remove(c);
    // Cleared last, so a later disable or destructor sees null and does not remove it twice.
    c.physics_ = nullptr;
}
void PhysicsWorld::add(RigidBody& b) {
    b.physics_ = this;
    bullet_->add(b);
}
void PhysicsWorld::remove(RigidBody& b) {
    bullet_->remove(b);
    b.physics_ = nullptr;
}
void PhysicsWorld::add(Collider2D& c) {
    c.physics_ = this;
    box2d_->add(c);
}
void PhysicsWorld::remove(Collider2D& c) {
    box2d_->remove(c);
    c.physics_ = nullptr;
}

void PhysicsWorld::discover(World& world) {
    world.forEachObject([&](GameObject& o) {
        for (std::size_t i = 0; i < o.componentCount(); ++i) {
            Component& c = o.component(i);
            if (c.isDestroyed() || !c.isActiveAndEnabled()) continue;
            // A non-null `physics_` means onEnable has already registered it; adding it again
            // would duplicate it.
            if (auto* col = dynamic_cast<Collider*>(&c); col != nullptr && col->physics_ == nullptr)
                add(*col);
            if (auto* rb = dynamic_cast<RigidBody*>(&c); rb != nullptr && rb->physics_ == nullptr)
                add(*rb);
            if (auto* c2 = dynamic_cast<Collider2D*>(&c); c2 != nullptr && c2->physics_ == nullptr)
                add(*c2);
        }
    });
}

void PhysicsWorld::fixedStep(World& world, float dt) {
    if (!discovered_) {
        discover(world);
        discovered_ = true;
    }
    events_->deliver();  // leaves of colliders removed since the last step
    bullet_->step(dt);
    // Hooks for 3D contacts run here, before the 2D step begins.
    events_->deliver();
    box2d_->step(dt);
    events_->deliver();
    ++steps_;
}

void PhysicsWorld::sceneLoaded(World&, Scene&) {
    events_->purgeDead();
}

void PhysicsWorld::endFrame(World&) {
    // Sends what was queued since the last step, also in a frame that had no fixed step.
    events_->deliver();
}

}  // namespace ls
