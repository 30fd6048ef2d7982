/*
 * Works out where a zone's ring lies and reports rings that a thin floor would cover. zoneRingOf
 * derives centre and width from a trigger collider, slabOf reduces a box mesh to world bounds if
 * it is flat enough, and activityOf tells which activity an object is shown with. checkZoneRings
 * joins them scene by scene, comparing each zone's ring with the slabs that can be visible
 * together with it.
 */
#include "activities/zone_ring.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>

#include "activities/activity.h"
#include "activities/trigger.h"
#include "platform/core/scene.h"
#include "platform/data/call_effects.h"
#include "platform/data/source.h"
#include "platform/media/renderers.h"
#include "platform/physics/collider.h"

namespace ls {

std::optional<ZoneRing> zoneRingOf(const GameObject& zone) {
    for (const Collider* c : zone.getComponents<Collider>()) {
        if (!c->enabled() || !c->isTrigger) continue;
        const ColliderDesc d = c->desc();
        const glm::mat4 model = zone.transform().localToWorld();
        // The length of each of the matrix's first three columns is the world scale along that
        // local axis, whatever the rotation.
        const glm::vec3 scale{glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                              glm::length(glm::vec3(model[2]))};
        float across = 1.0f, below = 0.0f;
        switch (d.shape) {
            case ColliderShape::Box:
                // The width is measured in world units, so the scale is applied here, while
                // `below` stays in local units because the matrix scales it later. A box of 2 by 1
                // by 3 at scale 1 gives across 3 and below 0.5, and so a ring of size 3.75.
                across = std::max(d.dims.x * scale.x, d.dims.z * scale.z);
                below = d.dims.y * 0.5f;
                break;
            case ColliderShape::Sphere:
                across = 2.0f * d.dims.x * std::max(scale.x, scale.z);
                below = d.dims.x;
                break;
            case ColliderShape::Capsule:
                across = 2.0f * d.dims.x * std::max(scale.x, scale.z);
                below = d.dims.y * 0.5f;
                break;
        }
        // The bottom point is found in the collider's local space and then transformed, so an
        // off-centre collider and the object's scale and rotation are all accounted for.
        // Multiplying `below` by the scale as well would count it twice. The lift is added
        // afterwards, in world units, so it stays the same at any scale.
        const glm::vec3 base = glm::vec3(model * glm::vec4(d.center - glm::vec3(0, below, 0), 1));
        return ZoneRing{base + glm::vec3(0, kZoneRingLift, 0), across * 1.25f};
    }
    return std::nullopt;
}

namespace {

constexpr float kSlabThickness = 0.5f;  // thicker boxes are furniture and walls, not floors

struct Slab {
    const GameObject* object;
    const GameObject* activity;  // shown only with this activity (null: always)
    glm::vec3 min, max;          // world bounds
};

// Levels are laid out over one another, one shown at a time: what belongs to an activity is
// seen only with it.
const GameObject* activityOf(const GameObject& o) {
    // The search starts at the object itself and stops at the nearest activity, so with nested
    // activities the inner one counts.
    for (const GameObject* at = &o; at != nullptr; at = at->parent()) {
        if (at->getComponent<Activity>() != nullptr) return at;
    }
    return nullptr;
}

void forEachObject(const Scene& scene, const std::function<void(const GameObject&)>& visit) {
    // The walk is held in a std::function because a lambda declared with auto could not call
    // itself by name.
    const std::function<void(const GameObject&)> walk = [&](const GameObject& o) {
        visit(o);
        for (std::size_t i = 0; i < o.childCount(); ++i) walk(o.child(i));
    };
    for (std::size_t i = 0; i < scene.rootCount(); ++i) walk(scene.root(i));
}

std::optional<Slab> slabOf(const GameObject& o) {
    const MeshRenderer* mesh = o.getComponent<MeshRenderer>();
    if (mesh == nullptr || !mesh->enabled()) return std::nullopt;
    if (mesh->mesh.shape != MeshShape::Box && mesh->mesh.shape != MeshShape::RoundedBox)
        return std::nullopt;
    const glm::mat4 model = o.transform().localToWorld();
    // Starting from the opposite extremes makes the first corner replace both bounds.
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    // Each bit of the counter picks a side on one axis of the unit box: corner 5 (binary 101) is x
    // +0.5, y -0.5, z +0.5.
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 local{(corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f,
                              (corner & 4) ? 0.5f : -0.5f};
        const glm::vec3 p = glm::vec3(model * glm::vec4(local, 1));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Thickness is the height the box spans in the world, so tilt counts too: a floor 0.1 thick
    // and 10 long, tilted 5 degrees, spans about 0.97 and is left out.
    if (hi.y - lo.y > kSlabThickness) return std::nullopt;
    return Slab{&o, activityOf(o), lo, hi};
}

}  // namespace

void checkZoneRings(const ContentUnderCheck& content, std::vector<DataError>& errors) {
    for (std::size_t at = 0; at < content.scenes.size(); ++at) {
        const Scene* scene = content.scenes[at];
        const std::string file =
            at < content.sceneFiles.size() ? content.sceneFiles[at] : scene->name();
        std::vector<Slab> slabs;
        // Slabs are collected from the whole scene before any zone is tested, since a floor may
        // come after the zone it covers in the hierarchy.
        forEachObject(*scene, [&](const GameObject& o) {
            if (auto s = slabOf(o)) slabs.push_back(*s);
        });
        forEachObject(*scene, [&](const GameObject& o) {
            if (o.getComponent<Trigger>() == nullptr) return;
            const std::optional<ZoneRing> ring = zoneRingOf(o);
            if (!ring) return;
            const glm::vec3 c = ring->centre;
            const GameObject* activity = activityOf(o);
            for (const Slab& s : slabs) {
                // A slab outside any activity is compared with every zone; one inside an activity
                // only with zones of that same activity.
                if (s.activity != nullptr && s.activity != activity) continue;
                const bool over =
                    c.x >= s.min.x && c.x <= s.max.x && c.z >= s.min.z && c.z <= s.max.z;
                // A slab counts when it starts at or below the ring and its top comes within the
                // clearance or higher. For a ring at 0.03, a slab from 0 to 0.02 stays under 0.028
                // and passes, while one from 0 to 0.1 is reported.
                if (!over || s.min.y > c.y || s.max.y < c.y - kZoneRingClearance) continue;
                errors.push_back(DataError{
                    file, 0, "",
                    fmt::format("the glow ring of zone {} lies at height {:.3f}, under {} (its top "
                                "at {:.3f}): stand the zone on it or lower it",
                                o.path(), c.y, s.object->path(), s.max.y)});
                // One report per zone is enough: the first covering slab in hierarchy order is
                // named.
                break;
            }
        });
    }
}

}  // namespace ls
