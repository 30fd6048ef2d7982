/*
 * Keeps 2D colliders registered with the PhysicsWorld from enabling until disabling or
 * destruction, and binds the fields of the box and the circle.
 */
#include "platform/physics/collider_2d.h"

#include "platform/core/world.h"
#include "platform/data/class_builder.h"
#include "platform/physics/physics_world.h"

namespace ls {

Collider2D::~Collider2D() {
    if (physics_ != nullptr) physics_->remove(*this);
}

void Collider2D::onEnable() {
    if (PhysicsWorld* p = world().system<PhysicsWorld>()) p->add(*this);
}

void Collider2D::onDisable() {
    // If onEnable found no PhysicsWorld, physics_ is still null and there is nothing to leave.
    if (physics_ != nullptr) physics_->remove(*this);
}

void BoxCollider2D::bind(ClassBuilder<BoxCollider2D>& b) {
    b.field(LS_NAMED(offset)).field(LS_NAMED(size)).field(LS_NAMED(isTrigger));
}

void CircleCollider2D::bind(ClassBuilder<CircleCollider2D>& b) {
    b.field(LS_NAMED(offset)).field(LS_NAMED(radius)).field(LS_NAMED(isTrigger));
}

}  // namespace ls
