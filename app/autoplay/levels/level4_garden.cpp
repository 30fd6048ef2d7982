// The bot's play of level 4, Throwing water (scenes/levels/4-garden.json): the zone walker takes
// it to the tap and to each flowerbed in turn; whenever a swipe is up, it swipes it down past
// its bottom end, as a finger would.

#include "app/autoplay/levels/levels.h"

#include "app/autoplay/zone_walker.h"
#include "minigames/props.h"
#include "platform/core/game_object.h"
#include "platform/ui/event_system.h"
#include "platform/ui/slider.h"
#include "runtime/runtime.h"

namespace ls::autoplay::levels {

namespace {

class GardenStrategy : public LevelStrategy {
public:
    void play(LevelContext& level) override {
        if (GameObject* swipe = shownSwipe(level)) {
            // Let go of the stick; swipe only what a finger could reach now.
            level.idle();
            GameObject* top = nullptr;
            if (!EventSystem::tapReaches(level.rt.world(), *swipe, top)) return;
            // From the middle of the swipe to well below its end: the slider stops at full.
            const glm::vec2 centre = EventSystem::screenPositionOf(*swipe);
            level.drag(*swipe, centre + glm::vec2(0.0f, -400.0f), 12, 0.1);
            return;
        }
        level.zones.play(level.game, level.activity);
    }

private:
    // The swipe slider of a bucket that is on screen, if any.
    static GameObject* shownSwipe(LevelContext& level) {
        for (WaterBucket* bucket : bucketsUnder(level.activity)) {
            Slider* slider = bucket->SwipeDownSlider.get();
            if (slider != nullptr && slider->gameObject().activeInHierarchy()) {
                return &slider->gameObject();
            }
        }
        return nullptr;
    }
    static std::vector<WaterBucket*> bucketsUnder(GameObject& root) {
        std::vector<WaterBucket*> out;
        collect(root, out);
        return out;
    }
    static void collect(GameObject& o, std::vector<WaterBucket*>& out) {
        if (!o.activeInHierarchy()) return;
        for (WaterBucket* b : o.getComponents<WaterBucket>()) out.push_back(b);
        for (std::size_t i = 0; i < o.childCount(); ++i) collect(o.child(i), out);
    }
};

}  // namespace

Entry level4() {
    return {"Garden",
            [] { return std::unique_ptr<LevelStrategy>(std::make_unique<GardenStrategy>()); }};
}

}  // namespace ls::autoplay::levels
