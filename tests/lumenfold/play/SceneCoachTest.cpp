// First-time help on the game scene as it is built: the launch hint, the bar captions and the
// weather banner.
#include <functional>

#include "engine/ui/Text.h"
#include "lumenfold/config/PlayOptions.h"
#include "lumenfold/play/FastForward.h"
#include "support/GameSceneFixture.h"

namespace {

class SceneCoachTest : public testsupport::GameSceneTest {
protected:
    engine::GameObject* Part(const char* name_) const { return HudPart({name_}); }
    bool Shown(const char* name_) const {
        const engine::GameObject* o = Part(name_);
        return o != nullptr && o->ActiveSelf();
    }
    void Launch() {
        const engine::Vec2 at = lf::Caribou::FindWaiting()->GetTransform().Position().XY();
        TapWorld({at.x + 2.0f, at.y - 10.0f});
    }
};

// The hint waits with the caribou until the player has launched once, and never comes back,
// not on a retry nor on a fresh load of the level.
TEST_F(SceneCoachTest, TheLaunchHintShowsUntilTheFirstLaunchAndThenNeverAgain) {
    LoadLevel(1);
    ASSERT_TRUE(TickUntil([] { return Aiming(); }));
    Tick();
    EXPECT_TRUE(Shown("LaunchHint"));
    Launch();
    EXPECT_FALSE(Shown("LaunchHint"));
    EXPECT_TRUE(lf::PlayOptions::LaunchHintDone());
    ASSERT_TRUE(TickUntil([] { return Aiming(); }));
    Tick();
    EXPECT_FALSE(Shown("LaunchHint"));
    LoadLevel(1);
    ASSERT_TRUE(TickUntil([] { return Aiming(); }));
    Tick();
    EXPECT_FALSE(Shown("LaunchHint"));
}

// The hints name the controls in use: the last press, by pointer, key or gamepad, picks the
// text of the launch hint and of the how-to-play pages' hint.
TEST_F(SceneCoachTest, HintsNameTheControlsLastUsed) {
    lf::PrefManager::SetInt("FirstTime", 0);  // a new player: the pages open first
    lf::Globals::CurrentLevel = 1;
    Rt().LoadSceneNow(Rt().SceneIndex("LF_GameScene"));
    Tick();
    // Tapped through as a reader does; leaving it opens the pages.
    engine::GameObject* pages = Anywhere("SettingsCanvas", "HowToPlayMenu");
    ASSERT_NE(pages, nullptr);
    const engine::Vec2 middle{engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.95f};
    for (int i = 0; i < 40 && !pages->ActiveInHierarchy(); ++i) {
        Tap(middle);
    }
    ASSERT_TRUE(pages->ActiveInHierarchy());
    const engine::Text* pageHint =
        Anywhere("HowToPlayMenu", "Hint")->GetComponentInChildren<engine::Text>();
    // A tap on the bar above the board, which takes no press.
    const engine::Vec2 bar{engine::Screen::Width() * 0.45f, engine::Screen::Height() * 0.97f};
    struct Case {
        const char* m_name;
        std::function<void()> m_press;
        const char* m_pages;
        const char* m_launch;
    };
    const Case cases[] = {
        {"keys", [this] { PressKey(engine::Key::Left); }, "Press Space to turn the page",
         "Space launches along the arrow"},
        {"gamepad", [this] { PressPad(engine::GamepadButton::DPadLeft); },
         "Press A to turn the page", "A launches along the arrow"},
        {"pointer", [this, bar] { Tap(bar); }, "Tap the page to turn it",
         "Drag below to aim, let go to launch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_name);
        c.m_press();
        EXPECT_EQ(pageHint->GetText(), c.m_pages);
    }
    PressKey(engine::Key::Escape);  // the pages' back: play begins
    ASSERT_TRUE(TickUntil([] { return Aiming(); }));
    Tick();
    ASSERT_TRUE(Shown("LaunchHint"));
    const engine::Text* launchHint = Part("LaunchHint")->GetComponentInChildren<engine::Text>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_name);
        c.m_press();
        EXPECT_EQ(launchHint->GetText(), c.m_launch);
    }
    // A launch by key has learnt it too: the hint is done.
    PressKey(engine::Key::Space);
    EXPECT_FALSE(Shown("LaunchHint"));
    EXPECT_TRUE(lf::PlayOptions::LaunchHintDone());
}

