/*
 * Sleeps away what is left of each frame's period, on a clock that counts seconds from the
 * limiter's construction.
 */
#include "desktop/frame_limiter.h"

#include <thread>

namespace ls {

double FramePacer::delayBefore(double now) {
    if (next_ < 0.0 || now >= next_) {
        next_ = now + period_;
        return 0.0;
    }
    double wait = next_ - now;
    // Steps from the due time, not from now: with period 0.1, next_ 1.0 and now 0.95, it waits
    // 0.05 and next_ becomes 1.1.
    next_ += period_;
    return wait;
}

FrameLimiter::FrameLimiter(double maxFramesPerSecond) : pacer_(maxFramesPerSecond) {}

double FrameLimiter::secondsSinceStart() const {
    return std::chrono::duration<double>(Clock::now() - start_).count();
}

double FrameLimiter::waitForNextFrame() {
    double wait = pacer_.delayBefore(secondsSinceStart());
    if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    double now = secondsSinceStart();
    double elapsed = last_ < 0.0 ? 0.0 : now - last_;
    last_ = now;
    return elapsed;
}

}  // namespace ls
