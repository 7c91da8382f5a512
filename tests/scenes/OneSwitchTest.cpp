// One-switch play and sound captions in the scenes as the game builds them: the scan steps
// through every control of a screen once a cycle, the one button presses the highlight, a held
// press pauses play, the settings reach it all, and the field's sounds show as captions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiNavigation.h"
#include "lumenfold/config/GameTexts.h"
#include "lumenfold/config/PlayOptions.h"
#include "lumenfold/menus/SettingsMenu.h"
#include "lumenfold/play/Block.h"
#include "lumenfold/play/Caribou.h"
#include "lumenfold/play/CaribouAimer.h"
#include "lumenfold/play/GameManager.h"
#include "scenes/UiBuild.h"
#include "support/GameSceneFixture.h"

namespace {

class OneSwitchTest : public testsupport::GameSceneTest {
public:
    enum class Screen { Title, Settings, AccessCard, Pause, Play };

protected:
    // Opens screen_ as a player gets there.
    void Open(Screen screen_) {
        if (screen_ == Screen::Pause || screen_ == Screen::Play) {
            LoadLevel(1);
            if (screen_ == Screen::Pause) {
                HudPart({"TopBar", "Pause"})->GetComponent<engine::Button>()->Click();
            }
            return;
        }
        Rt().LoadSceneNow(Rt().SceneIndex("LF_MainMenu"));
        Tick();
        if (screen_ == Screen::Title) {
            return;
        }
        Anywhere("MainPanel", "Settings")->GetComponent<engine::Button>()->Click();
        Tick();
        if (screen_ == Screen::AccessCard) {
            Anywhere("Card", "Access")->GetComponent<engine::Button>()->Click();
        }
    }

    static void SwitchOn() {
        lf::PlayOptions::SetOneSwitch(true);
        lf::PlayOptions::SetScanSpeed(lf::PlayOptions::ScanSpeed::Fast);
        scenes::ApplyPlayerLook();
    }

    static std::string FocusedName() {
        const engine::Button* b = engine::UiNavigation::Focused();
        return b != nullptr && engine::UiNavigation::FocusShown() ? b->GetGameObject().Name() : "";
    }

    // The controls the highlight rests on, in order, from where it stands now until it is
    // back there: one cycle, read twice so that the second must repeat the first.
    std::vector<std::string> Cycle(int cycles_ = 2) {
        Tick();
        std::vector<std::string> seen{FocusedName()};
        const std::string start = seen.front();
        int laps = 0;
        for (int i = 0; i < 60 * 60 && !start.empty(); ++i) {
            Tick();
            const std::string now = FocusedName();
            if (now == seen.back()) {
                continue;
            }
            if (now == start && ++laps == cycles_) {
                break;
            }
            seen.push_back(now);
        }
        return seen;
    }

