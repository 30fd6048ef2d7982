/*
 * Walks the canvases' object trees and appends paint commands, parents before children, so that
 * later commands lie over earlier ones. The hovered button is found once by a raycast and passed
 * down the walk, where it decides how each button looks. Screen rectangles have their origin at
 * the bottom; they are flipped to top-down once per element, and the painters below work in
 * flipped coordinates. The immediate-mode buttons have a separate entry point, which must be
 * called after the canvases for them to lie on top.
 */
#include "desktop/ui_layer.h"

#include "desktop/skin.h"

#include <algorithm>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/joystick.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphics.h"
#include "platform/ui/slider.h"

namespace ls {

namespace {

constexpr glm::vec4 kButtonFace{0.93f, 0.93f, 0.95f, 1.0f};
constexpr glm::vec4 kSliderTrack{0.15f, 0.15f, 0.18f, 0.55f};
constexpr glm::vec4 kSliderFill{0.30f, 0.72f, 0.45f, 1.0f};
constexpr glm::vec4 kKnob{0.98f, 0.98f, 0.98f, 1.0f};

// The button that takes the pointer's click on `hit`: the nearest one on it or above.
const Button* buttonFor(const GameObject* hit) {
    // Climbing from the hit object lets a label or icon inside a button light up the whole button.
    // A disabled Button component is passed over and the search goes on above it.
    for (const GameObject* o = hit; o != nullptr; o = o->parent()) {
        if (const auto* b = o->getComponent<Button>(); b != nullptr && b->isActiveAndEnabled())
            return b;
    }
    return nullptr;
}

// How a button's state changes its colours: multiplied, then lightened towards white.
struct ButtonLook {
    glm::vec4 multiply{1.0f};
    float lighten = 0.0f;
    glm::vec4 operator()(glm::vec4 c) const {
        // Lightening leaves alpha alone. A hovered channel of 0.93 becomes 0.93 + 0.07 * 0.15 =
        // 0.9405.
        c *= multiply;
        return {glm::mix(glm::vec3(c), glm::vec3(1.0f), lighten), c.a};
    }
};

// The order of the tests is the precedence: not interactable beats pressed, and pressed beats
// hovered. This look serves buttons without an image; widgetState makes the same choice for those
// with one, so the two must keep the same order.
ButtonLook buttonLook(const Button& b, const Button* hovered) {
    if (!b.interactable) {
        return {{ButtonTint::kDisabled, ButtonTint::kDisabled, ButtonTint::kDisabled,
                 ButtonTint::kDisabledAlpha}};
    }
    if (b.isPressed())
        return {{ButtonTint::kPressed, ButtonTint::kPressed, ButtonTint::kPressed, 1}};
    if (&b == hovered) return {glm::vec4(1.0f), ButtonTint::kHoverLighten};
    return {};
}

WidgetState widgetState(const Button& b, const Button* hovered) {
    if (!b.interactable) return WidgetState::Disabled;
    if (b.isPressed()) return WidgetState::Pressed;
    if (&b == hovered) return WidgetState::Hovered;
    return WidgetState::Normal;
}

// How far the face under a label sank: a label on a pressed raised button goes down with it.
float sunkBy(const GameObject& o) {
    for (const GameObject* p = &o; p != nullptr; p = p->parent()) {
        const Button* b = p->getComponent<Button>();
        const Image* image = p->getComponent<Image>();
        // The search begins at the label's own object and passes over those lacking a button or a
        // sprite. The first object with both settles the answer, even when it is not pressed, so a
        // label never follows a button further out.
        if (b == nullptr || image == nullptr || image->sprite == nullptr) continue;
        const SpriteStyle style = image->sprite->style;
        if (!b->isPressed() || (style != SpriteStyle::Button && style != SpriteStyle::Round))
            return 0.0f;
        if (const UiRect* rect = p->getComponent<UiRect>()) return pressDepth(rect->screenRect());
        return 0.0f;
    }
    return 0.0f;
}

glm::vec4 withAlpha(glm::vec4 c, float alpha) {
    return {c.r, c.g, c.b, c.a * alpha};
}

void paintSlider(const Slider& slider, const Rect& r, float alpha, PaintList& out) {
    const bool vertical = slider.direction == SliderDirection::BottomToTop ||
                          slider.direction == SliderDirection::TopToBottom;
    // Keeps the fill and the knob's centre on the track whatever value comes in.
    const float t = std::clamp(slider.normalizedValue(), 0.0f, 1.0f);
    Rect track = r;
    if (vertical) {
        // The track takes 40% of the cross size, at least 4 pixels, and is centred: a slider 20
        // wide gets a track 8 wide, 6 in from the side.
        track.width = std::max(4.0f, r.width * 0.4f);
        track.x = r.x + (r.width - track.width) * 0.5f;
    } else {
        track.height = std::max(4.0f, r.height * 0.4f);
        track.y = r.y + (r.height - track.height) * 0.5f;
    }
    const float round = std::min(track.width, track.height) * 0.5f;
    out.push_back({.kind = PaintKind::Fill,
                   .rect = track,
                   .color = withAlpha(kSliderTrack, alpha),
                   .rounding = round});
    Rect fill = track;
    // Has no value until the switch sets it, so a new direction must set the knob as well as the
    // fill.
    glm::vec2 knob;
    switch (slider.direction) {
        case SliderDirection::LeftToRight:
            fill.width = track.width * t;
            knob = {track.x + fill.width, track.y + track.height * 0.5f};
            break;
        case SliderDirection::RightToLeft:
            fill.width = track.width * t;
            // The fill is anchored at the right: on a track from 10 to 110 at 0.3 it is 30 wide
            // and starts at 80, where the knob sits too.
            fill.x = track.x + track.width - fill.width;
            knob = {fill.x, track.y + track.height * 0.5f};
            break;
        case SliderDirection::BottomToTop:  // paint rectangles are top-down: bottom is max y
            fill.height = track.height * t;
            // At 0.25 on a track with y 10 and height 100, the fill is 25 high and starts at y 85.
            fill.y = track.y + track.height - fill.height;
            knob = {track.x + track.width * 0.5f, fill.y};
            break;
        case SliderDirection::TopToBottom:
            fill.height = track.height * t;
            knob = {track.x + track.width * 0.5f, track.y + fill.height};
            break;
    }
    const glm::vec4 fillColor = kSliderFill;
    // At the empty end of the slider no fill command is sent.
    if (fill.width > 0.0f && fill.height > 0.0f) {
        out.push_back({.kind = PaintKind::Fill,
                       .rect = fill,
                       .color = withAlpha(fillColor, alpha),
                       .rounding = round});
    }
    if (!slider.interactable) return;  // a bar the player cannot move shows no knob: a gauge
    // Sized from the whole rectangle and not the narrowed track, so the knob stands out: 18 pixels
    // over a track of 8 when the slider is 20 high.
    const float knobSize = (vertical ? r.width : r.height) * 0.9f;
    out.push_back({.kind = PaintKind::Circle,
                   .rect = {knob.x - knobSize * 0.5f, knob.y - knobSize * 0.5f, knobSize, knobSize},
                   .color = withAlpha(kKnob, alpha)});
}

// The stick's knob, pushed from the centre by its input (top-down: up is towards smaller y).
void paintStick(const Joystick& stick, const Rect& r, float alpha, PaintList& out) {
    const float size = std::min(r.width, r.height) * 0.45f;
    const glm::vec2 input = stick.input();
    // The knob travels half of the space it leaves free, so full input brings it just to the edge:
    // in a square of 100 its size is 45, its centre moves from 50 to 77.5 and its rim reaches 100.
    const glm::vec2 centre{r.x + r.width * 0.5f + input.x * (r.width - size) * 0.5f,
                           r.y + r.height * 0.5f - input.y * (r.height - size) * 0.5f};
    out.push_back({.kind = PaintKind::Circle,
                   .rect = {centre.x - size * 0.5f, centre.y - size * 0.5f, size, size},
                   .color = withAlpha({1, 1, 1, 0.85f}, alpha)});
}

void paintElement(const GameObject& o, glm::vec2 screen, const Button* hovered, PaintList& out) {
    const UiRect* rectComponent = o.getComponent<UiRect>();
    // Returning here skips only this element; paintTree still visits its children, which go
    // through the same tests themselves.
    if (rectComponent == nullptr || Canvas::of(o) == nullptr) return;
    const Canvas* canvas = Canvas::of(o);
    if (!canvas->isActiveAndEnabled()) return;
    const float alpha = CanvasGroup::effectiveAlpha(o);
    if (alpha <= 0.0f) return;
    const Rect r = topDown(rectComponent->screenRect(), screen.y);
    const Button* button = o.getComponent<Button>();
    // A disabled Button component counts as none: an image keeps its normal look, and without an
    // image no face is drawn.
    if (button != nullptr && !button->isActiveAndEnabled()) button = nullptr;
    const ButtonLook look = button != nullptr ? buttonLook(*button, hovered) : ButtonLook{};
    const float unit = canvas->scaleFactor();

    const Image* image = o.getComponent<Image>();
    if (image != nullptr && image->isActiveAndEnabled()) {
        Face face;
        face.sprite = image->sprite.get();
        face.color = image->color;
        if (face.sprite != nullptr) face.color *= face.sprite->color;
        // Leaves out the sprite's colour, which is already multiplied into `color`, so that a
        // picture can be tinted by the image alone.
        face.tint = image->color;
        face.state = button != nullptr ? widgetState(*button, hovered) : WidgetState::Normal;
        face.button = button != nullptr;
        face.unit = unit;
        face.alpha = alpha;
        paintFace(face, r, out);
    } else if (button != nullptr) {
        // Corners grow with the height up to 8 pixels, reached at a height of 40.
        const float rounding = std::min(8.0f, r.height * 0.2f);
        out.push_back({.kind = PaintKind::Fill,
                       .rect = r,
                       .color = withAlpha(look(kButtonFace), alpha),
                       .rounding = rounding});
        // The outline takes only the look's alpha, so its colour stays the same while a button
        // that is not interactable has it at 0.3 instead of 0.6.
        out.push_back({.kind = PaintKind::Outline,
                       .rect = r,
                       .color = withAlpha({0.2f, 0.2f, 0.25f, 0.6f * look.multiply.a}, alpha),
                       .rounding = rounding});
    }
    // These parts are tested one by one, not as alternatives, so one object may have several. Text
    // comes last and lies over the rest of its element.
    if (const Slider* slider = o.getComponent<Slider>();
        slider != nullptr && slider->isActiveAndEnabled()) {
        paintSlider(*slider, r, alpha, out);
    }
    if (const Joystick* stick = o.getComponent<Joystick>();
        stick != nullptr && stick->isActiveAndEnabled()) {
        paintStick(*stick, r, alpha, out);
    }
    if (const Text* text = o.getComponent<Text>();
        text != nullptr && text->isActiveAndEnabled() && !text->text.empty()) {
        Rect at = r;
        // Added, because y grows downwards in paint rectangles. Only the text moves; the element's
        // own rectangle stays put.
        at.y += sunkBy(o);
        out.push_back({.kind = PaintKind::Text,
                       .rect = at,
                       .color = withAlpha(text->color, alpha),
                       .textSize = static_cast<float>(text->fontSize) * unit,
                       .text = text->text,
                       .heading = text->font == TextFont::Heading,
                       .textShadow = text->shadow});
    }
}

// `o` and what lies below it, parents before their children.
void paintTree(const GameObject& o, glm::vec2 screen, const Button* hovered, PaintList& out) {
    // Stops the whole branch, so nothing below an inactive object is visited.
    if (o.isDestroyed() || !o.activeInHierarchy()) return;
    paintElement(o, screen, hovered, out);
    for (std::size_t i = 0; i < o.childCount(); ++i) paintTree(o.child(i), screen, hovered, out);
}

}  // namespace

void paintCanvases(const World& world, glm::vec2 screen, const PointerView& pointer,
                   PaintList& out) {
    const Button* hovered = nullptr;
    // The raycast takes the pointer with its origin at the bottom, unflipped. With the pointer
    // outside the window `hovered` stays null and no button lights up.
    if (pointer.inside) hovered = buttonFor(EventSystem::raycast(world, pointer.position));
    // Only what lies under an enabled canvas is painted: the canvases' trees, those outermost
    // among them, in hierarchy order, are all that is walked.
    std::vector<Canvas*> canvases;
    world.forEachListed<Canvas>([&](Canvas& c) { canvases.push_back(&c); });
    // Trees painted later cover earlier ones, so the order of the walks must be the hierarchy's,
    // whatever order the canvases were listed in.
    std::sort(canvases.begin(), canvases.end(),
              [&](const Canvas* a, const Canvas* b) { return world.comesBefore(*a, *b); });
    // A canvas nested in another is reached by the outer one's walk; starting a second walk from
    // it would paint its elements twice.
    auto underAnother = [&](const Canvas& c) {
        for (const GameObject* p = c.gameObject().parent(); p != nullptr; p = p->parent()) {
            for (const Canvas* other : canvases)
                if (&other->gameObject() == p) return true;
        }
        return false;
    };
    const GameObject* walked = nullptr;  // two canvases on one object: one walk
    for (const Canvas* c : canvases) {
        // Comparing with the last walked object is enough because sorting brings the canvases of
        // one object next to each other.
        if (&c->gameObject() == walked || underAnother(*c)) continue;
        walked = &c->gameObject();
        paintTree(*walked, screen, hovered, out);
    }
}

void paintGuiButtons(const std::vector<GuiButton>& buttons, const PointerView& pointer,
                     glm::vec2 screen, PaintList& out) {
    // The buttons' rectangles are top-down, so the pointer is flipped to match: on a screen 600
    // high, y 100 becomes 500.
    const glm::vec2 point{pointer.position.x, screen.y - pointer.position.y};
    const GuiButton* hovered = pointer.inside ? guiButtonAt(buttons, point) : nullptr;
    for (const GuiButton& b : buttons) {
        glm::vec4 face{0.22f, 0.24f, 0.30f, 0.92f};
        // The darker pressed face needs the pointer to be down and over this button at once;
        // dragging off it restores the plain face.
        if (&b == hovered)
            face = pointer.down ? glm::vec4{0.16f, 0.17f, 0.22f, 0.95f}
                                : glm::vec4{0.30f, 0.34f, 0.44f, 0.95f};
        out.push_back({.kind = PaintKind::Fill, .rect = b.rect, .color = face, .rounding = 4.0f});
        out.push_back({.kind = PaintKind::Outline,
                       .rect = b.rect,
                       .color = {0.75f, 0.78f, 0.85f, 0.8f},
                       .rounding = 4.0f});
        // Text is 45% of the button's height within 11 to 28 pixels: a height of 30 gives 13.5,
        // while 20 would give 9 and is raised to 11.
        out.push_back({.kind = PaintKind::Text,
                       .rect = b.rect,
                       .color = {1, 1, 1, 1},
                       .textSize = std::clamp(b.rect.height * 0.45f, 11.0f, 28.0f),
                       .text = b.label});
    }
}

}  // namespace ls
