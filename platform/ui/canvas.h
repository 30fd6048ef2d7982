#pragma once
// The layout of the screen overlay: canvases, element rectangles and canvas groups.
//
// Canvas space: reference units, origin at the centre of the canvas, +y up. An element's anchored
// position is its centre relative to its parent's centre (for a child of the canvas object: the
// canvas centre), and it is kept as the x, y of the object's local transform position, so the
// transform's position equals the canvas-space position as long as the canvas object itself sits
// at the origin unrotated and unscaled (2D colliders on widgets rely on this). A canvas covers the
// whole screen; one reference unit is scaleFactor() screen pixels.

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/ui/rect.h"

namespace ls {

// The screen size in pixels: the device's when services are installed, else 1280 × 720.
glm::vec2 screenSize();
// A window position (pixels from the top-left corner, as windowing systems give them) in screen
// space (from the bottom-left corner).
inline glm::vec2 screenFromWindow(glm::vec2 window) {
    return {window.x, screenSize().y - window.y};
}

class Canvas : public Component {
public:
    static constexpr float kDefaultReferenceHeight = 720.0f;

    // The fixed scale factor when one was given, else screen height / referenceHeight.
    float scaleFactor() const;
    // A factor > 0 fixes the scale; 0 goes back to deriving it from the screen height.
    void setScaleFactor(float factor);
    float referenceHeight() const { return referenceHeight_; }
    // Ignores (with a warning) heights that are not positive.
    void setReferenceHeight(float height);

    // The nearest canvas on `obj` or one of its ancestors, or null.
    static Canvas* of(const GameObject& obj);

private:
    float fixedScaleFactor_ = 0.0f;
    float referenceHeight_ = kDefaultReferenceHeight;
};

class UiRect : public Component {
public:
    glm::vec2 anchoredPosition() const;
    void setAnchoredPosition(glm::vec2 position);
    glm::vec2 size() const { return size_; }
    void setSize(glm::vec2 size) { size_ = size; }

    // The centre in canvas space: the anchored positions (local x, y) summed up to the canvas.
    glm::vec2 canvasPosition() const;
    // The rectangle on the screen in pixels (origin bottom-left, +y up). An element under no
    // canvas is laid out as if on a canvas of scale 1.
    Rect screenRect() const;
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
    float alpha = 1.0f;
    bool blocksRaycasts = true;

    // The product of the alphas of the enabled groups on `obj` and its ancestors.
    static float effectiveAlpha(const GameObject& obj);
    // True when an enabled group on `obj` or an ancestor has blocksRaycasts off: pointer rays
    // pass through the object and it receives no pointer events.
    static bool raysPassThrough(const GameObject& obj);
};

}  // namespace ls
