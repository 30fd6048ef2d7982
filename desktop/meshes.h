#pragma once
// The built-in shapes a MeshRenderer names, built on the CPU in object space (Y up):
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
// The object's transform scales, turns and places them. Curved shapes come in five levels of
// detail, so that small and distant ones cost a few triangles instead of a thousand.

#include <glm/glm.hpp>

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/media/mesh_shape.h"

namespace ls {

// How finely a curved shape is cut: Fine 32 segments round, MediumFine 24, Medium 16,
// MediumCoarse 12, Coarse 8. Steps this close keep a shape's triangles near what its size needs.
enum class MeshDetail { Fine, MediumFine, Medium, MediumCoarse, Coarse };
inline constexpr int kMeshDetailCount = 5;

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;  // unit length, pointing out of the shape
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;  // triangles, counter-clockwise seen from outside
};

// A built-in shape (not MeshShape::Model).
MeshData buildMesh(MeshShape shape, MeshDetail detail = MeshDetail::Fine);

// The corners of a built-in shape's box in object space.
std::pair<glm::vec3, glm::vec3> shapeBounds(MeshShape shape);

// Whether the shape encloses a volume, so that its inside faces are never seen.
bool isClosedShape(MeshShape shape);

// The coarsest detail that keeps a curve of `radius` pixels (or shadow-map texels) within
// `maxGap` of round: the gap between a circle and its polygon is radius × (1 − cos(π / segments)).
MeshDetail detailForRadius(float radius, float maxGap);

// How big a shape's curves are in object units at `scale`: the radius that detailForRadius
// measures (0 for shapes without curves).
float curveRadius(MeshShape shape, glm::vec3 scale);

}  // namespace ls
