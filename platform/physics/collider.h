#pragma once
// 3D colliders: a box, a sphere or a capsule (along Y) around `center`, in their object's space
// (scaled with it). A solid collider on an object with a RigidBody is part of that body; on an
// object without one it is static: it does not move by itself and follows its transform when
// code moves it. A trigger does not collide; it reports enter and leave (see PhysicsWorld).
// Fields may be changed at any time: the change is applied at the next physics step.

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/data/bind.h"

namespace ls {

class PhysicsWorld;

enum class ColliderShape { Box, Sphere, Capsule };

// What a collider asks of the physics world, in its object's space (before scaling).
struct ColliderDesc {
    ColliderShape shape = ColliderShape::Box;
    glm::vec3 center{0.0f};
    glm::vec3 dims{1.0f};  // box: size; sphere: (radius, -, -); capsule: (radius, height, -)
    bool isTrigger = false;

    bool operator==(const ColliderDesc&) const = default;
};

class Collider : public Component {
public:
    ~Collider() override;

    glm::vec3 center{0.0f};
    bool isTrigger = false;

    virtual ColliderDesc desc() const = 0;

    void onEnable() override;
    void onDisable() override;

protected:
    Collider() = default;

private:
    friend class PhysicsWorld;
    friend class BulletWorld;
    PhysicsWorld* physics_ = nullptr;  // the world it is registered with, while it is
};

class BoxCollider : public Collider {
public:
    LS_BINDABLE(BoxCollider);
    glm::vec3 size{1.0f};
    ColliderDesc desc() const override { return {ColliderShape::Box, center, size, isTrigger}; }
};

class SphereCollider : public Collider {
public:
    LS_BINDABLE(SphereCollider);
    float radius = 0.5f;
    ColliderDesc desc() const override {
        return {ColliderShape::Sphere, center, {radius, 0.0f, 0.0f}, isTrigger};
    }
};

// Along the object's Y axis; `height` is the whole length, end caps included.
class CapsuleCollider : public Collider {
public:
    LS_BINDABLE(CapsuleCollider);
    float radius = 0.5f;
    float height = 2.0f;
    ColliderDesc desc() const override {
        return {ColliderShape::Capsule, center, {radius, height, 0.0f}, isTrigger};
    }
};

}  // namespace ls
