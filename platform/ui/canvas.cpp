/*
 * Turns anchors, pivots and reference units into pixel rectangles for a given screen, and combines
 * canvas groups up the object tree into one alpha and one ray setting. Rectangles are computed on
 * demand: screenRectOn calls parentRect, which calls screenRectOn on the nearest UiRect ancestor,
 * until a canvas or the bare screen ends the recursion. No rectangle is stored, so a changed
 * anchor, transform or screen shows in the next call. The anchored position lives in the component
 * until awake and in the transform afterwards.
 */
#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/data/class_builder.h"
#include "platform/services/services.h"

namespace ls {

Rect Screen::safeArea() const {
    const float w = std::max(0.0f, size.x - safeLeft - safeRight);
    const float h = std::max(0.0f, size.y - safeTop - safeBottom);
    // Rect has its origin at the bottom-left, so y starts at the bottom inset; the top inset only
    // shortens the height.
    return {std::min(safeLeft, size.x), std::min(safeBottom, size.y), w, h};
}

Screen Screen::current() {
    if (!hasServices()) return {};
    const Device& device = services().device;
    const SafeInsets& in = device.safeInsets();
    return {{static_cast<float>(device.screenWidth()), static_cast<float>(device.screenHeight())},
            static_cast<float>(in.left),
            static_cast<float>(in.top),
            static_cast<float>(in.right),
            static_cast<float>(in.bottom)};
}

glm::vec2 screenSize() {
    return Screen::current().size;
}

float Canvas::scaleFactorOn(const Screen& screen) const {
    // A fixed factor wins over the match mode and the screen; 0 means none was given.
    if (fixedScaleFactor_ > 0.0f) return fixedScaleFactor_;
    const float byHeight = screen.size.y / referenceHeight_;
    const float byWidth = screen.size.x / referenceWidth_;
    switch (match) {
        case CanvasMatch::Height:
            return byHeight;
        case CanvasMatch::Width:
            return byWidth;
        case CanvasMatch::Fit:
            return std::min(byHeight, byWidth);
        case CanvasMatch::Landscape:
            // On an upright 720 × 1280 screen with reference height 720, byHeight is 1.78 but the
            // width allows 720 / 960 = 0.75, so 0.75 is used. The reference width plays no part in
            // this mode.
            return std::min(byHeight, screen.size.x / (referenceHeight_ * 4.0f / 3.0f));
    }
    return byHeight;
}

void Canvas::setScaleFactor(float factor) {
    // Written as a negated comparison so that NaN, for which every comparison is false, is
    // rejected along with negative values.
    if (!(factor >= 0.0f)) {
        log::warning("Canvas: scale factor {} is negative; using the screen size", factor);
        factor = 0.0f;
    }
    fixedScaleFactor_ = factor;
}

void Canvas::setReferenceHeight(float height) {
    if (!(height > 0.0f)) {
        log::warning("Canvas: reference height {} is not positive; keeping {}", height,
                     referenceHeight_);
        return;
    }
    referenceHeight_ = height;
}

void Canvas::setReferenceWidth(float width) {
    if (!(width > 0.0f)) {
        log::warning("Canvas: reference width {} is not positive; keeping {}", width,
                     referenceWidth_);
        return;
    }
    referenceWidth_ = width;
}

Canvas* Canvas::of(const GameObject& obj) {
    for (const GameObject* o = &obj; o != nullptr; o = o->parent()) {
        if (auto* c = o->getComponent<Canvas>()) return c;
    }
    return nullptr;
}

glm::vec2 UiRect::anchoredPosition() const {
    // Before awake the object may be out of reach, so the stored value answers; afterwards the
    // transform does, and code that moves the transform directly is seen here.
    if (!awake_) return anchored_;
    const glm::vec3 p = gameObject().transform().localPosition();
    return {p.x, p.y};
}

void UiRect::setAnchoredPosition(glm::vec2 position) {
    anchored_ = position;
    anchoredSet_ = true;
    if (!awake_) return;
    Transform& t = gameObject().transform();
    // Only x and y belong to the layout; the z already on the transform is kept.
    t.setLocalPosition({position.x, position.y, t.localPosition().z});
}

void UiRect::awake() {
    awake_ = true;
    Transform& t = gameObject().transform();
    // A position set before awake overrides the transform's; without one, the transform's own x
    // and y stand. The separate flag is needed because (0, 0) is a valid position to have set.
    if (anchoredSet_) {
        t.setLocalPosition({anchored_.x, anchored_.y, t.localPosition().z});
    } else {
        anchored_ = {t.localPosition().x, t.localPosition().y};
    }
}

glm::vec2 UiRect::canvasPosition() const {
    const Screen screen = Screen::current();
    const Canvas* c = canvas();
    const float scale = c != nullptr ? c->scaleFactorOn(screen) : 1.0f;
    return (screenRectOn(screen).center() - screen.size * 0.5f) / scale;
}

namespace {

// `r` less the screen's insets: the part of a full-screen backdrop clear of the notch.
Rect lessInsets(const Rect& r, const Screen& screen) {
    // The insets come off the rectangle's own edges, so it is expected to reach the edges of the
    // screen.
    return {r.x + screen.safeLeft, r.y + screen.safeBottom,
            std::max(0.0f, r.width - screen.safeLeft - screen.safeRight),
            std::max(0.0f, r.height - screen.safeTop - screen.safeBottom)};
}

// How far right `parent`'s children move so that the widest of them (by its own size and
// offset: they are centred) keeps out of the corner clearLeft by clearTop at the top-left of
// `area`, the rectangle they are laid out in.
float clearLeftShift(const UiRect& parent, const Rect& area, float scale) {
    // For an area 400 wide, a widest child of 300, clearLeft 80 and scale 1, room is 50 and the
    // shift 80 - 50 = 30: the child then spans 80 to 380.
    if (parent.clearLeft <= 0.0f) return 0.0f;
    const UiRect* widest = nullptr;
    const GameObject& o = parent.gameObject();
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        const GameObject& child = o.child(i);
        const UiRect* r = child.getComponent<UiRect>();
        if (r != nullptr && child.activeSelf() && (!widest || r->size().x > widest->size().x))
            widest = r;
    }
    if (widest == nullptr) return 0.0f;
    const float top = area.y + area.height * 0.5f +
                      (widest->anchoredPosition().y + widest->size().y * 0.5f) * scale;
    // With +y up, a child whose top is at or under this line passes below the corner and needs no
    // shift. A clearTop of 0 skips that test, as the corner then runs all the way down.
    const float cornerBottom = area.y + area.height - parent.clearTop * scale;
    if (parent.clearTop > 0.0f && top <= cornerBottom) return 0.0f;  // it passes below it
    const float room = std::max(0.0f, (area.width - widest->size().x * scale) * 0.5f);
    // Room is the free space on each side of the centred child. Capping the shift there stops the
    // child at the right edge; a child wider than the area has no room and stays put.
    return std::clamp(parent.clearLeft * scale - room, 0.0f, room);
}

// The rectangle an element is laid out in: its nearest UiRect ancestor's, or the canvas' (the
// safe area unless the element ignores it), moved by the objects without a UiRect in between.
// An element in one that ignores the safe area (a backdrop) keeps out of the insets itself,
// unless it ignores them too: a panel's content centres in the safe area over its backdrop.
Rect parentRect(const UiRect& element, const Screen& screen, float scale) {
    glm::vec2 shift{0.0f};
    for (const GameObject* o = element.gameObject().parent(); o != nullptr; o = o->parent()) {
        Rect r;
        // The canvas is tested first, so an object carrying both a Canvas and a UiRect acts as the
        // canvas and its own rectangle is not used.
        if (o->getComponent<Canvas>() != nullptr) {
            r = element.ignoreSafeArea ? screen.full() : screen.safeArea();
        } else if (const UiRect* rect = o->getComponent<UiRect>()) {
            r = rect->screenRectOn(screen);
            if (rect->ignoreSafeArea && !element.ignoreSafeArea) r = lessInsets(r, screen);
            r.x += clearLeftShift(*rect, r, scale);
        } else {
            const glm::vec3 p = o->transform().localPosition();
            // Offsets of objects without a UiRect add up on the way and are applied to the
            // rectangle found at the end; they are in reference units, hence the scale.
            shift += glm::vec2(p.x, p.y) * scale;
            continue;
        }
        return {r.x + shift.x, r.y + shift.y, r.width, r.height};
    }
    const Rect r = screen.full();  // under no canvas: the screen
    return {r.x + shift.x, r.y + shift.y, r.width, r.height};
}

}  // namespace

