#include "desktop/shadow_corners.h"

#include <algorithm>
#include <cmath>

namespace ls {

float ShadowCorners::coverage(float px, float py, float roundness) {
    // The rounded corner's circle is centred on the corner's inner point; beyond its edge the
    // shadow fades linearly over the rest of the corner (the spread).
    const float spread = 1.0f - roundness;
    const float outside = std::hypot(1.0f - px, 1.0f - py) - roundness;
    if (outside <= 0.0f) return 1.0f;
    return std::clamp(1.0f - outside / spread, 0.0f, 1.0f);
}

void ShadowCorners::reserve(ImFontAtlas& atlas) {
    for (int& id : rects_) id = atlas.AddCustomRectRegular(kTexels, kTexels);
}

void ShadowCorners::rasterise(ImFontAtlas& atlas) {
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    atlas.GetTexDataAsAlpha8(&pixels, &width, &height);
    for (int shape = 0; shape < kShapes; ++shape) {
        const ImFontAtlasCustomRect* r = atlas.GetCustomRectByIndex(rects_[shape]);
        const float roundness = static_cast<float>(shape) / kShapes;
        for (int y = 0; y < kTexels; ++y) {
            for (int x = 0; x < kTexels; ++x) {
                // Texel centres run from the outer point to exactly the inner one, so the last
                // row and column are the profile of a straight edge.
                const float c = coverage(static_cast<float>(x) / (kTexels - 1),
                                         static_cast<float>(y) / (kTexels - 1), roundness);
                pixels[(r->Y + y) * width + r->X + x] =
                    static_cast<unsigned char>(std::lround(c * 255.0f));
            }
        }
    }
    ready_ = true;
}

void ShadowCorners::draw(ImDrawList& list, ImFontAtlas& atlas, ImVec2 min, ImVec2 max,
                         float rounding, float spread, ImU32 color, bool hollow) const {
    if (!ready_ || spread <= 0.0f || max.x <= min.x || max.y <= min.y) return;
    rounding = std::clamp(rounding, 0.0f, std::min(max.x - min.x, max.y - min.y) * 0.5f);
    const float corner = rounding + spread;
    const int shape =
        std::min(kShapes - 1, static_cast<int>(std::lround(rounding / corner * kShapes)));
    const ImFontAtlasCustomRect* r = atlas.GetCustomRectByIndex(rects_[shape]);
    // The corner's texels in atlas coordinates: outer (u0, v0) to inner (u1, v1), centre to centre.
    const ImVec2 texel{1.0f / atlas.TexWidth, 1.0f / atlas.TexHeight};
    const float u0 = (r->X + 0.5f) * texel.x, u1 = (r->X + kTexels - 0.5f) * texel.x;
    const float v0 = (r->Y + 0.5f) * texel.y, v1 = (r->Y + kTexels - 0.5f) * texel.y;

    // Columns and rows of the nine pieces, and the texture coordinate at each.
    const float xs[4] = {min.x - spread, min.x - spread + corner, max.x + spread - corner,
                         max.x + spread};
    const float ys[4] = {min.y - spread, min.y - spread + corner, max.y + spread - corner,
                         max.y + spread};
    const float us[4] = {u0, u1, u1, u0};
    const float vs[4] = {v0, v1, v1, v0};
    const int pieces = hollow ? 8 : 9;
    list.PrimReserve(pieces * 6, pieces * 4);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (hollow && row == 1 && col == 1) continue;
            list.PrimRectUV(ImVec2(xs[col], ys[row]), ImVec2(xs[col + 1], ys[row + 1]),
                            ImVec2(us[col], vs[row]), ImVec2(us[col + 1], vs[row + 1]), color);
        }
    }
}

}  // namespace ls
