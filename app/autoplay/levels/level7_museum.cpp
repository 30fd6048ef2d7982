// The bot's play of level 7, the museum trip (scenes/levels/7-museum.json): the zone walker
// takes it into the museum, round the fountain by the level's waypoint beside it while the
// player is still on the fountain's near side; once the capture bar is on screen it runs at the
// prisoner it sees, and taps the capture button whenever it shows, until he falls.

#include "app/autoplay/game_view.h"
#include "app/autoplay/levels/levels.h"
#include "app/autoplay/zone_walker.h"
#include "flow/game_manager.h"
#include "minigames/prisoner_capture.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "runtime/runtime.h"

namespace ls::autoplay::levels {

namespace {

// The prisoner being chased: one whose capture bar is on screen and who is not caught yet.
PrisonerCapture* chasedPrisoner(GameObject& activity) {
    PrisonerCapture* capture = activity.getComponentInChildren<PrisonerCapture>();
    if (capture == nullptr || capture->buttonOn) return nullptr;
    const Slider* bar = capture->capturingSlider.get();
    if (bar == nullptr || !bar->gameObject().activeInHierarchy()) return nullptr;
    return capture;
}

// The waypoint beside the fountain, while the player has yet to get past it.
GameObject* fountainToRound(LevelContext& level) {
    GameObject* player = level.game.player.get();
    GameObject* way = nullptr;
    visitActive(level.activity, [&](GameObject& o) {
        if (way == nullptr && o.name() == "BesideFountain") way = &o;
    });
    if (player == nullptr || way == nullptr || !player->activeInHierarchy()) return nullptr;
    const bool before = player->transform().position().z < way->transform().position().z - 0.3f;
    return before ? way : nullptr;
}

class MuseumStrategy : public LevelStrategy {
public:
    void play(LevelContext& level) override {
        PrisonerCapture* prisoner = chasedPrisoner(level.activity);
        if (prisoner == nullptr) {
            if (GameObject* way = fountainToRound(level)) {
                level.walkTowards(way->transform().position(), 0.3f);
                return;
            }
            level.zones.play(level.game, level.activity);
            return;
        }
        if (Button* capture = prisoner->CapturingButton.get();
            capture != nullptr && level.tap(capture->gameObject()))
            return;
        level.walkTowards(prisoner->gameObject().transform().position(), 0.5f);
    }
};

}  // namespace

Entry level7() {
    return {"Museum",
            [] { return std::unique_ptr<LevelStrategy>(std::make_unique<MuseumStrategy>()); }};
}

}  // namespace ls::autoplay::levels