// Example along x: a parent 1000 wide from 0, anchors 0 and 1, size -40, pivot 0.5, scale 1. The
// span is 1000, the width 960, the pivot point 500 and the left edge 500 - 480 = 20, which leaves
// 20 clear at each end.
Rect UiRect::screenRectOn(const Screen& screen) const {
    const Canvas* c = canvas();
    const float scale = c != nullptr ? c->scaleFactorOn(screen) : 1.0f;
    const Rect parent = parentRect(*this, screen, scale);
    const glm::vec2 origin = parent.min();
    const glm::vec2 extent{parent.width, parent.height};
    const glm::vec2 lo = origin + extent * anchorMin;
    const glm::vec2 span = extent * (anchorMax - anchorMin);
    // A negative size larger than the span gives an empty rectangle rather than an inverted one.
    const glm::vec2 px = glm::max(span + size_ * scale, glm::vec2(0.0f));
    const glm::vec2 at = lo + span * pivot + anchoredPosition() * scale;
    const glm::vec2 corner = at - px * pivot;
    return {corner.x, corner.y, px.x, px.y};
}

float CanvasGroup::effectiveAlpha(const GameObject& obj) {
    float a = 1.0f;
    for (const GameObject* o = &obj; o != nullptr; o = o->parent()) {
        for (const CanvasGroup* g : o->getComponents<CanvasGroup>()) {
            if (g->enabled()) a *= g->alpha;
        }
    }
    return a;
}

