/*
 * Plays clips through AudioSource on a headless device that records each play, then checks the SDL
 * device, the clip conversion and the recorder's own memory limit. The AudioSourceTest cases share
 * one looping source and advance time with Tick, at 60 ticks to the second, so they need neither
 * sound hardware nor real waiting. The SdlAudioTest cases choose an SDL driver through the
 * environment before opening the device, since SDL reads the name while it starts its audio. Voice
 * numbers tie the calls together: Play returns one, and 0 means that nothing was started.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/headless/HeadlessAudio.h"
#include "engine/platform/sdl/SdlAudio.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace {

using engine::AudioClip;
using engine::AudioClipPtr;
using engine::AudioSource;

// The length in frames is seconds times rate, cut to a whole number: 0.5 s at 8000 gives 4000 mono
// samples. A length of 0 gives an empty clip.
AudioClipPtr Sine(const std::string& name_, float seconds_, int rate_ = 8000) {
    std::vector<float> samples(static_cast<size_t>(seconds_ * static_cast<float>(rate_)));
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = 0.5f * std::sin(static_cast<float>(i) * 0.1f);
    }
    return std::make_shared<const AudioClip>(name_, rate_, 1, std::move(samples));
}

class AudioSourceTest : public testsupport::EngineTest {
protected:
    // The base fixture comes up first because Rt() is used here, and the recorder is made current
    // before the source exists.
    void SetUp() override {
        EngineTest::SetUp();
        engine::AudioDevice::SetCurrent(&m_audio);
        m_source = Rt().CreateObject("speaker").AddComponent<AudioSource>();
        m_source->m_clip = Sine("music", 2.0f);
        m_source->m_loop = true;
    }
    // The reverse order matters: the base tears down while the recorder is still current. The
    // pointer is then cleared because m_audio dies with the fixture.
    void TearDown() override {
        EngineTest::TearDown();
        engine::AudioDevice::SetCurrent(nullptr);
    }

    engine::HeadlessAudio m_audio;
    AudioSource* m_source = nullptr;
    AudioClipPtr m_hit = Sine("hit", 0.5f);
};

TEST_F(AudioSourceTest, OneShotsPlayOnTopAndOutliveStopAndPlay) {
    m_source->Play();
    m_source->PlayOneShot(m_hit, 0.5f);
    EXPECT_EQ(m_audio.PlayingCount(), 2);

    // Stop ends the main voice and leaves one-shots alone, so "hit" is still counted below.
    m_source->Stop();
    EXPECT_FALSE(m_source->IsPlaying());
    EXPECT_EQ(m_audio.PlayingCount("hit"), 1);

    m_source->Play();
    m_source->Play();  // restarts: the earlier main voice goes
    EXPECT_TRUE(m_source->IsPlaying());
    EXPECT_EQ(m_audio.PlayingCount("music"), 1);
    EXPECT_EQ(m_audio.PlayingCount("hit"), 1);

    // Played() is a history of starts, so stopped voices stay in it: music, hit, then music twice
    // makes four.
    const auto& played = m_audio.Played();
    ASSERT_EQ(played.size(), 4u);
    EXPECT_TRUE(played[0].m_loop);
    EXPECT_FALSE(played[0].m_oneShot);
    EXPECT_EQ(played[1].m_clip, "hit");
    EXPECT_TRUE(played[1].m_oneShot);
    EXPECT_FALSE(played[1].m_loop);
    EXPECT_FLOAT_EQ(played[1].m_volume, 0.5f);
}

TEST_F(AudioSourceTest, ClipsEndAfterTheirLengthUnlessLooping) {
    m_source->Play();
    m_source->PlayOneShot(m_hit, 1.0f);
    // The hit lasts 0.5 s, or 30 ticks. Checking at 29 and again at 30 pins the end to a single
    // tick.
    Tick(29);
    EXPECT_EQ(m_audio.PlayingCount("hit"), 1);
    Tick(1);  // 0.5 s
    EXPECT_EQ(m_audio.PlayingCount("hit"), 0);
    // Together with the 30 ticks before, this makes 4.5 s, more than twice the 2 s music clip, so
    // the loop has wrapped.
    Tick(240);
    EXPECT_TRUE(m_source->IsPlaying());

    // The clip and loop fields are set before Play, so the new main voice starts with them and
    // ends after 30 ticks.
    m_source->m_clip = m_hit;
    m_source->m_loop = false;
    m_source->Play();
    Tick(30);
    EXPECT_FALSE(m_source->IsPlaying());
}

TEST_F(AudioSourceTest, VolumeAndMuteReachWhatIsPlaying) {
    m_source->m_volume = 0.8f;
    m_source->Play();
    m_source->PlayOneShot(m_hit, 0.5f);
    EXPECT_FLOAT_EQ(m_audio.Played()[0].m_volume, 0.8f);
    // A one-shot's own volume is multiplied by the source's: 0.5 * 0.8 = 0.4.
    EXPECT_FLOAT_EQ(m_audio.Played()[1].m_volume, 0.4f);

    // The one-shot keeps its own 0.5 factor while the source changes under it, so it goes from 0.4
    // to 0.5 * 0.5 = 0.25.
    m_source->SetVolume(0.5f);
    EXPECT_FLOAT_EQ(m_audio.VolumeOf("music"), 0.5f);
    EXPECT_FLOAT_EQ(m_audio.VolumeOf("hit"), 0.25f);

    m_source->SetMute(true);
    EXPECT_FLOAT_EQ(m_audio.VolumeOf("music"), 0.0f);
    EXPECT_FLOAT_EQ(m_audio.VolumeOf("hit"), 0.0f);
    // A one-shot started while muted is still played and recorded, at volume 0. It becomes the
    // third entry in the history.
    m_source->PlayOneShot(m_hit, 1.0f);
    EXPECT_FLOAT_EQ(m_audio.Played().back().m_volume, 0.0f);
    Tick(10);
    EXPECT_TRUE(m_source->IsPlaying());  // muted, not stopped

    m_source->SetMute(false);
    EXPECT_FLOAT_EQ(m_audio.VolumeOf("music"), 0.5f);
    EXPECT_EQ(m_audio.Played().size(), 3u);  // unmuting resumed in place

    // A scene writing the field directly is heard within a tick.
    m_source->m_volume = 0.2f;
    // Assigning the field bypasses SetVolume, so the voice picks up the new value when the source
    // is next ticked.
    Tick();
    EXPECT_FLOAT_EQ(m_audio.VolumeOf("music"), 0.2f);
}

TEST_F(AudioSourceTest, DisabledOrDestroyedSourcesFallSilent) {
    m_source->Play();
    m_source->PlayOneShot(m_hit, 1.0f);
    // Disabling silences the one-shot as well as the main voice, unlike Stop.
    m_source->SetEnabled(false);
    EXPECT_EQ(m_audio.PlayingCount(), 0);
    // Both kinds of play are refused while the source is disabled.
    m_source->Play();
    m_source->PlayOneShot(m_hit, 1.0f);
    EXPECT_EQ(m_audio.PlayingCount(), 0);

    m_source->SetEnabled(true);
    m_source->Play();
    m_source->PlayOneShot(m_hit, 1.0f);
    // The source goes with its object, so m_source must not be used after this.
    Rt().DestroyImmediate(m_source->GetGameObject());
    EXPECT_EQ(m_audio.PlayingCount(), 0);
}

// The mixer device, on SDL's dummy driver so no sound card is needed.
class SdlAudioTest : public ::testing::Test {
protected:
    // Must be called before SdlAudio::Open. The last argument lets it replace a driver that is
    // already set.
    static void UseDriver(const char* driver_) { setenv("SDL_AUDIODRIVER", driver_, 1); }
    // Runs even when an ASSERT leaves a test early, so neither the driver choice nor the log
    // capture leaks into the next test.
    void TearDown() override {
        unsetenv("SDL_AUDIODRIVER");
        engine::SetLogCapture(false);
    }
};

TEST_F(SdlAudioTest, NoDeviceGivesNullAndOneWarning) {
    UseDriver("no-such-driver");
    engine::SetLogCapture(true);
    EXPECT_EQ(engine::SdlAudio::Open(), nullptr);
    const std::string log(engine::CapturedLog());
    EXPECT_NE(log.find("no audio device"), std::string::npos);
    // One line break means one logged line, so a failed open does not repeat its warning.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1);
}

TEST_F(SdlAudioTest, VoicesOwnTheirChannelsUntilStopped) {
    UseDriver("dummy");
    auto audio = engine::SdlAudio::Open();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->OutputRate(), 44100);
    // At half the output rate, this clip has to be resampled before it can play.
    const AudioClipPtr clip = Sine("tone", 2.0f, 22050);

    const int first = audio->Play(clip, 1.0f, 1.0f, false, false);
    ASSERT_NE(first, 0);
    EXPECT_TRUE(audio->IsPlaying(first));
    audio->Stop(first);
    EXPECT_FALSE(audio->IsPlaying(first));

    // The freed channel is reused; the old number must not reach the new voice.
    const int second = audio->Play(clip, 0.5f, 1.0f, true, false);
    audio->Stop(first);
    audio->SetVolume(first, 0.0f);
    EXPECT_TRUE(audio->IsPlaying(second));

    engine::SetLogCapture(true);
    std::vector<int> voices;
    // The looping second voice holds one channel, so kChannels - 1 of these plays succeed and the
    // last two return 0. The clips last 2 s, so none should end and free a channel during the
    // loop.
    for (int i = 0; i < engine::SdlAudio::kChannels + 1; ++i) {
        voices.push_back(audio->Play(clip, 1.0f, 1.0f, false, true));
    }
    // Successive voices get successive numbers, checked on the last two plays that found a
    // channel.
    EXPECT_EQ(voices[engine::SdlAudio::kChannels - 2], voices[engine::SdlAudio::kChannels - 3] + 1);
    EXPECT_EQ(voices.back(), 0);  // all channels busy
    EXPECT_EQ(voices[engine::SdlAudio::kChannels - 1], 0);
    EXPECT_NE(std::string(engine::CapturedLog()).find("busy"), std::string::npos);

    EXPECT_EQ(audio->Play(Sine("empty", 0.0f), 1.0f, 1.0f, false, false), 0);
    // The play history belongs to the recorder; this device leaves it empty even after many plays.
    EXPECT_TRUE(audio->Played().empty());
}

// What the device writes out, on SDL's disk driver: eight loud voices at once come out
// limited, with not one sample at full scale.
TEST_F(SdlAudioTest, TheDeviceHearsTheLimitedBus) {
    testsupport::TempDir dir;
    ASSERT_FALSE(dir.Path().empty());
    const std::string file = (dir.Path() / "out.raw").string();
    UseDriver("disk");
    // The disk driver takes its output path from this variable, so it is set before the device
    // opens.
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    {
        auto audio = engine::SdlAudio::Open();
        ASSERT_NE(audio, nullptr);
        for (int i = 0; i < 8; ++i) {
            std::vector<float> samples(44100 / 4);
            for (size_t k = 0; k < samples.size(); ++k) {
                // The voices are multiples of one base frequency at 0.89 each, so their sum could
                // reach 8 * 0.89 = 7.12 times full scale.
                samples[k] = 0.89f * std::sin(0.03f * static_cast<float>((i + 1) * k));
            }
            audio->Play(std::make_shared<const AudioClip>("loud", 44100, 1, std::move(samples)),
                        1.0f, 1.0f, false, true);
        }
        // The device runs in real time. The clips last 0.25 s, and the rest leaves room for
        // start-up and buffering. The scope then closes the device before the file is read.
        std::this_thread::sleep_for(std::chrono::milliseconds(450));
    }
    unsetenv("SDL_DISKAUDIOFILE");

    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};
    // Two bytes make one sample in the machine's byte order. An odd last byte is dropped by the
    // division.
    std::vector<int16_t> samples(bytes.size() / 2);
    std::copy(bytes.begin(), bytes.begin() + static_cast<long>(samples.size() * 2),
              reinterpret_cast<char*>(samples.data()));
    ASSERT_GT(samples.size(), 8192u);  // a few device blocks at least
    int peak = 0;
    for (int16_t s : samples) {
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    // Decibels become a linear gain and then a 16-bit level: a ceiling of -6 dB, for example,
    // would be 0.501 * 32767, about 16422.
    const float ceiling = std::pow(10.0f, engine::Mixer::kCeilingDb / 20.0f) * 32767.0f;
    EXPECT_LE(peak, static_cast<int>(std::lround(ceiling)));
    // The lower bound shows that the limiter held the sum near the ceiling and did not merely turn
    // it far down.
    EXPECT_GT(peak, static_cast<int>(ceiling * 0.9f));
}

TEST(MixerConvert, MatchesTheOutputFormat) {
    struct Case {
        const char* what;
        int rate;
        int channels;
        std::vector<float> samples;
        int outChannels;
        float pitch;
        std::vector<int16_t> expected;
    };
    // Samples scale by 32767 and round, so 0.5 becomes 16384 and -1 becomes -32767. At half rate
    // the added frame lies midway between its neighbours, 0.25 giving 8192, and the last frame is
    // held.
    const Case cases[] = {
        {"mono to stereo",
         44100,
         1,
         {0.0f, 0.5f, -1.0f},
         2,
         1.0f,
         {0, 0, 16384, 16384, -32767, -32767}},
        {"out of range clamps", 44100, 1, {1.5f, -2.0f}, 2, 1.0f, {32767, 32767, -32767, -32767}},
        {"half rate doubles frames", 22050, 1, {0.0f, 0.5f}, 1, 1.0f, {0, 8192, 16384, 16384}},
        {"pitch 2 skips every other frame",
         44100,
         1,
         {0.0f, 0.1f, 0.5f, 0.1f},
         1,
         2.0f,
         {0, 16384}},
        {"stereo to mono averages", 44100, 2, {0.5f, 0.0f, -0.5f, -0.5f}, 1, 1.0f, {8192, -16384}},
        {"stereo keeps its sides", 44100, 2, {0.5f, -0.5f}, 2, 1.0f, {16384, -16384}},
        {"surround gets the front pair", 44100, 1, {0.5f}, 4, 1.0f, {16384, 16384, 0, 0}},
        {"empty", 44100, 1, {}, 2, 1.0f, {}},
    };
    for (const Case& c : cases) {
        const AudioClip clip("c", c.rate, c.channels, c.samples);
        EXPECT_EQ(engine::Mixer::ConvertClip(clip, 44100, c.outChannels, c.pitch), c.expected)
            << c.what;
    }
}

}  // namespace

namespace {

// A game with no sound device plays on the recorder for as long as it runs.
TEST(HeadlessAudioTest, TheRecorderKeepsItsRecentHistoryNotAllOfIt) {
    engine::HeadlessAudio recorder;
    const auto clip =
        std::make_shared<const engine::AudioClip>("tick", 44100, 1, std::vector<float>(441, 0.1f));
    const size_t plays = engine::HeadlessAudio::kMaxRecords * 2;
    for (size_t i = 0; i < plays; ++i) {
        // The volume rises with every play, so the final record can be told from all earlier ones.
        recorder.Play(clip, static_cast<float>(i) / static_cast<float>(plays), 1.0f, false, true);
    }
    EXPECT_LE(recorder.Played().size(), engine::HeadlessAudio::kMaxRecords);
    // Between half the limit and the limit is accepted, which leaves the recorder free to drop old
    // records in batches.
    EXPECT_GE(recorder.Played().size(), engine::HeadlessAudio::kMaxRecords / 2);
    EXPECT_FLOAT_EQ(recorder.Played().back().m_volume,
                    static_cast<float>(plays - 1) / static_cast<float>(plays));
}

}  // namespace
