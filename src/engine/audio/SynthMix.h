#pragma once

#include <span>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"

namespace engine::synth {

// Adds src_ * gain_ starting at offset_. With wrap_ what runs past the end comes in at the
// start, as a looping player would hear it; otherwise it is dropped.
void MixInto(Buffer& dst_, const Buffer& src_, long offset_, float gain_ = 1.0f,
             bool wrap_ = false);
// Equal-power pan, -1 left to 1 right.
void MixInto(StereoBuffer& dst_, const Buffer& src_, long offset_, float gain_, float pan_,
             bool wrap_ = false);
void MixInto(StereoBuffer& dst_, const StereoBuffer& src_, float gain_ = 1.0f);

float Peak(std::span<const float> samples_);
float Peak(const StereoBuffer& buffer_);
float Rms(std::span<const float> samples_);
// RMS over the 10 ms blocks no more than gateDb_ below the loudest one: the level of a
// sound's active part, not of its silences.
float GatedRms(std::span<const float> samples_, int channels_, int rate_ = kDefaultRate,
               float gateDb_ = -20.0f);

void Scale(Buffer& io_, float gain_);
void Scale(StereoBuffer& io_, float gain_);
void NormalisePeak(Buffer& io_, float peakDb_);
void NormalisePeak(StereoBuffer& io_, float peakDb_);

// Scales the peak to 1, drives it by driveDb_ into tanh: noisy textures lose their spiky
// crest (and sit louder at the same peak) without an audible change in character.
void Saturate(Buffer& io_, float driveDb_);

// Look-ahead peak limiter: gain dips smoothly around peaks and never lets one past ceilingDb_.
void Limit(Buffer& io_, float ceilingDb_, int rate_ = kDefaultRate);
// Brings the gated RMS to rmsDb_ while keeping peaks at or under ceilingDb_, limiting where
// the sound's crest is too high for both. Limiting stops at 8 dB so attacks keep their shape;
// a very spiky sound then ends up a little under the target.
void NormaliseRms(Buffer& io_, float rmsDb_, float ceilingDb_, int rate_ = kDefaultRate);
// Stereo music: scales to rmsDb_ but backs off instead of limiting if a peak would pass
// ceilingDb_, so looped material keeps its seam untouched.
void NormaliseRms(StereoBuffer& io_, float rmsDb_, float ceilingDb_, int rate_ = kDefaultRate);

AudioClipPtr MakeClip(std::string name_, const Buffer& mono_, int rate_ = kDefaultRate);
AudioClipPtr MakeClip(std::string name_, const StereoBuffer& stereo_, int rate_ = kDefaultRate);

}  // namespace engine::synth
