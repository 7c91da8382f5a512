#pragma once

#include "engine/audio/SynthSequencer.h"

// The instrument colours the tracks are written for; each renders one whole note.
namespace lf::music {

using engine::synth::Buffer;
using engine::synth::PlayedNote;

Buffer EPiano(const PlayedNote& note_);     // soft FM electric piano
Buffer Flute(const PlayedNote& note_);      // breathy sine lead with late vibrato
Buffer WarmPad(const PlayedNote& note_);    // detuned saws, low-passed, slow swell
Buffer GlassPad(const PlayedNote& note_);   // detuned triangles, very slow swell
Buffer Harp(const PlayedNote& note_);       // bright plucked string, rings on
Buffer Nylon(const PlayedNote& note_);      // darker plucked string, damped at the gate
Buffer PluckBass(const PlayedNote& note_);  // thumbed low string
Buffer SineBass(const PlayedNote& note_);   // round sub bass
Buffer Marimba(const PlayedNote& note_);    // soft wooden bars
Buffer Glock(const PlayedNote& note_);      // small bright metal bars
Buffer Celesta(const PlayedNote& note_);    // long-ringing metal bars for sparse melodies
Buffer DeepBell(const PlayedNote& note_);   // distant tower bell, used once in a while
Buffer Reed(const PlayedNote& note_);       // woody clarinet-like lead

}  // namespace lf::music
