#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/Synth.h"

// Building blocks for sound effects: noise bursts, gliding tones, grain clouds and formants.
namespace engine::synth {

// Band-limited noise (between lowHz_ and highHz_) under an ExpEnvelope.
Buffer NoiseBurst(double seconds_, double attack_, double tau_, double lowHz_, double highHz_,
                  uint64_t seed_, int rate_ = kDefaultRate);

// An oscillator gliding exponentially over glideSeconds_, shaped by envelope_ (and as long).
Buffer GlideTone(double fromHz_, double toHz_, double glideSeconds_, const Buffer& envelope_,
                 Wave wave_ = Wave::Sine, int rate_ = kDefaultRate);

// count_ tiny noise grains scattered from from_ to to_ seconds, bunched at the start and fading
// out towards the end: the texture of crunching, crackling and settling.
void AddGrains(Buffer& out_, Noise& rng_, double from_, double to_, int count_, float amp_,
               double grainTau_, int rate_ = kDefaultRate);

struct Formant {
    double hz;
    float gain;
};
// Parallel band-passes that give a buzzy source a vowel colour.
Buffer Formants(const Buffer& in_, const std::vector<Formant>& formants_, double q_ = 5.0,
                int rate_ = kDefaultRate);

}  // namespace engine::synth
