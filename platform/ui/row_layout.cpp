/*
 * Centres the active items as one row in two passes, first summing the widths, then placing each
 * item from the left edge. Nothing is kept between runs.
 */
#include "platform/ui/row_layout.h"

#include "platform/core/game_object.h"
#include "platform/data/class_builder.h"

namespace ls {

void RowLayout::arrange() {
    std::vector<UiRect*> shown;
    float width = 0.0f;
    for (const Ref<UiRect>& item : items) {
        UiRect* r = item.get();
        if (r == nullptr || !r->gameObject().activeSelf()) continue;
        // Three items 100 wide with spacing 24 make 348, so around centre 0 they sit at -124, 0
        // and 124.
        width += r->size().x + (shown.empty() ? 0.0f : spacing);
        shown.push_back(r);
    }
    float x = center.x - width * 0.5f;
    for (UiRect* r : shown) {
        const glm::vec2 at{x + r->size().x * 0.5f, center.y};
        // Runs every frame, so an unchanged position is not written again.
        if (r->anchoredPosition() != at) r->setAnchoredPosition(at);
        x += r->size().x + spacing;
    }
}

void RowLayout::bind(ClassBuilder<RowLayout>& b) {
    b.field(LS_NAMED(items)).field(LS_NAMED(spacing)).field(LS_NAMED(center));
}

}  // namespace ls
