#pragma once
// `walk OBJECT to OBJECT`: steers a character through the on-screen controls. Each frame the
// first active Joystick is pushed towards the target, as seen from where the character is, until
// the character stands within kWalkArrivalDistance of it (horizontally); then the input goes back
// to zero.

#include <string>

namespace ls {
class GameObject;
class Runtime;
}  // namespace ls

namespace ls::scenario {

inline constexpr float kWalkArrivalDistance = 0.2f;

struct WalkResult {
    bool arrived = false;
    std::string found;  // where it ended up when it did not arrive
};

WalkResult walkTo(Runtime& runtime, GameObject& character, GameObject& target, int maxFrames);

}  // namespace ls::scenario
