#pragma once
// What `lifesim play --stats` reports when the run ends: how long frames took (the game step, the
// drawing and the swap), the CPU time they took on the main thread and on all threads (the
// software rasteriser's included: figures a busy machine disturbs far less than the wall clock's),
// how many draw calls they made and what geometry each 3D pass submitted, from the fifth frame on
// (the first ones compile shaders and fill caches).

#include <cstddef>
#include <ostream>
#include <vector>

#include "desktop/pass_counts.h"

namespace ls {

// When a frame began, in seconds: by the wall clock, and the CPU time of the calling thread and of
// the whole process so far.
struct FrameStart {
    double wall = 0.0, mainCpu = 0.0, allCpu = 0.0;
    static FrameStart now();
};

class FrameStats {
public:
    // The frame that began at `started` has just ended.
    void add(const FrameStart& started, int drawCalls, const FrameGeometry& geometry = {});
    std::size_t frames() const { return seconds_.size(); }
    // "frames: 300 · frame time: median 5.81 ms, 95th percentile 7.02 ms · CPU per frame: main
    // thread 2.10 ms, all threads 31.5 ms · draw calls per frame: 41 (3D 12) · peak memory:
    // 128 MB", then "triangles (vertices) per frame: shadow 1.2k
    // (0.9k), depth …, lit …, see-through …" (medians, pass by pass)
    void report(std::ostream& out, int drawCalls3d) const;

private:
    std::size_t seen_ = 0;
    std::vector<double> seconds_, mainCpu_, allCpu_;
    std::vector<int> drawCalls_;
    std::vector<FrameGeometry> geometry_;
};

}  // namespace ls
