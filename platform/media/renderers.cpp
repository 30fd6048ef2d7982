/*
 * Turns mesh names into something to draw, picks the camera in use and projects world points onto
 * the screen. A mesh name is tried as a built-in shape first and as a model file second; a failure
 * comes back as text for whoever set the field.
 */
#include "platform/media/renderers.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/world.h"
#include "platform/data/class_builder.h"

namespace ls {

namespace {

// A new shape needs an entry here, its name in meshShapeNames() and a place before Model in the
// enum, as Model's value is the count of built-in shapes.
constexpr std::pair<std::string_view, MeshShape> kShapeNames[] = {
    {"box", MeshShape::Box},         {"sphere", MeshShape::Sphere},
    {"capsule", MeshShape::Capsule}, {"cylinder", MeshShape::Cylinder},
    {"plane", MeshShape::Plane},     {"roundedBox", MeshShape::RoundedBox},
    {"cone", MeshShape::Cone},       {"torus", MeshShape::Torus},
    {"wedge", MeshShape::Wedge},     {"disc", MeshShape::Disc},
    {"quad", MeshShape::Quad}};

}  // namespace

std::optional<MeshShape> meshShapeNamed(std::string_view name) {
    // The match is exact and case-sensitive: "Box" finds nothing.
    for (const auto& [n, shape] : kShapeNames)
        if (n == name) return shape;
    return std::nullopt;
}

const char* meshShapeNames() {
    return "box, sphere, capsule, cylinder, plane, roundedBox, cone, torus, wedge, disc, quad";
}

Result<MeshSource> MeshSource::named(const std::string& name, const AssetLibrary* assets) {
    MeshSource source;
    source.name = name;
    // Built-in names need no library, so they also work when `assets` is null.
    if (auto shape = meshShapeNamed(name)) {
        source.shape = *shape;
        return source;
    }
    if (!isModelFileName(name)) {
        return Result<MeshSource>::failure(fmt::format(
            "unknown mesh \"{}\" (expected {}, or a .gltf or .glb file)", name, meshShapeNames()));
    }
    if (assets == nullptr)
        return Result<MeshSource>::failure(fmt::format("cannot read the model \"{}\" here", name));
    Result<std::shared_ptr<const Model>> model = assets->model(name);
    if (!model)
        return Result<MeshSource>::failure(
            fmt::format("cannot read the model \"{}\": {}", name, model.error()));
    source.shape = MeshShape::Model;
    source.model = *model;
    return source;
}

Camera* Camera::active(const World& world) {
    Camera* best = nullptr;
    world.forEachListed<Camera>([&](Camera& c) {
        // Equal depths are settled by hierarchy order, so the result does not depend on the order
        // in which the World lists its cameras.
        if (best == nullptr || c.depth > best->depth ||
            (c.depth == best->depth && world.comesBefore(c, *best)))
            best = &c;
    });
    return best;
}

std::optional<glm::vec2> Camera::screenPoint(glm::vec3 world, glm::vec2 size) const {
    const Transform& t = transform();
    const glm::vec3 d = world - t.position();
    // Distance along the view axis, not straight to the point. The test below also keeps the
    // divisions by it, and by the width, away from zero.
    const float ahead = glm::dot(d, t.forward());
    if (ahead <= 1e-4f || size.x <= 0 || size.y <= 0) return std::nullopt;
    // The view's perspective: the vertical field of view spans the height, the width follows.
    const float fov = glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f));
    // At 60 degrees this is about 1.732, so a point 10 ahead and 5.774 up gets a height of 1, the
    // top edge.
    const float f = 1.0f / std::tan(fov * 0.5f);
    const glm::vec2 ndc{f * size.y / size.x * glm::dot(d, t.right()) / ahead,
                        f * glm::dot(d, t.up()) / ahead};
    // Maps -1..1 to 0..size: a point straight ahead on a 1600 by 900 screen gives (800, 450).
    return (ndc * 0.5f + 0.5f) * size;
}

void Camera::bind(ClassBuilder<Camera>& b) {
    b.field(LS_NAMED(fieldOfView)).field(LS_NAMED(depth));
}

void MeshRenderer::bind(ClassBuilder<MeshRenderer>& b) {
    b.field(LS_NAMED(mesh))
        .field(LS_NAMED(color))
        .field(LS_NAMED(material))
        .field(LS_NAMED(castShadows));
}

void SpriteRenderer::bind(ClassBuilder<SpriteRenderer>& b) {
    b.field(LS_NAMED(sprite)).field(LS_NAMED(color));
}

}  // namespace ls
