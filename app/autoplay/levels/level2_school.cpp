// The bot's play of level 2, school day and the race (scenes/levels/2-school.json): the zone
// walker takes it to the library counter and the classroom door; in the race it waits out the
// countdown (the joystick is away until "GO!") and then runs the track as a person sees it,
// corner after corner (the track's Route markers) and on over the finish line.

#include "app/autoplay/levels/levels.h"
#include "app/autoplay/zone_walker.h"
#include "platform/core/game_object.h"

namespace ls::autoplay::levels {

namespace {

// How close to a corner counts as rounding it.
constexpr float kRounded = 1.2f;
// Past the line: the run goes on this far beyond the last marker.
constexpr float kRunOn = 3.0f;

GameObject* activeChild(GameObject& parent, std::string_view name) {
    for (std::size_t i = 0; i < parent.childCount(); ++i) {
        GameObject& c = parent.child(i);
        if (!c.isDestroyed() && c.activeInHierarchy() && c.name() == name) return &c;
    }
    return nullptr;
}

class SchoolStrategy : public LevelStrategy {
public:
    void play(LevelContext& level) override {
        GameObject* race = activeChild(level.activity, "Race");
        GameObject* track = activeChild(level.activity, "Track");
        GameObject* route = track != nullptr ? activeChild(*track, "Route") : nullptr;
        if (race == nullptr || route == nullptr || route->childCount() == 0) {
            level.zones.play(level.game, level.activity);
            return;
        }
        const std::size_t last = route->childCount() - 1;
        if (corner_ > last) {
            level.idle();
            return;
        }
        glm::vec3 to = route->child(corner_).transform().position();
        if (corner_ == last) {
            // Aim beyond the last marker, so the run carries over the line.
            const glm::vec3 from = route->child(last - (last > 0 ? 1 : 0)).transform().position();
            const glm::vec3 way = to - from;
            if (glm::length(way) > 1e-3f) to += glm::normalize(way) * kRunOn;
        }
        if (level.walkTowards(to, corner_ == last ? 0.3f : kRounded)) ++corner_;
    }

private:
    std::size_t corner_ = 0;
};

}  // namespace

Entry level2() {
    return {"School",
            [] { return std::unique_ptr<LevelStrategy>(std::make_unique<SchoolStrategy>()); }};
}

}  // namespace ls::autoplay::levels
