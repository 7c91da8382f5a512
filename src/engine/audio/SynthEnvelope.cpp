/*
 * Renders gain curves into buffers and applies ramps to finished sounds. Both Render methods join
 * a half-cosine rise to an exponential fall, with the Adsr adding a decay towards sustain between
 * them while the gate lasts. They allocate one frame beyond the timed segments and never write it,
 * so its initial zero is where the curve ends. The fades and Multiply work in place and tolerate
 * buffers shorter than the ramp or envelope.
 */
#include "engine/audio/SynthEnvelope.h"

#include <algorithm>
#include <cmath>

namespace engine::synth {
namespace {

// exp(-kCurve) is where an exponential segment is cut and pulled down to zero.
constexpr double kCurve = 5.0;

double RoundedRise(double u_) {
    // The clamp pins the ends: 0 gives 0, 0.5 gives 0.5, and 1 or more stays at 1.
    return 0.5 - 0.5 * std::cos(kPi * std::clamp(u_, 0.0, 1.0));
}

// Fills [from, to) with level * (e - floor) / (1 - floor), e falling from 1 to floor.
void ShapedFall(Buffer& out_, size_t from_, size_t to_, double level_, double curve_) {
    if (to_ <= from_) {
        return;
    }
    // Subtracting floor and dividing by 1 - floor stretches the cut-off exponential to run from 1
    // to 0. curve_ must be above zero, or that divisor vanishes. e would reach floor at index to_,
    // which is not written, so callers leave a zero frame there.
    const double floor = std::exp(-curve_);
    const double step = std::exp(-curve_ / static_cast<double>(to_ - from_));
    double e = 1.0;
    for (size_t i = from_; i < to_; ++i) {
        out_[i] = static_cast<float>(level_ * std::max(0.0, (e - floor) / (1.0 - floor)));
        e *= step;
    }
}

}  // namespace

Buffer Adsr::Render(double gate_, int rate_) const {
    const size_t gateEnd = Frames(std::max(gate_, 0.0), rate_);
    const size_t total = gateEnd + Frames(release, rate_) + 1;
    Buffer out(total, 0.0f);
    // A gate shorter than the attack cuts the rise off part-way.
    const size_t attackEnd = std::min(gateEnd, Frames(attack, rate_));
    const double attackFrames = std::max(1.0, attack * rate_);
    for (size_t i = 0; i < attackEnd; ++i) {
        out[i] = static_cast<float>(RoundedRise(static_cast<double>(i) / attackFrames));
    }
    // Decay towards sustain; about 99 % of the way there after `decay` seconds.
    const size_t attackFull = Frames(attack, rate_);
    // With a 10 ms attack and a 5 ms gate the rise stops near 0.5, and the release has to start
    // from there, not from 1.
    double level =
        attackEnd < attackFull ? RoundedRise(static_cast<double>(attackEnd) / attackFrames) : 1.0;
    const double k = std::exp(-kCurve / std::max(1.0, decay * rate_));
    double distance = level - sustain;
    for (size_t i = attackEnd; i < gateEnd; ++i) {
        out[i] = static_cast<float>(sustain + distance);
        distance *= k;
    }
    // Releasing from the last decayed sample avoids a step. With no decay frames, the level worked
    // out above stands.
    if (gateEnd > attackEnd) {
        level = out[gateEnd - 1];
    }
    ShapedFall(out, gateEnd, total - 1, level, kCurve);
    return out;
}

Buffer ExpEnvelope::Render(int rate_) const {
    const size_t total = Frames(length, rate_) + 1;
    Buffer out(total, 0.0f);
    const size_t attackEnd = std::min(total - 1, Frames(attack, rate_));
    const double attackFrames = std::max(1.0, attack * rate_);
    for (size_t i = 0; i < attackEnd; ++i) {
        out[i] = static_cast<float>(RoundedRise(static_cast<double>(i) / attackFrames));
    }
    const double span = std::max(1e-6, length - attack);
    // Dividing span by tau makes the fall lose a factor of e every tau seconds: the defaults give
    // 0.497 / 0.1 = 4.97.
    ShapedFall(out, attackEnd, total - 1, 1.0, span / std::max(1e-6, tau));
    return out;
}

void FadeIn(Buffer& io_, double seconds_, int rate_) {
    // A buffer shorter than the fade gets the whole ramp squeezed into its length.
    const size_t n = std::min(io_.size(), Frames(seconds_, rate_));
    for (size_t i = 0; i < n; ++i) {
        io_[i] *= static_cast<float>(RoundedRise(static_cast<double>(i) / n));
    }
}

void FadeOut(Buffer& io_, double seconds_, int rate_) {
    const size_t n = std::min(io_.size(), Frames(seconds_, rate_));
    const size_t size = io_.size();
    for (size_t i = 0; i < n; ++i) {
        // The very last sample gets exactly zero.
        io_[size - 1 - i] *= static_cast<float>(RoundedRise(static_cast<double>(i) / n));
    }
}

void Multiply(Buffer& io_, const Buffer& envelope_) {
    const size_t n = std::min(io_.size(), envelope_.size());
    for (size_t i = 0; i < n; ++i) {
        io_[i] *= envelope_[i];
    }
    // Samples beyond the envelope are silenced, as if it stayed at zero.
    std::fill(io_.begin() + static_cast<std::ptrdiff_t>(n), io_.end(), 0.0f);
}

}  // namespace engine::synth
