#pragma once
// What lets anyone into a zone: contacts reach the components of a collider's object (and of the
// body it belongs to), and a zone hears them only when one of the two colliders is a trigger.
// Zones know the player by the tag "Player" on the object of the collider that meets them.
//
// Classes declare it as effects (call_effects.h), checked by `lifesim check`:
//   kIsAZone       on a component's own object (hookEffect): it must have an enabled trigger
//                  collider, or be a body with one below it
//   kEntersZones   the argument is the player: in a scene with zones, a collider on it or below
//                  it whose object is tagged "Player"

#include <string_view>
#include <vector>

namespace ls {

struct ContentUnderCheck;
struct DataError;

inline constexpr std::string_view kIsAZone = "Trigger.zone";
inline constexpr std::string_view kEntersZones = "Trigger.visitor";

void checkZoneEntries(const ContentUnderCheck& content, std::vector<DataError>& errors);

}  // namespace ls
