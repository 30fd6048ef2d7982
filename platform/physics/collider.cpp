#include "platform/physics/collider.h"

#include "platform/core/world.h"
#include "platform/physics/physics_world.h"

namespace ls {

Collider::~Collider() {
    if (physics_ != nullptr) physics_->remove(*this);
}

void Collider::onEnable() {
    if (PhysicsWorld* p = world().system<PhysicsWorld>()) p->add(*this);
}

void Collider::onDisable() {
    if (physics_ != nullptr) physics_->remove(*this);
}

}  // namespace ls
