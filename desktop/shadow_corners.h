#pragma once
// Soft shadows of rounded rectangles as nine textured pieces: one pre-blurred corner per corner
// shape, kept in the interface's font atlas so a shadow is a few quads in the same draw call as
// everything else, not layers of blended rectangles.

#include <imgui.h>

#include <array>

namespace ls {

class ShadowCorners {
public:
    // The corner shapes kept: corner radius over (radius + spread) in steps of 1/kShapes.
    static constexpr int kShapes = 8;
    static constexpr int kTexels = 48;  // per side of a corner

    // Before the atlas is built: room for the corners in it.
    void reserve(ImFontAtlas& atlas);
    // After it is built, before it is uploaded: the corners' coverage into its pixels.
    void rasterise(ImFontAtlas& atlas);
    bool ready() const { return ready_; }

    // The shadow of the rectangle `min`–`max` (draw-list points) with corners rounded by
    // `rounding`, fading out over `spread` beyond its edge, at `color`'s strength inside it.
    // `hollow` leaves out the middle, for a shadow whose middle an opaque face covers. Needs the
    // atlas as the draw list's current texture.
    void draw(ImDrawList& list, ImFontAtlas& atlas, ImVec2 min, ImVec2 max, float rounding,
              float spread, ImU32 color, bool hollow) const;

    // Coverage at a point of a corner, 0..1: `p` from the corner's outer point (0, 0) to its
    // inner point (1, 1), for a corner whose radius is `roundness` of its size.
    static float coverage(float px, float py, float roundness);

private:
    std::array<int, kShapes> rects_{};
    bool ready_ = false;
};

}  // namespace ls
