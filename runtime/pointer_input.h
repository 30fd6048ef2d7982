#pragma once
// The one path every pointer on the game's screen takes, whoever reports it: the window's mouse
// and fingers, `play --tap`, the scenario runner's taps, drags and pointer steps, and the random
// player's fingers. So a scenario cannot pass a tap that a player's click would not.
//
// A press goes to the first of these that is there:
//   1. a full-screen ad covering the game: it takes every press, and a press on its enabled
//      control (Close, Skip) acts on the ad, once;
//   2. an immediate-mode button: it is pressed when the pointer is released over the same button;
//   3. an on-screen joystick (the topmost element there, or an ancestor, carries an active one):
//      the pointer takes hold of it and steers it until it lifts, wherever it moves meanwhile;
//   4. the canvases, through the event system, as that pointer.
// The pointer keeps what took its press until it lifts. Each pointer (the mouse is 0, each finger
// its own) goes its own way: one thumb can hold the stick while the other presses a button.

#include <glm/glm.hpp>

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/core/ref.h"
#include "platform/sdk/sdk_state.h"
#include "platform/ui/rect.h"

namespace ls {

class EventSystem;
class GuiSystem;
class Joystick;
class World;

class PointerInput {
public:
    enum class Taker { Ad, Gui, Stick, Canvas };

    PointerInput(World& world, EventSystem& events, GuiSystem& gui)
        : world_(world), events_(events), gui_(gui) {}

    // Pointer `id` at a screen point (pixels, origin bottom-left, +y up). Returns what took it.
    Taker down(int id, glm::vec2 screenPoint);
    void move(int id, glm::vec2 screenPoint);
    void up(int id, glm::vec2 screenPoint);
    // Lets go of everything (the window lost focus): sticks back to the centre, presses lifted.
    void cancelAll();

    // Whether some pointer holds a joystick (the keys leave it alone then).
    bool holdsStick() const;
    bool isDown(int id) const { return held_.contains(id); }
    // Whether a full-screen ad covers the game (it takes every press, and the keys).
    bool adCovers() const;
    // Escape on a full-screen ad: acts on its control when that is enabled. False when no ad is up.
    bool escapeAd();
    // What would take a press at a screen point before the canvases: "a full-screen ad", "the GUI
    // button \"LABEL\"", or empty when the canvases would get it.
    std::string takenBeforeCanvases(glm::vec2 screenPoint) const;

    // Told what a press did besides reaching the canvases (a recorder writes it down): an act on a
    // full-screen ad, an immediate-mode button pressed.
    std::function<void(sdk::AdAction)> onAdAction;
    std::function<void(const std::string& label)> onGuiPress;

private:
    struct Held {
        Taker taker = Taker::Canvas;
        Ref<Joystick> stick;    // Stick: the joystick this pointer steers
        glm::vec2 guiPress{0};  // Gui: where the press began (interface pixels)
        glm::vec2 at{0.0f};
    };
    // The SDK stand-ins, when the world has them.
    sdk::Sdks* sdks() const;
    // Acts on the top full-screen ad when the press (top-down pixels) lands on its enabled
    // control, or when `anywhere` (Escape). False when no ad is up.
    bool pressAd(std::optional<glm::vec2> point);
    void steer(Joystick& stick, glm::vec2 screenPoint) const;
    bool steered(const Joystick& stick) const;  // by some pointer down

    World& world_;
    EventSystem& events_;
    GuiSystem& gui_;
    std::map<int, Held> held_;
    std::optional<double> actedOn_;  // the ad acted on (its opening time): one act each
};

// The joystick a pointer takes hold of at a screen point: the topmost element there, when it or
// an ancestor carries an active joystick; else null.
Joystick* joystickAt(const World& world, glm::vec2 screenPoint);
// The stick input for a pointer at `point` on a stick laid out at `rect` (screen space): the
// offset from its centre over half its size, at most 1 long.
glm::vec2 stickFromPointer(const Rect& rect, glm::vec2 point);

}  // namespace ls
