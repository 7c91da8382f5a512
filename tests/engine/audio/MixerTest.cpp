#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Limiter.h"
#include "engine/audio/Mixer.h"

namespace {

using engine::AudioClip;
using engine::AudioClipPtr;
using engine::Mixer;

constexpr int kRate = 44100;

// 0 dB gives 1, and -6 dB gives about 0.501.
float DbToGain(float db_) {
    return std::pow(10.0f, db_ / 20.0f);
}

AudioClipPtr Tone(float amplitude_, float seconds_, float hz_ = 440.0f) {
    std::vector<float> samples(static_cast<size_t>(seconds_ * kRate));
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = amplitude_ * std::sin(6.2831853f * hz_ * static_cast<float>(i) / kRate);
    }
    return std::make_shared<const AudioClip>("tone", kRate, 1, std::move(samples));
}

// Output is interleaved stereo, so frame offsets are doubled. The last block may be short: 22562
// frames in blocks of 1024 are 22 full blocks and one of 34.
std::vector<float> Render(Mixer& mixer_, size_t frames_, size_t block_ = 1024) {
    std::vector<float> out(frames_ * 2);
    for (size_t at = 0; at < frames_; at += block_) {
        mixer_.Render(out.data() + at * 2, std::min(block_, frames_ - at));
    }
    return out;
}

// The bounds count samples, not frames, and an end past the buffer is cut to its size. An empty
// range gives 0.
float Peak(const std::vector<float>& samples_, size_t from_ = 0, size_t to_ = SIZE_MAX) {
    float peak = 0.0f;
    for (size_t i = from_; i < std::min(to_, samples_.size()); ++i) {
        peak = std::max(peak, std::abs(samples_[i]));
    }
    return peak;
}

TEST(MixerTest, AQuietVoicePassesAsItCameInLoweredOnlyByTheHeadroom) {
    Mixer mixer(kRate, 2);
    const AudioClipPtr tone = Tone(0.5f, 0.5f);
    mixer.Play(tone, 1.0f, 1.0f, false, true);
    // The extra 512 frames make room for the delayed end of the tone; a longer latency would read
    // past the buffer below.
    const std::vector<float> out = Render(mixer, kRate / 2 + 512);
    // A throwaway limiter with the same settings tells how many frames late the output is.
    const size_t delay = engine::Limiter(kRate, 2, Mixer::kCeilingDb).Latency();
    const float headroom = DbToGain(Mixer::kHeadroomDb);
    float worst = 0.0f;
    for (size_t i = 0; i < tone->FrameCount(); ++i) {
        // The clip is held in 16 bits, so the expected value goes through the same rounding before
        // the headroom is applied.
        const float expected = std::lround(tone->Samples()[i] * 32767.0f) / 32767.0f * headroom;
        worst = std::max(worst, std::abs(out[(i + delay) * 2] - expected));
        worst = std::max(worst, std::abs(out[(i + delay) * 2 + 1] - expected));
    }
    EXPECT_LT(worst, 1e-5f);
}

TEST(MixerTest, OverlapsNeverPassTheCeilingAndTheGainComesBackAfter) {
    Mixer mixer(kRate, 2);
    // Eight loud voices at once: nearly 7 times full scale summed, then a quiet one alone.
    for (int i = 0; i < 8; ++i) {
        mixer.Play(Tone(0.89f, 0.3f, 220.0f + 30.0f * static_cast<float>(i)), 1.0f, 1.0f, false,
                   true);
    }
    // Half a second outlasts the 0.3 s voices, so the mixer is free of them before the quiet tone
    // starts.
    const std::vector<float> loud = Render(mixer, kRate / 2);
    const float ceiling = DbToGain(Mixer::kCeilingDb);
    EXPECT_LE(Peak(loud), ceiling);
    EXPECT_GT(Peak(loud), ceiling * 0.95f);  // limited, not muted

    mixer.Play(Tone(0.5f, 1.0f), 1.0f, 1.0f, false, true);
    const std::vector<float> after = Render(mixer, kRate);
    // Once the release is over, the quiet voice is back at its own level.
    EXPECT_NEAR(Peak(after, kRate, 2 * kRate), 0.5f * DbToGain(Mixer::kHeadroomDb), 0.005f);
}

