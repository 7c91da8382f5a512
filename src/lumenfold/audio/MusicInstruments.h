#pragma once

#include "engine/audio/SynthSequencer.h"

// The instrument colours the tracks are written for; each renders one whole note.
namespace lf::music {

using engine::synth::Buffer;
using engine::synth::NoteSpec;

Buffer EPiano(const NoteSpec& note_);      // soft FM electric piano
Buffer Flute(const NoteSpec& note_);       // breathy sine lead with late vibrato
Buffer WarmPad(const NoteSpec& note_);     // detuned saws, low-passed, slow swell
Buffer GlassPad(const NoteSpec& note_);    // detuned triangles, very slow swell
Buffer Harp(const NoteSpec& note_);        // bright plucked string, rings on
Buffer Nylon(const NoteSpec& note_);       // darker plucked string, damped at the gate
Buffer PluckBass(const NoteSpec& note_);   // thumbed low string
Buffer SineBass(const NoteSpec& note_);    // round sub bass
Buffer Marimba(const NoteSpec& note_);     // soft wooden bars
Buffer Glock(const NoteSpec& note_);       // small bright metal bars
Buffer Celesta(const NoteSpec& note_);     // long-ringing metal bars for sparse melodies
Buffer DeepBell(const NoteSpec& note_);    // distant tower bell, used once in a while
Buffer Reed(const NoteSpec& note_);        // woody clarinet-like lead

}  // namespace lf::music
