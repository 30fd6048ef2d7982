#pragma once
// How the bot plays one level. The bot does what every level shares — the objective panel, the
// cutscene skip button, the win and fail panels, ads, restarts and skips — and hands each other
// frame to the level's strategy, which plays the level's own part through the input a person
// has: the joystick, taps, holds and drags on what is on screen.
//
// Each level's strategy lives in its own file under levels/ and is found by the name of the
// activity's root object; an activity without one is played by the zone walker alone.

#include <memory>
#include <string_view>

#include <glm/glm.hpp>

namespace ls {
class GameManager;
class GameObject;
class Runtime;
}  // namespace ls

namespace ls::autoplay {

class ZoneWalker;

// What a strategy plays with in one frame.
struct LevelContext {
    Runtime& rt;
    GameManager& game;
    GameObject& activity;
    ZoneWalker& zones;

    double gameTime() const;
    // A tap on a button (press and release in one frame), then the frame that delivers it.
    // False (and no frame) when a person could not press it now.
    bool tap(GameObject& button);
    // Pointer down on `item`, moves in `steps` frames to the screen point `to`, stays `holdSeconds`
    // of game time there, then up. Runs those frames.
    void drag(GameObject& item, glm::vec2 to, int steps, double holdSeconds);
    // One frame of pushing the joystick the way that walks the player towards `target` (world
    // space, seen from above), given the camera that shows her; true once she stands within
    // `within` units of it.
    bool walkTowards(glm::vec3 target, float within = 0.3f);
    // One frame with nothing pressed.
    void idle();
};

class LevelStrategy {
public:
    virtual ~LevelStrategy() = default;
    // Plays one frame (or more) of the level while no panel is up; must step the world.
    virtual void play(LevelContext& level) = 0;
    // A restart begins a new attempt at the level.
    virtual void restart() {}
};

// The strategy for the activity named `activityName`, or null for the zone walker.
std::unique_ptr<LevelStrategy> strategyFor(std::string_view activityName);

}  // namespace ls::autoplay
