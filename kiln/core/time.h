// Game time as the engine counts it. Components read it through engine().time() (see engine.h).
#pragma once

#include <cstdint>

namespace kiln {

// Game time is summed from float frame durations; moments this close count as the same, so that
// sixty frames of 1/60 s end a one-second wait or tween, and three of them the 0.05 s they are.
constexpr double kTimeEpsilon = 1e-6;

struct Time {
    float deltaTime = 0.0f;  // scaled duration of this frame (fixedDeltaTime in FixedUpdate)
    float unscaledDeltaTime = 0.0f;  // real duration of this frame
    double time = 0.0;               // scaled seconds since the engine started
    double unscaledTime = 0.0;
    float fixedDeltaTime = 0.02f;   // physics step
    float timeScale = 1.0f;         // 0 pauses game time; physics stops too
    float maximumDeltaTime = 0.1f;  // a longer frame (a stall) counts as this long
    std::uint64_t frameCount = 0;   // frames begun so far
    bool inFixedStep = false;
};

}  // namespace kiln
