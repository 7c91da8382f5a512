/*
 * Checks how the music manager starts, cross-fades and keeps its tracks, and how the music and
 * sound managers live on from scene to scene. Scenes are registered with callbacks that add
 * managers, then loaded by index, and the test audio device records each play along with the
 * volume and count of what is sounding. Since plays are only ever added to that record, its size
 * after a call tells whether the call started a clip or left the current one running.
 */
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "support/AudioFixture.h"

namespace {

using engine::AudioClipPtr;
using lf::MusicManager;
using lf::SoundManager;
using testsupport::Sine;

class MusicManagerTest : public testsupport::AudioGameTest {
protected:
    AudioClipPtr m_menu = Sine("menu", 4.0f);
    AudioClipPtr m_level = Sine("level", 4.0f);
    // The names carry list and index, so a played name shows which list PickMusic read from: index
    // 1 is "first1" here and "second1" below.
    std::vector<AudioClipPtr> m_firstList{Sine("first0"), Sine("first1"), Sine("first2")};
    std::vector<AudioClipPtr> m_secondList{Sine("second0"), Sine("second1")};
};

TEST_F(MusicManagerTest, TheClipAlreadyHeldIsNotRestarted) {
    Rt().RegisterScene("Menu", [this] { AddMusic(m_menu, m_firstList); });
    Rt().LoadSceneNow(0);
    MusicManager& music = *MusicManager::Instance;
    ASSERT_EQ(Played().size(), 1u);
    EXPECT_EQ(Played()[0].m_clip, "menu");
    EXPECT_TRUE(Played()[0].m_loop);

    music.PickMusic(1, true);
    Tick(30);
    // Neither this call nor the next may start anything, as "first1" is already held. Both pass
    // false for looping, yet the source keeps the true it was started with.
    music.PickMusic(1, false);  // the loop setting stays too
    music.ChangeMusic(m_firstList[1], false);
    ASSERT_EQ(Played().size(), 2u);
    EXPECT_EQ(Played()[1].m_clip, "first1");
    EXPECT_TRUE(music.m_audio->m_loop);
    // The new track rises from silence while the menu track dies away under it.
    EXPECT_EQ(Played()[1].m_volume, 0.0f);
    // Thirty ticks into the fade both tracks sound, each somewhere between silence and full
    // volume.
    EXPECT_EQ(m_audio.PlayingCount(), 2);
    EXPECT_GT(m_audio.VolumeOf("first1"), 0.0f);
    EXPECT_LT(m_audio.VolumeOf("first1"), 1.0f);
    EXPECT_GT(m_audio.VolumeOf("menu"), 0.0f);
    EXPECT_LT(m_audio.VolumeOf("menu"), 1.0f);
    Tick(static_cast<int>(engine::Time::SecondsToTicks(MusicManager::kCrossFadeSeconds)));
    EXPECT_EQ(m_audio.PlayingCount(), 1);
    EXPECT_EQ(m_audio.VolumeOf("first1"), 1.0f);

    // The menu track was let go when the fade ended, so asking for it again is a real change: it
    // starts anew and takes the loop setting passed here.
    music.ChangeMusic(m_menu, false);
    ASSERT_EQ(Played().size(), 3u);
    EXPECT_FALSE(Played()[2].m_loop);
    Tick(static_cast<int>(engine::Time::SecondsToTicks(MusicManager::kCrossFadeSeconds)) + 1);
    EXPECT_EQ(m_audio.PlayingCount("first1"), 0);
    EXPECT_EQ(m_audio.PlayingCount("menu"), 1);

    engine::SetLogCapture(true);
    // The list has three entries, 0 to 2, so 3 is just past its end: nothing new is played and the
    // log names the index.
    music.PickMusic(3, true);
    EXPECT_EQ(Played().size(), 3u);
    EXPECT_NE(engine::CapturedLog().find("music track 3"), std::string_view::npos);
}

TEST_F(MusicManagerTest, LaterScenesHandOverTheirTrackAndDropTheirCopies) {
    Rt().RegisterScene("Menu", [this] {
        AddMusic(m_menu, m_firstList);
        AddSounds();
    });
    // Shares the menu's track but brings another list and differently named sounds, so the checks
    // can tell what is taken over from what is dropped.
    Rt().RegisterScene("Shop", [this] {
        AddMusic(m_menu, m_secondList);
        AddSounds("shop ");
    });
    Rt().RegisterScene("Level", [this] {
        AddMusic(m_level, m_secondList);
        AddSounds("level ");
    });
    Rt().LoadSceneNow(0);
    MusicManager* music = MusicManager::Instance;
    SoundManager* sounds = SoundManager::Instance;
    ASSERT_NE(music, nullptr);
    ASSERT_NE(sounds, nullptr);
    Tick(90);

    Rt().LoadSceneNow(1);
    EXPECT_EQ(MusicManager::Instance, music);
    EXPECT_EQ(SoundManager::Instance, sounds);
    EXPECT_EQ(Rt().FindObjectsOfType<MusicManager>().size(), 1u);
    EXPECT_EQ(Rt().FindObjectsOfType<SoundManager>().size(), 1u);
    EXPECT_EQ(Played().size(), 1u);  // the same track runs on
    EXPECT_TRUE(music->m_audio->IsPlaying());
    // The surviving manager takes the new scene's track list even though the music itself was not
    // interrupted.
    EXPECT_EQ(music->m_tracks, m_secondList);
    sounds->FindSound("tick");
    // A plain "tick" without the "shop " prefix shows that the first sound manager kept its own
    // clips.
    EXPECT_EQ(Played().back().m_clip, "tick");

    Tick(300);
    Rt().LoadSceneNow(2);
    EXPECT_EQ(MusicManager::Instance, music);
    // The three plays are menu, tick and level: this scene's track differs from the one held, so
    // it does start.
    ASSERT_EQ(Played().size(), 3u);
    EXPECT_EQ(Played()[2].m_clip, "level");
    Tick(static_cast<int>(engine::Time::SecondsToTicks(MusicManager::kCrossFadeSeconds)) + 1);
    EXPECT_EQ(m_audio.PlayingCount("menu"), 0);
    music->PickMusic(1, true);
    EXPECT_EQ(Played().back().m_clip, "second1");

    Rt().DestroyImmediate(music->GetGameObject());
    EXPECT_EQ(MusicManager::Instance, nullptr);
    // Destroying the manager clears the shared pointer and silences its track at once, with no
    // tick needed.
    EXPECT_EQ(m_audio.PlayingCount("second1"), 0);
}

}  // namespace
