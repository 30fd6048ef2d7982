#pragma once
// The 2D layer as plain drawing commands, gathered from the game's state each frame and then
// painted by the Painter. Rectangles here are window pixels with the origin at the top-left
// corner and +y down (the way ImGui draws), whatever space the game keeps them in.

#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "platform/ui/rect.h"

namespace ls {

enum class PaintKind {
    Fill,     // a filled rectangle, rounded by `rounding` pixels
    Outline,  // its border, `thickness` pixels wide
    Circle,   // a filled circle inside the rectangle
    Text,     // `text` centred in the rectangle, wrapped to its width, at `textSize` pixels
    Image,    // the picture `image` stretched over the rectangle, tinted by `tint`; when the
              // picture cannot be shown, a Fill in the colour instead
    Shadow,   // a soft shadow of a rounded rectangle, fading out over `thickness` pixels beyond
              // it, at the colour's strength inside it
    Icon,     // the game's icon named `icon` in the rectangle, in the colour
};

struct PaintCmd {
    PaintKind kind = PaintKind::Fill;
    Rect rect;
    glm::vec4 color{1.0f};
    float rounding = 0.0f;
    float thickness = 1.0f;
    float textSize = 14.0f;
    std::string text{};   // Text
    std::string image{};  // Image: a sprite's picture name, resolved by the painter
    glm::vec4 tint{1.0f};
    std::string icon{};  // Icon: one of the names in platform/data/assets.h kIconNames
    // Text: start at the rectangle's left edge instead of centring each line.
    bool alignLeft = false;
    bool heading = false;     // Text: the heading font (bold) instead of the body font
    bool textShadow = false;  // Text: a soft dark copy under it, for reading on busy pictures
    bool hollow = false;      // Shadow: an opaque face covers its middle, which is left out
};

using PaintList = std::vector<PaintCmd>;

}  // namespace ls
