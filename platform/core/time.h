#pragma once
// Frame time. One global time scale that survives scene loads; frame time is the real frame time
// (capped) times the scale; game time is the scaled seconds since launch at the start of the frame.

#include <cstdint>

namespace ls {

struct Time {
    float timeScale = 1.0f;
    float deltaTime = 0.0f;          // scaled seconds of this frame
    float unscaledDeltaTime = 0.0f;  // real seconds of this frame, capped
    double time = 0.0;               // scaled seconds since launch, at the start of this frame
    double unscaledTime = 0.0;       // real seconds since launch, at the start of this frame
    std::int64_t frameCount = 0;     // frames begun so far; the first frame is 1

    static constexpr float kFixedDeltaTime = 0.02f;  // physics step, in scaled seconds
    static constexpr float kMaxRealDelta = 0.1f;     // cap on one frame's real time
    static constexpr int kMaxStepsPerFrame = 8;      // physics catch-up bound
};

}  // namespace ls
