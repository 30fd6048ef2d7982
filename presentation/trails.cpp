/*
 * Runs the light along the chain as a coroutine started on each enabling, or by the bound
 * "StartTrails" operation. The run first dims all sprites, then circles the elements, suspending
 * twice per element. Sprites are looked up again after each wait, since children may be gone by
 * then, and the first missing one ends the run.
 */
#include "presentation/trails.h"

#include <glm/glm.hpp>

#include "platform/core/game_object.h"
#include "platform/data/class_builder.h"
#include "platform/media/renderers.h"

namespace ls {

namespace {

constexpr float kDim = 0.6f;
constexpr float kLit = 1.0f;

glm::vec4 withAlpha(glm::vec4 c, float alpha) {
    c.a = alpha;
    return c;
}

}  // namespace

void Trails::onEnable() {
    startRoutine("StartTrails", StartTrails());
}

std::size_t Trails::elementCount() const {
    return gameObject().childCount();
}

// Bounds and destroyed objects are checked at both levels before child() is used, so callers need
// only test for null.
SpriteRenderer* Trails::sprite(std::size_t k, std::size_t which) const {
    if (k >= gameObject().childCount()) return nullptr;
    const GameObject& element = gameObject().child(k);
    if (element.isDestroyed() || which >= element.childCount()) return nullptr;
    const GameObject& sub = element.child(which);
    return sub.isDestroyed() ? nullptr : sub.getComponent<SpriteRenderer>();
}

Routine Trails::StartTrails() {
    glm::vec4 w{0.0f};
    std::size_t i = 0;
    // Dim every element to its first sprite's colour.
    for (std::size_t k = 0; k < elementCount(); ++k) {
        SpriteRenderer* s0 = sprite(k, 0);
        // Ends the run before any light shows; elements already visited stay dimmed.
        if (s0 == nullptr) co_return;
        s0->color = withAlpha(s0->color, kDim);
        SpriteRenderer* s1 = sprite(k, 1);
        if (s1 == nullptr) co_return;
        s1->color = s0->color;
    }
    while (i < elementCount()) {
        SpriteRenderer* s0 = sprite(i, 0);
        if (s0 == nullptr) co_return;
        // Picks up the colour the previous step left on this element. With a red element 0 and a
        // blue element 1, the second pass reads red here, which is how red spreads.
        w = withAlpha(s0->color, kLit);
        s0->color = w;
        co_await wait(time);

        // Each sprite is written as its turn comes: a missing one ends the run right there,
        // after the writes before it.
        s0 = sprite(i, 0);
        if (s0 == nullptr) co_return;
        s0->color = withAlpha(w, kDim);
        SpriteRenderer* s1 = sprite(i, 1);
        if (s1 == nullptr) co_return;
        s1->color = withAlpha(w, kLit);
        ++i;
        co_await wait(time);

        // The light passes on to the next element, which takes this one's colour.
        SpriteRenderer* previous = sprite(i - 1, 1);
        if (previous == nullptr) co_return;
        previous->color = withAlpha(w, kDim);
        // Wraps only after the previous element was dimmed through i - 1, which would underflow at
        // 0. With three elements, i goes 1, 2, 3 and then back to 0.
        if (i == elementCount()) i = 0;
        SpriteRenderer* n0 = sprite(i, 0);
        if (n0 == nullptr) co_return;
        n0->color = withAlpha(w, kLit);
        SpriteRenderer* n1 = sprite(i, 1);
        if (n1 == nullptr) co_return;
        n1->color = withAlpha(w, kDim);
        w = glm::vec4(0.0f);
    }
}

void Trails::bind(ClassBuilder<Trails>& b) {
    b.field(LS_NAMED(time)).op("StartTrails", [](Self& t) {
        t.startRoutine("StartTrails", t.StartTrails());
    });
}

}  // namespace ls
