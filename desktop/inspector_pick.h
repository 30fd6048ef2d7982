#pragma once
// Picking for the inspector: which object a click in the 3D view points at.

#include <glm/glm.hpp>

#include "desktop/view.h"

namespace ls {

class GameObject;
class World;

// The nearest object active in hierarchy whose MeshRenderer (or SpriteRenderer) the ray from the
// camera through `screenPoint` (pixels, origin bottom-left) hits, each shape taken as its box in
// the object's own space; null when the ray hits none.
GameObject* pickObject(const World& world, const CameraView& camera, glm::vec2 screenSize,
                       glm::vec2 screenPoint);

}  // namespace ls
