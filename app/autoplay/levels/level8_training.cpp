// The bot's play of level 8, police training (scenes/levels/8-training.json): the zone walker
// runs it to the four points in turn; once the drill is on screen it holds whichever drill button
// can be pressed — the one whose press starts an exercise — until the button stops taking input
// (its stage is over), lets go, and holds the next.

#include <initializer_list>
#include <string_view>

#include "app/autoplay/game_view.h"
#include "app/autoplay/levels/levels.h"
#include "app/autoplay/zone_walker.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "runtime/runtime.h"

namespace ls::autoplay::levels {

namespace {

constexpr std::string_view kPistolDown = "ExercisePolice.OnButtonPistol";
constexpr std::string_view kPikeDown = "ExercisePolice.OnButtonSitUp";

// A drill button a person could hold now: its press starts an exercise and it takes input.
GameObject* holdableDrillButton(GameObject& activity) {
    GameObject* found = nullptr;
    visitActive(activity, [&](GameObject& o) {
        const PointerEvents* events = o.getComponent<PointerEvents>();
        if (found != nullptr || events == nullptr) return;
        if (!callsOperation(events->pointerDown, kPistolDown) &&
            !callsOperation(events->pointerDown, kPikeDown))
            return;
        if (pressable(o.world(), o)) found = &o;
    });
    return found;
}

class TrainingStrategy : public LevelStrategy {
public:
    void play(LevelContext& level) override {
        EventSystem& events = level.rt.events();
        if (GameObject* held = held_.get()) {
            // The stage is over once the button no longer takes input: let go.
            if (!pressable(level.rt.world(), *held)) {
                events.queuePointerUp(heldAt_);
                held_ = {};
            }
            level.idle();
            return;
        }
        if (GameObject* button = holdableDrillButton(level.activity)) {
            heldAt_ = EventSystem::screenPositionOf(*button);
            held_ = Ref<GameObject>(button);
            events.queuePointerDown(heldAt_);
            level.idle();
            return;
        }
        level.zones.play(level.game, level.activity);
    }

    void restart() override { held_ = {}; }

private:
    Ref<GameObject> held_;
    glm::vec2 heldAt_{0.0f};
};

}  // namespace

Entry level8() {
    return {"Training",
            [] { return std::unique_ptr<LevelStrategy>(std::make_unique<TrainingStrategy>()); }};
}

}  // namespace ls::autoplay::levels
