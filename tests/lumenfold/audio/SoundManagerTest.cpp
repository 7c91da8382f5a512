/*
 * Tests how the sound manager limits and quiets overlapping copies of one sound, and how sounds
 * are played by name, directly or through a button component. Each sound counts its running
 * copies: a play raises the count and passing ticks, sixty to the second, lower it. SetUp loads a
 * scene that creates the manager, and the results are read from the fixture's play records.
 */
#include <string>

#include "lumenfold/audio/ButtonSFX.h"
#include "support/AudioFixture.h"

namespace {

using lf::SoundManager;

class SoundManagerTest : public testsupport::AudioGameTest {
protected:
    void SetUp() override {
        AudioGameTest::SetUp();
        Rt().RegisterScene("Sounds", [this] { m_sounds = &AddSounds(); });
        Rt().LoadSceneNow(0);
    }

    SoundManager* m_sounds = nullptr;
};

TEST_F(SoundManagerTest, OverlappingCopiesAreLimitedAndEachPlaysQuieter) {
    struct Case {
        SoundManager::Sound SoundManager::*slot;
        bool autoScale;
        float maxScale;
    };
    const Case cases[] = {
        {&SoundManager::m_snowHit, true, 1.0f},
        {&SoundManager::m_iceHit, true, 0.6f},
        {&SoundManager::m_stoneHit, false, 0.8f},
    };
    for (const Case& c : cases) {
        SoundManager::Sound& sound = m_sounds->*c.slot;
        // This clears the records but not the sound's count. No tick passes between cases, so each
        // case needs a different sound to start from zero.
        m_audio.ClearRecords();
        for (int i = 0; i < 8; ++i) {
            m_sounds->PlaySound(sound, c.autoScale, c.maxScale);
        }
        // Eight tries give seven plays, as the eighth is over the limit. With scaling and a top of
        // 0.6 the copies get 0.6, 0.3, 0.2 and so on down to 0.6 / 7; without it each gets 0.8.
        ASSERT_EQ(Played().size(), 7u) << sound.m_clip->Name();
        for (int i = 0; i < 7; ++i) {
            const float expected =
                c.autoScale ? c.maxScale / static_cast<float>(i + 1) : c.maxScale;
            EXPECT_FLOAT_EQ(Played()[static_cast<size_t>(i)].m_volume, expected)
                << sound.m_clip->Name() << " copy " << i + 1;
            EXPECT_TRUE(Played()[static_cast<size_t>(i)].m_oneShot);
        }
        // The refused play is not counted.
        EXPECT_EQ(sound.m_simultaneousPlayCount, 7);
    }
}

TEST_F(SoundManagerTest, ACopyStopsCountingAfterSeventyPercentOfItsClip) {
    SoundManager::Sound& sound = m_sounds->m_crunch;  // 1 s
    for (int i = 0; i < 7; ++i) {
        m_sounds->PlaySound(sound, true, 1.0f);
        Tick();
    }
    // The loop above took 7 ticks, so this reaches tick 41 and all seven copies still count.
    Tick(41 - 7);  // 0.68 s after the first began
    m_sounds->PlaySound(sound, true, 1.0f);
    EXPECT_EQ(Played().size(), 7u);

    Tick();  // 0.7 s: the first copy is released while still audible
    EXPECT_EQ(m_audio.PlayingCount("crunch"), 7);
    m_sounds->PlaySound(sound, true, 1.0f);
    ASSERT_EQ(Played().size(), 8u);
    // Six copies are left after the release, so the new one is again the seventh and gets a
    // seventh of the volume.
    EXPECT_FLOAT_EQ(Played().back().m_volume, 1.0f / 7.0f);

    Tick(60);
    EXPECT_EQ(sound.m_simultaneousPlayCount, 0);
    m_sounds->PlaySound(sound, true, 1.0f);
    EXPECT_FLOAT_EQ(Played().back().m_volume, 1.0f);
}

TEST_F(SoundManagerTest, NamesAreMatchedExactly) {
    // The names asked for are not the clips' own: "unlock" plays "purchase", and "icehit" works
    // where "iceHit" doesn't. A null clip means that nothing may play.
    const std::pair<const char*, const char*> cases[] = {
        {"button", "button"},  {"unlock", "purchase"}, {"fail", "fail"},       {"tick", "tick"},
        {"crunch", "crunch"},  {"icehit", "iceHit"},   {"snowhit", "snowHit"}, {"Button", nullptr},
        {"purchase", nullptr}, {"iceHit", nullptr},    {"snowHit", nullptr},   {"error", nullptr},
        {"button ", nullptr},  {"", nullptr},
    };
    for (const auto& [name, clip] : cases) {
        m_audio.ClearRecords();
        m_sounds->FindSound(name);
        if (clip == nullptr) {
            EXPECT_TRUE(Played().empty()) << '"' << name << '"';
        } else {
            ASSERT_EQ(Played().size(), 1u) << name;
            EXPECT_EQ(Played()[0].m_clip, clip);
            EXPECT_FLOAT_EQ(Played()[0].m_volume, 1.0f);
        }
    }
}

TEST_F(SoundManagerTest, ButtonsPlayByNameThroughTheManager) {
    auto* sfx = Rt().CreateObject("button").AddComponent<lf::ButtonSFX>();
    sfx->PlaySound("unlock");
    ASSERT_EQ(Played().size(), 1u);
    EXPECT_EQ(Played()[0].m_clip, "purchase");

    // With the manager gone Instance is null, and a button press then does nothing, so the record
    // count stays at 1.
    Rt().DestroyImmediate(m_sounds->GetGameObject());
    EXPECT_EQ(SoundManager::Instance, nullptr);
    sfx->PlaySound("unlock");
    EXPECT_EQ(Played().size(), 1u);
}

}  // namespace
