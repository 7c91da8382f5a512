#pragma once

#include "engine/audio/Synth.h"

namespace engine::synth {

struct ReverbSettings {
    float room = 0.7f;     // 0 small .. 1 long tail
    float damping = 0.5f;  // high-frequency loss in the tail
    float width = 1.0f;    // 0 mono tail .. 1 wide
    float wet = 0.3f;
    float dry = 1.0f;
};

// A small Schroeder-Moorer stereo reverb (parallel damped combs into all-passes).
// With loop_ the tail of the buffer's end is fed in first, so it rings on into the start
// exactly as it would while the buffer loops. Without it, pad the buffer for the tail.
void ApplyReverb(StereoBuffer& io_, const ReverbSettings& settings_, bool loop_,
                 int rate_ = kDefaultRate);

// Ping-pong echo with a gentle low-pass in the feedback path; loop_ as for ApplyReverb.
void ApplyPingPong(StereoBuffer& io_, double delaySeconds_, float feedback_, float wet_, bool loop_,
                   int rate_ = kDefaultRate);

}  // namespace engine::synth
