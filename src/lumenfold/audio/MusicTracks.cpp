/*
 * Composes the game's seven music tracks in code and wraps each in a clip that renders when its
 * samples are needed. MakeMusic gives the clip a name, a known length and a function that calls
 * RenderTrack, which picks the track. Each track sets up a sequencer, adds instruments, writes
 * notes by beat and mixes down, in all but one case through Finish. The loop flag has to agree
 * through rendering, reverb and DC removal, and with MusicLoops.
 */
#include <algorithm>
#include <array>
#include <cmath>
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

// Shared by all the tracks, so that a change of music does not bring a jump in loudness.
constexpr float kMusicRmsDb = -18.0f;
constexpr float kCeilingDb = -1.5f;

std::vector<int> Notes(std::string_view names_) {
    std::vector<int> out;
    size_t at = 0;
    while (at < names_.size()) {
        // At the last name find returns npos, which min turns into the end of the text. For "G3
        // D4" the slices are 0 to 2 and 3 to 5, then at becomes 6 and the loop ends; doubled
        // spaces give empty slices, which are skipped.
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
        // The index wraps at the chord's size, so 4 on a four-note chord means its first note. The
        // chord must hold at least one note, as the modulo divides by its size.
        const int n = notes[static_cast<size_t>(order_[i]) % notes.size()];
        // A soft lilt: off-beats a touch quieter.
        const float accent = i % 2 == 0 ? 1.0f : 0.8f;
        seq_.AddNote({instrument_, n, beat, step_, velocity_ * accent});
    }
}

// The order matters: room for the tail before the reverb, trimming after it, and loudness last,
// since reverb, DC removal and fades can all change the level.
StereoBuffer Finish(Sequencer& seq_, int bars_, const ReverbSettings& reverb_, bool loop_) {
    StereoBuffer mix = seq_.Render(bars_, loop_);
    if (!loop_) {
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
        // Both channels must be below the floor, so a sound left in one ear keeps the frame. With
        // a peak of 0.5 the floor is 0.0005; a silent mix has a floor of 0, nothing is below it
        // and nothing is cut.
        while (end > 0 && std::abs(mix.left[end - 1]) < floor &&
               std::abs(mix.right[end - 1]) < floor) {
            --end;
        }
        mix.left.resize(std::min(mix.Frames(), end + Frames(0.2)));
        mix.right.resize(mix.left.size());
        FadeOut(mix.left, 1.0);
        FadeOut(mix.right, 1.0);
    }
    NormaliseRms(mix, kMusicRmsDb, kCeilingDb);
    return mix;
}

// F major, 96 BPM: electric piano, flute and a round bass; an unhurried welcome.
StereoBuffer Menu() {
    Sequencer seq(96.0, 4);
    const int keys = seq.AddInstrument(music::EPiano, 0.32f, -0.25f);
    const int flute = seq.AddInstrument(music::Flute, 0.42f, 0.2f);
    const int bass = seq.AddInstrument(music::SineBass, 0.45f, 0.0f);
    constexpr std::array<std::string_view, 8> kChords = {
        "F3+A3+C4+E4", "F3+A3+C4+D4", "F3+A3+Bb3+D4", "G3+C4+E4",
        "F3+A3+C4+E4", "E3+G3+A3+C4", "F3+A3+Bb3+D4", "E3+G3+Bb3+C4"};
    for (size_t bar = 0; bar < kChords.size(); ++bar) {
        const std::string chord(kChords[bar]);
        seq.AddPhrase(keys, bar * 4.0, chord + ":2 " + chord + ":1.5 " + chord + ":0.5", 0.55f,
                      0.95);
    }
    seq.AddPhrase(bass, 0.0,
                  "F2:3 C3:1 D2:3 A2:1 Bb1:3 F2:1 C2:3 G2:1 "
                  "F2:3 C3:1 A1:3 E2:1 Bb1:3 F2:1 C2:2 E2:1 G2:1",
                  0.8f, 0.9);
    // Bass and flute each add up to 32 beats, the eight bars Finish renders. A changed length has
    // to be made good in the same line, or everything after it shifts.
    seq.AddPhrase(flute, 0.0,
                  "C5:1.5 A4:0.5 C5:1 F5:1 E5:2 D5:1 C5:1 D5:1.5 C5:0.5 Bb4:1 A4:1 G4:3 -:1 "
                  "C5:1.5 A4:0.5 C5:1 F5:1 G5:2 E5:1 C5:1 D5:1.5 F5:0.5 E5:1 D5:1 C5:2 -:2",
                  0.75f, 0.92);
    return Finish(seq, 8, {0.75f, 0.5f, 1.0f, 0.28f, 1.0f}, true);
}

