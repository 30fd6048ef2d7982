#pragma once
// Keyboard controls of the desktop: W/A/S/D or the arrow keys push the on-screen joystick, as a
// thumb would (up is forward), and Escape presses the pause button when one is up.
//
// The pause button is the first Button, active and interactable, whose click calls an operation
// named Pause (`GameManager.Pause`, `PauseMenu.Pause`, ...); failing that, an active object named
// "PauseButton". When no pause button is up, Escape presses a button that calls Resume the same
// way (the pause menu's), so Escape toggles the pause.

#include <glm/glm.hpp>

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

// The first active, interactable button whose click list calls `Type.<operation>`, or null.
GameObject* findButtonCalling(const World& world, std::string_view operation);
// What Escape presses: the pause button, else the resume button, else null.
GameObject* findEscapeTarget(const World& world);

}  // namespace ls
