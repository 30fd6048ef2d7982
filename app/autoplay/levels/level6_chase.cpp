// The bot's play of level 6, The school fees (scenes/levels/6-chase.json): while the thief's car
// is on the run (its health bar on screen), it holds the joystick as a driver would to head the
// police car straight at it, ramming again after every recoil; otherwise it waits.

#include "app/autoplay/levels/levels.h"

#include "app/autoplay/zone_walker.h"
#include "flow/game_manager.h"
#include "minigames/props.h"
#include "platform/core/game_object.h"
#include "platform/physics/joystick.h"
#include "platform/physics/vehicle_controller.h"
#include "platform/ui/slider.h"
#include "runtime/runtime.h"

namespace ls::autoplay::levels {

namespace {

class ChaseStrategy : public LevelStrategy {
public:
    void play(LevelContext& level) override {
        GameObject* car = level.game.player.get();
        VehicleController* driver =
            car != nullptr ? car->getComponent<VehicleController>() : nullptr;
        Robbery_car* thief = chasedCar(level.activity);
        Joystick* stick = Joystick::findActive(level.rt.world());
        if (driver == nullptr || thief == nullptr || stick == nullptr ||
            !car->activeInHierarchy()) {
            level.zones.play(level.game, level.activity);
            return;
        }
        stick->setInput(driver->stickTowards(thief->transform().position()));
        level.rt.step();
    }

private:
    // The car being chased: one whose health bar is on screen.
    static Robbery_car* chasedCar(GameObject& o) {
        if (!o.activeInHierarchy()) return nullptr;
        if (Robbery_car* c = o.getComponent<Robbery_car>()) {
            const Slider* bar = c->CarHealth_Slider.get();
            if (bar != nullptr && bar->gameObject().activeInHierarchy()) return c;
        }
        for (std::size_t i = 0; i < o.childCount(); ++i) {
            if (Robbery_car* c = chasedCar(o.child(i))) return c;
        }
        return nullptr;
    }
};

}  // namespace

Entry level6() {
    return {"Chase",
            [] { return std::unique_ptr<LevelStrategy>(std::make_unique<ChaseStrategy>()); }};
}

}  // namespace ls::autoplay::levels
