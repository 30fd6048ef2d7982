// The bot's play of level 9, the bonus zoo (scenes/levels/9-zoo.json): the zone walker takes it
// from enclosure to enclosure; when an animal viewer is up it looks the animal over as a visitor
// would — the left arrow round all four views, then idle, walk, run and bow — and then presses
// the viewer's other button, which leads on.

#include <array>
#include <string_view>

#include "app/autoplay/game_view.h"
#include "app/autoplay/levels/levels.h"
#include "app/autoplay/zone_walker.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "presentation/ui_manager.h"
#include "runtime/runtime.h"

namespace ls::autoplay::levels {

namespace {

// What the bot presses on each viewer, in order.
constexpr std::array<std::string_view, 8> kLookOver = {
    "UIManager.LeftArrow",  "UIManager.LeftArrow",   "UIManager.LeftArrow",
    "UIManager.LeftArrow",  "UIManager.TriggerIdle", "UIManager.TriggerWalk",
    "UIManager.TriggerRun", "UIManager.TriggerBow"};

// The viewer on screen: a UIManager whose object is active under the activity.
UIManager* shownViewer(GameObject& activity) {
    UIManager* found = nullptr;
    visitActive(activity, [&](GameObject& o) {
        if (found == nullptr) found = o.getComponent<UIManager>();
    });
    return found;
}

// The viewer's button that leads on: one a player could press that calls no viewer operation.
Button* leadOnButton(GameObject& viewer) {
    Button* found = nullptr;
    visitActive(viewer, [&](GameObject& o) {
        Button* b = o.getComponent<Button>();
        if (found != nullptr || b == nullptr || !pressable(o.world(), o)) return;
        bool viewing = callsOperation(b->onClick, "UIManager.RightArrow");
        for (std::string_view op : kLookOver) viewing = viewing || callsOperation(b->onClick, op);
        if (!viewing) found = b;
    });
    return found;
}

class ZooStrategy : public LevelStrategy {
public:
    void play(LevelContext& level) override {
        UIManager* viewer = shownViewer(level.activity);
        if (viewer == nullptr) {
            level.zones.play(level.game, level.activity);
            return;
        }
        if (viewer != looking_.get()) {
            looking_ = Ref<UIManager>(viewer);
            step_ = 0;
        }
        GameObject& panel = viewer->gameObject();
        Button* next = nullptr;
        if (step_ < kLookOver.size())
            next = findButtonCalling(panel, {kLookOver[step_]}, true);
        else
            next = leadOnButton(panel);
        if (next != nullptr && level.tap(next->gameObject())) {
            ++step_;
            return;
        }
        level.idle();
    }

    void restart() override { looking_ = {}; }

private:
    Ref<UIManager> looking_;
    std::size_t step_ = 0;
};

}  // namespace

Entry level9() {
    return {"Zoo", [] { return std::unique_ptr<LevelStrategy>(std::make_unique<ZooStrategy>()); }};
}

}  // namespace ls::autoplay::levels
