/*
 * Carries out a strategy's actions as player input and runs the frames that deliver it. Each
 * action steps the runtime itself, so a caller must not add a step after one; the exception is a
 * refused tap(), which runs no frame and leaves the caller to idle(). drag() blocks for many
 * frames, the others for one.
 */
#include "app/autoplay/level_strategy.h"

#include "app/autoplay/game_view.h"
#include "flow/game_manager.h"
#include "platform/core/world.h"
#include "platform/physics/joystick.h"
#include "platform/physics/third_person_character.h"
#include "platform/ui/event_system.h"
#include "runtime/runtime.h"

namespace ls::autoplay {

namespace {
// Real seconds a drag's hold may last beyond its game seconds.
constexpr double kMaxExtraHoldSeconds = 5.0;
}  // namespace

double LevelContext::gameTime() const {
    return rt.world().time().time;
}

bool LevelContext::tap(GameObject& button) {
    if (!pressable(rt.world(), button)) return false;
    if (rt.events().click(button) != PointerResult::Ok) return false;
    rt.step();
    return true;
}

void LevelContext::drag(GameObject& item, glm::vec2 to, int steps, double holdSeconds) {
    EventSystem& events = rt.events();
    const glm::vec2 from = EventSystem::screenPositionOf(item);
    events.queuePointerDown(from);
    rt.step();
    // The last move lands exactly on the target: 4 steps over 100 pixels visit 25, 50, 75 and 100.
    for (int i = 1; i <= steps; ++i) {
        events.queuePointerMove(from + (to - from) * (static_cast<float>(i) / steps));
        rt.step();
    }
    // Held for game seconds; a person lets go in the end also when the game stands still under
    // a panel or crawls while paused (time scale 0 would otherwise hold the finger forever).
    const double until = gameTime() + holdSeconds;
    // A hold of 2.6 ends after 7.6 unscaled seconds at the latest, even if game time never moves.
    const double realUntil = rt.world().time().unscaledTime + holdSeconds + kMaxExtraHoldSeconds;
    while (gameTime() < until && rt.world().time().unscaledTime < realUntil) {
        events.queuePointerMove(to);
        rt.step();
    }
    events.queuePointerUp(to);
    rt.step();
}

bool LevelContext::walkTowards(glm::vec3 target, float within) {
    GameObject* player = game.player.get();
    Joystick* stick = Joystick::findActive(rt.world());
    // Without a player or a stick the frame still runs, so a caller that loops on this keeps the
    // game going.
    if (player == nullptr || !player->activeInHierarchy() || stick == nullptr) {
        rt.step();
        return false;
    }
    const glm::vec3 at = player->transform().position();
    const glm::vec2 offset(target.x - at.x, target.z - at.z);
    const float distance = glm::length(offset);
    // Returning here also keeps a zero distance from reaching the division below, as long as
    // `within` is not negative.
    if (distance <= within) {
        stick->setInput(glm::vec2(0.0f));
        rt.step();
        return true;
    }
    const glm::vec2 way = offset / distance;
    // The stick is read relative to the camera, so the world direction is converted with the
    // current view yaw on each call.
    stick->setInput(ThirdPersonCharacter::pushFor({way.x, 0.0f, way.y},
                                                  ThirdPersonCharacter::viewYaw(rt.world())));
    rt.step();
    return false;
}

void LevelContext::idle() {
    if (Joystick* stick = Joystick::findActive(rt.world())) stick->setInput(glm::vec2(0.0f));
    rt.step();
}

}  // namespace ls::autoplay
