/*
 * Collects one sample per frame in parallel vectors and prints their medians on request. The
 * caller takes FrameStart::now() as a frame begins and passes it to add() as the frame ends; the
 * differences between the two readings are the sample. Both readings must come from the same
 * thread, because one clock counts only the calling thread's CPU time.
 */
#include "desktop/frame_stats.h"

#include <fmt/format.h>
#include <fmt/ostream.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <string>

namespace ls {

namespace {

constexpr std::size_t kWarmUpFrames = 4;

// Picks the nearest actual sample without interpolating. For ten values, p 0.95 gives 0.95 × 9 +
// 0.5 = 9.05, so index 9, and p 0.5 gives index 5, the upper of the middle two. The vector is
// passed by value because sorting reorders it.
double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

double secondsOf(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// "12.3k" above a thousand, the number itself below.
std::string count(double n) {
    return n >= 1000.0 ? fmt::format("{:.1f}k", n / 1000.0) : fmt::format("{:.0f}", n);
}

}  // namespace

FrameStart FrameStart::now() {
    return {secondsOf(CLOCK_MONOTONIC), secondsOf(CLOCK_THREAD_CPUTIME_ID),
            secondsOf(CLOCK_PROCESS_CPUTIME_ID)};
}

void FrameStats::add(const FrameStart& started, int drawCalls, const FrameGeometry& geometry) {
    // Returning before the first push keeps all the vectors equally long, so frames() can count
    // any one of them.
    if (++seen_ <= kWarmUpFrames) return;
    const FrameStart ended = FrameStart::now();
    seconds_.push_back(ended.wall - started.wall);
    mainCpu_.push_back(ended.mainCpu - started.mainCpu);
    allCpu_.push_back(ended.allCpu - started.allCpu);
    drawCalls_.push_back(drawCalls);
    geometry_.push_back(geometry);
}

void FrameStats::report(std::ostream& out, int drawCalls3d) const {
    std::vector<double> calls(drawCalls_.begin(), drawCalls_.end());
    rusage usage{};
    // Linux gives ru_maxrss in kilobytes, hence the division by 1024 for MB.
    getrusage(RUSAGE_SELF, &usage);
    fmt::print(out,
               "frames: {} · frame time: median {:.2f} ms, 95th percentile {:.2f} ms · CPU per "
               "frame: main thread {:.2f} ms, all threads {:.2f} ms · draw calls per frame: {:.0f} "
               "(3D {}) · peak memory: {} MB\n",
               frames(), percentile(seconds_, 0.5) * 1000.0, percentile(seconds_, 0.95) * 1000.0,
               percentile(mainCpu_, 0.5) * 1000.0, percentile(allCpu_, 0.5) * 1000.0,
               percentile(calls, 0.5), drawCalls3d, usage.ru_maxrss / 1024);
    // With no samples yet, the line above shows zeros for the medians and the geometry line is
    // left out.
    if (geometry_.empty()) return;
    std::string passes;
    for (int p = 0; p < kRenderPassCount; ++p) {
        std::vector<double> triangles, vertices;
        for (const FrameGeometry& g : geometry_) {
            triangles.push_back(static_cast<double>(g[static_cast<std::size_t>(p)].triangles));
            vertices.push_back(static_cast<double>(g[static_cast<std::size_t>(p)].vertices));
        }
        passes += fmt::format("{}{} {} ({})", p == 0 ? "" : ", ", kRenderPassNames[p],
                              count(percentile(triangles, 0.5)), count(percentile(vertices, 0.5)));
    }
    fmt::print(out, "triangles (vertices) per frame: {}\n", passes);
}

}  // namespace ls
