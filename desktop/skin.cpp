/*
 * Turns a widget's face into a list of shadows, fills, outlines, images and icons, without drawing
 * anything itself. paintFace picks a painter by the sprite's style; the painter appends its shapes
 * from back to front and the icon goes last, so the order of the list matters. Colours are first
 * changed for the widget's state and then faded by the face's alpha. Nothing is kept between
 * calls, and the list is only added to, never cleared.
 */
#include "desktop/skin.h"

#include <algorithm>

#include "platform/data/assets.h"

namespace ls {

namespace {

glm::vec4 withAlpha(glm::vec4 c, float alpha) {
    return {c.r, c.g, c.b, c.a * alpha};
}

glm::vec4 lighten(glm::vec4 c, float t) {
    return {glm::mix(glm::vec3(c), glm::vec3(1.0f), t), c.a};
}

glm::vec4 darken(glm::vec4 c, float f) {
    return {glm::vec3(c) * f, c.a};
}

// Slightly under 1, so that rounding in multiplied alphas does not make a solid face count as
// see-through.
bool opaque(glm::vec4 c) {
    return c.a >= 0.999f;
}

// Greyed towards its own brightness, and faint.
glm::vec4 disabled(glm::vec4 c) {
    // Pure red has brightness 0.3, so it is pulled three quarters of the way to 0.37 and ends near
    // (0.53, 0.28, 0.28). The added 0.1 lifts black a little too.
    const float grey = glm::dot(glm::vec3(c), glm::vec3(0.3f, 0.59f, 0.11f));
    return {glm::mix(glm::vec3(c), glm::vec3(grey * 0.9f + 0.1f), 0.75f), c.a * 0.6f};
}

// Today's flat looks: a tint by state (ButtonTint in ui_layer.h).
glm::vec4 flatTint(glm::vec4 c, WidgetState state) {
    switch (state) {
        case WidgetState::Disabled:
            return {glm::vec3(c) * 0.78f, c.a * 0.5f};
        case WidgetState::Pressed:
            return {glm::vec3(c) * 0.78f, c.a};
        case WidgetState::Hovered:
            return lighten(c, 0.15f);
        case WidgetState::Normal:
            break;
    }
    return c;
}

void paintFlat(const Face& f, const Rect& r, PaintList& out) {
    // The radius reaches its limit of 8 at a height of 40; a button 30 high gets 6. Faces that are
    // not buttons keep square corners.
    const float rounding = f.button ? std::min(8.0f, r.height * 0.2f) : 0.0f;
    const glm::vec4 color = withAlpha(flatTint(f.color, f.state), f.alpha);
    if (f.sprite != nullptr && !f.sprite->image.empty()) {
        out.push_back({.kind = PaintKind::Image,
                       .rect = r,
                       .color = color,
                       .rounding = rounding,
                       .image = f.sprite->image,
                       .tint = withAlpha(flatTint(f.tint, f.state), f.alpha)});
        return;
    }
    out.push_back({.kind = PaintKind::Fill, .rect = r, .color = color, .rounding = rounding});
}

void paintPanel(const Face& f, const Rect& r, PaintList& out) {
    const float rounding = std::min(22.0f * f.unit, std::min(r.width, r.height) * 0.25f);
    const glm::vec4 face = withAlpha(f.color, f.alpha);
    const float drop = 6.0f * f.unit;
    // A hollow shadow leaves a hole that starts one corner radius inside its own rectangle, which
    // sits `drop` lower than the panel. The hole stays behind the face only if the drop is no
    // larger than the radius. At unit 1, a 200 × 100 panel has radius 22 and drop 6, so it can be
    // hollow; one 20 high has radius 5, and its hole would show 1 below the edge.
    out.push_back({.kind = PaintKind::Shadow,
                   .rect = {r.x, r.y + drop, r.width, r.height},
                   .color = {0, 0, 0, 0.37f * f.alpha * f.color.a},
                   .rounding = rounding,
                   .thickness = 18.0f * f.unit,
                   .hollow = opaque(face) && drop <= rounding});
    out.push_back({.kind = PaintKind::Fill, .rect = r, .color = face, .rounding = rounding});
    out.push_back({.kind = PaintKind::Outline,
                   .rect = r,
                   .color = {1, 1, 1, 0.16f * f.alpha},
                   .rounding = rounding,
                   .thickness = std::max(1.0f, 2.0f * f.unit)});
}

// A raised button: shadow, lip, face, highlight; pressed, the face sits on the lip.
Rect paintRaised(const Face& f, const Rect& r, bool round, PaintList& out) {
    const float lip = pressDepth(r);
    const float rounding = round ? std::min(r.width, r.height) * 0.5f
                                 : std::min(18.0f * f.unit, std::min(r.width, r.height) * 0.3f);
    glm::vec4 face = f.color;
    switch (f.state) {
        case WidgetState::Hovered:
            face = lighten(face, 0.14f);
            break;
        case WidgetState::Pressed:
            face = darken(face, 0.92f);
            break;
        case WidgetState::Disabled:
            // This also cuts alpha to 0.6 of its value, so the lip and highlight, which derive
            // from `face`, fade along with it.
            face = disabled(face);
            break;
        case WidgetState::Normal:
            break;
    }
    const bool pressed = f.state == WidgetState::Pressed;
    // The face is shorter than the button by the lip and keeps that height when pressed, so it
    // slides down without changing size.
    const Rect top{r.x, r.y + (pressed ? lip : 0.0f), r.width, r.height - lip};
    const glm::vec4 lipColor = withAlpha(darken(face, 0.68f), f.alpha);
    // A pressed or disabled button casts no shadow and so looks level with the surface.
    if (!pressed && f.state != WidgetState::Disabled) {
        out.push_back({.kind = PaintKind::Shadow,
                       .rect = {r.x, r.y + lip, r.width, r.height - lip},
                       .color = {0, 0, 0, 0.30f * f.alpha * face.a},
                       .rounding = rounding,
                       .thickness = std::max(3.0f, 8.0f * f.unit),
                       .hollow = opaque(lipColor)});
    }
    // The lip shows only below the face: under an opaque face it starts just high enough for
    // its own rounded top to stay hidden.
    float lipTop = r.y + lip * 0.5f;
    // A 200 × 60 button at unit 1 has lip 4.8 and radius 18, so the lip starts at max(2.4, 55.2 -
    // 36 - 2) = 17.2 below the top. A see-through face keeps 2.4, as the lip's upper edge would
    // otherwise show across its middle.
    if (opaque(withAlpha(face, f.alpha)))
        lipTop = std::max(lipTop, top.y + top.height - 2.0f * rounding - 2.0f);
    out.push_back({.kind = PaintKind::Fill,
                   .rect = {r.x, lipTop, r.width, r.y + r.height - lipTop},
                   .color = lipColor,
                   .rounding = rounding});
    out.push_back({.kind = PaintKind::Fill,
                   .rect = top,
                   .color = withAlpha(face, f.alpha),
                   .rounding = rounding});
    // On a 100 × 40 face the inset is 3.2, giving a highlight 93.6 wide and 14.4 high. Taking the
    // inset off the radius keeps its corners in line with the face's.
    const float inset = std::min(top.width, top.height) * 0.08f;
    const Rect shine{top.x + inset, top.y + inset * 0.6f, top.width - 2 * inset,
                     top.height * 0.36f};
    out.push_back({.kind = PaintKind::Fill,
                   .rect = shine,
                   .color = {1, 1, 1, 0.13f * f.alpha * face.a},
                   .rounding = std::max(0.0f, rounding - inset)});
    // The face's rectangle, not the button's, so that an icon centred in it moves down with a
    // press.
    return top;
}

void paintIcon(const Face& f, const Rect& box, float inset, PaintList& out) {
    if (f.sprite == nullptr || f.sprite->icon.empty()) return;
    glm::vec4 c = f.sprite->iconColor;
    // Only the Icon style takes the face's tint; on the other styles the icon keeps the sprite's
    // own colour.
    if (f.sprite->style == SpriteStyle::Icon) c *= f.tint;
    if (f.state == WidgetState::Disabled) c = disabled(c);
    if (f.state == WidgetState::Hovered && f.sprite->style == SpriteStyle::Icon)
        c = lighten(c, 0.2f);
    // The margin comes from the shorter side and is the same all round: a 100 × 50 box at 0.2
    // loses 10 on each side, leaving 80 × 30.
    const float side = std::min(box.width, box.height) * inset;
    out.push_back(
        {.kind = PaintKind::Icon,
         .rect = {box.x + side, box.y + side, box.width - 2 * side, box.height - 2 * side},
         .color = withAlpha(c, f.alpha),
         .icon = f.sprite->icon});
}

}  // namespace

// The lip's height, which is also how far a pressed face sinks: 4 for a height of 50, and never
// under 2, so low buttons still show a lip.
float pressDepth(const Rect& r) {
    return std::max(2.0f, r.height * 0.08f);
}

void paintFace(const Face& f, const Rect& r, PaintList& out) {
    // A face without a sprite takes the flat look, and paintIcon then adds nothing.
    const SpriteStyle style = f.sprite != nullptr ? f.sprite->style : SpriteStyle::Flat;
    switch (style) {
        case SpriteStyle::Flat:
            paintFlat(f, r, out);
            paintIcon(f, r, 0.2f, out);
            break;
        case SpriteStyle::Panel:
            paintPanel(f, r, out);
            paintIcon(f, r, 0.2f, out);
            break;
        case SpriteStyle::Button:
        case SpriteStyle::Round:
            paintIcon(f, paintRaised(f, r, style == SpriteStyle::Round, out), 0.2f, out);
            break;
        case SpriteStyle::Icon:
            paintIcon(f, r, 0.0f, out);
            break;
    }
}

}  // namespace ls
