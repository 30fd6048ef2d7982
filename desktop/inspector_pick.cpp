#include "desktop/inspector_pick.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <tuple>
#include <utility>

#include "desktop/meshes.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/data/model.h"
#include "platform/media/renderers.h"

namespace ls {

namespace {

struct Box {
    glm::vec3 min, max;
};

// How thick a flat shape (plane, disc, quad) is for picking, so that a ray meets it at any angle.
constexpr float kFlatThickness = 0.02f;

// The extent of the mesh in its object's space.
Box boundsOf(const MeshSource& mesh) {
    Box box;
    std::tie(box.min, box.max) = mesh.model != nullptr
                                     ? std::pair{mesh.model->boundsMin, mesh.model->boundsMax}
                                     : shapeBounds(mesh.shape);
    for (int axis = 0; axis < 3; ++axis) {
        if (box.max[axis] - box.min[axis] >= kFlatThickness) continue;
        const float middle = (box.min[axis] + box.max[axis]) * 0.5f;
        box.min[axis] = middle - kFlatThickness * 0.5f;
        box.max[axis] = middle + kFlatThickness * 0.5f;
    }
    return box;
}

// Where along the segment from `from` to `to` (0..1) it first enters the box, if it does.
std::optional<float> enters(const Box& box, glm::vec3 from, glm::vec3 to) {
    const glm::vec3 d = to - from;
    float near = 0.0f, far = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(d[axis]) < 1e-9f) {
            if (from[axis] < box.min[axis] || from[axis] > box.max[axis]) return std::nullopt;
            continue;
        }
        float t0 = (box.min[axis] - from[axis]) / d[axis];
        float t1 = (box.max[axis] - from[axis]) / d[axis];
        if (t0 > t1) std::swap(t0, t1);
        near = std::max(near, t0);
        far = std::min(far, t1);
        if (near > far) return std::nullopt;
    }
    return near;
}

}  // namespace

GameObject* pickObject(const World& world, const CameraView& camera, glm::vec2 screenSize,
                       glm::vec2 screenPoint) {
    if (screenSize.x <= 0 || screenSize.y <= 0) return nullptr;
    const glm::mat4 inverse = glm::inverse(camera.viewProjection(screenSize));
    const glm::vec2 ndc = screenPoint / screenSize * 2.0f - 1.0f;
    const auto unproject = [&](float z) {
        const glm::vec4 p = inverse * glm::vec4(ndc, z, 1.0f);
        return glm::vec3(p) / p.w;
    };
    const glm::vec3 nearPoint = unproject(-1.0f), farPoint = unproject(1.0f);

    GameObject* best = nullptr;
    float bestT = std::numeric_limits<float>::max();
    world.forEachObject([&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        std::optional<Box> box;
        for (const MeshRenderer* m : o.getComponents<MeshRenderer>()) {
            if (m->enabled()) box = boundsOf(m->mesh);
        }
        if (!box) {
            for (const SpriteRenderer* s : o.getComponents<SpriteRenderer>()) {
                if (s->enabled()) box = Box{{-0.5f, -0.5f, -0.01f}, {0.5f, 0.5f, 0.01f}};
            }
        }
        if (!box) return;
        // Affine maps keep where along the segment a point lies, so t compares across objects.
        const glm::mat4 toLocal = glm::inverse(o.transform().localToWorld());
        const auto t = enters(*box, glm::vec3(toLocal * glm::vec4(nearPoint, 1.0f)),
                              glm::vec3(toLocal * glm::vec4(farPoint, 1.0f)));
        if (t && *t < bestT) {
            bestT = *t;
            best = &o;
        }
    });
    return best;
}

}  // namespace ls