    // The one button: Space down for ticks_ ticks, then up.
    void HoldSpace(int ticks_) {
        QueueKey(engine::Key::Space, true);
        for (int i = 0; i < ticks_; ++i) {
            Tick();
        }
        QueueKey(engine::Key::Space, false);
        Tick();
    }
};

struct ScanCase {
    OneSwitchTest::Screen m_screen;
    std::vector<std::string> m_controls;  // one cycle, from where the scan starts
};

class ScanOrderTest : public OneSwitchTest, public testing::WithParamInterface<ScanCase> {};

// Each screen's scan visits every control a player can press there exactly once a cycle, in
// the same order each time; on the play screen the bars are left to the one button.
TEST_P(ScanOrderTest, TheScanVisitsEveryControlOfTheScreenOnceACycle) {
    const ScanCase& c = GetParam();
    Open(c.m_screen);
    SwitchOn();
    std::vector<std::string> twice = c.m_controls;
    if (!c.m_controls.front().empty()) {
        twice.insert(twice.end(), c.m_controls.begin(), c.m_controls.end());
    }
    EXPECT_EQ(Cycle(), twice);
}

using Screen = OneSwitchTest::Screen;
INSTANTIATE_TEST_SUITE_P(
    Screens, ScanOrderTest,
    testing::Values(ScanCase{Screen::Title, {"Play", "Science", "Shop", "Scores", "Settings"}},
                    ScanCase{Screen::Settings,
                             {"MusicMute", "SoundMute", "AimGuide", "Access", "CaribouName",
                              "Credits", "ClearData", "Back"}},
                    ScanCase{Screen::AccessCard,
                             {"Motion", "Contrast", "TextSize", "OneSwitch", "ScanSpeed",
                              "Captions", "Back"}},
                    ScanCase{Screen::Pause,
                             {"Resume", "Restart", "HowToPlay", "Menu", "MusicMute", "SoundMute"}},
                    ScanCase{Screen::Play, {""}}));

// The one button presses whatever the scan has reached, a tap anywhere too; slower scan
// speeds wait longer on each control. Calm motion keeps the scan going: it is no decoration.
TEST_F(OneSwitchTest, TheOneButtonPressesTheHighlightAtTheChosenSpeed) {
    lf::PlayOptions::SetMotionReduced(true);
    Open(Screen::Title);
    struct Speed {
        lf::PlayOptions::ScanSpeed m_speed;
        int m_ticks;  // a step, at 60 a second
    };
    for (const Speed s : {Speed{lf::PlayOptions::ScanSpeed::Slow, 90},
                          Speed{lf::PlayOptions::ScanSpeed::Normal, 60},
                          Speed{lf::PlayOptions::ScanSpeed::Fast, 42}}) {
        lf::PlayOptions::SetOneSwitch(true);
        lf::PlayOptions::SetScanSpeed(s.m_speed);
        scenes::ApplyPlayerLook();
        engine::UiNavigation::Reset();
        scenes::ApplyPlayerLook();
        Tick();
        ASSERT_EQ(FocusedName(), "Play");
        for (int i = 1; i < s.m_ticks; ++i) {
            Tick();
        }
        EXPECT_EQ(FocusedName(), "Play") << s.m_ticks;
        Tick();
        EXPECT_EQ(FocusedName(), "Science") << s.m_ticks;
    }
    // On Science now; a tap far from it opens the articles, not what lies under the tap.
    const engine::Button& science = *engine::UiNavigation::Focused();
    int clicks = 0;
    const_cast<engine::Button&>(science).AddClickAction([&clicks] { ++clicks; });
    Tap({10.0f, 10.0f});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(Anywhere("MainPanel", "Play")->ActiveInHierarchy());
}

// In play a short press launches along the aimer as it stood when pressed; a held one pauses
// and launches nothing; a press on the pause panel resumes.
TEST_F(OneSwitchTest, InPlayAShortPressLaunchesAndAHeldOnePauses) {
    struct Case {
        int m_held;  // ticks
        bool m_launched;
        bool m_paused;
    };
    for (const Case c : {Case{1, true, false}, Case{30, true, false}, Case{70, false, true}}) {
        SCOPED_TRACE(c.m_held);
        LoadLevel(1);
        SwitchOn();
        ASSERT_TRUE(TickUntil([] { return Aiming(); }));
        const int moves = Manager()->m_launches;
        HoldSpace(c.m_held);
        EXPECT_EQ(Manager()->m_launches != moves, c.m_launched);
        EXPECT_EQ(lf::GameManager::CurrentState() == lf::GameState::PAUSED, c.m_paused);
        if (c.m_paused) {
            Tick();
            EXPECT_EQ(FocusedName(), "Resume");
            PressKey(engine::Key::Space);
            EXPECT_EQ(lf::GameManager::CurrentState(), lf::GameState::GAME);
            EXPECT_EQ(Manager()->m_launches, moves) << "the Resume press does not launch";
        }
        lf::PlayOptions::SetOneSwitch(false);
        scenes::ApplyPlayerLook();
    }
}

// The settings row turns one switch on for every screen at once, and clearing all data turns
// it and the captions off again.
TEST_F(OneSwitchTest, TheSettingsTurnItOnAndADataResetTurnsItOff) {
    Open(Screen::AccessCard);
    Tick();
    for (const char* row : {"OneSwitch", "Captions"}) {
        Anywhere("AccessMenu", row)->GetComponent<engine::Button>()->Click();
    }
    Tick();
    EXPECT_TRUE(lf::PlayOptions::OneSwitch());
    EXPECT_TRUE(lf::PlayOptions::Captions());
    EXPECT_TRUE(engine::UiNavigation::Scanning());
    EXPECT_EQ(Anywhere("OneSwitch", "Label")->GetComponentInChildren<engine::Text>()->GetText(),
              lf::GameTexts::Get("settings.one_switch_on"));
    // Each press of the speed row steps it on, and its label follows.
    engine::Button& speed = *Anywhere("AccessMenu", "ScanSpeed")->GetComponent<engine::Button>();
    speed.Click();
    Tick();
    EXPECT_EQ(lf::PlayOptions::ScanSpeedOf(), lf::PlayOptions::ScanSpeed::Slow);
    EXPECT_EQ(Anywhere("ScanSpeed", "Label")->GetComponentInChildren<engine::Text>()->GetText(),
              lf::GameTexts::Get("settings.scan_slow"));

    // Back on the settings card, the reset as the player confirms it.
    Anywhere("AccessMenu", "Back")->GetComponent<engine::Button>()->Click();
    Tick();
    Anywhere("SettingsMenu", "ClearData")->GetComponent<engine::Button>()->Click();
    Anywhere("ClearConfirm", "Clear")->GetComponent<engine::Button>()->Click();

    Tick();
    EXPECT_FALSE(lf::PlayOptions::OneSwitch());
    EXPECT_FALSE(lf::PlayOptions::Captions());
    EXPECT_FALSE(engine::UiNavigation::Scanning());
    Anywhere("Card", "Access")->GetComponent<engine::Button>()->Click();
    Tick();
    for (const auto& [row, text] : {std::pair{"OneSwitch", "settings.one_switch_off"},
                                    std::pair{"ScanSpeed", "settings.scan_normal"},
                                    std::pair{"Captions", "settings.captions_off"}}) {
        EXPECT_EQ(Anywhere(row, "Label")->GetComponentInChildren<engine::Text>()->GetText(),
                  lf::GameTexts::Get(text))
            << row;
    }
}

// A block broken in play shows its caption in the strip while captions are on, for about
// 1.5 s, and nothing shows while they are off.
TEST_F(OneSwitchTest, ABlockBreakShowsItsCaptionOnlyWhenCaptionsAreOn) {
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        lf::PlayOptions::SetCaptions(on);
        LoadLevel(1);
        ASSERT_TRUE(TickUntil([] { return Aiming(); }));
        engine::GameObject* strip = HudPart({"SoundCaption"});
        ASSERT_NE(strip, nullptr);
        const engine::Text* label = strip->GetComponentInChildren<engine::Text>(true);
        // Straight down into the snow under the start.
        const lf::Caribou* caribou = lf::Caribou::FindWaiting();
        const engine::Vec2 from = caribou->GetTransform().Position().XY();
        const size_t blocks = Rt().FindObjectsOfType<lf::Block>().size();
        TapWorld({from.x, from.y - 3.0f});
        bool shown = false;
        bool broke = false;
        for (int i = 0; i < 6 * 60 && !shown; ++i) {
            Tick();
            broke = broke || Rt().FindObjectsOfType<lf::Block>().size() < blocks;
            shown = strip->ActiveInHierarchy();
        }
        ASSERT_TRUE(broke) << "the launch broke no block";
        EXPECT_EQ(shown, on);
        if (on) {
            EXPECT_EQ(label->GetText(), lf::GameTexts::Get("captions.snow"));
            // Gone once no sound has come for 1.5 s.
            EXPECT_TRUE(TickUntil([&] { return !strip->ActiveInHierarchy(); }, 10 * 60));
        }
    }
}

}  // namespace
