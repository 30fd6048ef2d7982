/*
 * Moves objects by setting the active Joystick and stepping the runtime; no transform is written
 * here. Each frame runs in the same order: check that the objects are still there, find the stick,
 * set its input, step. A step may destroy the objects, so they are held by Ref. walkTo stops on
 * arrival or returns a reason, while driveAt runs its whole count of frames and reports nothing.
 */
#include "app/scenario/walk.h"

#include <fmt/format.h>

#include <glm/glm.hpp>

#include "app/scenario/compare.h"
#include "platform/core/world.h"
#include "platform/physics/joystick.h"
#include "platform/physics/third_person_character.h"
#include "platform/physics/vehicle_controller.h"
#include "runtime/runtime.h"

namespace ls::scenario {

namespace {

glm::vec2 horizontal(glm::vec3 v) {
    return {v.x, v.z};
}

// The stick's push that walks towards the target as the camera shows it: full, less on the last
// step so a character of known speed does not overshoot the arrival circle.
glm::vec2 pushTowards(glm::vec2 offset, const GameObject& character, const World& world) {
    // walkTo has already returned for offsets within kWalkArrivalDistance, so the distance is
    // above 0.2 here and can be divided by.
    const float distance = glm::length(offset);
    float amount = 1.0f;
    if (const auto* walker = character.getComponent<ThirdPersonCharacter>()) {
        // The distance covered in one frame at full push. With speed 3, time scale 5 and a frame
        // of 0.02 s it is 0.3, so 0.24 left to go gives a push of 0.8. A time scale of 0 makes the
        // step 0, and the push stays full.
        const float step =
            walker->speed * world.time().timeScale * static_cast<float>(world.frameTime());
        if (step > 0.0f) amount = glm::min(1.0f, distance / step);
    }
    const glm::vec2 way = offset / distance * amount;
    return ThirdPersonCharacter::pushFor({way.x, 0.0f, way.y},
                                         ThirdPersonCharacter::viewYaw(world));
}

// The walker pressed against the target itself (its collider, or one below it, held it back):
// as near as it can get.
bool against(const GameObject& character, const GameObject& target) {
    const auto* walker = character.getComponent<ThirdPersonCharacter>();
    // Climbs from the holding object to its ancestors, so a collider on a child of the target
    // counts, but one on the target's parent does not.
    for (const GameObject* o = walker != nullptr ? walker->heldBy() : nullptr; o != nullptr;
         o = o->parent()) {
        if (o == &target) return true;
    }
    return false;
}

}  // namespace

WalkResult walkTo(Runtime& rt, GameObject& character, GameObject& target, int maxFrames) {
    World& world = rt.world();
    const Ref<GameObject> who(character);
    const Ref<GameObject> where(target);
    const auto offset = [&] {
        return horizontal(where->transform().position()) - horizontal(who->transform().position());
    };
    Joystick* stick = nullptr;
    for (int frame = 0;; ++frame) {
        if (!who || !where) return {false, "it gone before it arrived"};
        const glm::vec2 left = offset();
        // Contact counts only after the first step, as heldBy would otherwise tell of movement
        // from before this walk.
        if (glm::length(left) <= kWalkArrivalDistance || (frame > 0 && against(*who, *where))) {
            if (stick != nullptr && stick->alive()) stick->setInput(glm::vec2(0.0f));
            return {true, {}};
        }
        // Tested after arrival, so a walk that starts at its target succeeds even with maxFrames
        // 0, and the last step still gets its check.
        if (frame >= maxFrames) break;
        stick = Joystick::findActive(world);
        if (stick == nullptr) return {false, "no active Joystick"};
        stick->setInput(pushTowards(left, *who, world));
        // The step may destroy the stick; the Ref then yields null instead of a dangling pointer.
        const Ref<Joystick> held(stick);
        rt.step();
        stick = held.get();
    }
    if (stick != nullptr) stick->setInput(glm::vec2(0.0f));
    return {false, fmt::format("it {} away", numberText(glm::length(offset())))};
}

void driveAt(Runtime& rt, GameObject& vehicle, GameObject& target, int frames) {
    const Ref<GameObject> car(vehicle);
    const Ref<GameObject> at(target);
    for (int frame = 0; frame < frames; ++frame) {
        Joystick* stick = Joystick::findActive(rt.world());
        // Looked up anew each frame, because the step can remove the vehicle, its controller or
        // the target.
        VehicleController* driver = car ? car->getComponent<VehicleController>() : nullptr;
        const bool driving =
            driver != nullptr && car->activeInHierarchy() && at && at->activeInHierarchy();
        if (stick != nullptr) {
            stick->setInput(driving ? driver->stickTowards(at->transform().position())
                                    : glm::vec2(0.0f));
        }
        rt.step();
    }
    // Finds the stick again, since the last step may have changed which one is active.
    if (Joystick* stick = Joystick::findActive(rt.world())) stick->setInput(glm::vec2(0.0f));
}

}  // namespace ls::scenario
