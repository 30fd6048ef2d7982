#pragma once
// The primitive shapes a MeshRenderer names, built on the CPU in object space (Y up):
//   box       1 × 1 × 1, centred on the origin
//   sphere    diameter 1, centred
//   capsule   2 tall, radius 0.5, centred (a character at scale 1 is 2 units tall)
//   cylinder  2 tall, radius 0.5, centred
//   plane     10 × 10 in X and Z at y = 0, facing +Y
// The object's transform scales, turns and places them.

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace ls {

enum class Primitive { Box, Sphere, Capsule, Cylinder, Plane };
inline constexpr int kPrimitiveCount = 5;

// "box", "sphere", "capsule", "cylinder", "plane"; nothing for other names.
std::optional<Primitive> primitiveNamed(std::string_view name);

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;  // unit length, pointing out of the shape
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;  // triangles, counter-clockwise seen from outside
};

MeshData buildMesh(Primitive shape);

}  // namespace ls
