#pragma once
// The built-in shapes a MeshRenderer can name (their sizes in the desktop's meshes.h), and Model
// for a model file. The one list of them: the desktop builds its meshes in this order.

#include <optional>
#include <string_view>

namespace ls {

enum class MeshShape {
    Box,
    Sphere,
    Capsule,
    Cylinder,
    Plane,
    RoundedBox,
    Cone,
    Torus,
    Wedge,
    Disc,
    Quad,
    Model
};
inline constexpr int kBuiltInShapeCount = static_cast<int>(MeshShape::Model);

// "box", "sphere", "capsule", "cylinder", "plane", "roundedBox", "cone", "torus", "wedge",
// "disc", "quad"; nothing for other names.
std::optional<MeshShape> meshShapeNamed(std::string_view name);
// The names above, for messages.
const char* meshShapeNames();

}  // namespace ls
