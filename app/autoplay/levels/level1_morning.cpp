// The bot's play of level 1, morning at home (scenes/levels/1-morning.json).
//   - Walking: the house's rooms lie one behind the other along z, joined by the doorways its
//     Doorways object marks; to reach a zone in another room it walks through the doorways in
//     between, and in the zone's room the zone walker takes over (walk in, press the action
//     button).
//   - The care task: it drags the care item that is up onto the red cut on the hand (the object
//     tagged "Wound" that is shown) and holds it there until the bar fills.

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "activities/trigger.h"
#include "app/autoplay/game_view.h"
#include "app/autoplay/levels/levels.h"
#include "app/autoplay/zone_walker.h"
#include "flow/game_manager.h"
#include "minigames/drag_drop.h"
#include "platform/core/game_object.h"
#include "platform/ui/event_system.h"
#include "runtime/runtime.h"

namespace ls::autoplay::levels {

namespace {

// Game seconds to hold an item on a cut: the bar fills in a hundred physics steps (2 s).
constexpr double kHoldOnCut = 2.6;
// How far past a doorway to step, so the walk counts as in the next room.
constexpr float kPastDoorway = 0.8f;

GameObject* findNamed(GameObject& root, std::string_view name) {
    GameObject* found = nullptr;
    visitActive(root, [&](GameObject& o) {
        if (found == nullptr && o.name() == name) found = &o;
    });
    return found;
}

class MorningStrategy : public LevelStrategy {
public:
    void play(LevelContext& level) override {
        if (careTask(level)) return;
        GameObject* player = level.game.player.get();
        Trigger* zone = nextZone(level.activity);
        if (player == nullptr || !player->activeInHierarchy() || zone == nullptr) {
            level.idle();
            return;
        }
        const glm::vec3 at = player->transform().position();
        const glm::vec3 to = zone->gameObject().transform().position();
        if (const auto doorway = doorwayBetween(level.activity, at.z, to.z)) {
            level.walkTowards(*doorway, 0.3f);
            return;
        }
        level.zones.play(level.game, level.activity);
    }

private:
    // The first zone that is up: the level shows one at a time.
    static Trigger* nextZone(GameObject& activity) {
        for (const Zone& z : activeZones(activity)) return z.trigger;
        return nullptr;
    }

    // Where to walk to get from depth `from` towards depth `to`: just past the first doorway in
    // between, or nothing when both are in one room.
    static std::optional<glm::vec3> doorwayBetween(GameObject& activity, float from, float to) {
        GameObject* doorways = findNamed(activity, "Doorways");
        if (doorways == nullptr) return std::nullopt;
        std::vector<glm::vec3> crossings;
        for (std::size_t i = 0; i < doorways->childCount(); ++i) {
            const glm::vec3 p = doorways->child(i).transform().position();
            if ((from < p.z) != (to < p.z)) crossings.push_back(p);
        }
        if (crossings.empty()) return std::nullopt;
        const bool forward = to > from;
        const auto nearest = std::min_element(
            crossings.begin(), crossings.end(),
            [&](glm::vec3 a, glm::vec3 b) { return std::abs(a.z - from) < std::abs(b.z - from); });
        glm::vec3 p = *nearest;
        p.z += forward ? kPastDoorway : -kPastDoorway;
        return p;
    }

    // Drags the care item that is up onto the cut that shows; false when no care item is up.
    static bool careTask(LevelContext& level) {
        GameObject* item = nullptr;
        GameObject* cut = nullptr;
        visitActive(level.activity, [&](GameObject& o) {
            GameObject* top = nullptr;
            if (item == nullptr && o.getComponent<DragDrop>() != nullptr &&
                EventSystem::tapReaches(level.rt.world(), o, top))
                item = &o;
            if (cut == nullptr && o.compareTag("Wound")) cut = &o;
        });
        if (item == nullptr || cut == nullptr) return false;
        level.drag(*item, EventSystem::screenPositionOf(*cut), 12, kHoldOnCut);
        return true;
    }
};

}  // namespace

Entry level1() {
    return {"Home",
            [] { return std::unique_ptr<LevelStrategy>(std::make_unique<MorningStrategy>()); }};
}

}  // namespace ls::autoplay::levels
