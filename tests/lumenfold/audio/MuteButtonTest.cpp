/*
 * Tests the mute buttons in two ways: by calling ToggleMute on buttons the fixture builds, and by
 * sending pointer events to buttons built by the scene helpers. A press changes the mute state
 * held by the music or sound manager, and the button's picture follows that state. The managers
 * outlive a scene while the buttons are made anew, so a second scene is loaded to see that new
 * buttons pick up the kept state.
 */
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/render/DrawList.h"
#include "engine/ui/UiSystem.h"
#include "scenes/SceneBasics.h"
#include "scenes/UiBuild.h"
#include "support/AudioFixture.h"

namespace {

using lf::MusicManager;
using lf::MuteButton;
using lf::SoundManager;
using testsupport::Sine;

class MuteButtonTest : public testsupport::AudioGameTest {
protected:
    void SetUp() override {
        AudioGameTest::SetUp();
        // Both scenes carry the managers and a pair of buttons, as the menus do.
        for (const char* name : {"Menu", "Settings"}) {
            Rt().RegisterScene(name, [this] {
                // Both scenes hand over the same clip, so loading the second one doesn't restart
                // the music.
                AddMusic(m_track, {m_track});
                AddSounds();
                // Each load overwrites these two pointers, so a test sees the buttons of the scene
                // loaded last.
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
        // A muted play is still recorded, with volume 0, so the newest record is the one just
        // made.
        return Played().back().m_volume;
    }

    engine::AudioClipPtr m_track = Sine("track", 10.0f);
    MuteButton* m_musicButton = nullptr;
    MuteButton* m_soundButton = nullptr;
};

TEST_F(MuteButtonTest, EachButtonMutesOnlyItsManager) {
    EXPECT_EQ(Shown(*m_musicButton), m_onSprite);
    EXPECT_EQ(Shown(*m_soundButton), m_onSprite);

    // Muting turns the track down to 0 but leaves it playing. Unmuting below therefore raises the
    // volume of the same copy, and the playing count stays at 1.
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
    // Volume and mute are separate settings: at half volume the music button still shows the on
    // picture.
    MusicManager::Instance->ChangeVolume(0.5f);
    Rt().LoadSceneNow(1);
    Tick();  // the new buttons register when they first run

    EXPECT_EQ(Shown(*m_soundButton), m_offSprite);
    EXPECT_EQ(Shown(*m_musicButton), m_onSprite);
    EXPECT_FLOAT_EQ(SoundVolume(), 0.0f);
    EXPECT_FLOAT_EQ(m_audio.VolumeOf("track"), 0.5f);

    // This goes to the manager and not through a button, yet the picture must change too;
    // otherwise it could disagree with what is heard.
    SoundManager::Instance->SetMute(false);
    EXPECT_EQ(Shown(*m_soundButton), m_onSprite);
    EXPECT_FLOAT_EQ(SoundVolume(), 1.0f);
}

TEST_F(MuteButtonTest, TheTogglePictureFollowsItsState) {
    auto* toggle = m_musicButton->GetGameObject().GetComponent<lf::ButtonSpriteToggle>();
    // Drives the picture switch alone, without the manager. SetSprite sets the state and
    // ToggleSprite flips it, so false followed by a toggle ends at true with the on picture.
    toggle->SetSprite(false);
    EXPECT_EQ(Shown(*m_musicButton), m_offSprite);
    toggle->ToggleSprite();
    EXPECT_TRUE(toggle->m_on);
    EXPECT_EQ(Shown(*m_musicButton), m_onSprite);
}

// The buttons as the scenes make them, pressed with the pointer; the picture switch sits
// on the button's icon, not on the button.
class SceneMuteButtonTest : public testsupport::AudioGameTest {
protected:
    void SetUp() override {
        AudioGameTest::SetUp();
        // UI state is static and would carry over from one test to the next, so it is reset both
        // here and in TearDown.
        engine::ResetUIStatics();
        engine::Screen::SetSize(540, 960);
        // Input is handled ahead of each tick, so an event queued by Tap takes effect in the Tick
        // call right after it.
        Rt().AddBeforeTickHook([this] { engine::UpdateUIInput(Rt()); });
        for (const char* name : {"Menu", "Settings"}) {
            Rt().RegisterScene(name, [this] {
                AddMusic(m_track, {m_track});
                AddSounds();
                engine::GameObject& canvas = scenes::AddCanvas(Rt(), "Canvas", 0);
                scenes::AddMuteButton(Rt(), canvas, true, {0.5f, 0.5f}, {-kOffset, 0.0f}, kSide);
                scenes::AddMuteButton(Rt(), canvas, false, {0.5f, 0.5f}, {kOffset, 0.0f}, kSide);
            });
        }
        Rt().LoadSceneNow(0);
        Tick();
    }
    void TearDown() override {
        engine::ResetUIStatics();
        AudioGameTest::TearDown();
    }

    // Screen pixels, origin bottom left; the canvas is drawn at half size on 540 x 960.
    void Tap(bool music_) {
        // The middle of 540 is 270, and 200 canvas units become 100 pixels, so music is tapped at
        // x = 170 and sound at x = 370, both at half the height.
        const engine::Vec2 at{270.0f + (music_ ? -kOffset : kOffset) * 0.5f, 480.0f};
        for (auto type :
             {engine::InputEvent::Type::PointerDown, engine::InputEvent::Type::PointerUp}) {
            engine::InputEvent e;
            e.m_type = type;
            e.m_position = at;
            engine::Input::Queue(e);
            // Ticking once per event lets the UI see the press and the release in separate frames.
            Tick();
        }
    }

    // The icon pictures the frame draws, in draw order.
    std::vector<std::string> DrawnIcons() const {
        engine::DrawList list;
        engine::EmitUI(*m_runtime, list);
        std::vector<std::string> icons;
        for (const engine::DrawCommand& c : list.m_commands) {
            // Other kinds of command are skipped. The tests compare the whole list, so an extra
            // sprite on the canvas would fail them as well.
            if (c.m_kind == engine::DrawCommand::Kind::Sprite) {
                icons.push_back(c.m_sprite);
            }
        }
        return icons;
    }

    static bool Muted(bool music_) {
        return music_ ? MusicManager::Instance->IsMuted() : SoundManager::Instance->IsMuted();
    }

    // In canvas units from the centre. With a side of 160 each button spans 120 to 280 on its own
    // half, so the two don't overlap and a tap can't hit both.
    static constexpr float kOffset = 200.0f;
    static constexpr float kSide = 160.0f;
    engine::AudioClipPtr m_track = Sine("track", 10.0f);
};

TEST_F(SceneMuteButtonTest, APressSwapsTheDrawnIconBothWaysAndTheStateOutlivesTheScene) {
    const std::string musicOn = "art/icon_music_on.svg";
    const std::string musicOff = "art/icon_music_off.svg";
    const std::string soundOn = "art/icon_sound_on.svg";
    const std::string soundOff = "art/icon_sound_off.svg";
    struct Case {
        const char* m_what;
        bool m_music;
        std::vector<std::string> m_icons;
        bool m_musicMuted;
        bool m_soundMuted;
    };
    // The rows build on each other: each press starts from the state the row before left, so their
    // order matters. The last row leaves music on and sound off, which is what the next scene has
    // to show.
    const Case cases[] = {
        {"music off", true, {musicOff, soundOn}, true, false},
        {"sound off", false, {musicOff, soundOff}, true, true},
        {"music back on", true, {musicOn, soundOff}, false, true},
    };
    ASSERT_EQ(DrawnIcons(), (std::vector<std::string>{musicOn, soundOn}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_what);
        Tap(c.m_music);
        EXPECT_EQ(DrawnIcons(), c.m_icons);
        EXPECT_EQ(Muted(true), c.m_musicMuted);
        EXPECT_EQ(Muted(false), c.m_soundMuted);
    }

    // The next scene's buttons show the state the managers kept.
    Rt().LoadSceneNow(1);
    Tick();
    EXPECT_EQ(DrawnIcons(), (std::vector<std::string>{musicOn, soundOff}));
    // One tap on a button of the new scene brings the sound back, so the button acts on the kept
    // manager as well as showing its state.
    Tap(false);
    EXPECT_EQ(DrawnIcons(), (std::vector<std::string>{musicOn, soundOn}));
    EXPECT_FALSE(Muted(false));
}

}  // namespace
