#pragma once
// The layout of the screen overlay: canvases, element rectangles and canvas groups.
//
// Canvas space: reference units, +y up; one reference unit is scaleFactor() screen pixels. A
// canvas covers the whole screen and lays its elements out in the screen's safe area (elements
// that set ignoreSafeArea use the whole screen: backdrops, dimming layers; what lies in them
// keeps to the safe area again unless it ignores it too).
//
// An element's rectangle follows from its parent's (the canvas' for a child of the canvas
// object): its anchors (anchorMin, anchorMax) mark points of the parent as fractions of its size
// (0, 0 bottom-left; 1, 1 top-right); its pivot is a point of the element in the same fractions;
// its anchored position is how far, in reference units, the pivot sits from the anchor point (the
// point between the anchors at the pivot's fractions); along an axis where the two anchors are
// apart, the element spans the distance between them plus its size (0 fills it exactly, -40
// keeps 20 units clear at each end). The defaults (anchors and pivot at 0.5, 0.5) make the
// anchored position the offset of the element's centre from its parent's centre.
//
// The anchored position is kept as the x, y of the object's local transform position, so for
// elements anchored at their parents' centres all the way up the transform's position equals the
// canvas-space position (as long as the canvas object sits at the origin unrotated and unscaled):
// 2D colliders on widgets rely on this. An object without a UiRect between two elements passes
// its parent's rectangle on, moved by its local position. An element that keeps its children
// clear of its left edge (clearLeft) lays them out moved right on a narrow screen.

#include <glm/glm.hpp>

#include <string_view>
#include <utility>

#include "platform/core/component.h"
#include "platform/data/bind.h"
#include "platform/ui/rect.h"

namespace ls {

// The screen widgets are laid out on: its size in pixels and the insets of its safe area.
struct Screen {
    glm::vec2 size{1280.0f, 720.0f};
    float safeLeft = 0, safeTop = 0, safeRight = 0, safeBottom = 0;

    Rect full() const { return {0, 0, size.x, size.y}; }
    // The full screen less the insets (never less than nothing).
    Rect safeArea() const;
    // The device's screen when services are installed, else 1280 × 720 with no insets.
    static Screen current();
};

// The screen size in pixels: the device's when services are installed, else 1280 × 720.
glm::vec2 screenSize();
// A window position (pixels from the top-left corner, as windowing systems give them) in screen
// space (from the bottom-left corner).
inline glm::vec2 screenFromWindow(glm::vec2 window) {
    return {window.x, screenSize().y - window.y};
}

// How a canvas turns screen pixels into reference units: so that the screen's height is the
// reference height, its width the reference width, or the whole reference resolution fits; or,
// the default, for a layout made for landscape screens from 4:3 to 21:9: the screen's height is
// the reference height, and a narrower screen (a phone turned upright, a window stood on end)
// holds at least a 4:3 screen's width, 4/3 of the reference height, so whatever fits across a
// 4:3 screen fits across it too.
#define LS_CANVAS_MATCHES(X) X(Height, 0) X(Width, 1) X(Fit, 2) X(Landscape, 3)
enum class CanvasMatch { LS_CANVAS_MATCHES(LS_ENUM_VALUE) };
inline constexpr std::pair<std::string_view, int> kCanvasMatchNames[] = {
    LS_CANVAS_MATCHES(LS_ENUM_NAME)};

class Canvas : public Component {
public:
    LS_BINDABLE(Canvas);
    // Painted every frame: the World keeps the enabled ones at hand.
    static constexpr bool kListedByWorld = true;
    static constexpr float kDefaultReferenceHeight = 720.0f;
    static constexpr float kDefaultReferenceWidth = 1280.0f;

    CanvasMatch match = CanvasMatch::Landscape;

    // The fixed scale factor when one was given, else derived from the screen by `match`.
    float scaleFactor() const { return scaleFactorOn(Screen::current()); }
    float scaleFactorOn(const Screen& screen) const;
    // A factor > 0 fixes the scale; 0 goes back to deriving it from the screen.
    void setScaleFactor(float factor);
    float referenceHeight() const { return referenceHeight_; }
    float referenceWidth() const { return referenceWidth_; }
    // Ignore (with a warning) sizes that are not positive.
    void setReferenceHeight(float height);
    void setReferenceWidth(float width);

    // The nearest canvas on `obj` or one of its ancestors, or null.
    static Canvas* of(const GameObject& obj);

private:
    float fixedScaleFactor_ = 0.0f;
    float referenceHeight_ = kDefaultReferenceHeight;
    float referenceWidth_ = kDefaultReferenceWidth;
};

class UiRect : public Component {
public:
    LS_BINDABLE(UiRect);
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    // Laid out on the whole screen (as a child of the canvas) or in the whole of its parent (in
    // an element that ignores it too) rather than in the part clear of the safe area's insets:
    // backdrops and dimming layers. Elements inside one that do not ignore it keep out of the
    // insets by themselves.
    bool ignoreSafeArea = false;
    // A corner its children keep out of, in reference units: clearLeft wide along its left edge
    // and clearTop down from its top (0: all the way down). They stay centred where there is room;
    // where the widest of them (a card, centred) would reach into the corner they move right
    // together, as little as keeps it clear (and no further than the right edge allows). A
    // panel's backdrop keeps its card clear of the banner shown in its top-left corner on a narrow
    // screen.
    float clearLeft = 0.0f;
    float clearTop = 0.0f;

    glm::vec2 anchoredPosition() const;
    void setAnchoredPosition(glm::vec2 position);
    glm::vec2 size() const { return size_; }
    void setSize(glm::vec2 size) { size_ = size; }

    // The centre in canvas space: reference units from the screen's centre.
    glm::vec2 canvasPosition() const;
    // The rectangle on the screen in pixels (origin bottom-left, +y up). An element under no
    // canvas is laid out as if on a canvas of scale 1.
    Rect screenRect() const { return screenRectOn(Screen::current()); }
    // The same on a given screen (the layout check lays scenes out on screens of its own).
    Rect screenRectOn(const Screen& screen) const;
    Canvas* canvas() const { return Canvas::of(gameObject()); }

    void awake() override;

private:
    // Until the component is awake its object may not be reachable yet: the value waits here.
    glm::vec2 anchored_{0.0f};
    glm::vec2 size_{100.0f, 100.0f};
    bool anchoredSet_ = false;
    bool awake_ = false;
};

// Transparency and pointer blocking for an object and everything below it.
class CanvasGroup : public Component {
public:
    LS_BINDABLE(CanvasGroup);
    float alpha = 1.0f;
    bool blocksRaycasts = true;

    // The product of the alphas of the enabled groups on `obj` and its ancestors.
    static float effectiveAlpha(const GameObject& obj);
    // True when an enabled group on `obj` or an ancestor has blocksRaycasts off: pointer rays
    // pass through the object and it receives no pointer events.
    static bool raysPassThrough(const GameObject& obj);
};

}  // namespace ls
