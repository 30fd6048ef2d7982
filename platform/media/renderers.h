#pragma once
// What the desktop draws in the 3D view: cameras, primitive meshes and sprites. Headless runs keep
// the state only.

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/data/assets.h"

namespace ls {

class World;

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float depth = 0.0f;         // the camera with the highest depth is the one shown

    // The enabled camera, active in hierarchy, with the highest depth (the first in hierarchy
    // pre-order among equals), or null.
    static Camera* active(const World& world);
};

enum class MeshShape { Box, Sphere, Capsule, Cylinder, Plane };

class MeshRenderer : public Component {
public:
    MeshShape mesh = MeshShape::Box;
    glm::vec4 color{1.0f};
};

class SpriteRenderer : public Component {
public:
    AssetRef<Sprite> sprite;
    glm::vec4 color{1.0f};  // tints the sprite's own colour
};

}  // namespace ls
