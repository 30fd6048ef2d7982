#pragma once
// Pointers on the game's canvases, from the mouse and from fingers: each pointer (the mouse is
// pointer 0, each finger its own) that goes down on an on-screen joystick takes hold of it and
// steers it until it lifts, wherever it moves meanwhile; any other pointer goes to the event
// system as its own pointer. So one thumb can hold the stick while the other presses a button.

#include <glm/glm.hpp>

#include <map>

#include "platform/core/ref.h"

namespace ls {

class EventSystem;
class Joystick;
class World;

class PointerRouter {
public:
    PointerRouter(World& world, EventSystem& events) : world_(world), events_(events) {}

    void down(int id, glm::vec2 screenPoint);
    void move(int id, glm::vec2 screenPoint);
    void up(int id, glm::vec2 screenPoint);
    // Lets go of everything (the window lost focus): sticks back to the centre, presses lifted.
    void cancelAll();

    // Whether some pointer holds a joystick (the keys leave it alone then).
    bool holdsStick() const;
    bool isDown(int id) const { return held_.contains(id); }

private:
    struct Held {
        Ref<Joystick> stick;  // set when this pointer steers a joystick
        glm::vec2 at{0.0f};
    };
    void steer(Joystick& stick, glm::vec2 screenPoint) const;

    World& world_;
    EventSystem& events_;
    std::map<int, Held> held_;
};

}  // namespace ls
