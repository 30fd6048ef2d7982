/*
 * Turns the game world into draw lists in two steps that share a SceneView. gatherScene empties
 * the view, then walks the active objects and files what it finds as mesh items, particles, ground
 * rings or text labels, along with the camera and sky. The helpers above it do the conversion for
 * one object or component at a time. paintWorldOverlay runs afterwards on the filled view,
 * projects the labels through its camera and appends 2D paint commands. Without an active camera
 * the lists are still filled, but the particles stay unsorted and no label is painted.
 */
#include "desktop/world_layer.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <functional>

#include "activities/trigger.h"
#include "activities/zone_ring.h"
#include "desktop/meshes.h"
#include "desktop/particle_sim.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/media/animator.h"
#include "platform/media/particles.h"
#include "platform/media/render_settings.h"
#include "platform/media/renderers.h"

namespace ls {

namespace {

constexpr glm::vec4 kRingColor{1.0f, 0.82f, 0.3f, 0.85f};

// The corners of what a MeshRenderer draws, in its object's space.
std::pair<glm::vec3, glm::vec3> localBounds(const MeshSource& mesh) {
    // A model file wins over the shape, as it does in addMeshes, so the bounds match what is
    // drawn.
    if (mesh.model != nullptr) return {mesh.model->boundsMin, mesh.model->boundsMax};
    return shapeBounds(mesh.shape);
}

// The highest world Y of the meshes on `o` and below it (active ones), if any.
std::optional<float> meshTop(const GameObject& o) {
    // Stays empty until a mesh is measured, so a character wholly below Y = 0 still gets its true
    // top rather than zero.
    std::optional<float> top;
    std::function<void(const GameObject&)> visit = [&](const GameObject& g) {
        // Returning here prunes the whole branch, children included.
        if (g.isDestroyed() || !g.activeInHierarchy()) return;
        for (const MeshRenderer* m : g.getComponents<MeshRenderer>()) {
            if (!m->isActiveAndEnabled()) continue;
            const glm::mat4 model = g.transform().localToWorld();
            const auto [lo, hi] = localBounds(m->mesh);
            // Each bit of i picks low or high on one axis: i = 5 (binary 101) gives hi.x, lo.y,
            // hi.z. All eight corners are tried because a rotated object can have any of them on
            // top.
            for (int i = 0; i < 8; ++i) {
                glm::vec3 corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y,
                                 (i & 4) ? hi.z : lo.z};
                float y = (model * glm::vec4(corner, 1.0f)).y;
                top = top ? std::max(*top, y) : y;
            }
        }
        for (std::size_t i = 0; i < g.childCount(); ++i) visit(g.child(i));
    };
    visit(o);
    return top;
}

// Joins the names of the true Bool parameters in the controller's order. The result is empty
// without a controller or a true flag, and gatherScene then adds no label.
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

// Adds one item for a plain shape, or one per part for a model file. The material is applied once,
// to an item that each part then copies.
void addMeshes(const MeshRenderer& m, const glm::mat4& model, std::vector<MeshItem>& out) {
    MeshItem item;
    item.shape = m.mesh.shape;
    item.model = model;
    item.castShadows = m.castShadows;
    applyMaterial(m.material.get(), m.color, item);
    if (m.mesh.model == nullptr) {
        out.push_back(std::move(item));
        return;
    }
    for (std::size_t i = 0; i < m.mesh.model->parts.size(); ++i) {
        const ModelPart& part = m.mesh.model->parts[i];
        MeshItem p = item;
        // The part's own transform acts first and the object's second, so parts keep their places
        // within the model as the object moves.
        p.model = model * part.transform;
        p.color *= part.baseColor;
        p.modelFile = m.mesh.model;
        p.part = static_cast<int>(i);
        out.push_back(std::move(p));
    }
}

// A ring on the ground under a trigger zone's collider, a little wider than it.
std::optional<Billboard> ringUnder(const GameObject& o) {
    const std::optional<ZoneRing> zone = zoneRingOf(o);
    if (!zone) return std::nullopt;
    Billboard ring;
    ring.centre = zone->centre;
    ring.size = zone->size;
    ring.color = kRingColor;
    ring.look = BillboardLook::GroundRing;
    return ring;
}

}  // namespace

// Names the material lacks keep SkyLook's defaults. The horizon is worked out after top and bottom
// because its fallback is their midpoint: channels of 0.2 and 0.6 give 0.4.
SkyLook skyLookOf(const Material& material) {
    SkyLook look;
    if (auto it = material.colors.find("top"); it != material.colors.end()) look.top = it->second;
    if (auto it = material.colors.find("bottom"); it != material.colors.end())
        look.bottom = it->second;
    auto horizon = material.colors.find("horizon");
    look.horizon =
        horizon != material.colors.end() ? horizon->second : (look.top + look.bottom) * 0.5f;
    look.rotation = materialFloat(material, "_Rotation", 0.0f);
    look.exposure = std::max(0.0f, materialFloat(material, "_Exposure", 1.0f));
    look.fogDensity = std::max(0.0f, materialFloat(material, "_FogDensity", look.fogDensity));
    return look;
}

