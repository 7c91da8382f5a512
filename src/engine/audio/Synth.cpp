/*
 * Supplies the building blocks for synthesised sound: unit conversions, note names, seeded noise,
 * band-limited oscillators, FM and a frequency sweep. Noise and oscillators are stateful and give
 * one sample per call, so their output depends on the order and number of calls. Phases are
 * counted in cycles rather than radians, and each oscillator wraps its own back into [0, 1) after
 * every sample. FmOperator chains two sine oscillators, feeding the first one's output to the
 * second as a phase offset.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine::synth {

float DbToGain(float db_) {
    return std::pow(10.0f, db_ / 20.0f);
}

float GainToDb(float gain_) {
    // The floor turns zero and negative gains into -180 dB instead of minus infinity or NaN.
    return 20.0f * std::log10(std::max(gain_, 1e-9f));
}

size_t Frames(double seconds_, int rate_) {
    return seconds_ <= 0.0 ? 0 : static_cast<size_t>(std::llround(seconds_ * rate_));
}

double MidiToHz(double note_) {
    // Note 69 is 440 Hz and each 12 notes double it, so 81 gives 880.
    return 440.0 * std::pow(2.0, (note_ - 69.0) / 12.0);
}

int NoteNumber(std::string_view name_) {
    static constexpr int kSteps[7] = {9, 11, 0, 2, 4, 5, 7};  // A..G
    const auto fail = [&](const char* why_) {
        LogWarning("synth: note '" + std::string(name_) + "' " + why_);
        return -1;
    };
    if (name_.empty()) {
        return fail("is empty");
    }
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name_[0])));
    if (letter < 'A' || letter > 'G') {
        return fail("does not start with a letter A to G");
    }
    int pitch = kSteps[letter - 'A'];
    size_t i = 1;
    for (; i < name_.size() && (name_[i] == '#' || name_[i] == 'b'); ++i) {
        // Accidentals add up and may cross the octave: Cb4 is -1 + 60 = 59, the same as B3.
        pitch += name_[i] == '#' ? 1 : -1;
    }
    const bool negative = i < name_.size() && name_[i] == '-';
    i += negative ? 1 : 0;
    if (i == name_.size()) {
        return fail("has no octave");
    }
    int octave = 0;
    for (; i < name_.size(); ++i) {
        // Refusing another digit once the octave is above 9 also keeps the int from overflowing on
        // a long run of digits.
        if (!std::isdigit(static_cast<unsigned char>(name_[i])) || octave > 9) {
            return fail("has an unreadable octave");
        }
        octave = octave * 10 + (name_[i] - '0');
    }
    // Octave -1 starts at note 0, hence the + 1: A4 is 9 + 12 * 5 = 69.
    const int midi = pitch + 12 * ((negative ? -octave : octave) + 1);
    if (midi < 0 || midi > 127) {
        return fail("is outside the MIDI range");
    }
    return midi;
}

// The increment is forced odd, which a generator modulo 2^64 needs to run through its full period.
Noise::Noise(uint64_t seed_) : m_inc((seed_ << 1u) | 1u) {
    Bits();
    m_state += seed_ ^ 0x853c49e6748fea9bULL;
    Bits();
}

uint32_t Noise::Bits() {
    const uint64_t old = m_state;
    m_state = old * 6364136223846793005ULL + m_inc;
    const auto shifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<uint32_t>(old >> 59u);
    // Rotates right by the old state's top five bits. The mask turns the left shift into 0 when
    // rot is 0, as shifting a 32-bit value by 32 is undefined.
    return (shifted >> rot) | (shifted << ((0u - rot) & 31u));
}

float Noise::Uniform() {
    // 24 bits fit a float exactly, so the largest result is 16777215/16777216 and 1 is never
    // returned.
    return static_cast<float>(Bits() >> 8) * (1.0f / 16777216.0f);
}

float Noise::Range(float lo_, float hi_) {
    return lo_ + (hi_ - lo_) * Uniform();
}

float Noise::White() {
    return Uniform() * 2.0f - 1.0f;
}

float Noise::Pink() {
    const float w = White();
    // Three leaky filters with different memories, summed with some raw white, approximate a
    // spectrum that falls 3 dB per octave.
    m_pink[0] = 0.99765f * m_pink[0] + w * 0.0990460f;
    m_pink[1] = 0.96300f * m_pink[1] + w * 0.2965164f;
    m_pink[2] = 0.57000f * m_pink[2] + w * 1.0526913f;
    return (m_pink[0] + m_pink[1] + m_pink[2] + w * 0.1848f) * 0.22f;
}

float Noise::Brown() {
    // Sums white noise while the division leaks it back towards 0; a constant input of 1 would
    // settle at 1, so the walk cannot drift away.
    m_brown = (m_brown + 0.02f * White()) / 1.02f;
    return m_brown * 3.5f;
}

namespace {

// Residual of a band-limited step, t in cycles, dt the phase step.
double PolyBlep(double t_, double dt_) {
    // Covers the step just after the jump, and the branch below the one just before it. With dt 0
    // neither branch is taken, so nothing divides by zero.
    if (t_ < dt_) {
        const double t = t_ / dt_;
        return t + t - t * t - 1.0;
    }
    if (t_ > 1.0 - dt_) {
        const double t = (t_ - 1.0) / dt_;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Phases only ever step a little outside [0, 1), so a compare is usually enough.
double Wrap01(double x_) {
    if (x_ >= 1.0) {
        x_ -= 1.0;
    } else if (x_ < 0.0) {
        x_ += 1.0;
    }
    // Floor handles larger jumps, and also a tiny negative that rounded to exactly 1 when 1 was
    // added: it becomes 0.
    return x_ >= 0.0 && x_ < 1.0 ? x_ : x_ - std::floor(x_);
}

// sin(2 pi t) by odd Taylor series on a quarter wave: ~1e-7 error, several times faster than
// std::sin, and the same on every platform.
double SineCycles(double t_) {
    double x = Wrap01(t_ + 0.5) - 0.5;  // [-0.5, 0.5)
    // Folds onto the quarter wave where the series is accurate, using the sine's symmetry: 0.3
    // becomes 0.2, which has the same sine.
    if (x > 0.25) {
        x = 0.5 - x;
    } else if (x < -0.25) {
        x = -0.5 - x;
    }
    const double a = 2.0 * kPi * x;
    const double a2 = a * a;
    return a * (1.0 +
                a2 * (-1.0 / 6 +
                      a2 * (1.0 / 120 +
                            a2 * (-1.0 / 5040 + a2 * (1.0 / 362880 + a2 * (-1.0 / 39916800 +
                                                                           a2 / 6227020800.0))))));
}

}  // namespace

Oscillator::Oscillator(Wave wave_, int rate_, double phase_)
    : m_wave(wave_), m_invRate(1.0 / rate_), m_phase(Wrap01(phase_)) {
}

float Oscillator::Next(double hz_) {
    return Next(hz_, 0.0);
}

float Oscillator::Next(double hz_, double phaseOffset_) {
    // The correction needs a positive width, at most half a cycle; the phase itself still moves by
    // the signed hz_ and runs backwards for a negative one.
    const double dt = std::min(std::abs(hz_) * m_invRate, 0.5);
    const double t = phaseOffset_ == 0.0 ? m_phase : Wrap01(m_phase + phaseOffset_);
    double v = 0.0;
    switch (m_wave) {
        case Wave::Sine:
            v = SineCycles(t);
            break;
        case Wave::Triangle:
            // The quarter-cycle shift makes it start like a sine: 0 at t = 0, 1 at 0.25, 0 at 0.5
            // and -1 at 0.75.
            v = 1.0 - 4.0 * std::abs(Wrap01(t + 0.25) - 0.5);
            break;
        case Wave::Saw:
            // At t = 0 the correction is -1, so the output is 0, the middle of the fall from 1 to
            // -1.
            v = 2.0 * t - 1.0 - PolyBlep(t, dt);
            break;
        case Wave::Square:
            // The rise sits at t = 0 and the fall at m_width; the second correction shifts the
            // phase so that the fall lands on 0 too.
            v = (t < m_width ? 1.0 : -1.0) + PolyBlep(t, dt) -
                PolyBlep(Wrap01(t + 1.0 - m_width), dt);
            break;
    }
    // Advances after the value is taken, so the first call sounds the starting phase. phaseOffset_
    // is left out and does not accumulate.
    m_phase = Wrap01(m_phase + hz_ * m_invRate);
    return static_cast<float>(v);
}

FmOperator::FmOperator(double ratio_, int rate_)
    : m_ratio(ratio_), m_carrier(Wave::Sine, rate_), m_modulator(Wave::Sine, rate_) {
}

float FmOperator::Next(double hz_, double index_) {
    // index_ is the peak phase swing in radians, turned into cycles here; an index of 0 leaves a
    // plain sine.
    const double mod = m_modulator.Next(hz_ * m_ratio) * index_ / (2.0 * kPi);
    return m_carrier.Next(hz_, mod);
}

double ExpSweep(double fromHz_, double toHz_, double t_, double duration_) {
    if (duration_ <= 0.0 || t_ >= duration_) {
        return toHz_;
    }
    if (t_ <= 0.0) {
        return fromHz_;
    }
    // Equal times give equal ratios: halfway from 800 to 200 Hz is 400, not 500. Both ends must be
    // nonzero and of the same sign.
    return fromHz_ * std::pow(toHz_ / fromHz_, t_ / duration_);
}

}  // namespace engine::synth
