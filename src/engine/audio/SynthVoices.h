#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/Synth.h"

namespace engine::synth {

struct PluckShape {
    double decay = 1.5;         // seconds to fall 60 dB while the string rings freely
    float brightness = 0.5f;    // 0 a thumb, 1 a pick
    float pickPosition = 0.2f;  // along the string; near 0 is thin and bright
    double muteAt = -1.0;       // seconds; after this the string is damped (negative: never)
    double muteDecay = 0.15;    // 60 dB fall once damped
};

// Karplus-Strong string with an all-pass tuning tap so high notes stay in tune.
Buffer Pluck(double hz_, double seconds_, const PluckShape& shape_, uint64_t seed_,
             int rate_ = kDefaultRate);

// One exponentially decaying sine of a struck body.
struct Partial {
    double ratio;  // to the played frequency
    float amp;
    double tau;          // decay time constant, seconds
    double phase = 0.0;  // starting phase in cycles; spread phases keep the crest low
};

// A struck object as a sum of decaying sines, with a rounded onset and a faded end.
Buffer Modal(double hz_, double seconds_, const std::vector<Partial>& partials_, double attack_,
             int rate_ = kDefaultRate);

// Sets each partial's starting phase apart from the others. Harmonic partials all starting
// at zero phase pile up into a spike every period.
std::vector<Partial> SpreadPhases(std::vector<Partial> partials_);

// Tower bell: hum, prime, minor-third tierce, quint, nominal and the ring above it.
Buffer Bell(double hz_, double seconds_, double tau_, float brightness_ = 0.5f,
            int rate_ = kDefaultRate);
// A tuned metal bar, as a glockenspiel or celesta: clear pitch, short bright uppers.
Buffer Chime(double hz_, double seconds_, double tau_, float brightness_ = 0.5f,
             int rate_ = kDefaultRate);
// A soft wooden mallet on a tuned bar (1 : 4 : 10 partials), hardness 0..1.
Buffer Mallet(double hz_, double seconds_, double tau_, float hardness_ = 0.5f,
              int rate_ = kDefaultRate);

}  // namespace engine::synth
