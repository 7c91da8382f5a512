#pragma once

#include <cstdint>

namespace engine {

// The one shared, seedable generator of the game (xoshiro128**), so a seed
// gives the same draws on every machine.
class Random {
public:
    static void InitState(uint32_t seed_);
    static uint32_t NextUInt();
    // Uniform in [0, 1], both ends included.
    static float Value();
    // The step a 25-bit draw stands for, or a negative value for a rejected draw.
    static float UnitFromBits(uint32_t bits25_);
    // Uniform in [min_, max_], both bounds included.
    static float Range(float min_, float max_);
    // Uniform in [min_, max_): the upper bound is excluded; min_ when the range is empty.
    static int Range(int min_, int max_);
    // The state of a fresh start.
    static void Reset() { InitState(kDefaultSeed); }

    static constexpr uint32_t kDefaultSeed = 0x4C554D45u;

private:
    static inline uint32_t s_state[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x85A308D3u};
};

}  // namespace engine