// G major, 116 BPM: harp arpeggios under a glockenspiel tune; light and open.
StereoBuffer Spring() {
    Sequencer seq(116.0, 4);
    const int harp = seq.AddInstrument(music::Harp, 0.3f, -0.3f);
    const int glock = seq.AddInstrument(music::Glock, 0.3f, 0.3f);
    const int bass = seq.AddInstrument(music::PluckBass, 0.6f, 0.0f);
    constexpr std::array<std::string_view, 8> kChords = {
        "G3 D4 G4 B4 D5", "E3 B3 E4 G4 B4", "C3 G3 C4 E4 G4", "D3 A3 D4 F#4 A4",
        "G3 D4 G4 B4 D5", "E3 B3 E4 G4 B4", "A2 E3 A3 C4 E4", "D3 A3 D4 F#4 A4"};
    // Up the five notes and back without repeating the top: eight half-beat steps fill one bar,
    // and the next bar starts on its own lowest note.
    const std::vector<int> order = {0, 1, 2, 3, 4, 3, 2, 1};
    for (size_t bar = 0; bar < kChords.size(); ++bar) {
        Arpeggio(seq, harp, bar * 4.0, kChords[bar], order, 0.5, 0.6f);
    }
    seq.AddPhrase(bass, 0.0,
                  "G2:2 D2:2 E2:2 B1:2 C2:2 G2:2 D2:2 A2:2 "
                  "G2:2 D2:2 E2:2 B1:2 A1:2 E2:2 D2:2 F#2:2",
                  0.75f, 0.85);
    seq.AddPhrase(glock, 0.0,
                  "D5:1 G5:1 A5:1 B5:1 B5:1.5 A5:0.5 G5:2 E5:1 G5:1 C6:1.5 B5:0.5 A5:3 -:1 "
                  "D5:1 G5:1 A5:1 B5:1 D6:1.5 B5:0.5 G5:2 A5:1 C6:1 B5:1 A5:1 F#5:2 A5:1 -:1",
                  0.6f);
    return Finish(seq, 8, {0.6f, 0.45f, 1.0f, 0.22f, 1.0f}, true);
}