// With no material only the colour is set, and the other fields of the item stay as they were.
void applyMaterial(const Material* material, glm::vec4 tint, MeshItem& item) {
    item.color = tint;
    if (material == nullptr) return;
    item.color = tint * material->color;
    item.emission = material->emission;
    item.pattern = material->pattern;
    item.patternScale = material->patternScale;
    // Built from the item's colour, which already holds the tint, so it is not tinted again: a
    // white tint on a 0.5 grey material gives pattern channels of 0.39.
    const glm::vec4 darker{glm::vec3(item.color) * 0.78f, item.color.a};
    item.patternColor =
        material->patternColor ? *material->patternColor * glm::vec4(glm::vec3(tint), 1) : darker;
}

void gatherScene(const World& world, SceneView& out) {
    out.meshes.clear();
    out.particles.clear();
    out.rings.clear();
    out.labels.clear();
    // Stays empty when no camera is active, which the sort below and paintWorldOverlay both test
    // for.
    out.camera.reset();
    out.sky = SkyLook{};
    out.time = static_cast<float>(world.time().time);
    if (const Camera* camera = Camera::active(world)) {
        const Transform& t = camera->gameObject().transform();
        // The near and far planes are not taken from the camera component; they keep CameraView's
        // 0.1 and 1000.
        out.camera = CameraView{t.position(), t.rotation(), camera->fieldOfView};
    }
    if (const auto& sky = RenderSettings::skybox()) out.sky = skyLookOf(*sky);

    world.forEachObject([&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        const glm::mat4 model = o.transform().localToWorld();
        for (const MeshRenderer* m : o.getComponents<MeshRenderer>()) {
            if (m->isActiveAndEnabled()) addMeshes(*m, model, out.meshes);
        }
        for (const SpriteRenderer* s : o.getComponents<SpriteRenderer>()) {
            if (!s->isActiveAndEnabled()) continue;
            MeshItem card;
            // The scale is on the right, so it thins the card along the object's own Z before the
            // object's rotation and position apply.
            card.model = glm::scale(model, glm::vec3(1.0f, 1.0f, 0.02f));
            card.color = s->color * (s->sprite != nullptr ? s->sprite->color : glm::vec4(1));
            out.meshes.push_back(std::move(card));
        }
        for (const ParticleSystem* p : o.getComponents<ParticleSystem>()) {
            if (!p->isActiveAndEnabled() || !p->isPlaying()) continue;
            // Hashing the path gives an object the same seed in every frame of a run, where a
            // fresh random seed would change the effect's input each time.
            const auto seed = static_cast<std::uint32_t>(std::hash<std::string>{}(o.path()));
            const ParticleEffect& fx = p->effect ? *p->effect : defaultParticleEffect();
            emitParticles(fx, p->time(), model, seed, out.particles);
        }
        if (const Trigger* t = o.getComponent<Trigger>(); t != nullptr && t->isActiveAndEnabled()) {
            if (auto ring = ringUnder(o)) out.rings.push_back(*ring);
        }
        // Animators without states show their flags as a label; posed characters show themselves.
        if (const Animator* a = o.getComponent<Animator>();
            a != nullptr && a->isActiveAndEnabled() &&
            !(a->controller() && a->controller()->hasStates())) {
            std::string text = trueBools(*a);
            if (!text.empty()) {
                // Measures the meshes of the children too. An object with no active mesh is taken
                // as 2 units tall, so at Y = 1 its label sits at 3.25.
                float top = meshTop(o).value_or(o.transform().position().y + 2.0f);
                glm::vec3 p = o.transform().position();
                out.labels.push_back({{p.x, top + 0.25f, p.z}, std::move(text)});
            }
        }
    });
    if (out.camera) {
        const glm::vec3 eye = out.camera->position;
        // Farthest first, so that nearer see-through particles blend over those behind them. It
        // has to wait until every object has added its particles.
        std::sort(out.particles.begin(), out.particles.end(),
                  [&](const Billboard& a, const Billboard& b) {
                      return glm::length(a.centre - eye) > glm::length(b.centre - eye);
                  });
    }
}

void paintWorldOverlay(const SceneView& view, glm::vec2 screen, PaintList& out) {
    if (!view.camera || screen.x <= 0 || screen.y <= 0) return;
    const CameraView& cam = *view.camera;
    const glm::mat4 vp = cam.viewProjection(screen);
    const glm::vec3 forward = cam.rotation * glm::vec3(0, 0, 1);
    // Signed distance along the view direction, negative behind the camera.
    auto depthOf = [&](glm::vec3 p) { return glm::dot(p - cam.position, forward); };

    // Scales with the screen's height: 18 at 720 pixels, 27 at 1080, and never below 12, which is
    // reached at 480.
    const float textSize = std::max(12.0f, screen.y / 720.0f * 18.0f);
    for (const WorldLabel& label : view.labels) {
        // projectToScreen only rejects points at or behind the eye, so this also drops labels
        // between the eye and the near plane.
        if (depthOf(label.position) <= cam.nearPlane) continue;
        auto screenPos = projectToScreen(vp, screen, label.position);
        if (!screenPos) continue;
        const glm::vec2 q = topDownPoint(*screenPos, screen.y);
        // An estimate from the byte count, not a measurement: "Run" at size 18 gets 32.4 plus 18
        // of padding, 50.4 in all. A middle dot is two bytes and counts twice.
        const float width = textSize * 0.6f * static_cast<float>(label.text.size()) + textSize;
        const float height = textSize * 1.5f;
        // The point is the middle of the box's bottom edge, so the label stands above it.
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
