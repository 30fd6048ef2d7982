#include "platform/physics/collider_2d.h"

#include "platform/core/world.h"
#include "platform/physics/physics_world.h"

namespace ls {

Collider2D::~Collider2D() {
    if (physics_ != nullptr) physics_->remove(*this);
}

void Collider2D::onEnable() {
    if (PhysicsWorld* p = world().system<PhysicsWorld>()) p->add(*this);
}

void Collider2D::onDisable() {
    if (physics_ != nullptr) physics_->remove(*this);
}

}  // namespace ls
