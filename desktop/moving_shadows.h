#pragma once
// Where in the shadow map the moving casters are drawn, in square tiles. The map the lit pass
// samples holds the still casters' depth with the moving ones on top; each frame it needs the
// still depth back only where moving casters were drawn last time or are drawn now, so only those
// tiles are copied from the still map instead of all of it (a copy of the whole map cost more
// than drawing the moving casters). Needs no GL.

#include <glm/glm.hpp>

#include <vector>

namespace ls {

class MovingShadows {
public:
    static constexpr int kTileTexels = 32;

    explicit MovingShadows(int mapSize);

    // A moving caster this frame: its bounding circle in the map, in texels.
    void add(glm::vec2 centre, float radius);
    // The rectangles (x, y, width, height in texels) to copy from the still map before this
    // frame's moving casters are drawn: the tiles they cover now and those covered last time,
    // and those where the still map changed. The whole map after stillMapChanged(). Starts the
    // next frame.
    std::vector<glm::ivec4> takeRestore();
    // The still map was drawn again: the sampled map's copy of it is stale everywhere.
    void stillMapChanged() { whole_ = true; }
    // A caster was added to the still map: the copy is stale where it lies (in texels).
    void stillMapChanged(glm::vec2 centre, float radius);

private:
    int mapSize_;
    int tiles_;                // across the map
    std::vector<bool> drawn_;  // the moving casters of the last restored frame
    std::vector<bool> now_;
    std::vector<bool> stale_;  // where the still map changed since the last restore
    bool whole_ = true;

    void mark(std::vector<bool>& tiles, glm::vec2 centre, float radius) const;
};

}  // namespace ls
