/*
 * Checks the generated sound effects and music tracks: their names, loudness, clean starts and
 * ends, seamless loops and repeatable rendering. Most tests go through Sound and Track, which make
 * each clip once and keep it, while the tests on determinism and on late rendering make new clips
 * because they need ones that nobody has used. A clip knows its length before it has samples. The
 * last test plays a track through the mixer and searches the output for repeats.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/audio/SynthMix.h"
#include "engine/core/Log.h"
#include "engine/platform/headless/HeadlessAudio.h"
#include "lumenfold/audio/AudioAssembly.h"
#include "lumenfold/audio/SoundBank.h"
#include "lumenfold/play/GameManager.h"

namespace {

using engine::AudioClipPtr;
using engine::synth::GainToDb;
using engine::synth::GatedRms;
using engine::synth::Peak;
using lf::MusicId;
using lf::SoundId;

// Count stands one past the last real id, so it serves as the loop bound here and as an unknown id
// in the test for bad slots.
constexpr int kSounds = static_cast<int>(SoundId::Count);
constexpr int kTracks = static_cast<int>(MusicId::Count);

// The bank takes about a second to render, so each clip is made once for the whole suite.
const AudioClipPtr& Sound(int i_) {
    // Looking up a missing key inserts a null pointer, which is then filled. Map entries do not
    // move when others are added, so the returned references stay good.
    static std::map<int, AudioClipPtr> cache;
    auto& c = cache[i_];
    if (!c) {
        c = lf::MakeSound(static_cast<SoundId>(i_));
    }
    return c;
}

const AudioClipPtr& Track(int i_) {
    static std::map<int, AudioClipPtr> cache;
    auto& c = cache[i_];
    if (!c) {
        c = lf::MakeMusic(static_cast<MusicId>(i_));
    }
    return c;
}

// One channel of an interleaved clip, read round the loop.
std::vector<float> Channel(const engine::AudioClip& clip_, int channel_) {
    // Samples of the channels alternate, so channel 1 of a stereo clip is read from positions 1,
    // 3, 5 and so on.
    std::vector<float> out;
    for (size_t i = 0; i < clip_.FrameCount(); ++i) {
        out.push_back(clip_.Samples()[i * clip_.Channels() + channel_]);
    }
    return out;
}

// Gives the value that 99.9 % of the entries do not exceed, for instance the entry at index
// 999,000 of a million in sorted order. It takes a copy because nth_element reorders its input,
// and it needs at least one entry.
float Percentile999(std::vector<float> v_) {
    const auto at = v_.begin() + static_cast<std::ptrdiff_t>(v_.size() * 999 / 1000);
    std::nth_element(v_.begin(), at, v_.end());
    return *at;
}

TEST(SoundBankTest, NamesInSlotOrder) {
    const char* sounds[] = {"button",    "purchase", "fail",       "tick",      "crunch",
                            "woosh",     "error",    "fox",        "squeak",    "squeak2",
                            "balloon",   "damage",   "pickup",     "avalanche", "rain",
                            "heavyRain", "stoneHit", "snowHit",    "iceHit",    "iceBreak",
                            "slushHit",  "sizzle",   "churchbell", "dingding"};
    // Stops the test if an id was added or removed without the list, since the loop below would
    // otherwise read past the array.
    ASSERT_EQ(std::size(sounds), static_cast<size_t>(kSounds));
    for (int i = 0; i < kSounds; ++i) {
        EXPECT_STREQ(lf::SoundName(static_cast<SoundId>(i)), sounds[i]);
    }
    // Pins these two ids to their numbers, so that inserting a track before them is noticed.
    EXPECT_EQ(static_cast<int>(MusicId::Win), 3);
    EXPECT_EQ(static_cast<int>(MusicId::Lose), 4);
    std::vector<std::string> names;
    for (int i = 0; i < kTracks; ++i) {
        names.emplace_back(lf::MusicName(static_cast<MusicId>(i)));
        EXPECT_FALSE(names.back().empty());
        EXPECT_EQ(lf::MusicLoops(static_cast<MusicId>(i)), i != static_cast<int>(MusicId::Lose));
    }
    // unique only finds equal neighbours, so the names are sorted first; if it returns the old
    // end, no name occurs twice.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());
}

TEST(SoundBankTest, UnknownSlotWarnsAndGivesAnEmptyClip) {
    engine::SetLogCapture(true);
    const AudioClipPtr sound = lf::MakeSound(SoundId::Count);
    const AudioClipPtr music = lf::MakeMusic(MusicId::Count);
    EXPECT_NE(engine::CapturedLog().find("sound"), std::string_view::npos);
    EXPECT_NE(engine::CapturedLog().find("music"), std::string_view::npos);
    engine::SetLogCapture(false);
    // An unknown id still gives a clip object, only one without frames.
    ASSERT_TRUE(sound);
    ASSERT_TRUE(music);
    EXPECT_EQ(sound->FrameCount(), 0u);
    EXPECT_EQ(music->FrameCount(), 0u);
}

TEST(SoundBankTest, EverySoundIsLevelledAndClickFree) {
    for (int i = 0; i < kSounds; ++i) {
        const AudioClipPtr& clip = Sound(i);
        SCOPED_TRACE(lf::SoundName(static_cast<SoundId>(i)));
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->Name(), lf::SoundName(static_cast<SoundId>(i)));
        EXPECT_EQ(clip->SampleRate(), 44100);
        EXPECT_EQ(clip->Channels(), 1);
        const std::vector<float>& s = clip->Samples();
        // Has to hold before going on: front, back and the 22-sample span below need samples to
        // read, and 0.03 s is about 1,300 of them.
        ASSERT_GT(clip->Length(), 0.03f);
        EXPECT_LT(clip->Length(), 5.0f);
        const float peak = Peak(s);
        EXPECT_LT(GainToDb(peak), -1.0f);
        // Effects may lie between -14.5 and -9.5 dB, so none stands out much when they are played
        // at the same volume.
        EXPECT_NEAR(GainToDb(GatedRms(s, 1)), -12.0f, 2.5f);
        // A clip that begins or ends away from zero would make the speaker jump, which is heard as
        // a click.
        EXPECT_LT(std::abs(s.front()), 1e-3f);
        EXPECT_LT(std::abs(s.back()), 1e-3f);
        // Rounded onset: the first half millisecond stays well under the peak.
        const float onset = Peak(std::span<const float>(s.data(), 22));
        // 22 samples at 44,100 Hz last 0.499 ms.
        EXPECT_LT(onset, 0.3f * peak);
    }
}

TEST(SoundBankTest, EveryTrackIsLevelledAndLoopsWithoutASeam) {
    for (int i = 0; i < kTracks; ++i) {
        const AudioClipPtr& clip = Track(i);
        const auto id = static_cast<MusicId>(i);
        SCOPED_TRACE(lf::MusicName(id));
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->SampleRate(), 44100);
        EXPECT_EQ(clip->Channels(), 2);
        EXPECT_GT(clip->Length(), lf::MusicLoops(id) ? 7.9f : 2.0f);
        // The menu and season tracks run two minutes before they come round again; the
        // win and lose pieces stay short.
        const bool shortPiece = id == MusicId::Win || id == MusicId::Lose;
        EXPECT_EQ(clip->Sectioned(), !shortPiece);
        if (shortPiece) {
            EXPECT_LT(clip->Length(), 25.0f);
        } else {
            EXPECT_GE(clip->Length(), 120.0f);
        }
        EXPECT_LT(GainToDb(Peak(clip->Samples())), -1.0f);
        // The target is 6 dB under that of the effects.
        EXPECT_NEAR(GainToDb(GatedRms(clip->Samples(), 2)), -18.0f, 2.5f);
        for (int ch = 0; ch < 2; ++ch) {
            const std::vector<float> x = Channel(*clip, ch);
            const size_t n = x.size();
            // A track that plays once must start and end near silence, as the effects do. A
            // looping one may do so at any level, provided that its end leads into its start.
            if (!lf::MusicLoops(id)) {
                EXPECT_LT(std::abs(x.front()), 1e-3f);
                EXPECT_LT(std::abs(x.back()), 1e-3f);
                continue;
            }
            // Across the seam the wave moves no more than it does anywhere else in the track.
            std::vector<float> step;
            // step holds the jump between neighbouring samples and bend the change in slope. For
            // 0.1, 0.2, 0.4 the last step is 0.2 and the bend is 0.4 - 0.4 + 0.1 = 0.1. A seam can
            // have a small step and still click through a sharp bend, so both are tested.
            std::vector<float> bend;
            for (size_t k = 2; k < n; ++k) {
                step.push_back(std::abs(x[k] - x[k - 1]));
                bend.push_back(std::abs(x[k] - 2.0f * x[k - 1] + x[k - 2]));
            }
            // The limit is the 99.9th percentile and not the maximum, so a few sharp attacks in
            // the music cannot excuse a bad seam. The two bends below are centred on the last
            // sample and on the first.
            EXPECT_LE(std::abs(x[0] - x[n - 1]), Percentile999(step));
            EXPECT_LE(std::abs(x[0] - 2.0f * x[n - 1] + x[n - 2]), Percentile999(bend));
            EXPECT_LE(std::abs(x[1] - 2.0f * x[0] + x[n - 1]), Percentile999(bend));
        }
    }
}

TEST(SoundBankTest, RenderingIsDeterministic) {
    for (int i = 0; i < kSounds; ++i) {
        // Compares sample for sample with no tolerance, so a random source without a fixed seed
        // would fail here.
        EXPECT_EQ(lf::MakeSound(static_cast<SoundId>(i))->Samples(), Sound(i)->Samples())
            << lf::SoundName(static_cast<SoundId>(i));
    }
    for (int i = 0; i < kTracks; ++i) {
        EXPECT_EQ(lf::MakeMusic(static_cast<MusicId>(i))->Samples(), Track(i)->Samples())
            << lf::MusicName(static_cast<MusicId>(i));
    }
}

}  // namespace

namespace {

// Lengths are promised before any sample exists; a headless play, which needs only the
// length, must not render anything.
TEST(SoundBankTest, EveryClipRendersTheLengthItPromisedAndOnlyWhenAsked) {
    engine::HeadlessAudio recorder;
    // Made anew instead of taken from Sound and Track, whose clips may have been rendered by an
    // earlier test.
    std::vector<AudioClipPtr> clips;
    for (int i = 0; i < kSounds; ++i) {
        clips.push_back(lf::MakeSound(static_cast<SoundId>(i)));
    }
    for (int i = 0; i < kTracks; ++i) {
        clips.push_back(lf::MakeMusic(static_cast<MusicId>(i)));
    }
    for (const AudioClipPtr& clip : clips) {
        EXPECT_FALSE(clip->Ready()) << clip->Name();
        recorder.Play(clip, 1.0f, 1.0f, false, true);
        EXPECT_FALSE(clip->Ready()) << clip->Name() << " rendered for a headless play";
    }
    // Capture starts before the samples are asked for, so that a complaint made while rendering
    // ends up in the log checked at the end.
    engine::SetLogCapture(true);
    for (int i = 0; i < kSounds; ++i) {
        // The left side is the promised length and the right side what was rendered, counted over
        // all channels.
        EXPECT_EQ(Sound(i)->FrameCount() * Sound(i)->Channels(), Sound(i)->Samples().size())
            << Sound(i)->Name();
        EXPECT_EQ(Sound(i)->FrameCount(), clips[static_cast<size_t>(i)]->FrameCount());
    }
    for (int i = 0; i < kTracks; ++i) {
        EXPECT_EQ(Track(i)->FrameCount() * Track(i)->Channels(), Track(i)->Samples().size())
            << Track(i)->Name();
    }
    EXPECT_EQ(engine::CapturedLog(), "") << "a clip rendered another length than it promised";
    engine::SetLogCapture(false);
}

}  // namespace

namespace {

// Three minutes of level 9 as the output hears it: the autumn track, streamed section by
// section, with no stretch of it coming back sample for sample within two minutes.
TEST(SoundBankTest, ThreeMinutesOfLevelNineNeverRepeatWithinTwoMinutes) {
    const int track = lf::GameManager::LevelMusic(9);
    const AudioClipPtr clip = lf::MakeMusicTracks()[static_cast<size_t>(track)];
    EXPECT_EQ(clip->Name(), "levelAutumn");
    engine::Mixer mixer(44100, 2);
    ASSERT_NE(mixer.Play(clip, 1.0f, 1.0f, true, false), 0);
    constexpr size_t kBlock = 4410;
    // Lags of up to two minutes are tried from every second of the first minute, which takes three
    // minutes of output.
    const size_t frames = 180 * 44100;
    std::vector<float> out(frames * 2);
    for (size_t at = 0; at < frames; at += kBlock) {
        mixer.Settle();
        mixer.Render(out.data() + at * 2, std::min(kBlock, frames - at));
    }
    EXPECT_LT(GainToDb(Peak(out)), -1.0f);
    // Every lag a loop of this 100 BPM track could repeat at, a whole number of beats, short
    // of two minutes: one-second windows all through the first minute must differ.
    const size_t beat = 44100 * 60 / 100;
    const size_t window = 44100 * 2;  // one second, both channels
    for (size_t lag = beat; lag < 120 * 44100; lag += beat) {
        // The last window starts at 58 s; with the longest lag it ends at 58 + 119.4 + 1 = 178.4
        // s, still inside the 180 s rendered.
        for (size_t t = 0; t < 59 * 44100; t += 44100) {
            const auto a = out.begin() + static_cast<long>(t * 2);
            const auto b = out.begin() + static_cast<long>((t + lag) * 2);
            // Only an exact match counts as a repeat, and the comparison stops at the first sample
            // that differs, which keeps the many pairs quick. Two windows of pure silence would
            // count as well.
            ASSERT_FALSE(std::equal(a, a + static_cast<long>(window), b))
                << "repeats at " << lag / 44100.0 << " s";
        }
    }
}

}  // namespace
