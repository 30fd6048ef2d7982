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

}  // namespace ls
