#pragma once

#include "engine/audio/Synth.h"

namespace engine::synth {

// Attack is a half-cosine so onsets are rounded; decay and release are exponential and the
// release lands exactly on zero, so a note never ends on a step.
struct Adsr {
    double attack = 0.005;
    double decay = 0.2;
    float sustain = 0.7f;
    double release = 0.2;

    // Held for gate_ seconds, then released.
    double Length(double gate_) const { return gate_ + release; }
    Buffer Render(double gate_, int rate_ = kDefaultRate) const;
};

// A rounded attack and a single exponential fall (time constant tau) that reaches zero at length.
struct ExpEnvelope {
    double attack = 0.003;
    double tau = 0.1;
    double length = 0.5;

    Buffer Render(int rate_ = kDefaultRate) const;
};

// Raised-cosine ramps at either end, for clicks the sound itself did not avoid.
void FadeIn(Buffer& io_, double seconds_, int rate_ = kDefaultRate);
void FadeOut(Buffer& io_, double seconds_, int rate_ = kDefaultRate);
void Multiply(Buffer& io_, const Buffer& envelope_);

}  // namespace engine::synth
