/*
 * Turns held keys into a stick vector and finds the button for Escape to press. KeySteering
 * remembers one flag between calls, so feed() must run every frame for a release to be noticed.
 * The button searches walk the world's objects and accept a button only when a raycast at its own
 * screen position leads back to it.
 */
#include "desktop/controls.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"

namespace ls {

namespace {

// A persistent call's description is "TARGET Type.operation".
bool callsOperation(const EventList& list, std::string_view operation) {
    for (std::size_t i = 0; i < list.persistentCallCount(); ++i) {
        const std::string& d = list.persistentCallDescription(i);
        // The last dot counts, so dots in the target's name do no harm: "A.B Type.Resume" gives
        // "Resume".
        const std::size_t dot = d.rfind('.');
        if (dot != std::string::npos && std::string_view(d).substr(dot + 1) == operation)
            return true;
    }
    return false;
}

bool usable(const World& world, const GameObject& o, const Button& b) {
    if (!o.activeInHierarchy() || !b.isActiveAndEnabled() || !b.interactable) return false;
    // The topmost hit may be a child such as a label, so the walk climbs its parents until it
    // meets the button's object.
    for (const GameObject* hit = EventSystem::raycast(world, EventSystem::screenPositionOf(o));
         hit != nullptr; hit = hit->parent()) {
        if (hit == &o) return true;
    }
    return false;  // covered by something else, or catching no pointer rays
}

}  // namespace

glm::vec2 stickFromKeys(const StickKeys& keys) {
    glm::vec2 v{static_cast<float>(keys.right) - static_cast<float>(keys.left),
                static_cast<float>(keys.up) - static_cast<float>(keys.down)};
    const float length = glm::length(v);
    // Up and right give (1, 1), of length 1.41, scaled to (0.71, 0.71). Opposite keys cancel to
    // zero, which skips the division.
    return length > 1.0f ? v / length : v;
}

std::optional<glm::vec2> KeySteering::feed(const StickKeys& keys, bool adCovers,
                                           bool pointerHolds) {
    const bool held = keys.any() && !adCovers && !pointerHolds;
    const bool stopped = steering_ && !held;
    steering_ = held;
    if (held) return stickFromKeys(keys);
    // steering_ is already false here, so the zero goes out once and the next idle call returns
    // nothing.
    if (stopped && !pointerHolds) return glm::vec2(0.0f);
    return std::nullopt;
}

GameObject* findButtonCalling(const World& world, std::string_view operation) {
    GameObject* found = nullptr;
    world.forEachObject([&](GameObject& o) {
        if (found != nullptr || !o.activeInHierarchy()) return;
        for (const Button* b : o.getComponents<Button>()) {
            if (usable(world, o, *b) && callsOperation(b->onClick, operation)) {
                found = &o;
                return;
            }
        }
    });
    return found;
}

GameObject* findEscapeTarget(const World& world) {
    if (GameObject* resume = findButtonCalling(world, "Resume")) return resume;
    if (GameObject* pause = findButtonCalling(world, "Pause")) return pause;
    GameObject* named = nullptr;
    world.forEachObject([&](GameObject& o) {
        if (named != nullptr || o.name() != "PauseButton" || !o.activeInHierarchy()) return;
        const Button* b = o.getComponent<Button>();
        if (b != nullptr && usable(world, o, *b)) named = &o;
    });
    return named;
}

}  // namespace ls
