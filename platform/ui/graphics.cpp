/*
 * Answers which drawn element lies at a screen point, and lists the fields of Image and Text for
 * binding. elementShownAt visits the world's objects, passes over those that are inactive, have no
 * enabled canvas or are too faint to see, and keeps the last one whose rectangle holds the point.
 */
#include "platform/ui/graphics.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/data/class_builder.h"
#include "platform/ui/canvas.h"

namespace ls {

namespace {

constexpr float kUnseenAlpha = 0.02f;  // fainter than this, an element hides nothing

bool drawsSomething(const GameObject& o) {
    const float fade = CanvasGroup::effectiveAlpha(o);
    if (const Image* image = o.getComponent<Image>(); image != nullptr && image->enabled()) {
        // Sprite, colour and group alpha multiply: 0.5 * 0.5 in a group faded to 0.05 gives
        // 0.0125, which counts as unseen.
        const float a = image->color.a * (image->sprite ? image->sprite->color.a : 1.0f);
        if (a * fade > kUnseenAlpha) return true;
    }
    const Text* text = o.getComponent<Text>();
    return text != nullptr && text->enabled() && !text->text.empty() &&
           text->color.a * fade > kUnseenAlpha;
}

}  // namespace

GameObject* elementShownAt(const World& world, glm::vec2 point) {
    GameObject* top = nullptr;
    world.forEachObject([&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        const UiRect* rect = o.getComponent<UiRect>();
        const Canvas* canvas = rect != nullptr ? rect->canvas() : nullptr;
        if (canvas == nullptr || !canvas->enabled() || !drawsSomething(o)) return;
        // A later hit replaces an earlier one, so the result depends on the order in which objects
        // are visited.
        if (rect->screenRect().contains(point)) top = &o;
    });
    return top;
}

void Image::bind(ClassBuilder<Image>& b) {
    b.field(LS_NAMED(sprite)).field(LS_NAMED(color)).field(LS_NAMED(raycastTarget));
}

void Text::bind(ClassBuilder<Text>& b) {
    b.field(LS_NAMED(text))
        .field(LS_NAMED(color))
        .field(LS_NAMED(fontSize))
        .field(LS_NAMED(font))
        .field(LS_NAMED(shadow));
}

}  // namespace ls
