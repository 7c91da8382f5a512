/*
 * Synthesises pitched notes in two ways. The string voice fills a short delay line with shaped
 * noise and circulates it through a damping filter, so the line's length sets the pitch and the
 * loop gain sets the decay. The struck voices are tables of partials handed to one shared additive
 * renderer, which sums decaying sines. Both ways end by fading the edges of the buffer they
 * return.
 */
#include "engine/audio/SynthVoices.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/SynthEnvelope.h"

namespace engine::synth {

std::vector<Partial> SpreadPhases(std::vector<Partial> partials_) {
    // Golden-ratio steps: no two partials start near the same phase.
    for (size_t i = 0; i < partials_.size(); ++i) {
        // Index 0 stays at phase 0, index 1 gets 0.618, and index 2 gets 1.236 wrapped to 0.236.
        partials_[i].phase = std::fmod(0.618034 * static_cast<double>(i), 1.0);
    }
    return partials_;
}

Buffer Pluck(double hz_, double seconds_, const PluckShape& shape_, uint64_t seed_, int rate_) {
    const size_t total = Frames(seconds_, rate_);
    Buffer out(total, 0.0f);
    // A non-positive pitch gives silence of the requested length, and leaving here keeps hz_ out
    // of the divisions below.
    if (total == 0 || hz_ <= 0.0) {
        return out;
    }
    // Loop delay = line + half a sample for the averager + fractional all-pass.
    const double period = std::max(4.0, static_cast<double>(rate_) / hz_);
    // At 48000 Hz a 440 Hz note has a period of 109.09 samples, so d is 108.59, line is 108, frac
    // is 0.59 and the all-pass coefficient is about 0.26.
    const double d = period - 0.5;
    // Taking 0.1 off before flooring keeps frac between 0.1 and 1.1. Near 0 the coefficient would
    // approach 1 and the all-pass would itself ring.
    const auto line = static_cast<size_t>(std::max(2.0, std::floor(d - 0.1)));
    const double frac = d - static_cast<double>(line);
    const double apCoeff = (1.0 - frac) / (1.0 + frac);

    // Excitation: noise low-passed twice (cut-off follows the pitch, so every note has the
    // same colour) blended with a smooth bump, then combed at the pick point.
    Buffer exc(line, 0.0f);
    Noise noise(seed_);
    const float bright = std::clamp(shape_.brightness, 0.0f, 1.0f);
    const double cutoff = std::min(0.4 * rate_, hz_ * (2.0 + 14.0 * bright));
    const double lpCoeff = 1.0 - std::exp(-2.0 * kPi * cutoff / rate_);
    double lp1 = 0.0;
    double lp2 = 0.0;
    // Run the filters one period ahead so the line starts in their steady state.
    for (size_t i = 0; i < 2 * line; ++i) {
        lp1 += lpCoeff * (noise.White() - lp1);
        lp2 += lpCoeff * (lp1 - lp2);
        if (i >= line) {
            const double u = static_cast<double>(i - line) / static_cast<double>(line);
            const double bump = std::sin(kPi * u);
            exc[i - line] = static_cast<float>(lp2 * (0.5 + bright) + bump * (1.0 - bright) * 0.8);
        }
    }
    // At 0.2 of a 108-sample line pick is 21. Subtracting the excitation 21 samples earlier
    // weakens roughly every fifth harmonic, as plucking at that point does.
    const auto pick = static_cast<size_t>(std::clamp(shape_.pickPosition, 0.02f, 0.5f) * line);
    Buffer delay(line, 0.0f);
    double mean = 0.0;
    for (size_t i = 0; i < line; ++i) {
        delay[i] = exc[i] - (i >= pick ? exc[i - pick] : 0.0f);
        mean += delay[i];
    }
    // A constant offset passes the averager and the all-pass unchanged, so it would circulate as
    // long as the note; it is removed before the loop starts.
    mean /= static_cast<double>(line);
    for (float& s : delay) {
        s -= static_cast<float>(mean);
    }

    // The gain applies once per trip round the loop, about hz_ times a second. At 440 Hz and 1.5 s
    // that is 660 trips, so each keeps 0.001^(1/660), about 0.99.
    const auto loopGain = [&](double t60_) {
        return std::pow(0.001, 1.0 / (std::max(t60_, 0.01) * hz_));
    };
    double gain = loopGain(shape_.decay);
    // A negative muteAt puts the mute at total, a frame the loop never reaches.
    const size_t muteFrame = shape_.muteAt < 0.0 ? total : Frames(shape_.muteAt, rate_);
    const double mutedGain = loopGain(shape_.muteDecay);
    double prev = 0.0;
    double apState = 0.0;
    size_t idx = 0;
    for (size_t n = 0; n < total; ++n) {
        if (n == muteFrame) {
            gain = mutedGain;
        }
        const double x = delay[idx];
        out[n] = static_cast<float>(x);
        const double filtered = gain * 0.5 * (x + prev);
        prev = x;
        const double y = apCoeff * filtered + apState;
        // The state carries x[n-1] - a*y[n-1] into the next sample, so it must be updated after y
        // is known.
        apState = filtered - apCoeff * y;
        // The result replaces the sample just read and is heard again one trip later.
        delay[idx] = static_cast<float>(y);
        idx = idx + 1 == line ? 0 : idx + 1;
    }
    FadeIn(out, 0.002, rate_);
    FadeOut(out, std::min(0.02, seconds_ * 0.25), rate_);
    return out;
}

Buffer Modal(double hz_, double seconds_, const std::vector<Partial>& partials_, double attack_,
             int rate_) {
    const size_t total = Frames(seconds_, rate_);
    Buffer out(total, 0.0f);
    std::vector<double> mix(total, 0.0);
    for (const Partial& p : partials_) {
        const double f = hz_ * p.ratio;
        // Partials at or above 0.45 of the sample rate are dropped rather than left to alias, so
        // high notes have fewer of them.
        if (f <= 0.0 || f >= 0.45 * rate_ || p.amp == 0.0f) {
            continue;
        }
        // A decaying phasor: one complex multiply per sample instead of sin and exp.
        const double w = 2.0 * kPi * f / rate_;
        const double r = std::exp(-1.0 / (std::max(p.tau, 1e-4) * rate_));
        const double c = r * std::cos(w);
        const double s = r * std::sin(w);
        double re = p.amp * std::cos(2.0 * kPi * p.phase);
        double im = p.amp * std::sin(2.0 * kPi * p.phase);
        // Stop once the partial is far below hearing.
        const double life = std::max(p.tau, 1e-4) * std::log(std::abs(p.amp) * 1e5);
        const size_t end = std::min(total, Frames(std::max(life, 0.0), rate_) + 1);
        for (size_t i = 0; i < end; ++i) {
            mix[i] += im;
            // im still needs the old re, so the new one waits in nre.
            const double nre = re * c - im * s;
            im = re * s + im * c;
            re = nre;
        }
    }
    for (size_t i = 0; i < total; ++i) {
        out[i] = static_cast<float>(mix[i]);
    }
    FadeIn(out, std::max(attack_, 0.0005), rate_);
    FadeOut(out, std::min(0.03, seconds_ * 0.2), rate_);
    return out;
}

Buffer Bell(double hz_, double seconds_, double tau_, float brightness_, int rate_) {
    const float b = std::clamp(brightness_, 0.0f, 1.0f);
    const std::vector<Partial> partials = {
        {0.5, 0.45f, tau_ * 1.3},         {1.0, 1.0f, tau_},
        {1.2, 0.5f, tau_ * 0.75},         {1.5, 0.3f, tau_ * 0.55},
        {2.0, 0.6f * b, tau_ * 0.5},      {2.5, 0.3f * b, tau_ * 0.3},
        {3.0, 0.25f * b, tau_ * 0.25},    {4.0, 0.15f * b * b, tau_ * 0.15},
        {5.0, 0.08f * b * b, tau_ * 0.1}, {5.33, 0.06f * b * b, tau_ * 0.08},
    };
    // Many of these ratios are multiples of 0.5 and would peak together, hence the spread phases.
    // At brightness 0 the upper six have no amplitude and Modal skips them.
    return Modal(hz_, seconds_, SpreadPhases(partials), 0.002, rate_);
}

Buffer Chime(double hz_, double seconds_, double tau_, float brightness_, int rate_) {
    const float b = std::clamp(brightness_, 0.0f, 1.0f);
    const std::vector<Partial> partials = {
        {1.0, 1.0f, tau_},
        {2.0, 0.12f, tau_ * 0.5},
        {2.76, 0.35f * b, tau_ * 0.3},
        {5.4, 0.18f * b * b, tau_ * 0.12},
        {8.93, 0.08f * b * b, tau_ * 0.05},
    };
    return Modal(hz_, seconds_, partials, 0.0015, rate_);
}

Buffer Mallet(double hz_, double seconds_, double tau_, float hardness_, int rate_) {
    const float h = std::clamp(hardness_, 0.0f, 1.0f);
    const std::vector<Partial> partials = {
        {1.0, 1.0f, tau_},
        {3.93, 0.3f * h, tau_ * 0.22},
        {9.2, 0.1f * h * h, tau_ * 0.07},
    };
    // The onset shortens from 4 ms at hardness 0 to 1.5 ms at 1.
    return Modal(hz_, seconds_, partials, 0.004 - 0.0025 * h, rate_);
}

}  // namespace engine::synth
