#pragma once
// What each pass of the 3D view handed the rasteriser in one frame: its draw calls, the vertices
// it had shaded (each instance's own) and the triangles it set up. `lifesim play --stats` prints
// them, so the geometry a level costs can be read per pass.

#include <array>
#include <cstdint>

namespace ls {

enum class RenderPass { Shadow, Depth, Lit, SeeThrough };
inline constexpr int kRenderPassCount = 4;

struct PassCounts {
    int drawCalls = 0;
    std::int64_t vertices = 0;
    std::int64_t triangles = 0;
};

using FrameGeometry = std::array<PassCounts, kRenderPassCount>;

// By RenderPass, for reports.
inline constexpr std::array<const char*, kRenderPassCount> kRenderPassNames = {
    "shadow", "depth", "lit", "see-through"};

}  // namespace ls
