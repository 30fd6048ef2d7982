/*
 * Reports zones nobody can enter and players no zone would recognise. checkZoneEntries first
 * gathers the scenes that hold zones, then goes through the declared effects and judges each by
 * its kind. Both judgements rest on hasCollider, which searches an object, and on request its
 * descendants, for an enabled collider passing the caller's test.
 */
#include "activities/zone_check.h"

#include <fmt/format.h>

#include <set>

#include "platform/core/game_object.h"
#include "platform/data/call_effects.h"
#include "platform/data/source.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

namespace ls {

namespace {

// Whether `o` or an object below it has an enabled collider that `fits`.
template <class Fits>
bool hasCollider(const GameObject& o, bool below, const Fits& fits) {
    for (const Collider* c : o.getComponents<Collider>()) {
        if (c->enabled() && fits(*c, o)) return true;
    }
    if (!below) return false;
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        if (hasCollider(o.child(i), true, fits)) return true;
    }
    return false;
}

// What keeps everyone out of the zone on `o`, or "".
std::string zoneProblem(const GameObject& o) {
    const bool body = o.getComponent<RigidBody>() != nullptr;  // it hears its colliders below
    const auto trigger = [](const Collider& c, const GameObject&) { return c.isTrigger; };
    const auto any = [](const Collider&, const GameObject&) { return true; };
    // The trigger test comes first, so the message about bumping is given only when solid
    // colliders are all there is. An object without a body is judged on its own colliders: if its
    // sole trigger sits on a child, it is reported as having no collider.
    if (hasCollider(o, body, trigger)) return "";
    if (hasCollider(o, body, any))
        return fmt::format(
            "{} has no trigger collider (\"isTrigger\": true): what meets the zone "
            "bumps into it and never enters",
            o.path());
    return fmt::format("{} has no collider: nothing can enter the zone", o.path());
}

// The tag is read from the object carrying the collider, not from the player's root. An untagged
// root with a tagged child collider passes; a tagged root whose colliders all sit on untagged
// children fails.
bool tagsThePlayer(const Collider&, const GameObject& o) {
    return o.compareTag("Player");
}

}  // namespace

void checkZoneEntries(const ContentUnderCheck& content, std::vector<DataError>& errors) {
    std::vector<DataError> found;
    // The player is told by her tag only where there are zones to tell her by.
    std::set<const Scene*> zoned;
    // This pass must finish before the next one, because a player's effect may be listed ahead of
    // the zones of its scene.
    for (const CallEffect* e : effectsNamed(content.effects, kIsAZone)) {
        if (e->on != nullptr) zoned.insert(&e->on->scene());
    }
    for (const CallEffect& e : content.effects) {
        std::string problem;
        const GameObject* player = e.arg.object();
        // Clearing the pointer switches off the visitor check in a scene without zones; the zone
        // branch below does not use it.
        if (player != nullptr && zoned.count(&player->scene()) == 0) player = nullptr;
        if (e.what == kIsAZone && e.on != nullptr) {
            problem = zoneProblem(*e.on);
        } else if (e.what == kEntersZones && player != nullptr &&
                   !hasCollider(*player, true, tagsThePlayer)) {
            problem = fmt::format(
                "{} has no collider on an object tagged \"Player\" (on it or below it): the zones "
                "never let the player in",
                player->path());
        }
        if (!problem.empty())
            found.push_back(DataError{e.place.file, e.place.line, e.place.pointer,
                                      fmt::format("{}: {}", e.call, problem)});
    }
    onePerPlace(std::move(found), "on", "zone", errors);
}

}  // namespace ls
