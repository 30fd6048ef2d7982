#pragma once
// A square drawn facing the camera (particles: soft puffs, discs, squares) or lying flat on the
// ground (the glow rings under trigger zones).

#include <glm/glm.hpp>

namespace ls {

enum class BillboardLook { Soft = 0, Disc = 1, Square = 2, GroundRing = 3 };

struct Billboard {
    glm::vec3 centre{0.0f};
    float size = 1.0f;  // world units across
    glm::vec4 color{1.0f};
    BillboardLook look = BillboardLook::Soft;
};

}  // namespace ls
