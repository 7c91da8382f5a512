/*
 * Collects notes timed in beats, directly or from text phrases, and renders them to a stereo
 * buffer. Instruments have to be added before the notes that use them, because AddNote drops a
 * note whose index is unknown. Render turns beats into frames, calls an instrument once for each
 * distinct note, then mixes the sounds at their starts. It leaves the stored notes unchanged.
 */
#include "engine/audio/SynthSequencer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <tuple>

#include "engine/audio/SynthMix.h"
#include "engine/core/Log.h"

namespace engine::synth {

Sequencer::Sequencer(double bpm_, int beatsPerBar_, int rate_)
    : m_bpm(bpm_ > 0.0 ? bpm_ : 120.0), m_beatsPerBar(std::max(1, beatsPerBar_)), m_rate(rate_) {
}

int Sequencer::AddInstrument(Instrument render_, float gain_, float pan_) {
    m_instruments.push_back({std::move(render_), gain_, pan_});
    // The returned index is what notes use to name their instrument.
    return static_cast<int>(m_instruments.size()) - 1;
}

void Sequencer::AddNote(const SeqNote& note_) {
    if (note_.instrument < 0 || note_.instrument >= static_cast<int>(m_instruments.size())) {
        LogWarning("synth: note for unknown instrument " + std::to_string(note_.instrument));
        return;
    }
    m_notes.push_back(note_);
}

// Tokens are separated by spaces, as names:beats, with + joining a chord and - for a rest. From
// beat 0, "C4:1 -:0.5 E4+G4:2" puts C4 at 0 and the chord at 1.5, and returns 3.5, where a
// following phrase can start.
double Sequencer::AddPhrase(int instrument_, double startBeat_, std::string_view phrase_,
                            float velocity_, double gate_) {
    double beat = startBeat_;
    size_t at = 0;
    while (at < phrase_.size()) {
        // A failed find gives the largest size_t, which the minimum turns into the end of the
        // phrase.
        const size_t end = std::min(phrase_.find(' ', at), phrase_.size());
        const std::string_view token = phrase_.substr(at, end - at);
        at = end + 1;
        if (token.empty()) {
            continue;
        }
        const size_t colon = token.find(':');
        const std::string lengthText =
            colon == std::string_view::npos ? "" : std::string(token.substr(colon + 1));
        char* parsedEnd = nullptr;
        const double beats = std::strtod(lengthText.c_str(), &parsedEnd);
        // The number has to use up all the text, so "1x" is rejected. A rejected token does not
        // advance the beat, so later notes move earlier.
        if (lengthText.empty() || *parsedEnd != '\0' || beats <= 0.0) {
            LogWarning("synth: phrase token '" + std::string(token) + "' has no length");
            continue;
        }
        std::string_view names = token.substr(0, colon);
        if (names != "-") {
            while (!names.empty()) {
                const size_t plus = std::min(names.find('+'), names.size());
                const int midi = NoteNumber(names.substr(0, plus));
                if (midi >= 0) {
                    // gate_ changes how long the note is held, not when the next one starts. An
                    // unreadable name is left out but its time still passes.
                    AddNote({instrument_, midi, beat, beats * gate_, velocity_});
                }
                names = plus < names.size() ? names.substr(plus + 1) : std::string_view();
            }
        }
        beat += beats;
    }
    return beat;
}

int Sequencer::Bars() const {
    double last = 0.0;
    for (const SeqNote& n : m_notes) {
        last = std::max(last, n.startBeat + n.beats);
    }
    // The small tolerance stops rounding from adding a bar when the notes end on a bar line. No
    // notes still count as one bar.
    return std::max(1, static_cast<int>(std::ceil(last / m_beatsPerBar - 1e-9)));
}

size_t Sequencer::BarFrames(int bars_) const {
    // Rounds once over the whole length, so bars do not add up rounding errors: 4 bars of 4 beats
    // at 120 bpm and 44100 make 352800 frames.
    return static_cast<size_t>(
        std::llround(std::max(0, bars_) * m_beatsPerBar * 60.0 * m_rate / m_bpm));
}

StereoBuffer Sequencer::Render(int bars_, bool loop_) const {
    const double framesPerBeat = 60.0 * m_rate / m_bpm;
    const size_t length = BarFrames(bars_);
    // Repeated notes sound the same, so each distinct one is rendered once.
    using Key = std::tuple<int, int, long, int>;
    // Placed keeps pointers to these buffers, which relies on a map not moving its elements when
    // others are inserted.
    std::map<Key, Buffer> cache;
    struct Placed {
        const Buffer* sound;
        long start;
        const Slot* slot;
        float velocity;
    };
    std::vector<Placed> placed;
    size_t end = length;
    // Taken by copy, so transposing does not alter the stored note.
    for (SeqNote n : m_notes) {
        n.midi = std::clamp(n.midi + m_transpose, 0, 127);
        const long gateFrames = std::lround(n.beats * framesPerBeat);
        // Rounding to 128 steps lets nearly equal velocities share a sound. The instrument gets
        // the rounded value too, so a cached sound does not depend on which note came first.
        const int vel = static_cast<int>(std::lround(std::clamp(n.velocity, 0.0f, 1.0f) * 127));
        const Key key{n.instrument, n.midi, gateFrames, vel};
        auto it = cache.find(key);
        if (it == cache.end()) {
            PlayedNote played;
            played.midi = n.midi;
            played.hz = MidiToHz(n.midi);
            played.gate = static_cast<double>(gateFrames) / m_rate;
            played.velocity = static_cast<float>(vel) / 127.0f;
            // The length is not part of the seed, so notes that differ only in length get the same
            // one.
            played.seed = static_cast<uint64_t>(n.instrument) * 1000003u +
                          static_cast<uint64_t>(n.midi) * 131u + static_cast<uint64_t>(vel);
            it = cache.emplace(key, m_instruments[n.instrument].render(played)).first;
        }
        const long start = std::lround(n.startBeat * framesPerBeat);
        placed.push_back({&it->second, start, &m_instruments[n.instrument], n.velocity});
        // Tails can outlast the bars, so the furthest end is tracked for the case without a loop.
        end = std::max(end, static_cast<size_t>(std::max(0L, start)) + it->second.size());
    }
    StereoBuffer out;
    // A loop keeps the exact bar length and its tails wrap round to the start; otherwise the
    // buffer grows until the last sound has finished.
    out.Resize(loop_ ? length : end);
    if (out.Frames() == 0) {
        return out;
    }
    for (const Placed& p : placed) {
        // The mix gain uses the note's own velocity, not the rounded one the instrument received.
        MixInto(out, *p.sound, p.start, p.slot->gain * p.velocity, p.slot->pan, loop_);
    }
    return out;
}

}  // namespace engine::synth
