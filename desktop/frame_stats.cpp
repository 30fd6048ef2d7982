#include "desktop/frame_stats.h"

#include <fmt/format.h>
#include <fmt/ostream.h>
#include <sys/resource.h>

#include <algorithm>

namespace ls {

namespace {

constexpr std::size_t kWarmUpFrames = 4;

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

}  // namespace

void FrameStats::add(double seconds, int drawCalls) {
    if (++seen_ <= kWarmUpFrames) return;
    seconds_.push_back(seconds);
    drawCalls_.push_back(drawCalls);
}

void FrameStats::report(std::ostream& out, int drawCalls3d) const {
    std::vector<double> calls(drawCalls_.begin(), drawCalls_.end());
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    fmt::print(out,
               "frames: {} · frame time: median {:.2f} ms, 95th percentile {:.2f} ms · draw calls "
               "per frame: {:.0f} (3D {}) · peak memory: {} MB\n",
               frames(), percentile(seconds_, 0.5) * 1000.0, percentile(seconds_, 0.95) * 1000.0,
               percentile(calls, 0.5), drawCalls3d, usage.ru_maxrss / 1024);
}

}  // namespace ls
