#include "engine/core/Random.h"

namespace engine {
namespace {
uint32_t Rotl(uint32_t x_, int k_) {
    return (x_ << k_) | (x_ >> (32 - k_));
}
}  // namespace

uint32_t RandomStream::NextUInt() {
    const uint32_t result = Rotl(m_state[1] * 5, 7) * 9;
    const uint32_t t = m_state[1] << 9;
    m_state[2] ^= m_state[0];
    m_state[3] ^= m_state[1];
    m_state[1] ^= m_state[2];
    m_state[0] ^= m_state[3];
    m_state[2] ^= t;
    m_state[3] = Rotl(m_state[3], 11);
    return result;
}

float Random::UnitFromBits(uint32_t bits25_) {
    // 2^24 + 1 equally likely steps from 0 to 1, so both ends can come up;
    // draws above the last step are rejected to keep the steps equally likely.
    constexpr uint32_t kSteps = 1u << 24;
    if (bits25_ > kSteps) {
        return -1.0f;
    }
    return static_cast<float>(bits25_) / static_cast<float>(kSteps);
}

float RandomStream::Value() {
    for (;;) {
        const float unit = Random::UnitFromBits(NextUInt() >> 7);
        if (unit >= 0.0f) {
            return unit;
        }
    }
}

float RandomStream::Range(float min_, float max_) {
    const float t = Value();
    return t >= 1.0f ? max_ : min_ + (max_ - min_) * t;
}

int RandomStream::Range(int min_, int max_) {
    if (max_ <= min_) {
        return min_;
    }
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max_) - min_);
    // Rejection sampling: no modulo bias.
    const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    uint64_t draw;
    do {
        draw = NextUInt();
    } while (draw >= limit);
    return static_cast<int>(static_cast<int64_t>(min_) + static_cast<int64_t>(draw % span));
}

}  // namespace engine
