#pragma once

#include <cstdint>

namespace engine {

// One seedable generator (xoshiro128**), so a seed gives the same draws on every machine.
class RandomStream {
public:
    explicit constexpr RandomStream(uint32_t seed_) { InitState(seed_); }

    constexpr void InitState(uint32_t seed_) {
        uint64_t sm = seed_;
        for (uint32_t& word : m_state) {
            word = SplitMix(sm);
        }
        if ((m_state[0] | m_state[1] | m_state[2] | m_state[3]) == 0) {
            m_state[0] = 1;
        }
    }
    uint32_t NextUInt();
    // Uniform in [0, 1], both ends included.
    float Value();
    // Uniform in [min_, max_], both bounds included.
    float Range(float min_, float max_);
    // Uniform in [min_, max_): the upper bound is excluded; min_ when the range is empty.
    int Range(int min_, int max_);

private:
    static constexpr uint32_t SplitMix(uint64_t& state_) {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<uint32_t>((z ^ (z >> 31)) >> 16);
    }

    uint32_t m_state[4] = {};
};

// The game's shared generator: every draw that can change play (forecasts, avalanche kinds,
// snow, endless boards). Effects that only dress the screen draw from Effects() instead, so
// how they look, and whether anything draws them, never moves play.
class Random {
public:
    static void InitState(uint32_t seed_) { s_play.InitState(seed_); }
    static uint32_t NextUInt() { return s_play.NextUInt(); }
    static float Value() { return s_play.Value(); }
    static float Range(float min_, float max_) { return s_play.Range(min_, max_); }
    static int Range(int min_, int max_) { return s_play.Range(min_, max_); }
    // The step a 25-bit draw stands for, or a negative value for a rejected draw.
    static float UnitFromBits(uint32_t bits25_);
    // Particles, rain drops and the like.
    static RandomStream& Effects() { return s_effects; }
    // Both generators as at a fresh start of the program.
    static void Reset() {
        s_play.InitState(kDefaultSeed);
        s_effects.InitState(kEffectsSeed);
    }

    static constexpr uint32_t kDefaultSeed = 0x4C554D45u;
    static constexpr uint32_t kEffectsSeed = 0x44524553u;

private:
    static inline RandomStream s_play{kDefaultSeed};
    static inline RandomStream s_effects{kEffectsSeed};
};

}  // namespace engine