// Level 1 says what the two bars count until it has been won; other levels do not.
TEST_F(SceneCoachTest, BarCaptionsShowOnLevelOneUntilItIsWon) {
    struct Case {
        int m_level;
        bool m_won;
        bool m_shown;
    };
    for (const Case c : {Case{1, false, true}, Case{1, true, false}, Case{3, false, false}}) {
        SCOPED_TRACE(c.m_level);
        lf::PrefManager::SetInt(std::string("level") + std::to_string(c.m_level + 1),
                                c.m_won ? 1 : 0);
        LoadLevel(c.m_level);
        ASSERT_TRUE(TickUntil([] { return Aiming(); }));
        Tick();
        EXPECT_EQ(Shown("MovesCaption"), c.m_shown);
        EXPECT_EQ(Shown("GrassCaption"), c.m_shown);
    }
}

// The opening avalanche of level 9 is named while it falls, and the line goes with it.
TEST_F(SceneCoachTest, AnOpeningAvalancheIsNamedWhileItFalls) {
    LoadLevel(9);
    ASSERT_TRUE(TickUntil([this] { return Shown("WeatherBanner"); }, 60));
    const engine::Text* line = Part("WeatherBanner")->GetComponentInChildren<engine::Text>(true);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetText(), "An avalanche!");
    ASSERT_TRUE(TickUntil([] { return Aiming(); }));
    EXPECT_FALSE(Shown("WeatherBanner"));
}

// Fast-forward is a switch: a tap on the button or a press of F turns it on, for every move
// after, until the next one turns it off; it looks pressed while on. The right mouse button
// hurries only while held.
TEST_F(SceneCoachTest, FastForwardIsASwitchThatShowsItIsOn) {
    LoadLevel(1);
    ASSERT_TRUE(TickUntil([] { return Aiming(); }));
    engine::GameObject& fastObject =
        Part("TopBar")->GetTransform().Find("FastForward")->GetGameObject();
    engine::Button& fast = *fastObject.GetComponent<engine::Button>();
    const engine::RectTransform& rect = *fastObject.GetComponent<engine::RectTransform>();
    auto flying = [] {
        for (const lf::Caribou* caribou :
             engine::Runtime::Instance->FindObjectsOfType<lf::Caribou>()) {
            if (caribou->m_inPlay && !caribou->m_dead && !caribou->m_moveEnded) {
                return true;
            }
        }
        return false;
    };
    auto launchAndCheck = [&](double speed_) {
        ASSERT_TRUE(TickUntil([] { return Aiming(); }, 20 * kTicksPerSecond));
        EXPECT_EQ(lf::FastForward::Speed(), 1.0) << "nothing flies yet";
        Launch();
        Tick();
        ASSERT_TRUE(flying());
        EXPECT_EQ(lf::FastForward::Speed(), speed_);
    };
    struct Case {
        const char* m_name;
        std::function<void()> m_switch;
    };
    const Case cases[] = {
        {"button", [&] { Press(fastObject); }},
        {"F", [this] { PressKey(engine::Key::F); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_name);
        EXPECT_FLOAT_EQ(rect.m_feedbackScale, 1.0f);
        c.m_switch();
        Tick(2);
        EXPECT_TRUE(fast.m_held);
        EXPECT_LT(rect.m_feedbackScale, 1.0f);
        launchAndCheck(lf::FastForward::kSpeed);
        launchAndCheck(lf::FastForward::kSpeed);  // and the move after
        c.m_switch();
        Tick(2);
        EXPECT_FALSE(fast.m_held);
        EXPECT_FLOAT_EQ(rect.m_feedbackScale, 1.0f);
        launchAndCheck(1.0);
    }
    engine::InputEvent right;
    right.m_type = engine::InputEvent::Type::SecondaryDown;
    engine::Input::Queue(right);
    Tick();
    EXPECT_EQ(lf::FastForward::Speed(), lf::FastForward::kSpeed);
    right.m_type = engine::InputEvent::Type::SecondaryUp;
    engine::Input::Queue(right);
    Tick();
    EXPECT_EQ(lf::FastForward::Speed(), 1.0);
}

}  // namespace
