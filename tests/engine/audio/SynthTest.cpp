/*
 * Checks the sound generator from single notes up to whole loops, by measuring the buffers it
 * returns. Envelopes, voices, noise and note names are tested alone; then a Sequencer turns notes
 * into stereo through the instrument functions it was given, and the last tests cover level
 * setting and reverb. Very plain instruments, an impulse and a box, make note positions and
 * wrapped tails readable directly from the samples. Positions are written in seconds and turned
 * into frames by Frames().
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio/Synth.h"
#include "engine/audio/SynthEnvelope.h"
#include "engine/audio/SynthMix.h"
#include "engine/audio/SynthReverb.h"
#include "engine/audio/SynthSequencer.h"
#include "engine/audio/SynthVoices.h"
#include "engine/core/Log.h"

namespace {

using namespace engine::synth;

struct EndCase {
    const char* name;
    Buffer sound;
};

TEST(SynthTest, EnvelopesAndVoicesEndOnZero) {
    // The second case lets go after 0.05 s of a 0.2 s attack, so its release has to start from a
    // level that never reached the peak.
    const EndCase cases[] = {
        {"adsr", Adsr{0.01, 0.1, 0.6f, 0.2}.Render(0.3)},
        {"adsr released in its attack", Adsr{0.2, 0.1, 0.6f, 0.05}.Render(0.05)},
        {"exp", ExpEnvelope{0.003, 0.05, 0.4}.Render()},
        {"pluck", Pluck(220.0, 0.5, PluckShape{}, 3)},
        {"bell", Bell(440.0, 0.7, 0.5)},
        {"mallet", Mallet(330.0, 0.4, 0.3)},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The size check stops the test before the unsigned size - 44 below could wrap round.
        ASSERT_GT(c.sound.size(), 100u);
        EXPECT_FLOAT_EQ(c.sound.front(), 0.0f);
        EXPECT_FLOAT_EQ(c.sound.back(), 0.0f);
        // No step on the way down either: the last millisecond is already nearly silent.
        for (size_t i = c.sound.size() - 44; i < c.sound.size(); ++i) {
            EXPECT_LT(std::abs(c.sound[i]), 0.02f);
        }
    }
}

TEST(SynthTest, AdsrHoldsSustainUntilTheGate) {
    const Adsr adsr{0.01, 0.05, 0.5f, 0.1};
    const Buffer env = adsr.Render(0.5);
    // The 0.5 s gate and the 0.1 s release make 0.6 s, and one more frame holds the closing zero.
    EXPECT_EQ(env.size(), Frames(0.6) + 1);
    EXPECT_NEAR(env[Frames(0.01)], 1.0f, 0.02f);
    EXPECT_NEAR(env[Frames(0.45)], 0.5f, 0.01f);
}

TEST(SynthTest, NoiseRepeatsForASeed) {
    Noise a(42);
    Noise b(42);
    Noise c(43);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        const float x = a.White();
        ASSERT_EQ(x, b.White());
        ASSERT_GE(x, -1.0f);
        ASSERT_LT(x, 1.0f);
        // Once a difference is found, the short circuit stops drawing from c. Until then all three
        // generators advance in step, so the comparison is like for like.
        differs = differs || x != c.White();
    }
    EXPECT_TRUE(differs);
}

TEST(SynthTest, NoteNames) {
    // The numbers follow 12 * (octave + 1) + semitone: F#3 is 48 + 6 = 54. Cb4 falls below its own
    // octave's C to 59, and C-1 and G9 are the two ends of the range.
    const std::pair<const char*, int> cases[] = {{"C4", 60},  {"A4", 69}, {"F#3", 54}, {"Bb2", 46},
                                                 {"Cb4", 59}, {"C-1", 0}, {"G9", 127}};
    for (const auto& [name, midi] : cases) {
        EXPECT_EQ(NoteNumber(name), midi) << name;
    }
    EXPECT_NEAR(MidiToHz(69), 440.0, 1e-9);
    EXPECT_NEAR(MidiToHz(57), 220.0, 1e-9);

    engine::SetLogCapture(true);
    // G#9 is well formed but would be 128, one past the top of the range, so it is refused like
    // the misspelt names.
    for (const char* bad : {"", "H4", "C", "C#x", "G#9"}) {
        EXPECT_EQ(NoteNumber(bad), -1) << bad;
    }
    EXPECT_NE(engine::CapturedLog().find("note"), std::string_view::npos);
    engine::SetLogCapture(false);
}

// Frequency from the autocorrelation peak in the middle of a sound.
double MeasuredHz(const Buffer& b_, double guessHz_) {
    const size_t from = Frames(0.2);
    const size_t count = Frames(0.3);
    const auto ac = [&](int lag_) {
        double s = 0.0;
        for (size_t i = from; i < from + count; ++i) {
            s += static_cast<double>(b_[i]) * b_[i + static_cast<size_t>(lag_)];
        }
        return s;
    };
    int best = 0;
    double bestValue = -1e30;
    // Searching within 20 percent of the guess keeps the octaves above and below out, where a
    // periodic sound could also match.
    for (int lag = static_cast<int>(kDefaultRate / (guessHz_ * 1.2));
         lag <= static_cast<int>(kDefaultRate / (guessHz_ * 0.8)); ++lag) {
        if (ac(lag) > bestValue) {
            bestValue = ac(lag);
            best = lag;
        }
    }
    const double y0 = ac(best - 1), y1 = ac(best), y2 = ac(best + 1);
    // A parabola through the best lag and its neighbours finds the peak between whole samples.
    // With values 8, 10 and 9 the shift is 0.5 * (8 - 9) / (8 - 20 + 9), about 0.17 of a sample.
    return kDefaultRate / (best + 0.5 * (y0 - y2) / (y0 - 2.0 * y1 + y2));
}

TEST(SynthTest, PluckedStringIsInTune) {
    // High notes are where a whole-sample delay line goes audibly flat.
    for (int midi : {40, 64, 88}) {
        PluckShape shape;
        // A long decay keeps the string sounding throughout the measuring window.
        shape.decay = 3.0;
        const double hz = MidiToHz(midi);
        // There are 100 cents to a semitone. At 44100 samples a second, note 88 has a period of
        // about 33.4 samples, where a whole sample more or less is some 51 cents, far outside the
        // tolerance of 3.
        const double cents = 1200.0 * std::log2(MeasuredHz(Pluck(hz, 0.8, shape, 1), hz) / hz);
        EXPECT_NEAR(cents, 0.0, 3.0) << "midi " << midi;
    }
}

// Each note is a single impulse, so the render shows exactly where notes land.
Buffer Click(const PlayedNote&) {
    return {1.0f};
}

// A held level for the gate, then a tail of 0.5: shows wrapping of what runs past the end.
Buffer Box(const PlayedNote& note_) {
    Buffer b(Frames(note_.gate), 1.0f);
    b.resize(b.size() + Frames(0.25), 0.5f);
    return b;
}

TEST(SynthTest, SequencerRendersWholeBars) {
    struct Case {
        double bpm;
        int beatsPerBar;
        int bars;
    };
    // 7/4 at 113 BPM has no whole number of frames per beat.
    for (const Case& c : {Case{120.0, 4, 2}, Case{84.0, 3, 8}, Case{113.0, 7, 3}}) {
        Sequencer seq(c.bpm, c.beatsPerBar);
        const int inst = seq.AddInstrument(Click);
        seq.AddNote({inst, 60, 0.0, 1.0, 1.0f});
        const StereoBuffer out = seq.Render(c.bars, true);
        // The length is rounded once, for the whole piece. At 44100, a beat at 113 BPM is 23415.93
        // frames; rounding each of the 21 beats to 23416 would end 1.5 frames late, more than the
        // 0.5 allowed.
        const double expected = c.bars * c.beatsPerBar * 60.0 / c.bpm * kDefaultRate;
        EXPECT_NEAR(static_cast<double>(out.Frames()), expected, 0.5) << c.bpm;
        EXPECT_EQ(out.Frames(), seq.BarFrames(c.bars));
    }
}

TEST(SynthTest, SequencerWrapsTailsPastTheEnd) {
    Sequencer seq(120.0, 4);  // a bar is 2 s
    const int inst = seq.AddInstrument(Box);
    seq.AddNote({inst, 60, 3.0, 1.5, 1.0f});  // from 1.5 s, held 0.75 s, tail 0.25 s
    // The note sounds from 1.5 s to 2.5 s, so the last half second folds onto the start: held up
    // to 0.25 s, tail up to 0.5 s.
    const StereoBuffer loop = seq.Render(1, true);
    ASSERT_EQ(loop.Frames(), Frames(2.0));
    EXPECT_FLOAT_EQ(loop.left[Frames(1.6)], 1.0f);
    EXPECT_FLOAT_EQ(loop.left[Frames(0.1)], 1.0f);  // the held part past 2 s
    EXPECT_FLOAT_EQ(loop.left[Frames(0.4)], 0.5f);  // then the tail
    EXPECT_FLOAT_EQ(loop.left[Frames(0.6)], 0.0f);
    EXPECT_FLOAT_EQ(loop.left[Frames(1.4)], 0.0f);

    const StereoBuffer once = seq.Render(1, false);
    // Without looping, nothing folds back and the buffer grows past the bar to hold the whole
    // tail.
    EXPECT_EQ(once.Frames(), Frames(1.5) + Frames(0.75) + Frames(0.25));
    EXPECT_FLOAT_EQ(once.left[Frames(0.1)], 0.0f);
}

TEST(SynthTest, PhrasePlacesNotesAndChords) {
    Sequencer seq(60.0, 4);  // a beat is 1 s
    const int inst = seq.AddInstrument(Click);
    engine::SetLogCapture(true);
    // Starting at beat 1, the chord lasts to 1.5, the rest to 2.5 and G4 to 4.5. X9 is not played
    // but still takes its beat, which gives 5.5. D4 has no length, so it is reported and adds no
    // time.
    const double end = seq.AddPhrase(inst, 1.0, "C4+E4:0.5 -:1 G4:2 X9:1 D4", 1.0f);
    EXPECT_NE(engine::CapturedLog().find("X9"), std::string_view::npos);
    EXPECT_NE(engine::CapturedLog().find("D4"), std::string_view::npos);
    engine::SetLogCapture(false);
    EXPECT_DOUBLE_EQ(end, 5.5);
    EXPECT_EQ(seq.Bars(), 2);  // G4 runs to beat 4.5
    const StereoBuffer out = seq.Render(2, true);
    EXPECT_FLOAT_EQ(out.left[Frames(1.0)], 2.0f);  // two chord notes
    EXPECT_FLOAT_EQ(out.left[Frames(2.5)], 1.0f);
    EXPECT_FLOAT_EQ(out.left[Frames(4.5)], 0.0f);  // the unreadable note is skipped
    float total = 0.0f;
    for (float s : out.left) {
        total += s;
    }
    // Each click adds 1, so a sum of 3 means the chord's two notes and G4 sounded, and nothing
    // else did.
    EXPECT_FLOAT_EQ(total, 3.0f);
}

Buffer SpikyTone() {
    Buffer b(Frames(0.5), 0.0f);
    Oscillator osc(Wave::Sine);
    for (size_t i = 0; i < b.size(); ++i) {
        b[i] = 0.2f * osc.Next(300.0);
    }
    for (size_t i = 1000; i < b.size(); i += 3000) {
        b[i] += 0.9f;  // clicks far above the tone's level
    }
    return b;
}

TEST(SynthTest, NormaliseHitsItsTarget) {
    Buffer peak = SpikyTone();
    NormalisePeak(peak, -3.0f);
    EXPECT_NEAR(GainToDb(Peak(peak)), -3.0f, 0.01f);

    Buffer rms = SpikyTone();
    // The tone alone is near -17 dB, so it needs about 5 dB more. That would push the clicks,
    // already near 1.1, well over the -1 dB ceiling, so gain alone cannot meet both targets.
    NormaliseRms(rms, -12.0f, -1.0f);
    EXPECT_NEAR(GainToDb(GatedRms(rms, 1)), -12.0f, 0.3f);
    EXPECT_LE(Peak(rms), DbToGain(-1.0f));

    Buffer silent(100, 0.0f);
    // Silence has no level to scale from, so both functions must leave it at zero.
    NormaliseRms(silent, -12.0f, -1.0f);
    NormalisePeak(silent, -1.0f);
    EXPECT_EQ(Peak(silent), 0.0f);
}

TEST(SynthTest, GatedRmsIgnoresSilence) {
    Buffer b(Frames(2.0), 0.0f);
    Oscillator osc(Wave::Sine);
    for (size_t i = Frames(0.5); i < Frames(1.0); ++i) {
        b[i] = 0.5f * osc.Next(441.0);
    }
    EXPECT_NEAR(GainToDb(GatedRms(b, 1)), GainToDb(0.5f / std::sqrt(2.0f)), 0.1f);
    // The tone fills a quarter of the buffer, so the plain RMS comes out about 6 dB lower than the
    // gated one.
    EXPECT_LT(GainToDb(Rms(b)), GainToDb(0.5f / std::sqrt(2.0f)) - 5.0f);
}

TEST(SynthTest, LoopedReverbRingsIntoTheStart) {
    StereoBuffer looped;
    looped.Resize(Frames(1.0));
    // An impulse 500 frames before the end leaves nearly all of its reverb past the end of the
    // buffer.
    looped.left[looped.Frames() - 500] = 1.0f;
    // Copied before any reverb is added, because ApplyReverb changes its buffer in place.
    StereoBuffer once = looped;
    ApplyReverb(looped, {}, true);
    ApplyReverb(once, {}, false);
    const auto energy = [](const StereoBuffer& b_, size_t to_) {
        double e = 0.0;
        for (size_t i = 0; i < to_; ++i) {
            e += b_.left[i] * b_.left[i] + b_.right[i] * b_.right[i];
        }
        return e;
    };
    EXPECT_EQ(energy(once, Frames(0.2)), 0.0);
    EXPECT_GT(energy(looped, Frames(0.2)), 1e-4);
}

}  // namespace
