#pragma once
// Paces the window's frames to at most a given rate. Vsync cannot be relied on (it does nothing
// under Xvfb and on some drivers), so the loop sleeps until the next frame is due itself.

#include <chrono>

namespace ls {

// The pacing rule, apart from the clock so it can be checked: frames are due every `period`
// seconds; a frame that comes late starts a new schedule from its own time, so a stall (a
// dragged window, a slow scene load) is never followed by a burst of catch-up frames.
class FramePacer {
public:
    explicit FramePacer(double maxFramesPerSecond) : period_(1.0 / maxFramesPerSecond) {}

    // Given the time now (seconds), how long to wait before beginning the next frame; also
    // moves the schedule on as if that frame began after the wait.
    double delayBefore(double now);

private:
    double period_;
    double next_ = -1.0;  // when the next frame is due; negative before the first
};

class FrameLimiter {
public:
    explicit FrameLimiter(double maxFramesPerSecond = 60.0);

    // Sleeps until the next frame is due, then returns the real seconds since the last call
    // returned (0 on the first call).
    double waitForNextFrame();

private:
    using Clock = std::chrono::steady_clock;
    double secondsSinceStart() const;

    FramePacer pacer_;
    Clock::time_point start_ = Clock::now();
    double last_ = -1.0;
};

}  // namespace ls
