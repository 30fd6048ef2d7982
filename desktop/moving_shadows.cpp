/*
 * Works out which rectangles of the sampled shadow map need the still depth copied back. Casters
 * are marked as whole tiles in one of two grids, now_ for moving ones and stale_ for changes to
 * the still map. takeRestore() joins both with drawn_, the tiles of the frame before, merges them
 * into few rectangles and then moves now_ into drawn_. So the marks for a frame must all be in
 * before takeRestore() is called, once per frame.
 */
#include "desktop/moving_shadows.h"

#include <algorithm>
#include <cmath>

namespace ls {

// The tile count rounds up: a 100 texel map gets (100 + 31) / 32 = 4 tiles across, the last
// holding only 4 texels.
MovingShadows::MovingShadows(int mapSize)
    : mapSize_(mapSize),
      tiles_((mapSize + kTileTexels - 1) / kTileTexels),
      drawn_(static_cast<std::size_t>(tiles_ * tiles_)),
      now_(drawn_.size()),
      stale_(drawn_.size()) {}

void MovingShadows::add(glm::vec2 centre, float radius) {
    mark(now_, centre, radius);
}

void MovingShadows::stillMapChanged(glm::vec2 centre, float radius) {
    mark(stale_, centre, radius);
}

void MovingShadows::mark(std::vector<bool>& tiles, glm::vec2 centre, float radius) const {
    // A texel more all round: the rasteriser takes the texels whose centres the caster covers.
    const float r = radius + 1.0f;
    auto tile = [&](float texel) {
        return std::clamp(static_cast<int>(std::floor(texel / kTileTexels)), 0, tiles_ - 1);
    };
    if (centre.x + r < 0.0f || centre.y + r < 0.0f || centre.x - r > mapSize_ ||
        centre.y - r > mapSize_) {
        return;  // off the map
    }
    for (int y = tile(centre.y - r); y <= tile(centre.y + r); ++y) {
        for (int x = tile(centre.x - r); x <= tile(centre.x + r); ++x)
            tiles[static_cast<std::size_t>(y * tiles_ + x)] = true;
    }
}

std::vector<glm::ivec4> MovingShadows::takeRestore() {
    std::vector<glm::ivec4> rects;
    if (whole_) {
        rects.push_back({0, 0, mapSize_, mapSize_});
    } else {
        // Runs of tiles along each row, a run the same as the one below it growing that one.
        std::vector<glm::ivec4> below;
        for (int y = 0; y < tiles_; ++y) {
            std::vector<glm::ivec4> row;
            for (int x = 0; x < tiles_; ++x) {
                const auto at = static_cast<std::size_t>(y * tiles_ + x);
                if (!now_[at] && !drawn_[at] && !stale_[at]) continue;
                if (!row.empty() && row.back().x + row.back().z == x) {
                    ++row.back().z;
                } else {
                    row.push_back({x, y, 1, 1});
                }
            }
            for (glm::ivec4& run : row) {
                auto same = std::find_if(below.begin(), below.end(), [&](const glm::ivec4& b) {
                    return b.x == run.x && b.z == run.z && b.y + b.w == y;
                });
                // A run with the same x and width as one ending just below takes it over, so a 2
                // by 3 tile block leaves as one rectangle. Whatever stays in below has stopped
                // growing and is final.
                if (same != below.end()) {
                    run = {same->x, same->y, same->z, same->w + 1};
                    below.erase(same);
                }
            }
            rects.insert(rects.end(), below.begin(), below.end());
            below = std::move(row);
        }
        rects.insert(rects.end(), below.begin(), below.end());
        for (glm::ivec4& r : rects) {
            r *= kTileTexels;
            // The last tile may hang over the map's edge: on a 100 texel map the one at 96 is cut
            // from 32 texels to 4.
            r.z = std::min(r.z, mapSize_ - r.x);
            r.w = std::min(r.w, mapSize_ - r.y);
        }
    }
    whole_ = false;
    // This frame's tiles become the ones to clean up next time, also after a whole-map restore.
    drawn_.swap(now_);
    std::fill(now_.begin(), now_.end(), false);
    std::fill(stale_.begin(), stale_.end(), false);
    return rects;
}

}  // namespace ls
