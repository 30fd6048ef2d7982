#pragma once
// On-screen movement controls: two axes in -1..1. Whatever steers the player sets them (the
// desktop keyboard, the scenario runner's `walk`); characters and vehicles read them. An
// inactive or disabled joystick reads zero.

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/data/bind.h"

namespace ls {

class Joystick : public Component {
public:
    LS_BINDABLE(Joystick);
    static constexpr bool kListedByWorld = true;  // looked for every frame by what it steers
    float horizontal() const { return live() ? input_.x : 0.0f; }
    float vertical() const { return live() ? input_.y : 0.0f; }
    glm::vec2 input() const { return {horizontal(), vertical()}; }
    // What was last set, also while it reads zero (inactive).
    glm::vec2 heldInput() const { return input_; }
    // Each axis is clamped to -1..1.
    void setInput(glm::vec2 input) {
        input_ = glm::clamp(input, glm::vec2(-1.0f), glm::vec2(1.0f));
    }

    // The first active joystick in the world (hierarchy pre-order), or null.
    static Joystick* findActive(const World& world);

private:
    bool live() const;
    glm::vec2 input_{0.0f};
};

}  // namespace ls
