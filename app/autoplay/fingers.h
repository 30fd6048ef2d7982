#pragma once
// The random player's fingers on the screen: each one pressed at a point, held for a number of
// frames while it slides to other points, then lifted. They go through the game's one pointer
// path (runtime/pointer_input.h), so a finger that lands on the on-screen joystick steers it as a
// thumb would and any other goes to the canvases as a pointer of its own: a thumb on the stick
// and a second finger on a button at once is two fingers here as on a phone.

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace ls {
class PointerInput;
class Runtime;
}  // namespace ls

namespace ls::autoplay {

class Fingers {
public:
    explicit Fingers(Runtime& rt);
    ~Fingers();
    Fingers(const Fingers&) = delete;
    Fingers& operator=(const Fingers&) = delete;

    // Puts a finger down at `at` (screen pixels, origin bottom-left) for `frames` frames.
    void press(glm::vec2 at, int frames);
    // Slides the newest finger still down to `to` over `frames` frames.
    void slideTo(glm::vec2 to, int frames);
    // One frame of the fingers: slides go on, fingers whose time is up are lifted. Call once a
    // frame, before the frame runs.
    void advance();
    // Lifts one finger at random (the first when `pick` is 0) or every finger.
    void liftOne(double pick);
    void liftAll();
    // The window lost its focus: every press is let go of at once, as the desktop does.
    void cancelAll();

    bool anyDown() const { return !down_.empty(); }
    bool holdsStick() const;

private:
    struct Finger {
        int id = 1;
        glm::vec2 at{0.0f};
        glm::vec2 to{0.0f};
        int slideLeft = 0;   // frames of sliding left
        int framesLeft = 1;  // frames until it is lifted
    };
    int freeId() const;

    PointerInput* router_;  // the run's, shared with every other pointer
    std::vector<Finger> down_;
};

}  // namespace ls::autoplay
