// The bot's play of level 5, The swimming race (scenes/levels/5-pool.json): the zone walker takes
// it into the changing room; once the swim button is up it strokes at a steady four taps a
// second, as a keen player would, until the race is decided.

#include "app/autoplay/levels/levels.h"

#include "app/autoplay/game_view.h"
#include "app/autoplay/zone_walker.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"

namespace ls::autoplay::levels {

namespace {

constexpr double kStrokeEvery = 0.25;  // game seconds between taps

class PoolStrategy : public LevelStrategy {
public:
    void play(LevelContext& level) override {
        if (GameObject* swim = swimButton(level.activity)) {
            if (level.gameTime() >= nextStroke_ && level.tap(*swim)) {
                nextStroke_ = level.gameTime() + kStrokeEvery;
                return;
            }
            level.idle();
            return;
        }
        level.zones.play(level.game, level.activity);
    }
    void restart() override { nextStroke_ = 0; }

private:
    // The on-screen control whose press strokes the player's swimmer, when it is up.
    static GameObject* swimButton(GameObject& o) {
        if (!o.activeInHierarchy()) return nullptr;
        for (const PointerEvents* p : o.getComponents<PointerEvents>()) {
            if (callsOperation(p->pointerDown, "SwimmingController.SwimmingOnButton")) return &o;
        }
        for (std::size_t i = 0; i < o.childCount(); ++i) {
            if (GameObject* found = swimButton(o.child(i))) return found;
        }
        return nullptr;
    }

    double nextStroke_ = 0;
};

}  // namespace

Entry level5() {
    return {"Pool",
            [] { return std::unique_ptr<LevelStrategy>(std::make_unique<PoolStrategy>()); }};
}

}  // namespace ls::autoplay::levels
