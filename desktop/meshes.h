#pragma once
// The primitive shapes a MeshRenderer names, built on the CPU in object space (Y up):
//   box       1 × 1 × 1, centred on the origin
//   sphere    diameter 1, centred
//   capsule   2 tall, radius 0.5, centred (a character at scale 1 is 2 units tall)
//   cylinder  2 tall, radius 0.5, centred
//   plane     10 × 10 in X and Z at y = 0, facing +Y
//   roundedBox  the box with edges rounded (radius 0.15)
//   cone      1 tall, base radius 0.5 at y = -0.5, tip at y = 0.5
//   torus     1 across in X and Z, tube radius 0.1, centred
//   wedge     a ramp in the box: full height at -Z, down to nothing at +Z
//   disc      diameter 1 in X and Z at y = 0, facing +Y
//   quad      1 × 1 in X and Y at z = 0, facing -Z
// The object's transform scales, turns and places them. Primitive follows MeshShape's order.

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace ls {

enum class Primitive {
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
    Quad
};
inline constexpr int kPrimitiveCount = 11;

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
