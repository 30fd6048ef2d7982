/*
 * Registers 3D colliders with the PhysicsWorld while they are enabled, and binds the fields of
 * each shape.
 */
#include "platform/physics/collider.h"

#include "platform/core/world.h"
#include "platform/data/class_builder.h"
#include "platform/physics/physics_world.h"

namespace ls {

// The derived part is already gone here, so desc() is pure virtual again and the removal must not
// call it.
Collider::~Collider() {
    if (physics_ != nullptr) physics_->remove(*this);
}

void Collider::onEnable() {
    // In a world without a PhysicsWorld the collider stays unregistered.
    if (PhysicsWorld* p = world().system<PhysicsWorld>()) p->add(*this);
}

void Collider::onDisable() {
    if (physics_ != nullptr) physics_->remove(*this);
}

void BoxCollider::bind(ClassBuilder<BoxCollider>& b) {
    b.field(LS_NAMED(center)).field(LS_NAMED(size)).field(LS_NAMED(isTrigger));
}

void SphereCollider::bind(ClassBuilder<SphereCollider>& b) {
    b.field(LS_NAMED(center)).field(LS_NAMED(radius)).field(LS_NAMED(isTrigger));
}

void CapsuleCollider::bind(ClassBuilder<CapsuleCollider>& b) {
    b.field(LS_NAMED(center))
        .field(LS_NAMED(radius))
        .field(LS_NAMED(height))
        .field(LS_NAMED(isTrigger));
}

}  // namespace ls