// D major waltz at 84 BPM: warm pad, marimba tune, soft guitar on the off-beats.
StereoBuffer Summer() {
    Sequencer seq(84.0, 3);
    const int pad = seq.AddInstrument(music::WarmPad, 0.22f, 0.0f);
    const int marimba = seq.AddInstrument(music::Marimba, 0.55f, 0.25f);
    const int guitar = seq.AddInstrument(music::Nylon, 0.3f, -0.35f);
    const int bass = seq.AddInstrument(music::PluckBass, 0.65f, 0.0f);
    constexpr std::array<std::string_view, 8> kPad = {"D3+F#3+A3", "D3+F#3+B3", "D3+G3+B3",
                                                      "C#3+E3+A3", "D3+F#3+A3", "C#3+F#3+A3",
                                                      "D3+G3+B3",  "C#3+E3+G3"};
    constexpr std::array<std::string_view, 8> kStrum = {"A3+D4+F#4", "B3+D4+F#4", "B3+D4+G4",
                                                        "A3+C#4+E4", "A3+D4+F#4", "A3+C#4+F#4",
                                                        "B3+D4+G4",  "A3+C#4+G4"};
    constexpr std::array<std::string_view, 8> kRoots = {"D2", "B1",  "G2", "A1",
                                                        "D2", "F#2", "G2", "A1"};
    // The three tables are read with the same bar number and need the same length. Each bar is
    // three beats: pad throughout, bass on beat 0, guitar on beats 1 and 2.
    for (size_t bar = 0; bar < kPad.size(); ++bar) {
        const double at = bar * 3.0;
        seq.AddPhrase(pad, at, std::string(kPad[bar]) + ":3", 0.7f);
        const std::string strum(kStrum[bar]);
        seq.AddPhrase(guitar, at + 1.0, strum + ":1 " + strum + ":1", 0.45f, 0.8);
        seq.AddPhrase(bass, at, std::string(kRoots[bar]) + ":1.5", 0.8f);
    }
    seq.AddPhrase(marimba, 0.0,
                  "A4:1 D5:1 F#5:1 E5:2 D5:1 B4:1 D5:1 G5:1 F#5:2 E5:1 "
                  "A4:1 D5:1 F#5:1 A5:2 F#5:1 G5:1 E5:1 B4:1 C#5:2 E5:1",
                  0.7f);
    return Finish(seq, 8, {0.65f, 0.6f, 0.9f, 0.22f, 1.0f}, true);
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
    // Mixed down here and not through Finish, so that the ping-pong echo comes before the reverb
    // and is reverberated too. As the track loops, no silence is added or trimmed.
    StereoBuffer out = seq.Render(4, true);
    // Three quarters of a beat: 60 / 120 is 0.5 s a beat, so the delay is 0.375 s. The 120 repeats
    // the sequencer's tempo and must change with it.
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
    // All three parts stop after seven of the eight beats, leaving the last beat to the dying
    // chord.
    seq.AddPhrase(keys, 0.0, "E5:1 D5:1 C5:1 B4:1 A4:3", 0.6f);
    seq.AddPhrase(pad, 0.0, "A3+C4+E4:2 F3+A3+C4:1 E3+G#3+B3:1 A3+C4+E4:3", 0.7f);
    seq.AddPhrase(bass, 0.0, "A2:2 F2:1 E2:1 A1:3", 0.8f);
    return Finish(seq, 2, {0.7f, 0.5f, 1.0f, 0.3f, 1.0f}, false);
}

// E minor, 66 BPM: a sparse celesta line over a glass pad, a far bell every other bar.
StereoBuffer Winter() {
    Sequencer seq(66.0, 4);
    const int pad = seq.AddInstrument(music::GlassPad, 0.3f, 0.0f);
    const int celesta = seq.AddInstrument(music::Celesta, 0.45f, 0.25f);
    const int bell = seq.AddInstrument(music::DeepBell, 0.22f, -0.3f);
    const int bass = seq.AddInstrument(music::SineBass, 0.3f, 0.0f);
    seq.AddPhrase(pad, 0.0, "E3+G3+B3+F#4:4 C3+G3+B3+E4:4 A2+C3+G3+B3:4 B2+D#3+F#3+A3:4", 0.7f);
    seq.AddPhrase(bass, 0.0, "E2:4 C2:4 A1:4 B1:4", 0.6f);
    seq.AddPhrase(celesta, 0.0, "B5:2 G5:1 -:1 E5:3 -:1 C6:1 B5:1 A5:2 F#5:3 -:1", 0.6f);
    // Two strokes of eight beats each cover the four bars; at 66 BPM they fall some 7.3 s apart.
    seq.AddPhrase(bell, 0.0, "E4:8 B3:8", 0.6f);
    return Finish(seq, 4, {0.85f, 0.55f, 1.0f, 0.35f, 1.0f}, true);
}

