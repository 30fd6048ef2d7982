#pragma once
// `walk OBJECT to OBJECT`: steers a character through the on-screen controls. Each frame the
// first active Joystick is pushed the way that walks the character towards the target, given the
// camera that shows it (ThirdPersonCharacter::pushFor), until the character stands within
// kWalkArrivalDistance of it (horizontally), or stands pressed against it (the target's own
// collider holds it back: a walk up to a person or a table); then the input goes back to zero.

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

// `drive OBJECT at OBJECT for SECONDS`: for that many frames, the first active Joystick is held
// as a driver would to head the vehicle at the (moving) target; then the input goes back to
// zero. Frames in which the vehicle or the target is away (inactive, gone) pass with the stick
// let go.
void driveAt(Runtime& runtime, GameObject& vehicle, GameObject& target, int frames);

}  // namespace ls::scenario
