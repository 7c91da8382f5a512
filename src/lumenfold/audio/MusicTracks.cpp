/*
 * Composes the game's music in code and wraps it in clips that render only when asked. MakeMusic
 * takes one of two paths: Win and Lose render whole, while other ids look up a LongTrack whose
 * build function writes one section of notes. RenderSection draws a Variation from the track's
 * seed, has that function fill a fresh Sequencer, then adds reverb, trims and levels the result.
 * Chords placed by bar and phrases placed by beat must shift alike, so Bar and Place rotate by the
 * same half section. Clip lengths are stated before rendering and must agree with what the render
 * gives.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/SynthEnvelope.h"
#include "engine/audio/SynthFilter.h"
#include "engine/audio/SynthMix.h"
#include "engine/audio/SynthReverb.h"
#include "engine/audio/SynthSequencer.h"
#include "engine/core/Log.h"
#include "lumenfold/audio/MusicInstruments.h"
#include "lumenfold/audio/SoundBank.h"

namespace lf {

using namespace engine::synth;

namespace {

// Targets for NormaliseRms, the last change made to each mix, so reverb and trimming cannot shift
// the level afterwards. Long tracks are levelled section by section, with the ceiling 1 dB lower
// at -2.5.
constexpr float kMusicRmsDb = -18.0f;
constexpr float kCeilingDb = -1.5f;

// Splits on spaces and skips empty pieces, so doubled or trailing spaces add no note. A failed
// find gives npos, which min turns into the end of the text: "G3 D4" yields pieces at 0 and 3,
// then at becomes 6 and the loop stops.
std::vector<int> Notes(std::string_view names_) {
    std::vector<int> out;
    size_t at = 0;
    while (at < names_.size()) {
        const size_t end = std::min(names_.find(' ', at), names_.size());
        if (end > at) {
            out.push_back(NoteNumber(names_.substr(at, end - at)));
        }
        at = end + 1;
    }
    return out;
}

// Broken chords: order_ indexes into the chord, one note every step_ beats.
void Arpeggio(Sequencer& seq_, int instrument_, double startBeat_, std::string_view chord_,
              const std::vector<int>& order_, double step_, float velocity_) {
    const std::vector<int> notes = Notes(chord_);
    double beat = startBeat_;
    for (size_t i = 0; i < order_.size(); ++i, beat += step_) {
        // The remainder wraps an index past the chord's end: 5 in a five-note chord gives note 0.
        // The chord must hold at least one note, since its size is the divisor.
        const int n = notes[static_cast<size_t>(order_[i]) % notes.size()];
        // A soft lilt: off-beats a touch quieter.
        const float accent = i % 2 == 0 ? 1.0f : 0.8f;
        seq_.AddNote({instrument_, n, beat, step_, velocity_ * accent});
    }
}

StereoBuffer Finish(Sequencer& seq_, int bars_, const ReverbSettings& reverb_, bool loop_) {
    StereoBuffer mix = seq_.Render(bars_, loop_);
    if (!loop_) {
        // Silence is appended before the reverb runs so that its tail has frames to ring into; the
        // trim below removes what stays unused.
        mix.left.resize(mix.Frames() + Frames(1.5), 0.0f);
        mix.right.resize(mix.left.size(), 0.0f);
    }
    ApplyReverb(mix, reverb_, loop_);
    RemoveDc(mix.left, loop_);
    RemoveDc(mix.right, loop_);
    if (!loop_) {
        // Cut the silence after the tail has died away (60 dB down), then close it softly.
        const float floor = Peak(mix) * DbToGain(-60.0f);
        size_t end = mix.Frames();
        // Walks back to the last frame where either channel reaches the floor. A silent mix has a
        // floor of 0 and no sample is below that, so it keeps its full length.
        while (end > 0 && std::abs(mix.left[end - 1]) < floor &&
               std::abs(mix.right[end - 1]) < floor) {
            --end;
        }
        // Keeps 0.2 seconds after that frame, but no more than the buffer holds. Right then takes
        // left's size, which keeps the channels equal.
        mix.left.resize(std::min(mix.Frames(), end + Frames(0.2)));
        mix.right.resize(mix.left.size());
        FadeOut(mix.left, 1.0);
        FadeOut(mix.right, 1.0);
    }
    NormaliseRms(mix, kMusicRmsDb, kCeilingDb);
    return mix;
}

// How one section of a long track differs from the others. Section 0 is the tune as written;
// the rest draw their own mix of these from the track's seed, no two alike.
struct Variation {
    int melody = 0;     // 0 as written, 1 an octave down, 2 thinned out, 3 resting
    bool swap = false;  // the section's two halves trade places
    int figure = 0;     // which of three accompaniment figures
};

constexpr int kMelodyModes = 4;
constexpr int kFigures = 3;

// Lists all 4 * 2 * 3 = 24 combinations once, so no two entries match, and shuffles the full list
// before cutting it. A track given more sections therefore keeps the ones it had and gains new
// ones at the end. Asking for more than 24 returns 24.
std::vector<Variation> Variations(uint64_t seed_, size_t count_) {
    std::vector<Variation> all;
    for (int m = 0; m < kMelodyModes; ++m) {
        for (int w = 0; w < 2; ++w) {
            for (int f = 0; f < kFigures; ++f) {
                all.push_back({m, w == 1, f});
            }
        }
    }
    Noise rng(seed_);
    // Entry 0 is the plain {0, false, 0} and stays put, since j runs from 1 to i: at i = 23 it is
    // 1 to 23. The loop ends before i = 1, where an entry could only swap with itself.
    for (size_t i = all.size() - 1; i > 1; --i) {
        const size_t j = 1 + rng.Bits() % i;
        std::swap(all[i], all[j]);
    }
    all.resize(std::min(count_, all.size()));
    return all;
}

std::vector<int> Chord(std::string_view chord_) {
    std::string spaced(chord_);
    std::replace(spaced.begin(), spaced.end(), '+', ' ');
    return Notes(spaced);
}

// Where bar_ of the written section sounds in this variation.
size_t Bar(size_t bar_, size_t bars_, const Variation& v_) {
    // With 8 bars, a swap moves bar 0 to 4 and bar 5 to (5 + 4) % 8 = 1.
    return v_.swap ? (bar_ + bars_ / 2) % bars_ : bar_;
}

// Adds a "name:beats" phrase that spans the whole section, moved and varied as v_ says.
// Only a tune (melodic_) is shifted, thinned or rested; a bass line just follows the swap.
void Place(Sequencer& seq_, int instrument_, std::string_view phrase_, float velocity_,
           double gate_, double sectionBeats_, int beatsPerBar_, const Variation& v_,
           bool melodic_) {
    if (melodic_ && v_.melody == 3) {
        return;
    }
    double beat = 0.0;
    size_t at = 0;
    int index = 0;
    while (at < phrase_.size()) {
        const size_t end = std::min(phrase_.find(' ', at), phrase_.size());
        const std::string_view token = phrase_.substr(at, end - at);
        at = end + 1;
        const size_t colon = token.find(':');
        // A piece without a colon is skipped and takes no time, whereas a rest such as "-:2" moves
        // the beat on by 2.
        if (token.empty() || colon == std::string_view::npos) {
            continue;
        }
        const double beats = std::strtod(std::string(token.substr(colon + 1)).c_str(), nullptr);
        const std::string_view names = token.substr(0, colon);
        const bool onBar = std::fmod(beat, beatsPerBar_) < 1e-6;
        // Thinning drops every second note unless it opens a bar. In Menu's tune the A4 at beat
        // 1.5 (index 1) goes, but the D5 at beat 8 (index 7) stays because 8 is a multiple of 4.
        // Dropped notes count towards index, rests do not.
        const bool drop = melodic_ && v_.melody == 2 && index % 2 == 1 && !onBar;
        if (names != "-" && !drop) {
            // Only the start wraps: in a 32-beat section, beat 20 moves to (20 + 16) mod 32 = 4.
            // The note's length is left alone, so one that starts late may sound past the
            // section's last bar.
            const double placed =
                v_.swap ? std::fmod(beat + sectionBeats_ / 2.0, sectionBeats_) : beat;
            for (const int n : Chord(names)) {
                const int midi = n + (melodic_ && v_.melody == 1 ? -12 : 0);
                seq_.AddNote({instrument_, midi, placed, beats * gate_, velocity_});
            }
        }
        if (names != "-") {
            ++index;
        }
        // Moves on by the full written length, even after a rest, a dropped note or a gate below
        // 1, so later notes keep their places.
        beat += beats;
    }
}

// F major, 96 BPM: electric piano, flute and a round bass; an unhurried welcome.
void Menu(Sequencer& seq_, const Variation& v_) {
    const int keys = seq_.AddInstrument(music::EPiano, 0.32f, -0.25f);
    const int flute = seq_.AddInstrument(music::Flute, 0.42f, 0.2f);
    const int bass = seq_.AddInstrument(music::SineBass, 0.45f, 0.0f);
    constexpr std::array<std::string_view, 8> kChords = {
        "F3+A3+C4+E4", "F3+A3+C4+D4", "F3+A3+Bb3+D4", "G3+C4+E4",
        "F3+A3+C4+E4", "E3+G3+A3+C4", "F3+A3+Bb3+D4", "E3+G3+Bb3+C4"};
    // Each rhythm adds up to the 4 beats of a bar, such as 2 + 1.5 + 0.5; a longer one would run
    // into the next bar's chord.
    const std::array<std::vector<double>, kFigures> kRhythms = {
        std::vector<double>{2.0, 1.5, 0.5}, std::vector<double>{1.0, 1.0, 1.0, 1.0},
        std::vector<double>{3.0, 1.0}};
    for (size_t bar = 0; bar < kChords.size(); ++bar) {
        std::string phrase;
        for (const double beats : kRhythms[static_cast<size_t>(v_.figure)]) {
            // Repeats the bar's chord once per length: figure 2 turns the first into
            // "F3+A3+C4+E4:3.000000 F3+A3+C4+E4:1.000000 ".
            phrase += std::string(kChords[bar]) + ":" + std::to_string(beats) + " ";
        }
        seq_.AddPhrase(keys, static_cast<double>(Bar(bar, kChords.size(), v_)) * 4.0, phrase, 0.55f,
                       0.95);
    }
    Place(seq_, bass,
          "F2:3 C3:1 D2:3 A2:1 Bb1:3 F2:1 C2:3 G2:1 "
          "F2:3 C3:1 A1:3 E2:1 Bb1:3 F2:1 C2:2 E2:1 G2:1",
          0.8f, 0.9, 32.0, 4, v_, false);
    Place(seq_, flute,
          "C5:1.5 A4:0.5 C5:1 F5:1 E5:2 D5:1 C5:1 D5:1.5 C5:0.5 Bb4:1 A4:1 G4:3 -:1 "
          "C5:1.5 A4:0.5 C5:1 F5:1 G5:2 E5:1 C5:1 D5:1.5 F5:0.5 E5:1 D5:1 C5:2 -:2",
          0.75f, 0.92, 32.0, 4, v_, true);
}

// G major, 116 BPM: harp arpeggios under a glockenspiel tune; light and open.
void Spring(Sequencer& seq_, const Variation& v_) {
    const int harp = seq_.AddInstrument(music::Harp, 0.3f, -0.3f);
    const int glock = seq_.AddInstrument(music::Glock, 0.3f, 0.3f);
    const int bass = seq_.AddInstrument(music::PluckBass, 0.6f, 0.0f);
    constexpr std::array<std::string_view, 8> kChords = {
        "G3 D4 G4 B4 D5", "E3 B3 E4 G4 B4", "C3 G3 C4 E4 G4", "D3 A3 D4 F#4 A4",
        "G3 D4 G4 B4 D5", "E3 B3 E4 G4 B4", "A2 E3 A3 C4 E4", "D3 A3 D4 F#4 A4"};
    // Eight indices at half a beat each fill a 4-beat bar. They go up to 4 because the chords here
    // have five notes.
    const std::array<std::vector<int>, kFigures> kOrders = {
        std::vector<int>{0, 1, 2, 3, 4, 3, 2, 1}, std::vector<int>{0, 2, 1, 3, 2, 4, 3, 1},
        std::vector<int>{0, 1, 2, 4, 3, 2, 4, 2}};
    for (size_t bar = 0; bar < kChords.size(); ++bar) {
        Arpeggio(seq_, harp, static_cast<double>(Bar(bar, kChords.size(), v_)) * 4.0, kChords[bar],
                 kOrders[static_cast<size_t>(v_.figure)], 0.5, 0.6f);
    }
    Place(seq_, bass,
          "G2:2 D2:2 E2:2 B1:2 C2:2 G2:2 D2:2 A2:2 "
          "G2:2 D2:2 E2:2 B1:2 A1:2 E2:2 D2:2 F#2:2",
          0.75f, 0.85, 32.0, 4, v_, false);
    Place(seq_, glock,
          "D5:1 G5:1 A5:1 B5:1 B5:1.5 A5:0.5 G5:2 E5:1 G5:1 C6:1.5 B5:0.5 A5:3 -:1 "
          "D5:1 G5:1 A5:1 B5:1 D6:1.5 B5:0.5 G5:2 A5:1 C6:1 B5:1 A5:1 F#5:2 A5:1 -:1",
          0.6f, 1.0, 32.0, 4, v_, true);
}

// D major waltz at 84 BPM: warm pad, marimba tune, soft guitar on the off-beats.
void Summer(Sequencer& seq_, const Variation& v_) {
    const int pad = seq_.AddInstrument(music::WarmPad, 0.22f, 0.0f);
    const int marimba = seq_.AddInstrument(music::Marimba, 0.55f, 0.25f);
    const int guitar = seq_.AddInstrument(music::Nylon, 0.3f, -0.35f);
    const int bass = seq_.AddInstrument(music::PluckBass, 0.65f, 0.0f);
    constexpr std::array<std::string_view, 8> kPad = {"D3+F#3+A3", "D3+F#3+B3", "D3+G3+B3",
                                                      "C#3+E3+A3", "D3+F#3+A3", "C#3+F#3+A3",
                                                      "D3+G3+B3",  "C#3+E3+G3"};
    constexpr std::array<std::string_view, 8> kStrum = {"A3+D4+F#4", "B3+D4+F#4", "B3+D4+G4",
                                                        "A3+C#4+E4", "A3+D4+F#4", "A3+C#4+F#4",
                                                        "B3+D4+G4",  "A3+C#4+G4"};
    constexpr std::array<std::string_view, 8> kRoots = {"D2", "B1",  "G2", "A1",
                                                        "D2", "F#2", "G2", "A1"};
    for (size_t bar = 0; bar < kPad.size(); ++bar) {
        const double at = static_cast<double>(Bar(bar, kPad.size(), v_)) * 3.0;
        seq_.AddPhrase(pad, at, std::string(kPad[bar]) + ":3", 0.7f);
        const std::string strum(kStrum[bar]);
        // Every figure leaves the first beat to pad and bass and fills the other two: two one-beat
        // strums, three strums of 0.5, 0.5 and 1, or the chord's notes singly at offsets 1, 1.5
        // and 2.
        if (v_.figure == 0) {
            seq_.AddPhrase(guitar, at + 1.0, strum + ":1 " + strum + ":1", 0.45f, 0.8);
        } else if (v_.figure == 1) {
            seq_.AddPhrase(guitar, at + 1.0, strum + ":0.5 " + strum + ":0.5 " + strum + ":1",
                           0.42f, 0.8);
        } else {
            const std::vector<int> n = Chord(kStrum[bar]);
            for (size_t k = 0; k < n.size(); ++k) {
                seq_.AddNote({guitar, n[k], at + 1.0 + 0.5 * static_cast<double>(k), 0.5, 0.45f});
            }
        }
        seq_.AddPhrase(bass, at, std::string(kRoots[bar]) + ":1.5", 0.8f);
    }
    Place(seq_, marimba,
          "A4:1 D5:1 F#5:1 E5:2 D5:1 B4:1 D5:1 G5:1 F#5:2 E5:1 "
          "A4:1 D5:1 F#5:1 A5:2 F#5:1 G5:1 E5:1 B4:1 C#5:2 E5:1",
          0.7f, 1.0, 24.0, 3, v_, true);
}

// C major, 120 BPM, four bars: glockenspiel fanfare over quick harp and a bouncing bass.
StereoBuffer Win() {
    Sequencer seq(120.0, 4);
    const int glock = seq.AddInstrument(music::Glock, 0.34f, 0.15f);
    const int harp = seq.AddInstrument(music::Harp, 0.24f, -0.3f);
    const int bass = seq.AddInstrument(music::PluckBass, 0.6f, 0.0f);
    const int marimba = seq.AddInstrument(music::Marimba, 0.3f, 0.35f);
    constexpr std::array<std::string_view, 4> kChords = {"C4 E4 G4 C5", "C4 F4 A4 C5",
                                                         "B3 D4 G4 B4", "C4 E4 G4 C5"};
    const std::vector<int> order = {0, 1, 2, 3, 2, 1, 2, 3};
    for (size_t bar = 0; bar < kChords.size(); ++bar) {
        Arpeggio(seq, harp, bar * 4.0, kChords[bar], order, 0.5, 0.65f);
    }
    seq.AddPhrase(bass, 0.0,
                  "C2:1 G2:1 C3:1 G2:1 F2:1 C3:1 F2:1 A2:1 G2:1 D3:1 G2:1 B1:1 "
                  "C2:1 G2:1 E2:1 G2:1",
                  0.8f, 0.7);
    seq.AddPhrase(glock, 0.0,
                  "C5:0.5 E5:0.5 G5:1 E5:0.5 G5:0.5 C6:1 A5:1 F5:0.5 A5:0.5 C6:2 "
                  "B5:0.5 A5:0.5 G5:0.5 F5:0.5 D5:1 G5:1 E5:1 G5:1 C5:2",
                  0.75f);
    seq.AddPhrase(marimba, 0.0, "E4+G4:2 -:2 F4+A4:2 -:2 D4+G4:2 -:2 E4+G4:2 -:2", 0.6f);
    // Win repeats, so the render and the steps after it are told to loop. The echo time is 0.75 of
    // a half-second beat, 0.375 seconds, and the echo goes in before the reverb so that the
    // repeats are reverberated too.
    StereoBuffer out = seq.Render(4, true);
    ApplyPingPong(out, 60.0 / 120.0 * 0.75, 0.3f, 0.18f, true);
    ApplyReverb(out, {0.55f, 0.5f, 1.0f, 0.18f, 1.0f}, true);
    RemoveDc(out.left, true);
    RemoveDc(out.right, true);
    NormaliseRms(out, kMusicRmsDb, kCeilingDb);
    return out;
}

// A minor, 80 BPM: a falling electric-piano line over a fading pad; plays once.
StereoBuffer Lose() {
    Sequencer seq(80.0, 4);
    const int keys = seq.AddInstrument(music::EPiano, 0.4f, 0.1f);
    const int pad = seq.AddInstrument(music::GlassPad, 0.3f, -0.1f);
    const int bass = seq.AddInstrument(music::SineBass, 0.4f, 0.0f);
    // Each part fills 7 of the 8 beats in two bars, here 1 + 1 + 1 + 1 + 3, leaving one beat for
    // the last notes to fade before the room that Finish adds.
    seq.AddPhrase(keys, 0.0, "E5:1 D5:1 C5:1 B4:1 A4:3", 0.6f);
    seq.AddPhrase(pad, 0.0, "A3+C4+E4:2 F3+A3+C4:1 E3+G#3+B3:1 A3+C4+E4:3", 0.7f);
    seq.AddPhrase(bass, 0.0, "A2:2 F2:1 E2:1 A1:3", 0.8f);
    return Finish(seq, 2, {0.7f, 0.5f, 1.0f, 0.3f, 1.0f}, false);
}

// E minor, 66 BPM: a sparse celesta line over a glass pad, a far bell now and then.
void Winter(Sequencer& seq_, const Variation& v_) {
    const int pad = seq_.AddInstrument(music::GlassPad, 0.3f, 0.0f);
    const int celesta = seq_.AddInstrument(music::Celesta, 0.45f, 0.25f);
    const int bell = seq_.AddInstrument(music::DeepBell, 0.22f, -0.3f);
    const int bass = seq_.AddInstrument(music::SineBass, 0.3f, 0.0f);
    Place(seq_, pad, "E3+G3+B3+F#4:4 C3+G3+B3+E4:4 A2+C3+G3+B3:4 B2+D#3+F#3+A3:4", 0.7f, 1.0, 16.0,
          4, v_, false);
    Place(seq_, bass, "E2:4 C2:4 A1:4 B1:4", 0.6f, 1.0, 16.0, 4, v_, false);
    Place(seq_, celesta, "B5:2 G5:1 -:1 E5:3 -:1 C6:1 B5:1 A5:2 F#5:3 -:1", 0.6f, 1.0, 16.0, 4, v_,
          true);
    // Each figure spans the section's 16 beats. Under a swap, the B3 of figure 1 moves from beat 4
    // to 12 and is 8 beats long, so it is held to 20, 4 beats past the bars.
    constexpr std::array<std::string_view, kFigures> kBells = {"E4:8 B3:8", "-:4 B3:8 -:4",
                                                               "G3:8 E4:8"};
    Place(seq_, bell, kBells[static_cast<size_t>(v_.figure)], 0.6f, 1.0, 16.0, 4, v_, false);
}

// B minor (written in A, played a tone up), 100 BPM: finger-picked guitar, a woody reed tune
// and a low pad; amber and mellow.
void Autumn(Sequencer& seq_, const Variation& v_) {
    seq_.SetTranspose(2);
    const int guitar = seq_.AddInstrument(music::Nylon, 0.42f, -0.25f);
    const int reed = seq_.AddInstrument(music::Reed, 0.3f, 0.25f);
    const int pad = seq_.AddInstrument(music::WarmPad, 0.14f, 0.0f);
    const int bass = seq_.AddInstrument(music::PluckBass, 0.6f, 0.0f);
    constexpr std::array<std::string_view, 8> kChords = {
        "A2 E3 A3 C4 G4", "D3 A3 C4 F#4 E4", "F2 C3 A3 C4 E4", "E2 B2 G#3 D4 E4",
        "A2 E3 A3 C4 G4", "D3 A3 C4 F#4 E4", "F2 C3 A3 C4 E4", "G2 D3 G3 B3 D4"};
    const std::array<std::vector<int>, kFigures> kOrders = {
        std::vector<int>{0, 1, 2, 3, 4, 3, 2, 3}, std::vector<int>{0, 2, 1, 3, 2, 4, 1, 3},
        std::vector<int>{0, 1, 3, 2, 4, 2, 3, 1}};
    for (size_t bar = 0; bar < kChords.size(); ++bar) {
        const double at = static_cast<double>(Bar(bar, kChords.size(), v_)) * 4.0;
        Arpeggio(seq_, guitar, at, kChords[bar], kOrders[static_cast<size_t>(v_.figure)], 0.5,
                 0.6f);
        const std::vector<int> n = Notes(kChords[bar]);
        // The pad doubles the chord's second and third notes 12 semitones up: E3 and A3 in the
        // first bar become E4 and A4. The chords here therefore need at least three notes.
        seq_.AddNote({pad, n[1] + 12, at, 4.0, 0.6f});
        seq_.AddNote({pad, n[2] + 12, at, 4.0, 0.6f});
    }
    Place(seq_, bass, "A1:4 D2:4 F1:4 E1:4 A1:4 D2:4 F1:4 G1:4", 0.7f, 0.8, 32.0, 4, v_, false);
    Place(seq_, reed,
          "A4:1.5 C5:0.5 E5:2 F#5:1 E5:1 D5:2 C5:1.5 D5:0.5 E5:1 A4:1 B4:3 -:1 "
          "A4:1.5 C5:0.5 E5:1 G5:1 F#5:1.5 E5:0.5 D5:2 C5:1 E5:1 A5:1.5 G5:0.5 "
          "D5:2 B4:2",
          0.7f, 0.94, 32.0, 4, v_, true);
}

// A long track: sections of a few bars, each varied from the seed, enough of them that two
// minutes and more pass before the first comes round again.
struct LongTrack {
    double bpm;
    int beatsPerBar;
    // The build function must write bars * beatsPerBar beats, the same total it gives to Place: 8
    // * 3 = 24 for Summer, 4 * 4 = 16 for Winter. Otherwise a swap would pull the parts away from
    // the bars.
    int bars;  // per section
    // Menu's 32 beats at 96 BPM last 20 seconds, so 7 sections make 140 seconds. Past 24 sections
    // the variations would start over.
    size_t sections;
    ReverbSettings reverb;
    void (*build)(Sequencer&, const Variation&);
};

// The entries are static because the clip's render function keeps the pointer and uses it long
// after this call has returned. Ids without a long track (Win, Lose and Count) give null.
const LongTrack* LongTrackFor(MusicId id_) {
    static const LongTrack kMenu{96.0, 4, 8, 7, {0.75f, 0.5f, 1.0f, 0.28f, 1.0f}, Menu};
    static const LongTrack kSpring{116.0, 4, 8, 8, {0.6f, 0.45f, 1.0f, 0.22f, 1.0f}, Spring};
    static const LongTrack kSummer{84.0, 3, 8, 8, {0.65f, 0.6f, 0.9f, 0.22f, 1.0f}, Summer};
    static const LongTrack kWinter{66.0, 4, 4, 9, {0.85f, 0.55f, 1.0f, 0.35f, 1.0f}, Winter};
    static const LongTrack kAutumn{100.0, 4, 8, 7, {0.7f, 0.6f, 1.0f, 0.25f, 1.0f}, Autumn};
    switch (id_) {
        case MusicId::Menu:
            return &kMenu;
        case MusicId::LevelSpring:
            return &kSpring;
        case MusicId::LevelSummer:
            return &kSummer;
        case MusicId::LevelWinter:
            return &kWinter;
        case MusicId::LevelAutumn:
            return &kAutumn;
        default:
            return nullptr;
    }
}

// Works everything out afresh from the id and the index and keeps nothing between calls, so
// sections can be rendered in any order. Adding the id gives each track its own seed and so its
// own shuffle.
engine::AudioClip::Section RenderSection(MusicId id_, const LongTrack& track_, size_t index_) {
    const std::vector<Variation> variations =
        Variations(0x5eed0000u + static_cast<uint64_t>(id_), track_.sections);
    Sequencer seq(track_.bpm, track_.beatsPerBar);
    track_.build(seq, variations[index_ % variations.size()]);
    StereoBuffer mix = seq.Render(track_.bars, false);
    // The bars alone, without the tail. The buffer then gets at least this plus 2.5 seconds for
    // notes and reverb to ring out, even if the render came back shorter than the bars.
    const size_t length = seq.BarFrames(track_.bars);
    mix.left.resize(std::max(mix.Frames(), length) + Frames(2.5), 0.0f);
    mix.right.resize(mix.left.size(), 0.0f);
    ApplyReverb(mix, track_.reverb, false);
    RemoveDc(mix.left, false);
    RemoveDc(mix.right, false);
    // Drop what is left once the tail has died away (60 dB down), closing it softly.
    const float floor = Peak(mix) * DbToGain(-60.0f);
    size_t end = mix.Frames();
    // Stops at length even when the last bar is quiet, because m_frames below promises that many
    // frames.
    while (end > length && std::abs(mix.left[end - 1]) < floor &&
           std::abs(mix.right[end - 1]) < floor) {
        --end;
    }
    mix.left.resize(end);
    mix.right.resize(end);
    // Sections overlap by their tails, so each keeps a little more headroom than a loop would.
    NormaliseRms(mix, kMusicRmsDb, kCeilingDb - 1.0f);
    engine::AudioClip::Section out;
    // Counts the bars only, so m_samples can hold more frames than this; the surplus is the tail
    // that overlaps the next section. Left and right alternate in it: frame 3 sits at 6 and 7.
    out.m_frames = length;
    out.m_samples.resize(mix.Frames() * 2);
    for (size_t f = 0; f < mix.Frames(); ++f) {
        out.m_samples[2 * f] = mix.left[f];
        out.m_samples[2 * f + 1] = mix.right[f];
    }
    return out;
}

}  // namespace

// Count is not a track and gets an empty name.
const char* MusicName(MusicId id_) {
    switch (id_) {
        case MusicId::Menu:
            return "menu";
        case MusicId::LevelSpring:
            return "levelSpring";
        case MusicId::LevelSummer:
            return "levelSummer";
        case MusicId::Win:
            return "win";
        case MusicId::Lose:
            return "lose";
        case MusicId::LevelWinter:
            return "levelWinter";
        case MusicId::LevelAutumn:
            return "levelAutumn";
        case MusicId::Count:
            break;
    }
    return "";
}

// Lose alone is faded to an ending. Win is rendered to join its own start, and the long tracks
// come round section by section.
bool MusicLoops(MusicId id_) {
    return id_ != MusicId::Lose;
}

namespace {

// Called just for Win and Lose; another id would give an empty mix.
StereoBuffer RenderTrack(MusicId id_) {
    switch (id_) {
        case MusicId::Win:
            return Win();
        case MusicId::Lose:
            return Lose();
        default:
            break;
    }
    return {};
}

// The short tracks' lengths in frames, known before they are rendered (a test checks them):
// a track is rendered only when it is about to play.
constexpr size_t kWinFrames = 352800;
// Depends on where Finish cuts the tail, so a change to Lose's notes, reverb or trimming can move
// it, and this number must follow. Win's length is its bars alone: 16 beats at 120 BPM are 8
// seconds, or 352800 frames at 44100 a second.
constexpr size_t kLoseFrames = 342073;

}  // namespace

engine::AudioClipPtr MakeMusic(MusicId id_) {
    if (id_ != MusicId::Win && id_ != MusicId::Lose) {
        const LongTrack* track = LongTrackFor(id_);
        if (track == nullptr) {
            engine::LogWarning("music: no track for MusicId::Count");
            return MakeClip("", StereoBuffer{});
        }
        // Takes the same tempo, metre and bar count as RenderSection, so it equals each section's
        // m_frames and the clip's total length is known without rendering a note.
        const size_t sectionFrames =
            Sequencer(track->bpm, track->beatsPerBar).BarFrames(track->bars);
        return std::make_shared<const engine::AudioClip>(
            MusicName(id_), engine::synth::kDefaultRate, 2, sectionFrames * track->sections,
            track->sections,
            [id_, track](size_t index_) { return RenderSection(id_, *track, index_); });
    }
    return std::make_shared<const engine::AudioClip>(
        MusicName(id_), engine::synth::kDefaultRate, 2,
        id_ == MusicId::Win ? kWinFrames : kLoseFrames, [id_] {
            // Must yield exactly the frame count given above, at two samples a frame: 705600
            // floats for Win.
            const StereoBuffer track = RenderTrack(id_);
            std::vector<float> interleaved(track.Frames() * 2);
            for (size_t f = 0; f < track.Frames(); ++f) {
                interleaved[2 * f] = track.left[f];
                interleaved[2 * f + 1] = track.right[f];
            }
            return interleaved;
        });
}

}  // namespace lf
