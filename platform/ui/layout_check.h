#pragma once
// The layout check: a scene's canvases laid out on screens of several shapes, as they are
// authored, looking for what a player would trip over: an element that does not fit on the
// screen, interactable elements that overlap (a press could go to either), an interactable
// element under an area the screen reserves (a banner slot), a label whose text does not fit
// its box, and, on the notched phones, a control or text under the notch (outside the safe area)
// that does not say it ignores the safe area.
//
// What is looked at: the scene as it opens, and for every object hidden at first that holds
// elements, the scene with it shown (a panel over the rest). An element counts when its object
// and every ancestor are active as authored, or are the object shown or above it. Interactable
// elements are those that take pointer events and catch pointer rays; one wholly under a later
// element that catches rays (a panel's backdrop) is out of reach and takes part in nothing.
// Overlaps count within one canvas: the game layers whole canvases itself (a level's canvas
// comes up while the HUD's controls are off).

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/canvas.h"

namespace ls {

class Scene;

struct LayoutScreen {
    std::string name;  // "16:9", or "19.5:9 notch left" for one with an inset
    Screen screen;
};

// 4:3, 16:9, 19.5:9 and 21:9 landscape screens 720 pixels high, and a 9:16 one upright (a
// window stood on end).
std::vector<LayoutScreen> standardLayoutScreens();
// The phone shapes at common phones' pixel sizes, held either way round in landscape: the notch
// inset on the left, then on the right (the 19.5:9 one with a home indicator's inset at the
// bottom); and the 19.5:9 one upright, its notch at the top.
std::vector<LayoutScreen> notchedLayoutScreens();
// Both of the above: what the check lays canvases out on unless told otherwise.
std::vector<LayoutScreen> allLayoutScreens();

struct ReservedArea {
    std::string name;  // "the top-left banner"
    Rect rect;         // screen pixels, origin bottom-left
    // Up whenever the object shown is: nothing of it may show under the area either (a panel's
    // card under the banner that opens with it), not only its controls.
    bool coversShown = false;
};

struct LayoutOptions {
    std::vector<LayoutScreen> screens = allLayoutScreens();
    // Areas of `screen` that no interactable element may reach into; `shown` is the object shown
    // over the scene, or null for the scene as it opens.
    std::function<std::vector<ReservedArea>(const GameObject* shown, const Screen& screen)>
        reserved;
    // Elements that take the pointer without a pointer handler (a joystick the front end
    // steers itself).
    std::function<bool(const GameObject&)> alsoInteractable;
};

struct LayoutProblem {
    std::string path;  // the object's path
    std::string what;  // what is wrong, and on which screens
};

std::vector<LayoutProblem> checkLayout(const Scene& scene, const LayoutOptions& options);

}  // namespace ls