TEST(MixerTest, OneShotsEndOnceRenderedLoopsWrapAndVolumeEases) {
    Mixer mixer(kRate, 2);
    const int once = mixer.Play(Tone(0.5f, 0.01f), 1.0f, 1.0f, false, true);
    const int looped = mixer.Play(Tone(0.5f, 0.01f), 1.0f, 1.0f, true, false);
    EXPECT_TRUE(mixer.IsPlaying(once));
    // The clips are about 441 frames long, so 1000 frames finish the one-shot and take the loop
    // round twice.
    Render(mixer, 1000);
    EXPECT_FALSE(mixer.IsPlaying(once));
    EXPECT_TRUE(mixer.IsPlaying(looped));

    // Muting mid-play ramps over one block rather than cutting.
    mixer.SetVolume(looped, 0.0f);
    const std::vector<float> fade = Render(mixer, 1024);
    // These 800 samples are the first 400 frames, where the ramp has not yet brought the voice
    // down.
    EXPECT_GT(Peak(fade, 0, 800), 0.2f);
    EXPECT_LT(Peak(Render(mixer, 1024)), 0.05f);  // the tail still in the look-ahead
    // With the look-ahead drained, the muted loop gives exact zeros, although it is still a
    // playing voice.
    EXPECT_EQ(Peak(Render(mixer, 1024)), 0.0f);

    mixer.Stop(looped);
    EXPECT_FALSE(mixer.IsPlaying(looped));
    // A null clip is refused with 0, the same value as for no voice.
    EXPECT_EQ(mixer.Play(nullptr, 1.0f, 1.0f, false, true), 0);
}

// Three sections of a rising level, each ringing 500 frames past the 1000 where the next
// begins: played as a stream they sound as the whole clip laid out end to end does.
AudioClipPtr Sections() {
    return std::make_shared<const AudioClip>("sections", kRate, 1, 3000, 3, [](size_t index_) {
        AudioClip::Section section;
        section.m_frames = 1000;
        section.m_samples.assign(1500, 0.01f * static_cast<float>(index_ + 1));
        std::fill(section.m_samples.begin() + 1000, section.m_samples.end(), 0.004f);
        return section;
    });
}

std::vector<float> Streamed(Mixer& mixer_, size_t frames_) {
    std::vector<float> out(frames_ * 2);
    for (size_t at = 0; at < frames_; at += 256) {
        mixer_.Settle();
        mixer_.Render(out.data() + at * 2, std::min<size_t>(256, frames_ - at));
    }
    return out;
}

TEST(MixerTest, ASectionedClipStreamsEachSectionOverTheTailOfTheLast) {
    const AudioClipPtr clip = Sections();
    ASSERT_TRUE(clip->Sectioned());
    const auto whole =
        std::make_shared<const AudioClip>("whole", kRate, 1, std::vector<float>(clip->Samples()));
    Mixer streamed(kRate, 2);
    Mixer laidOut(kRate, 2);
    ASSERT_NE(streamed.Play(clip, 1.0f, 1.0f, true, false), 0);
    ASSERT_NE(laidOut.Play(whole, 1.0f, 1.0f, true, false), 0);
    const std::vector<float> a = Streamed(streamed, 7000);
    const std::vector<float> b = Streamed(laidOut, 7000);
    // The first pass has no last section ringing into it; from then on, round the loop
    // twice, the two agree to within the 16-bit steps.
    for (size_t i = 1000 * 2; i < a.size(); ++i) {
        ASSERT_NEAR(a[i], b[i], 3.0f / 32767.0f) << "frame " << i / 2;
    }

    Mixer once(kRate, 2);
    const int voice = once.Play(clip, 1.0f, 1.0f, false, false);
    Streamed(once, 3000);
    EXPECT_TRUE(once.IsPlaying(voice)) << "the last tail still rings";
    Streamed(once, 600);
    EXPECT_FALSE(once.IsPlaying(voice));
}

}  // namespace
