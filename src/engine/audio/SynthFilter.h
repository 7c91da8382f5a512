#pragma once

#include "engine/audio/Synth.h"

namespace engine::synth {

// 6 dB per octave; cheap enough to run per sample on every voice.
class OnePole {
public:
    void SetLowpass(double hz_, int rate_ = kDefaultRate);
    void SetHighpass(double hz_, int rate_ = kDefaultRate);
    float Process(float x_);
    void Reset() { m_state = 0.0; }

private:
    double m_coeff = 1.0;
    double m_state = 0.0;
    bool m_highpass = false;
};

// RBJ biquad; Set() may be called every few samples for sweeps.
class Biquad {
public:
    enum class Type { Lowpass, Highpass, Bandpass, Peak };
    void Set(Type type_, double hz_, double q_, int rate_ = kDefaultRate, float gainDb_ = 0.0f);
    float Process(float x_);
    void Reset() { m_z1 = m_z2 = 0.0; }

private:
    double m_b0 = 1.0, m_b1 = 0.0, m_b2 = 0.0, m_a1 = 0.0, m_a2 = 0.0;
    double m_z1 = 0.0, m_z2 = 0.0;
};

// Runs one filter over a whole buffer.
void Lowpass(Buffer& io_, double hz_, double q_ = 0.7071, int rate_ = kDefaultRate);
void Highpass(Buffer& io_, double hz_, double q_ = 0.7071, int rate_ = kDefaultRate);

// A 20 Hz high-pass. With loop_ the filter is first run over the buffer's end, so its state
// at the start is what a looping player would have and the seam stays continuous.
void RemoveDc(Buffer& io_, bool loop_, int rate_ = kDefaultRate);

}  // namespace engine::synth
