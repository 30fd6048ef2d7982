#pragma once
// The game's interface as paint commands: every canvas element that is active in hierarchy,
// in the order the event system hit-tests them (hierarchy pre-order, the objects kept across
// loads over the scene), so what is drawn on top is what the pointer reaches. Then the buttons
// of the last immediate-mode GUI pass over all of it.
//
// Looks: an Image draws its sprite's style (desktop/skin.h) in its colour times its sprite's
// colour, with the sprite's icon; a flat sprite fills its rectangle (or shows the sprite's
// picture when it has one that loads) and a Button tints it (hovered lightened 15% towards
// white, pressed 0.78, not interactable 0.78 at half alpha); a Button without an Image draws a
// plain face; a label on a pressed raised button sinks with it; a Slider draws its track, its fill
// up to the value and, when the player can move it, a knob; a Joystick draws its knob where its
// input pushes it; Text is centred in its rectangle. Canvas-group alphas multiply everything below
// them.

#include <glm/glm.hpp>

#include <vector>

#include "desktop/paint.h"
#include "platform/ui/gui.h"

namespace ls {

class World;
class GameObject;

// Where the pointer is, for hover looks.
struct PointerView {
    glm::vec2 position{-1.0f};  // screen pixels, origin bottom-left
    bool inside = false;        // over the window
    bool down = false;
};

// Adds the canvases' elements. A sprite with a picture goes out as an Image command (its colour
// the fallback), any other image as a Fill.
void paintCanvases(const World& world, glm::vec2 screen, const PointerView& pointer,
                   PaintList& out);

// Adds the immediate-mode buttons (their rectangles are already top-down interface pixels).
void paintGuiButtons(const std::vector<GuiButton>& buttons, const PointerView& pointer,
                     glm::vec2 screen, PaintList& out);

// A button's looks: hovered lightens its colour towards white, pressed and not interactable
// multiply it.
struct ButtonTint {
    static constexpr float kHoverLighten = 0.15f;
    static constexpr float kPressed = 0.78f;
    static constexpr float kDisabled = 0.78f;
    static constexpr float kDisabledAlpha = 0.5f;
};

}  // namespace ls
