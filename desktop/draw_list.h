#pragma once
// What one pass of the 3D view draws of the opaque meshes: those inside its frustum, each at the
// detail its size in the pass needs, in batches of one mesh, one pattern and one way of facing
// (each batch is a single instanced draw call). The camera's pass and the sun's shadow pass each
// make their own. Needs no GL, so what is culled and how detailed it is can be tested alone.

#include <glm/glm.hpp>

#include <compare>
#include <cstddef>
#include <span>
#include <vector>

#include "desktop/meshes.h"

namespace ls {

struct MeshItem;
struct ModelPart;

// Which faces a batch draws: both sides (open shapes, model files), or only those facing the
// viewer (closed shapes, whose winding is flipped by a mirroring transform).
enum class Facing { BothSides, Front, FrontMirrored };

// How `item` is drawn: a closed shape shows only its outside (see-through ones too, or their far
// inside walls would show through their near side), anything else both sides.
Facing facingOf(const MeshItem& item);

// The vertex data a batch draws: a built-in shape at a detail, or a part of a model file.
struct MeshKey {
    MeshShape shape = MeshShape::Box;
    MeshDetail detail = MeshDetail::Coarse;
    const ModelPart* part = nullptr;
    auto operator<=>(const MeshKey&) const = default;
};

struct DrawBatch {
    int pattern = 0;  // MaterialPattern
    Facing facing = Facing::BothSides;
    MeshKey mesh;
    std::size_t first = 0, count = 0;  // in DrawList::items
};

// How a pass sees the world.
struct PassView {
    glm::mat4 viewProjection{1.0f};
    glm::vec3 eye{0.0f};  // for perspective: near to far within a batch, and detail by distance
    // Pixels (or shadow-map texels) across one world unit: at unit distance from the eye for a
    // perspective view, everywhere for an orthographic one.
    float pixelsPerUnit = 1.0f;
    // How far, in those pixels, a curve may fall short of round: a silhouette within 0.7 of a
    // pixel of round moves a few edge pixels at most (side by side, no one can tell), at two
    // thirds of the triangles a third of a pixel took; a shadow's edge is softened over a texel,
    // and the map's texels are small.
    float maxGap = 0.7f;
    bool perspective = true;
    bool depthOnly = false;    // batched by mesh and facing alone: no pattern to draw
    bool castersOnly = false;  // the shadow pass: only meshes that cast shadows
    // Meshes whose bounds are smaller than this across, in pixels, are left out: the camera's
    // depth pass takes only those that can hide much behind them.
    float minRadius = 0.0f;
    // Shapes with an inner proxy (hasInnerProxy) at their coarsest detail whatever their size:
    // the camera's depth pass draws them shrunk by kInnerProxyScale, so that they lie inside
    // what the lit pass draws and hide what is behind for a few triangles.
    bool innerProxies = false;
};

// How much an inner proxy is shrunk about the shape's centre.
inline constexpr float kInnerProxyScale = 0.92f;

// Whether the shape's coarsest mesh, shrunk by kInnerProxyScale about its centre, lies inside its
// mesh at every detail finer than that (the closed curved shapes: a convex mesh cut in 12 segments
// or more reaches in to 0.93 of its radius at the least).
bool hasInnerProxy(MeshShape shape);

struct DrawList {
    std::vector<const MeshItem*> items;  // batch by batch
    std::vector<glm::vec4> bounds;       // by item: its bounding sphere, centre and radius
    std::vector<DrawBatch> batches;
};

// The opaque meshes (alpha 1) of `meshes` that `view` shows, batched by pattern, facing and mesh,
// near to far within a batch so the depth test spares hidden pixels their shading.
DrawList buildDrawList(std::span<const MeshItem> meshes, const PassView& view);

// The mesh an item draws with at `detail` (model parts have only one).
MeshKey meshKeyOf(const MeshItem& item, MeshDetail detail);

}  // namespace ls