// One enabled group with blocksRaycasts off is enough; a group nearer to the object cannot turn
// rays back on.
bool CanvasGroup::raysPassThrough(const GameObject& obj) {
    for (const GameObject* o = &obj; o != nullptr; o = o->parent()) {
        for (const CanvasGroup* g : o->getComponents<CanvasGroup>()) {
            if (g->enabled() && !g->blocksRaycasts) return true;
        }
    }
    return false;
}

void Canvas::bind(ClassBuilder<Canvas>& b) {
    b.field("scaleFactor", &Self::scaleFactor, &Self::setScaleFactor)
        .field("referenceHeight", &Self::referenceHeight, &Self::setReferenceHeight)
        .field("referenceWidth", &Self::referenceWidth, &Self::setReferenceWidth)
        .field(LS_NAMED(match));
}

void UiRect::bind(ClassBuilder<UiRect>& b) {
    // Bound through the accessors, so a position written before awake is held back and one written
    // later reaches the transform.
    b.field("anchoredPosition", &Self::anchoredPosition, &Self::setAnchoredPosition)
        .field("size", &Self::size, &Self::setSize)
        .field(LS_NAMED(anchorMin))
        .field(LS_NAMED(anchorMax))
        .field(LS_NAMED(pivot))
        .field(LS_NAMED(ignoreSafeArea))
        .field(LS_NAMED(clearLeft))
        .field(LS_NAMED(clearTop));
}

void CanvasGroup::bind(ClassBuilder<CanvasGroup>& b) {
    b.field(LS_NAMED(alpha)).field(LS_NAMED(blocksRaycasts));
}

}  // namespace ls
