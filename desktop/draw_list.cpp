/*
 * Decides what one pass draws. Each opaque mesh gets a bounding sphere, is tested against the
 * frustum and the pass's size limit, and receives a detail from its size in pixels. The survivors
 * are sorted by pattern, facing and mesh, then cut into batches where that key changes. The result
 * points into the caller's meshes, which must stay in place while it is used.
 */
#include "desktop/draw_list.h"

#include <algorithm>
#include <tuple>

#include "desktop/mesh_item.h"
#include "desktop/view.h"

namespace ls {

namespace {

constexpr float kNearest = 0.1f;  // units: nearer than this counts as this near

struct Shown {
    int pattern;
    Facing facing;
    MeshKey mesh;
    float distance;
    glm::vec4 bounds;
    const MeshItem* item;

    // The tuple refers to this object's members, so it must not outlive it. The order of its
    // fields sets the order of the batches.
    auto batchKey() const { return std::tie(pattern, facing, mesh); }
};

glm::vec3 scaleOf(const glm::mat4& m) {
    return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])),
            glm::length(glm::vec3(m[2]))};
}

}  // namespace

MeshKey meshKeyOf(const MeshItem& item, MeshDetail detail) {
    if (const ModelPart* part = item.modelPart()) return {MeshShape::Model, MeshDetail::Fine, part};
    // A model file that is not there draws as the box; shapes without curves are built alike at
    // every detail, so they all share one mesh (and one batch).
    if (item.shape == MeshShape::Model) return {MeshShape::Box, MeshDetail::Coarse, nullptr};
    // The unit scale only asks whether the shape has curves at all, not how large they are.
    const bool curved = curveRadius(item.shape, glm::vec3(1.0f)) > 0.0f;
    return {item.shape, curved ? detail : MeshDetail::Coarse, nullptr};
}

Facing facingOf(const MeshItem& item) {
    if (item.modelPart() != nullptr || !isClosedShape(item.shape)) return Facing::BothSides;
    // A scale of (-1, 1, 1) gives -1 and counts as mirrored; (-1, -1, 1) gives 1, because two
    // flips cancel.
    const bool mirrored = glm::determinant(glm::mat3(item.model)) < 0.0f;
    return mirrored ? Facing::FrontMirrored : Facing::Front;
}

bool hasInnerProxy(MeshShape shape) {
    return shape == MeshShape::Sphere || shape == MeshShape::Capsule ||
           shape == MeshShape::Cylinder || shape == MeshShape::RoundedBox;
}

DrawList buildDrawList(std::span<const MeshItem> meshes, const PassView& view) {
    const Frustum frustum(view.viewProjection);
    std::vector<Shown> shown;
    shown.reserve(meshes.size());
    for (const MeshItem& m : meshes) {
        if (m.color.a < 1.0f || (view.castersOnly && !m.castShadows)) continue;
        const ModelPart* part = m.modelPart();
        const auto [lo, hi] =
            part != nullptr ? std::pair{part->boundsMin, part->boundsMax} : shapeBounds(m.shape);
        const glm::vec3 scale = scaleOf(m.model);
        const glm::vec3 centre = glm::vec3(m.model * glm::vec4((lo + hi) * 0.5f, 1.0f));
        // The largest axis scale keeps the sphere around an unevenly stretched mesh: a
        // half-diagonal of 0.87 scaled by (1, 1, 4) gives about 3.5.
        const float radius = glm::length((hi - lo) * 0.5f) * std::max({scale.x, scale.y, scale.z});
        if (!frustum.mayShow(centre, radius)) continue;

        const float distance = view.perspective ? glm::length(centre - view.eye) : 0.0f;
        // Distance runs to the sphere's near side. With the eye inside the sphere it would be
        // negative, so kNearest takes over and the divisions below stay valid.
        const float unitsAway = view.perspective ? std::max(distance - radius, kNearest) : 1.0f;
        // A radius of 0.5 whose near side is 10 units away, at 800 pixels per unit, comes to 40
        // pixels.
        if (radius * view.pixelsPerUnit / unitsAway < view.minRadius) continue;
        const float pixels = curveRadius(m.shape, scale) * view.pixelsPerUnit / unitsAway;
        const Facing facing = facingOf(m);
        // One value for every pattern lets meshes that differ only in pattern share a depth batch.
        const int pattern = view.depthOnly ? 0 : static_cast<int>(m.pattern);
        const MeshDetail detail = view.innerProxies && part == nullptr && hasInnerProxy(m.shape)
                                      ? MeshDetail::Coarse
                                      : detailForRadius(pixels, view.maxGap);
        shown.push_back(
            {pattern, facing, meshKeyOf(m, detail), distance, glm::vec4(centre, radius), &m});
    }
    // Stable, so the same meshes come in the same order whatever else is shown (the shadow pass
    // compares its still casters frame to frame).
    std::stable_sort(shown.begin(), shown.end(), [](const Shown& a, const Shown& b) {
        if (a.batchKey() != b.batchKey()) return a.batchKey() < b.batchKey();
        return a.distance < b.distance;
    });

    DrawList list;
    list.items.reserve(shown.size());
    list.bounds.reserve(shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // Sorting has put equal keys side by side, so looking at the neighbour is enough: keys A A
        // B give batches (first 0, count 2) and (first 2, count 1).
        if (i == 0 || shown[i].batchKey() != shown[i - 1].batchKey()) {
            list.batches.push_back(
                {shown[i].pattern, shown[i].facing, shown[i].mesh, list.items.size(), 0});
        }
        ++list.batches.back().count;
        list.items.push_back(shown[i].item);
        list.bounds.push_back(shown[i].bounds);
    }
    return list;
}

}  // namespace ls
