#pragma once
// Which of the meshes drawn this frame have stood still for a while: the same mesh with the same
// transform in each of the last few frames. The shadow pass keeps the still ones' depth in a map
// of its own and draws only the moving ones (animated parts, vehicles, swimmers) every frame.
// Meshes have no identity across frames, so "the same" is the same mesh at the same transform.

#include <glm/glm.hpp>

#include <cstddef>
#include <span>
#include <unordered_map>
#include <vector>

#include "desktop/draw_list.h"

namespace ls {

class StillCasters {
public:
    // Frames a mesh must keep its transform before it counts as still: something that pauses
    // for a frame or two does not send the still map to be drawn again.
    static constexpr int kStillFrames = 8;

    // Takes this frame's meshes and their transforms (the same length); returns for each whether
    // it has stood still for kStillFrames frames.
    std::vector<bool> update(std::span<const MeshKey> meshes, std::span<const glm::mat4> models);

private:
    struct Placed {
        MeshKey mesh;
        glm::mat4 model;
        bool operator==(const Placed&) const = default;
    };
    struct PlacedHash {
        std::size_t operator()(const Placed& p) const;
    };
    // Frames each placed mesh has been seen unmoved, this frame's count (several alike share one).
    std::unordered_map<Placed, int, PlacedHash> seen_;
};

}  // namespace ls
