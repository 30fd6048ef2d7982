#pragma once
// An axis-aligned rectangle: its lower corner (x, y) and its size. Which way y points depends on
// the space: screen rectangles of widgets have y up from the bottom edge, immediate-mode GUI
// rectangles have y down from the top edge.

#include <glm/glm.hpp>

namespace ls {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges included, so a point on the border of two touching rectangles hits both.
    bool contains(glm::vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// A rectangle in screen space (origin bottom-left, +y up) top-down (origin top-left, +y down), as
// painters and the immediate-mode GUI have them; the same turns one back.
inline Rect topDown(const Rect& r, float screenHeight) {
    return {r.x, screenHeight - (r.y + r.height), r.width, r.height};
}

// A point in screen space top-down, and back.
inline glm::vec2 topDownPoint(glm::vec2 p, float screenHeight) {
    return {p.x, screenHeight - p.y};
}

}  // namespace ls
