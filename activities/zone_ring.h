#pragma once
// The glow ring that marks a trigger zone on the ground, and the check that no floor hides it.
//
// The window draws the ring of every armed `Trigger` just above the bottom of the zone's first
// trigger collider. Floors are often thin slabs laid a little above the ground; a zone standing
// on the ground under one has its ring hidden in the slab, or flickering with its top.

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/game_object.h"
#include "platform/data/registry.h"

namespace ls {

struct ContentUnderCheck;
struct DataError;

// How far above the bottom of the zone the ring lies.
inline constexpr float kZoneRingLift = 0.03f;
// How far a floor's top must stay below the ring for the two not to flicker.
inline constexpr float kZoneRingClearance = 0.002f;

struct ZoneRing {
    glm::vec3 centre{0.0f};
    float size = 1.0f;  // across, a little wider than the collider
};

// The ring under the first enabled trigger collider of `zone` (active or not), or none.
std::optional<ZoneRing> zoneRingOf(const GameObject& zone);

// `lifesim check`: every zone (a `Trigger` with a trigger collider, armed or not) whose ring lies
// in or under a thin box (a floor, rug, path or step at most half a unit thick) whose footprint
// covers the ring's centre.
void checkZoneRings(const ContentUnderCheck& content, std::vector<DataError>& errors);

}  // namespace ls
