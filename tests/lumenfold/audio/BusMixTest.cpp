#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/core/Time.h"
#include "lumenfold/audio/AudioStatics.h"
#include "lumenfold/audio/MusicManager.h"
#include "lumenfold/audio/SoundBank.h"
#include "lumenfold/audio/SoundManager.h"
#include "scenes/SceneBasics.h"
#include "support/GameFixture.h"

namespace {

using lf::SoundId;

constexpr int kRate = 44100;
constexpr size_t kFramesPerTick = kRate / 60;

// The game's own music and effects, started by its managers as the scenes build them, and
// rendered tick by tick through the mixer the sound device pulls from.
class BusMixTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        lf::ResetAudioStatics();
        engine::AudioDevice::SetCurrent(&m_mixer);
        Rt().RegisterScene("Level", [this] {
            scenes::AddAudioManagers(Rt(), static_cast<int>(lf::MusicId::LevelSpring));
        });
        Rt().LoadSceneNow(0);
    }
    void TearDown() override {
        EngineTest::TearDown();
        lf::ResetAudioStatics();
        engine::AudioDevice::SetCurrent(nullptr);
    }

    void TickAndRender(std::vector<float>& out_) {
        Tick();
        const size_t at = out_.size();
        out_.resize(at + kFramesPerTick * 2);
        m_mixer.Settle();
        m_mixer.Render(out_.data() + at, kFramesPerTick);
    }

    engine::Mixer m_mixer{kRate, 2};
};

TEST_F(BusMixTest, ABusySecondOfMusicAndSevenEffectsNeverClips) {
    // A launch into a mixed board: seven different hits within a tenth of a second, each at
    // full volume as the first copy of its sound, over the level music.
    const SoundId hits[] = {SoundId::IceHit,  SoundId::IceBreak, SoundId::StoneHit,
                            SoundId::SnowHit, SoundId::SlushHit, SoundId::Crunch,
                            SoundId::Purchase};
    lf::SoundManager& sounds = *lf::SoundManager::Instance;
    ASSERT_NE(lf::MusicManager::Instance, nullptr);

    std::vector<float> out;
    for (int tick = 0; tick < 60; ++tick) {
        const int hit = tick - 6;  // one every tick from the tenth of a second on
        if (hit >= 0 && hit < 7) {
            sounds.PlaySound(sounds.Slot(static_cast<int>(hits[hit])), true, 1.0f);
        }
        TickAndRender(out);
    }

    // The same second summed plainly, as the old bus did: it clips.
    std::vector<float> plain(out.size(), 0.0f);
    auto add = [&plain](const engine::AudioClipPtr& clip_, size_t startFrame_) {
        const std::vector<int16_t> pcm = engine::Mixer::ConvertClip(*clip_, kRate, 2, 1.0f);
        for (size_t i = 0; i < pcm.size() && startFrame_ * 2 + i < plain.size(); ++i) {
            plain[startFrame_ * 2 + i] += static_cast<float>(pcm[i]) / 32767.0f;
        }
    };
    add(lf::MusicManager::Instance->m_musicTrack, 0);
    for (int hit = 0; hit < 7; ++hit) {
        add(sounds.Slot(static_cast<int>(hits[hit])).m_clip,
            static_cast<size_t>(6 + hit) * kFramesPerTick);
    }
    const auto plainClipped =
        std::count_if(plain.begin(), plain.end(), [](float s_) { return std::abs(s_) >= 1.0f; });

    float peak = 0.0f;
    int overCeiling = 0;
    double loudest = 0.0;
    for (size_t block = 0; block + 4410 <= out.size(); block += 4410) {
        double sum = 0.0;
        for (size_t i = block; i < block + 4410; ++i) {
            peak = std::max(peak, std::abs(out[i]));
            overCeiling += std::abs(out[i]) >= std::pow(10.0f, -1.0f / 20.0f) ? 1 : 0;
            sum += static_cast<double>(out[i]) * out[i];
        }
        loudest = std::max(loudest, std::sqrt(sum / 4410.0));
    }
    EXPECT_LT(20.0f * std::log10(peak), -1.0f);
    EXPECT_EQ(overCeiling, 0);
    // Kept loud: the limiter rounds the crowd off instead of ducking it.
    EXPECT_GT(20.0 * std::log10(loudest), -12.0);
    EXPECT_GT(plainClipped, 0) << "the second is not busy enough to test the bus";
}

}  // namespace
