#pragma once
// Keyboard and pointer controls of the desktop: W/A/S/D or the arrow keys push the on-screen
// joystick, as a thumb would (up is forward); so does holding the pointer down on the stick and
// dragging it from its centre (runtime/pointer_input.h). Escape presses the pause button when one
// is up.
//
// A button is *up* when it is active and interactable and nothing covers it: the topmost element
// at its centre is the button or something on it. Escape presses, in this order, the button up
// whose click calls an operation named Resume (the pause menu's `GameManager.Resume`), the one
// that calls Pause (`GameManager.Pause`, `PauseMenu.Pause`, ...), or an object named
// "PauseButton" that is up. So Escape toggles the pause, and never presses a pause button hidden
// under the pause menu.

#include <glm/glm.hpp>

#include <optional>
#include <string_view>

namespace ls {

class GameObject;
class World;

struct StickKeys {
    bool up = false, down = false, left = false, right = false;
    bool any() const { return up || down || left || right; }
};

// The joystick input for the keys held: each axis -1, 0 or 1, diagonals of length 1.
glm::vec2 stickFromKeys(const StickKeys& keys);

// The keys' hold on the stick from frame to frame. They push it while held, unless a pointer
// holds it or a full-screen ad covers the game, and let it back to the centre once when they
// stop; when they stop because a pointer took the stick over, the pointer's push stands.
class KeySteering {
public:
    // The input to give the stick this frame, or nothing to leave it as it is.
    std::optional<glm::vec2> feed(const StickKeys& keys, bool adCovers, bool pointerHolds);

private:
    bool steering_ = false;  // the keys steered the stick last frame
};

// The first button up whose click list calls `Type.<operation>`, or null.
GameObject* findButtonCalling(const World& world, std::string_view operation);
// What Escape presses: the resume button, else the pause button, else null.
GameObject* findEscapeTarget(const World& world);

}  // namespace ls
