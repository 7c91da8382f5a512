#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/audio/Synth.h"

namespace engine::synth {

// What an instrument is asked to play. gate is how long the key is held; the instrument
// returns its whole sound including any ring-out after the gate.
struct PlayedNote {
    int midi = 60;
    double hz = 261.63;
    double gate = 0.5;
    float velocity = 1.0f;
    uint64_t seed = 0;
};
using Instrument = std::function<Buffer(const PlayedNote&)>;

struct SeqNote {
    int instrument = 0;
    int midi = 60;
    double startBeat = 0.0;
    double beats = 1.0;
    float velocity = 0.8f;
};

class Sequencer {
public:
    Sequencer(double bpm_, int beatsPerBar_, int rate_ = kDefaultRate);

    // Mixed at gain_ and equal-power pan_; returns the index notes refer to.
    int AddInstrument(Instrument render_, float gain_ = 1.0f, float pan_ = 0.0f);
    void AddNote(const SeqNote& note_);
    // Space-separated "name:beats" tokens from startBeat_: "E4:1 -:0.5 C4+G4:2" ('-' rests,
    // '+' stacks a chord). gate_ shortens each held note for detached playing. Returns the
    // beat after the phrase; unreadable tokens log a warning and are skipped.
    double AddPhrase(int instrument_, double startBeat_, std::string_view phrase_,
                     float velocity_ = 0.8f, double gate_ = 1.0);

    // Shifts every note at render time, so a tune can be written in one key and played in
    // another.
    void SetTranspose(int semitones_) { m_transpose = semitones_; }

    double Bpm() const { return m_bpm; }
    int BeatsPerBar() const { return m_beatsPerBar; }
    // Bars the notes' starts and gates span, at least one.
    int Bars() const;
    size_t BarFrames(int bars_) const;

    // Exactly bars_ bars long. With loop_ everything sounding past the end (tails, long
    // notes) is wrapped round to the start so the buffer loops without a seam; without it
    // the buffer grows to hold the last tail.
    StereoBuffer Render(int bars_, bool loop_) const;

private:
    struct Slot {
        Instrument render;
        float gain;
        float pan;
    };
    double m_bpm;
    int m_beatsPerBar;
    int m_rate;
    int m_transpose = 0;
    std::vector<Slot> m_instruments;
    std::vector<SeqNote> m_notes;
};

}  // namespace engine::synth
