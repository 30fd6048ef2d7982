#pragma once
// 2D colliders for interface elements, in canvas space: x and y in the canvas' pixel units,
// placed at their object's world position (x, y) plus `offset`, turned with its rotation about
// Z and scaled with it. Each physics step, every pair that overlaps, one of them a trigger,
// gets `onTriggerStay2D` on both objects' components, and `onTriggerExit2D` once it stops.

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/data/bind.h"

namespace ls {

class PhysicsWorld;

enum class Collider2DShape { Box, Circle };

struct Collider2DDesc {
    Collider2DShape shape = Collider2DShape::Box;
    glm::vec2 offset{0.0f};
    glm::vec2 dims{1.0f};  // box: size; circle: (radius, -)
    bool isTrigger = false;

    bool operator==(const Collider2DDesc&) const = default;
};

class Collider2D : public Component {
public:
    ~Collider2D() override;

    glm::vec2 offset{0.0f};
    bool isTrigger = false;

    virtual Collider2DDesc desc() const = 0;

    void onEnable() override;
    void onDisable() override;

protected:
    Collider2D() = default;

private:
    friend class PhysicsWorld;
    friend class Box2DWorld;
    PhysicsWorld* physics_ = nullptr;
};

class BoxCollider2D : public Collider2D {
public:
    LS_BINDABLE(BoxCollider2D);
    glm::vec2 size{100.0f};
    Collider2DDesc desc() const override { return {Collider2DShape::Box, offset, size, isTrigger}; }
};

class CircleCollider2D : public Collider2D {
public:
    LS_BINDABLE(CircleCollider2D);
    float radius = 50.0f;
    Collider2DDesc desc() const override {
        return {Collider2DShape::Circle, offset, {radius, 0.0f}, isTrigger};
    }
};

}  // namespace ls
