#include "desktop/world_layer.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/media/animator.h"
#include "platform/media/particles.h"
#include "platform/media/render_settings.h"
#include "platform/media/renderers.h"

namespace ls {

namespace {

constexpr int kParticlesPerEffect = 14;
constexpr double kParticleLife = 1.4;  // seconds from birth to fading out

Primitive primitiveOf(MeshShape shape) {
    switch (shape) {
        case MeshShape::Box:
            return Primitive::Box;
        case MeshShape::Sphere:
            return Primitive::Sphere;
        case MeshShape::Capsule:
            return Primitive::Capsule;
        case MeshShape::Cylinder:
            return Primitive::Cylinder;
        case MeshShape::Plane:
            return Primitive::Plane;
    }
    return Primitive::Box;
}

// Half the extent of each primitive in object space (meshes.h).
glm::vec3 halfExtent(Primitive p) {
    switch (p) {
        case Primitive::Capsule:
        case Primitive::Cylinder:
            return {0.5f, 1.0f, 0.5f};
        case Primitive::Plane:
            return {5.0f, 0.0f, 5.0f};
        default:
            return glm::vec3(0.5f);
    }
}

// The highest world Y of the meshes on `o` and below it (active ones), if any.
std::optional<float> meshTop(const GameObject& o) {
    std::optional<float> top;
    std::function<void(const GameObject&)> visit = [&](const GameObject& g) {
        if (g.isDestroyed() || !g.activeInHierarchy()) return;
        for (const MeshRenderer* m : g.getComponents<MeshRenderer>()) {
            if (!m->isActiveAndEnabled()) continue;
            const glm::mat4 model = g.transform().localToWorld();
            const glm::vec3 h = halfExtent(primitiveOf(m->mesh));
            for (int i = 0; i < 8; ++i) {
                glm::vec3 corner{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
                float y = (model * glm::vec4(corner, 1.0f)).y;
                top = top ? std::max(*top, y) : y;
            }
        }
        for (std::size_t i = 0; i < g.childCount(); ++i) visit(g.child(i));
    };
    visit(o);
    return top;
}

std::string trueBools(const Animator& a) {
    std::string text;
    if (a.controller() == nullptr) return text;
    for (const AnimatorParam& p : a.controller()->parameters) {
        if (p.kind != AnimatorParamKind::Bool || !a.getBool(p.name)) continue;
        if (!text.empty()) text += " \xC2\xB7 ";  // a middle dot
        text += p.name;
    }
    return text;
}

// A small deterministic hash for particle directions.
float unitHash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return static_cast<float>(x & 0xFFFFFF) / static_cast<float>(0x1000000);
}

}  // namespace

SkyLook skyLookOf(const Material& material) {
    SkyLook look;
    if (auto it = material.colors.find("top"); it != material.colors.end()) look.top = it->second;
    if (auto it = material.colors.find("bottom"); it != material.colors.end())
        look.bottom = it->second;
    auto horizon = material.colors.find("horizon");
    look.horizon =
        horizon != material.colors.end() ? horizon->second : (look.top + look.bottom) * 0.5f;
    look.rotation = materialFloat(material, "_Rotation", 0.0f);
    return look;
}

void gatherScene(const World& world, SceneView& out) {
    out = SceneView{};
    if (const Camera* camera = Camera::active(world)) {
        const Transform& t = camera->gameObject().transform();
        out.camera = CameraView{t.position(), t.rotation(), camera->fieldOfView};
    }
    if (const auto& sky = RenderSettings::skybox()) out.sky = skyLookOf(*sky);

    world.forEachObject([&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        const glm::mat4 model = o.transform().localToWorld();
        for (const MeshRenderer* m : o.getComponents<MeshRenderer>()) {
            if (m->isActiveAndEnabled())
                out.meshes.push_back({primitiveOf(m->mesh), model, m->color});
        }
        for (const SpriteRenderer* s : o.getComponents<SpriteRenderer>()) {
            if (!s->isActiveAndEnabled()) continue;
            glm::vec4 color = s->color * (s->sprite != nullptr ? s->sprite->color : glm::vec4(1));
            out.meshes.push_back(
                {Primitive::Box, glm::scale(model, glm::vec3(1.0f, 1.0f, 0.02f)), color});
        }
        for (const ParticleSystem* p : o.getComponents<ParticleSystem>()) {
            if (!p->isActiveAndEnabled() || !p->isPlaying()) continue;
            std::uint32_t seed = static_cast<std::uint32_t>(std::hash<std::string>{}(o.path()));
            out.particles.push_back({o.transform().position(), p->time(), seed});
        }
        if (const Animator* a = o.getComponent<Animator>();
            a != nullptr && a->isActiveAndEnabled()) {
            std::string text = trueBools(*a);
            if (!text.empty()) {
                float top = meshTop(o).value_or(o.transform().position().y + 2.0f);
                glm::vec3 p = o.transform().position();
                out.labels.push_back({{p.x, top + 0.25f, p.z}, std::move(text)});
            }
        }
    });
}

void paintWorldOverlay(const SceneView& view, glm::vec2 screen, PaintList& out) {
    if (!view.camera || screen.x <= 0 || screen.y <= 0) return;
    const CameraView& cam = *view.camera;
    const glm::mat4 vp = cam.viewProjection(screen);
    const glm::vec3 forward = cam.rotation * glm::vec3(0, 0, 1);
    const float pixelsPerUnitAtOne =
        screen.y /
        (2.0f * std::tan(glm::radians(std::clamp(cam.fieldOfView, 1.0f, 179.0f)) * 0.5f));
    auto depthOf = [&](glm::vec3 p) { return glm::dot(p - cam.position, forward); };

    static constexpr glm::vec4 kPalette[] = {{1.00f, 0.84f, 0.25f, 1},
                                             {1.00f, 0.55f, 0.30f, 1},
                                             {0.55f, 0.85f, 1.00f, 1},
                                             {0.95f, 0.45f, 0.75f, 1}};
    for (const WorldParticles& fx : view.particles) {
        for (int i = 0; i < kParticlesPerEffect; ++i) {
            const double offset = kParticleLife * i / kParticlesPerEffect;
            if (fx.time < offset) continue;  // the first ones are still being born
            const double age = std::fmod(fx.time - offset, kParticleLife);
            const std::uint32_t k = fx.seed * 31u + static_cast<std::uint32_t>(i);
            const float angle = unitHash(k) * 6.2831853f;
            const float spread = 0.3f + 0.7f * unitHash(k + 101u);
            const glm::vec3 velocity{std::cos(angle) * spread, 1.6f + unitHash(k + 7u),
                                     std::sin(angle) * spread};
            const float t = static_cast<float>(age);
            const glm::vec3 p = fx.origin + velocity * t + glm::vec3(0, -1.1f, 0) * (t * t * 0.5f);
            const float depth = depthOf(p);
            if (depth <= cam.nearPlane) continue;
            auto screenPos = projectToScreen(vp, screen, p);
            if (!screenPos) continue;
            const float size = std::clamp(0.2f * pixelsPerUnitAtOne / depth, 3.0f, 48.0f);
            glm::vec4 c = kPalette[(k >> 3) % 4];
            c.a = 1.0f - t / static_cast<float>(kParticleLife);
            const glm::vec2 q = topDownPoint(*screenPos, screen.y);
            out.push_back({.kind = PaintKind::Circle,
                           .rect = {q.x - size * 0.5f, q.y - size * 0.5f, size, size},
                           .color = c});
        }
    }

    const float textSize = std::max(12.0f, screen.y / 720.0f * 18.0f);
    for (const WorldLabel& label : view.labels) {
        if (depthOf(label.position) <= cam.nearPlane) continue;
        auto screenPos = projectToScreen(vp, screen, label.position);
        if (!screenPos) continue;
        const glm::vec2 q = topDownPoint(*screenPos, screen.y);
        const float width = textSize * 0.6f * static_cast<float>(label.text.size()) + textSize;
        const float height = textSize * 1.5f;
        const Rect r{q.x - width * 0.5f, q.y - height, width, height};
        out.push_back({.kind = PaintKind::Fill,
                       .rect = r,
                       .color = {0.08f, 0.09f, 0.12f, 0.72f},
                       .rounding = height * 0.5f});
        out.push_back({.kind = PaintKind::Text,
                       .rect = r,
                       .color = {1, 1, 1, 1},
                       .textSize = textSize,
                       .text = label.text});
    }
}

}  // namespace ls