// B minor (written in A, played a tone up), 100 BPM: finger-picked guitar, a woody reed tune
// and a low pad; amber and mellow.
StereoBuffer Autumn() {
    Sequencer seq(100.0, 4);
    // Set before a note is added; the names below are in A minor and sound two semitones higher,
    // so A4 is heard as B4.
    seq.SetTranspose(2);
    const int guitar = seq.AddInstrument(music::Nylon, 0.42f, -0.25f);
    const int reed = seq.AddInstrument(music::Reed, 0.3f, 0.25f);
    const int pad = seq.AddInstrument(music::WarmPad, 0.14f, 0.0f);
    const int bass = seq.AddInstrument(music::PluckBass, 0.6f, 0.0f);
    constexpr std::array<std::string_view, 8> kChords = {
        "A2 E3 A3 C4 G4", "D3 A3 C4 F#4 E4", "F2 C3 A3 C4 E4", "E2 B2 G#3 D4 E4",
        "A2 E3 A3 C4 G4", "D3 A3 C4 F#4 E4", "F2 C3 A3 C4 E4", "G2 D3 G3 B3 D4"};
    const std::vector<int> order = {0, 1, 2, 3, 4, 3, 2, 3};
    for (size_t bar = 0; bar < kChords.size(); ++bar) {
        Arpeggio(seq, guitar, bar * 4.0, kChords[bar], order, 0.5, 0.6f);
        const std::vector<int> n = Notes(kChords[bar]);
        // The pad doubles the chord's second and third notes an octave up: in the first bar E3 and
        // A3 become E4 and A4, before the transposition. A chord here needs three notes or more.
        seq.AddNote({pad, n[1] + 12, bar * 4.0, 4.0, 0.6f});
        seq.AddNote({pad, n[2] + 12, bar * 4.0, 4.0, 0.6f});
    }
    seq.AddPhrase(bass, 0.0, "A1:4 D2:4 F1:4 E1:4 A1:4 D2:4 F1:4 G1:4", 0.7f, 0.8);
    seq.AddPhrase(reed, 0.0,
                  "A4:1.5 C5:0.5 E5:2 F#5:1 E5:1 D5:2 C5:1.5 D5:0.5 E5:1 A4:1 B4:3 -:1 "
                  "A4:1.5 C5:0.5 E5:1 G5:1 F#5:1.5 E5:0.5 D5:2 C5:1 E5:1 A5:1.5 G5:0.5 "
                  "D5:2 B4:2",
                  0.7f, 0.94);
    return Finish(seq, 8, {0.7f, 0.6f, 1.0f, 0.25f, 1.0f}, true);
}

}  // namespace

// There is no default case, so compilers that check switches can point out a new id without a
// name. Count and out-of-range values get an empty name.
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

// Must match the loop flag the track is rendered with: only Lose passes false and gets a tail and
// a fade in place of a seam.
bool MusicLoops(MusicId id_) {
    return id_ != MusicId::Lose;
}

namespace {

StereoBuffer RenderTrack(MusicId id_) {
    switch (id_) {
        case MusicId::Menu:
            return Menu();
        case MusicId::LevelSpring:
            return Spring();
        case MusicId::LevelSummer:
            return Summer();
        case MusicId::Win:
            return Win();
        case MusicId::Lose:
            return Lose();
        case MusicId::LevelWinter:
            return Winter();
        case MusicId::LevelAutumn:
            return Autumn();
        case MusicId::Count:
            break;
    }
    return {};
}

// Each track's length in frames, known before it is rendered (a test checks them): a track is
// rendered only when it is about to play.
constexpr std::array<size_t, static_cast<size_t>(MusicId::Count)> kTrackFrames = {
    882000, 729931, 756000, 352800, 342073, 641455, 846720};

}  // namespace

engine::AudioClipPtr MakeMusic(MusicId id_) {
    const auto i = static_cast<size_t>(id_);
    // A negative id becomes a huge size_t, so it is caught here as well as Count.
    if (i >= kTrackFrames.size()) {
        engine::LogWarning("music: no track for MusicId::Count");
        return MakeClip("", StereoBuffer{});
    }
    // The lengths stand in MusicId order and must equal what the track renders. A looped one is
    // exactly its bars: Menu is 32 beats at 96 BPM, 20 s, or 882000 frames at 44100 a second. Lose
    // is trimmed by level, so a change to its notes, reverb or instruments can alter its count.
    return std::make_shared<const engine::AudioClip>(
        MusicName(id_), engine::synth::kDefaultRate, 2, kTrackFrames[i], [id_] {
            // Can run long after MakeMusic has returned, which is why id_ is captured by value.
            const StereoBuffer track = RenderTrack(id_);
            std::vector<float> interleaved(track.Frames() * 2);
            for (size_t f = 0; f < track.Frames(); ++f) {
                // Left and right alternate: frame 5 goes to samples 10 and 11.
                interleaved[2 * f] = track.left[f];
                interleaved[2 * f + 1] = track.right[f];
            }
            return interleaved;
        });
}

}  // namespace lf
