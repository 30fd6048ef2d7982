#pragma once
// The immediate-mode GUI: components draw buttons from their onGui hook, every GUI pass, and
// learn in the same call whether the button was pressed. Rectangles are interface pixels with the
// origin at the top-left corner of the screen, +y down.
//
// The GuiSystem records the buttons of each pass for the front end to draw. Presses come from the
// desktop (clickAt) or headless runs (pressLabel); one queued before a frame's input point is
// armed for that frame's GUI pass and makes the first matching button of the pass return true,
// once. A press no button of that pass takes is dropped with a warning.

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/system.h"
#include "platform/ui/rect.h"

namespace ls {

struct GuiButton {
    Rect rect;
    std::string label;
    bool pressed = false;
};

class GuiSystem : public System {
public:
    // The newest GuiSystem is the one gui::button draws into, until it is destroyed.
    GuiSystem();
    ~GuiSystem() override;
    GuiSystem(const GuiSystem&) = delete;
    GuiSystem& operator=(const GuiSystem&) = delete;
    static GuiSystem* current();

    // The button with this label returns true once at the next GUI pass.
    void pressLabel(std::string label);
    // The button under this point (interface pixels) returns true once at the next GUI pass.
    void clickAt(glm::vec2 position);

    // The buttons of the last finished pass, in drawing order.
    const std::vector<GuiButton>& buttons() const { return buttons_; }

    bool button(const Rect& rect, std::string_view label);

    void input(World& world) override;
    void lateUpdate(World& world) override;  // opens the pass: the onGui hooks run next
    void gui(World& world) override;         // closes it

private:
    std::vector<std::string> pendingLabels_;
    std::vector<std::string> armedLabels_;
    std::optional<glm::vec2> pendingClick_;
    std::optional<glm::vec2> armedClick_;
    std::vector<GuiButton> building_;
    std::vector<GuiButton> buttons_;
    GuiSystem* previous_ = nullptr;
};

// The button under a point (interface pixels), the last drawn winning, or null.
const GuiButton* guiButtonAt(const std::vector<GuiButton>& buttons, glm::vec2 point);

namespace gui {

// Draws a button; true when it was pressed. Outside any GuiSystem it draws nothing and is false.
bool button(const Rect& rect, std::string_view label);

}  // namespace gui

}  // namespace ls
