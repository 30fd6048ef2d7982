#pragma once
// What `lifesim play --stats` reports when the run ends: how long frames took (the game step, the
// drawing and the swap) and how many draw calls they made, from the fifth frame on (the first
// ones compile shaders and fill caches).

#include <cstddef>
#include <ostream>
#include <vector>

namespace ls {

class FrameStats {
public:
    void add(double seconds, int drawCalls);
    std::size_t frames() const { return seconds_.size(); }
    // "frames: 300 · frame time: median 5.81 ms, 95th percentile 7.02 ms · draw calls per frame:
    // 41 (3D 12) · peak memory: 128 MB"
    void report(std::ostream& out, int drawCalls3d) const;

private:
    std::size_t seen_ = 0;
    std::vector<double> seconds_;
    std::vector<int> drawCalls_;
};

}  // namespace ls
