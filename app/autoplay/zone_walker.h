#pragma once
// The bot's way through an activity's trigger zones: walk the player (through the first active
// Joystick) to the goal zones, nearest first, else every other active zone in turn, never one
// whose entry fails the level; standing in that zone (and in no failing one) press the action
// button when it is up. A level strategy uses it for the parts of its level that are zones.

#include <cstdint>
#include <vector>

#include "app/autoplay/game_view.h"
#include "platform/core/ref.h"

namespace ls {
class GameManager;
class GameObject;
class Runtime;
class Trigger;
}  // namespace ls

namespace ls::autoplay {

class ZoneWalker {
public:
    explicit ZoneWalker(Runtime& rt) : rt_(rt) {}

    // One frame of walking to zones and pressing the action button in them; steps the world
    // (a press steps it too).
    void play(GameManager& game, GameObject& activity);
    // Forgets the zones tried so far (a new attempt at the level).
    void reset();

private:
    bool pressAction(GameManager& game, const std::vector<Zone>& zones, glm::vec3 at);
    void walkOn(const std::vector<Zone>& zones, GameObject& player);
    Ref<Trigger> choose(const std::vector<Zone>& zones, glm::vec3 from);
    double gameTime() const;

    Runtime& rt_;
    Ref<Trigger> target_;
    std::vector<Ref<Trigger>> tried_;
    double arrivedAt_ = -1;
    double idleUntil_ = -1;
    std::vector<const Trigger*> idleZones_;
};

}  // namespace ls::autoplay
