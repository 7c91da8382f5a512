#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

// Game time advances in fixed ticks; the runtime sets these values.
class Time {
public:
    static constexpr int kTicksPerSecond = 60;
    static constexpr float kFixedDeltaTime = 1.0f / static_cast<float>(kTicksPerSecond);

    // Whole ticks for a span of game time, rounded up, with a little slack so 0.25 s is 15
    // ticks, not 16. Zero or less for spans that are not positive.
    static int64_t SecondsToTicks(float seconds_) {
        return static_cast<int64_t>(
            std::ceil(static_cast<double>(seconds_) / kFixedDeltaTime - 1e-4));
    }

    static float DeltaTime() { return kFixedDeltaTime; }
    static double Now() { return static_cast<double>(s_tickCount) * kFixedDeltaTime; }
    static uint64_t TickCount() { return s_tickCount; }
    // Real seconds the last drawn frame took (the SDL loop sets it).
    static float FrameDuration() { return s_frameDuration; }

    static void SetTickCount(uint64_t tick_) { s_tickCount = tick_; }
    static void SetFrameDuration(float seconds_) { s_frameDuration = seconds_; }

private:
    static inline uint64_t s_tickCount = 0;
    static inline float s_frameDuration = kFixedDeltaTime;
};

}  // namespace engine
