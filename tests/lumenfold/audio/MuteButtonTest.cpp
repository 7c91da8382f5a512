#include "AudioFixture.h"

namespace {

using audiotest::Sine;
using lf::MusicManager;
using lf::MuteButton;
using lf::SoundManager;

class MuteButtonTest : public audiotest::AudioGameTest {
protected:
    void SetUp() override {
        AudioGameTest::SetUp();
        // Both scenes carry the managers and a pair of buttons, as the menus do.
        for (const char* name : {"Menu", "Settings"}) {
            Rt().RegisterScene(name, [this] {
                AddMusic(m_track, {m_track});
                AddSounds();
                m_musicButton = &AddMuteButton(true);
                m_soundButton = &AddMuteButton(false);
            });
        }
        Rt().LoadSceneNow(0);
        Tick();
    }

    // A lone copy's volume; waits for it to stop counting so the next one is alone too.
    float SoundVolume() {
        SoundManager::Instance->FindSound("tick");
        Tick(60);
        return Played().back().m_volume;
    }

    engine::AudioClipPtr m_track = Sine("track", 10.0f);
    MuteButton* m_musicButton = nullptr;
    MuteButton* m_soundButton = nullptr;
};

TEST_F(MuteButtonTest, EachButtonMutesOnlyItsManager) {
    EXPECT_EQ(Shown(*m_musicButton), m_onSprite);
    EXPECT_EQ(Shown(*m_soundButton), m_onSprite);

    m_musicButton->ToggleMute();
    EXPECT_FLOAT_EQ(m_audio.VolumeOf("track"), 0.0f);
    EXPECT_TRUE(MusicManager::Instance->m_audio->IsPlaying());
    EXPECT_FLOAT_EQ(SoundVolume(), 1.0f);
    EXPECT_EQ(Shown(*m_musicButton), m_offSprite);
    EXPECT_EQ(Shown(*m_soundButton), m_onSprite);

    m_soundButton->ToggleMute();
    EXPECT_FLOAT_EQ(SoundVolume(), 0.0f);
    EXPECT_EQ(Shown(*m_soundButton), m_offSprite);

    m_musicButton->ToggleMute();
    EXPECT_FLOAT_EQ(m_audio.VolumeOf("track"), 1.0f);
    EXPECT_EQ(Shown(*m_musicButton), m_onSprite);
    EXPECT_EQ(m_audio.PlayingCount("track"), 1);
    EXPECT_EQ(Played().front().m_clip, "track");
}

TEST_F(MuteButtonTest, MuteAndVolumeLastAcrossScenesAndNewButtonsShowThem) {
    m_soundButton->ToggleMute();
    MusicManager::Instance->ChangeVolume(0.5f);
    Rt().LoadSceneNow(1);
    Tick();  // the new buttons register when they first run

    EXPECT_EQ(Shown(*m_soundButton), m_offSprite);
    EXPECT_EQ(Shown(*m_musicButton), m_onSprite);
    EXPECT_FLOAT_EQ(SoundVolume(), 0.0f);
    EXPECT_FLOAT_EQ(m_audio.VolumeOf("track"), 0.5f);

    SoundManager::Instance->SetMute(false);
    EXPECT_EQ(Shown(*m_soundButton), m_onSprite);
    EXPECT_FLOAT_EQ(SoundVolume(), 1.0f);
}

TEST_F(MuteButtonTest, TheTogglePictureFollowsItsState) {
    auto* toggle = m_musicButton->GetGameObject().GetComponent<lf::ButtonSpriteToggle>();
    toggle->SetSprite(false);
    EXPECT_EQ(Shown(*m_musicButton), m_offSprite);
    toggle->ToggleSprite();
    EXPECT_TRUE(toggle->m_on);
    EXPECT_EQ(Shown(*m_musicButton), m_onSprite);
}

}  // namespace
