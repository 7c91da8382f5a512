/*
 * Recursive filters whose setters compute coefficients and leave the running state alone, so a
 * cutoff can move in mid-signal. Process depends on the samples before it, so each signal needs
 * its own filter and must be fed in order. The buffer helpers start a fresh filter from zero
 * state, which RemoveDc first warms up for loops.
 */
#include "engine/audio/SynthFilter.h"

#include <algorithm>
#include <cmath>

namespace engine::synth {

namespace {
double ClampHz(double hz_, int rate_) {
    // Keeps the cutoff under half the sample rate; at 44100 the upper bound is 21609 Hz.
    return std::clamp(hz_, 1.0, 0.49 * rate_);
}
}  // namespace

void OnePole::SetLowpass(double hz_, int rate_) {
    // The share of the gap to the input closed per sample: 20 Hz at 44100 gives about 0.00285.
    m_coeff = 1.0 - std::exp(-2.0 * kPi * ClampHz(hz_, rate_) / rate_);
    m_highpass = false;
}

void OnePole::SetHighpass(double hz_, int rate_) {
    // SetLowpass clears the flag, so it has to run before the flag is set.
    SetLowpass(hz_, rate_);
    m_highpass = true;
}

float OnePole::Process(float x_) {
    m_state += m_coeff * (x_ - m_state);
    return static_cast<float>(m_highpass ? x_ - m_state : m_state);
}

void Biquad::Set(Type type_, double hz_, double q_, int rate_, float gainDb_) {
    const double w = 2.0 * kPi * ClampHz(hz_, rate_) / rate_;
    const double cw = std::cos(w);
    // The floor on q_ prevents a division by zero.
    const double alpha = std::sin(w) / (2.0 * std::max(q_, 0.05));
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a0 = 1.0, a1 = 0.0, a2 = 0.0;
    switch (type_) {
        case Type::Lowpass:
            b0 = b2 = (1.0 - cw) / 2.0;
            b1 = 1.0 - cw;
            a0 = 1.0 + alpha, a1 = -2.0 * cw, a2 = 1.0 - alpha;
            break;
        case Type::Highpass:
            b0 = b2 = (1.0 + cw) / 2.0;
            b1 = -(1.0 + cw);
            a0 = 1.0 + alpha, a1 = -2.0 * cw, a2 = 1.0 - alpha;
            break;
        case Type::Bandpass:  // 0 dB at the centre
            b0 = alpha, b1 = 0.0, b2 = -alpha;
            a0 = 1.0 + alpha, a1 = -2.0 * cw, a2 = 1.0 - alpha;
            break;
        case Type::Peak: {
            // The gain at the centre is a squared, hence 40 and not 20: +12 dB gives a = 1.995 and
            // a centre gain of 3.98. At 0 dB numerator and denominator match and the signal passes
            // unchanged.
            const double a = std::pow(10.0, gainDb_ / 40.0);
            b0 = 1.0 + alpha * a, b1 = -2.0 * cw, b2 = 1.0 - alpha * a;
            a0 = 1.0 + alpha / a, a1 = -2.0 * cw, a2 = 1.0 - alpha / a;
            break;
        }
    }
    m_b0 = b0 / a0, m_b1 = b1 / a0, m_b2 = b2 / a0, m_a1 = a1 / a0, m_a2 = a2 / a0;
}

float Biquad::Process(float x_) {
    const double y = m_b0 * x_ + m_z1;
    // This needs the previous m_z2, so the two state updates cannot be swapped.
    m_z1 = m_b1 * x_ - m_a1 * y + m_z2;
    m_z2 = m_b2 * x_ - m_a2 * y;
    return static_cast<float>(y);
}

namespace {
void RunBiquad(Buffer& io_, Biquad::Type type_, double hz_, double q_, int rate_) {
    Biquad f;
    f.Set(type_, hz_, q_, rate_);
    for (float& s : io_) {
        s = f.Process(s);
    }
}
}  // namespace

void Lowpass(Buffer& io_, double hz_, double q_, int rate_) {
    RunBiquad(io_, Biquad::Type::Lowpass, hz_, q_, rate_);
}

void Highpass(Buffer& io_, double hz_, double q_, int rate_) {
    RunBiquad(io_, Biquad::Type::Highpass, hz_, q_, rate_);
}

void RemoveDc(Buffer& io_, bool loop_, int rate_) {
    OnePole f;
    f.SetHighpass(20.0, rate_);
    if (loop_) {
        // Half a second is many times the filter's 8 ms time constant, so its state has settled.
        // This pass must read the end before the loop below overwrites it; its output is dropped.
        const size_t preroll = std::min(io_.size(), Frames(0.5, rate_));
        for (size_t i = io_.size() - preroll; i < io_.size(); ++i) {
            f.Process(io_[i]);
        }
    }
    for (float& s : io_) {
        s = f.Process(s);
    }
}

}  // namespace engine::synth
