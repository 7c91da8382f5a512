/*
 * Drives two colour-fade components tick by tick and compares the image colour with the expected
 * one, first on bare objects and then through a whole level scene. The fixed tick counts assume 60
 * ticks to the second, so a one-second fade must end on tick 60. The component tests read the
 * image's colour field directly. The scene tests start a weather routine on the game manager, emit
 * a frame into a draw list and look for a rectangle covering the window, which also shows where
 * the tint sits between board and HUD.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/DrawList.h"
#include "engine/render/WorldPass.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "lumenfold/config/Globals.h"
#include "lumenfold/config/PrefManager.h"
#include "lumenfold/effects/ScreenFade.h"
#include "lumenfold/effects/TintFade.h"
#include "lumenfold/play/GameManager.h"
#include "lumenfold/play/PlayStatics.h"
#include "scenes/LevelScene.h"
#include "support/AudioFixture.h"
#include "support/GameFixture.h"

namespace {

using engine::Color;

// Each channel is compared by itself, so a failure tells which one is off. The reported position
// is inside this helper, which is why the table tests name their case with SCOPED_TRACE. The scene
// test passes a wider tolerance because it samples an easing colour rather than a finished one.
void ExpectColorNear(Color actual_, Color expected_, float tolerance_ = 1e-4f) {
    EXPECT_NEAR(actual_.r, expected_.r, tolerance_);
    EXPECT_NEAR(actual_.g, expected_.g, tolerance_);
    EXPECT_NEAR(actual_.b, expected_.b, tolerance_);
    EXPECT_NEAR(actual_.a, expected_.a, tolerance_);
}

class ScreenFadeTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        MakeOverlay();
    }

    // A fresh overlay per case, so the cases of a table share one runtime.
    void MakeOverlay() {
        // The raw pointers kept here belong to the newest overlay only. A caller that replaces an
        // overlay has to destroy the old one first, while m_fade still leads to it.
        engine::GameObject& overlay = Rt().CreateObject("Overlay");
        m_image = overlay.AddComponent<engine::Image>();
        m_fade = overlay.AddComponent<lf::ScreenFade>();
        m_fade->m_color = kNight;
        // The counter lives in the fixture and outlasts the overlay, so it is zeroed here to keep
        // one case's count out of the next.
        m_actionsRun = 0;
        m_fade->m_event.push_back([this] { ++m_actionsRun; });
    }

    // All four channels differ, so a blend that mixed up two of them would not pass.
    static constexpr Color kNight{0.1f, 0.15f, 0.3f, 1.0f};
    engine::Image* m_image = nullptr;
    lf::ScreenFade* m_fade = nullptr;
    int m_actionsRun = 0;
};

struct FadeCase {
    const char* m_name;
    std::function<void(lf::ScreenFade&)> m_request;
    // Counts the finishing tick too: with 60, the fade still runs after tick 59 and has stopped
    // after tick 60.
    int m_ticksToFinish;
    Color m_end;
};

TEST_F(ScreenFadeTest, EachFadeEndsOnTimeAndRunsItsActionsOnce) {
    const FadeCase cases[] = {
        // The second request arrives during the first fade and is dropped.
        {"out then in",
         [](lf::ScreenFade& f_) {
             f_.FadeOut(1.0f);
             f_.FadeIn(1.0f);
         },
         60, kNight},
        {"in over half a second", [](lf::ScreenFade& f_) { f_.FadeIn(0.5f); }, 30, Color::Clear()},
        {"in with no time", [](lf::ScreenFade& f_) { f_.FadeIn(0.0f); }, 1, Color::Clear()},
        // Set running by the scene: it blends transparent into transparent.
        {"running from the start", [](lf::ScreenFade& f_) { f_.m_lerp = true; }, 1, Color::Clear()},
    };
    for (const FadeCase& c : cases) {
        SCOPED_TRACE(c.m_name);
        // SetUp has already made an overlay, so even the first case has one to destroy.
        Rt().DestroyImmediate(m_fade->GetGameObject());
        MakeOverlay();
        c.m_request(*m_fade);
        // Stops one tick short to catch a fade that ends early. For the one-tick cases this is
        // Tick(0), so the checks below see the state straight after the request.
        Tick(c.m_ticksToFinish - 1);
        EXPECT_TRUE(m_fade->m_lerp);
        EXPECT_EQ(m_actionsRun, 0);
        Tick();
        EXPECT_FALSE(m_fade->m_lerp);
        ExpectColorNear(m_image->m_color, c.m_end);
        // Half a second of extra ticks would expose an action that repeats after the fade has
        // ended.
        Tick(30);
        EXPECT_EQ(m_actionsRun, 1);
    }
}

TEST_F(ScreenFadeTest, FadeOutBlendsHalfwayAndAcceptsANewRequestOnceDone) {
    m_fade->FadeOut(1.0f);
    // Tick 30 of 60 is the midpoint, so the image should be halfway to kNight, with alpha 0.5.
    Tick(30);
    ExpectColorNear(m_image->m_color, Color::Lerp(Color::Clear(), kNight, 0.5f));
    Tick(30);
    // The fade out ended on the tick before, so this request is taken, unlike the one made
    // mid-fade in the table above. A quarter of a second is 15 ticks, and the two finished fades
    // give two action runs.
    m_fade->FadeIn(0.25f);
    Tick(15);
    ExpectColorNear(m_image->m_color, Color::Clear());
    EXPECT_EQ(m_actionsRun, 2);
}

class LfFadeTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::GameObject& tint = Rt().CreateObject("Tint");
        m_image = tint.AddComponent<engine::Image>();
        m_image->m_color = lf::kClearTint;
        m_fade = tint.AddComponent<lf::TintFade>();
        // Half a second of delay is 30 ticks, so the first visible change falls on tick 31.
        m_fade->m_lerpDelay = 0.5f;
        m_fade->m_fadeSpeed = 0.25f;
    }

    Color Tint(lf::WeatherTint tint_) const {
        // The enumerator's number is the index into the colour list, with no range check here.
        return m_fade->m_fadeInColors[static_cast<size_t>(tint_)];
    }

    engine::Image* m_image = nullptr;
    lf::TintFade* m_fade = nullptr;
};

TEST_F(LfFadeTest, WaitsForItsDelayThenEasesTowardTheTintAndBack) {
    m_fade->BeginFadeIn(static_cast<int>(lf::WeatherTint::Rain));
    Tick(30);
    ExpectColorNear(m_image->m_color, lf::kClearTint);
    // The first moving tick covers a quarter of the way, matching m_fadeSpeed. The 60 ticks that
    // follow are ample for the remaining gap to shrink below the tolerance.
    Tick();
    ExpectColorNear(m_image->m_color,
                    Color::Lerp(lf::kClearTint, Tint(lf::WeatherTint::Rain), 0.25f));
    Tick(60);
    ExpectColorNear(m_image->m_color, Tint(lf::WeatherTint::Rain));

    // Fading out waits through the same 30-tick delay, so the rain colour must still be whole when
    // it ends. The 61 ticks after it are one first step and 60 more, as on the way in.
    m_fade->BeginFadeOut();
    Tick(30);
    ExpectColorNear(m_image->m_color, Tint(lf::WeatherTint::Rain));
    Tick(61);
    ExpectColorNear(m_image->m_color, lf::kClearTint);
}

TEST_F(LfFadeTest, TheLatestRequestSetsTheTarget) {
    m_fade->BeginFadeIn(static_cast<int>(lf::WeatherTint::Snow));
    Tick(10);
    // Made at tick 10, this request's own delay would last until tick 40. The check at tick 31
    // therefore tells a delay kept from the first request from one that was restarted.
    m_fade->BeginFadeIn(static_cast<int>(lf::WeatherTint::Slush));
    // The first request's delay runs out first and starts the move, toward the second colour.
    Tick(21);
    EXPECT_TRUE(m_fade->m_lerp);
    Tick(80);
    ExpectColorNear(m_image->m_color, Tint(lf::WeatherTint::Slush));
}

TEST_F(LfFadeTest, AnUnknownTintNumberIsReportedAndChangesNothing) {
    engine::SetLogCapture(true);
    m_fade->BeginFadeIn(3);
    m_fade->BeginFadeIn(-1);
    // Waits well past the 30-tick delay, so a wrongly accepted number would have had time to show.
    // Both numbers must leave the colour alone, but only the report for 3 is looked up in the log.
    Tick(90);
    ExpectColorNear(m_image->m_color, lf::kClearTint);
    EXPECT_NE(std::string(engine::CapturedLog()).find("tint number 3"), std::string::npos);
}

// The level scene as the game builds it, drawn the way a frame is: what the player sees of
// the weather tint is the colour of the wash drawn over the window.
class GameSceneTintTest : public testsupport::AudioGameTest {
protected:
    void SetUp() override {
        AudioGameTest::SetUp();
        lf::ResetPlayStatics();
        lf::Globals::CurrentGame = "LF_";
        // DrawnWash looks for a rectangle of exactly this size, so the two must change together.
        engine::Screen::SetSize(540, 960);
        Rt().RegisterScene("LF_GameScene", [this] { scenes::BuildLevelScene(Rt()); });
    }
    void TearDown() override {
        // The statics are cleared after the fixture has been torn down, so the next test does not
        // inherit this one's play state.
        AudioGameTest::TearDown();
        lf::ResetPlayStatics();
    }

    struct Wash {
        bool m_drawn = false;
        Color m_color;
        bool m_overTheBoard = false;  // after every world sprite
        bool m_underTheHud = false;   // before every other UI command
    };

    // Past the chapter screen as its continue control leaves it (the pages already seen).
    static void LeaveChapter(lf::GameManager& manager_) {
        lf::PrefManager::SetInt("FirstTime", 1);
        manager_.CheckHowToPlay();
    }

    Wash DrawnWash() const {
        // The world is emitted once by itself just to count its commands. In the full frame the UI
        // commands follow the world's, so that count is the index of the first UI command: with 40
        // world commands, a wash at index 40 is over the board and under the rest of the UI.
        engine::DrawList world;
        engine::EmitWorld(*m_runtime, world);
        engine::DrawList frame;
        engine::EmitWorld(*m_runtime, frame);
        engine::EmitUI(*m_runtime, frame);
        const engine::Rect window{0.0f, 0.0f, 540.0f, 960.0f};
        Wash wash;
        for (size_t i = 0; i < frame.m_commands.size(); ++i) {
            const engine::DrawCommand& c = frame.m_commands[i];
            // Only a rounded rectangle whose bounds equal the window counts. Should several match,
            // the last one is reported; when none does, m_drawn stays false and the colour means
            // nothing.
            if (c.m_kind == engine::DrawCommand::Kind::RoundedRect && c.m_dest == window) {
                wash.m_drawn = true;
                wash.m_color = c.m_color;
                wash.m_overTheBoard = i >= world.m_commands.size();
                wash.m_underTheHud = i == world.m_commands.size();
            }
        }
        return wash;
    }
};

TEST_F(GameSceneTintTest, EachWetOrSnowyWeatherWashesTheWindowGentlyAndClearsAfter) {
    struct Case {
        lf::Weather m_weather;
        lf::WeatherTint m_tint;
    };
    const Case cases[] = {
        {lf::Weather::Snow, lf::WeatherTint::Snow},
        {lf::Weather::Slush, lf::WeatherTint::Slush},
        {lf::Weather::Rain, lf::WeatherTint::Rain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.m_weather));
        lf::Globals::CurrentLevel = 1;
        Rt().LoadSceneNow(0);
        Tick();
        // Fetched again for each case, because loading the scene builds a new manager.
        lf::GameManager& manager = *lf::GameManager::Instance;
        LeaveChapter(manager);
        Tick();
        // Confirms a clear window before the weather starts, so the alpha measured from 0 below is
        // a true starting point.
        EXPECT_FALSE(DrawnWash().m_drawn);

        manager.StartRoutine(manager.NewWeather(c.m_weather));
        const Color target =
            Rt().FindObjectOfType<lf::TintFade>()->m_fadeInColors[static_cast<size_t>(c.m_tint)];
        float alpha = 0.0f;
        float biggestStep = 0.0f;
        for (int tick = 0; tick < 120; ++tick) {
            Tick();
            const Wash wash = DrawnWash();
            // An undrawn wash counts as alpha 0, so a wash that appears at full strength registers
            // as one large step.
            const float now = wash.m_drawn ? wash.m_color.a : 0.0f;
            biggestStep = std::max(biggestStep, std::abs(now - alpha));
            alpha = now;
        }
        const Wash wash = DrawnWash();
        ASSERT_TRUE(wash.m_drawn);
        ExpectColorNear(wash.m_color, target, 0.01f);
        EXPECT_TRUE(wash.m_overTheBoard);
        EXPECT_TRUE(wash.m_underTheHud);
        // A wash, not a flash: light, and eased in by small steps.
        EXPECT_LT(wash.m_color.a, 0.3f);
        EXPECT_LT(biggestStep, 0.02f);
        // Presses still reach the board through it.
        EXPECT_FALSE(engine::RaycastUI(Rt(), {270.0f, 480.0f}).m_hit);

        Tick(300);  // the weather is over and the tint has eased back out
        const Wash after = DrawnWash();
        // Accepts either ending: no wash drawn at all, or one too faint to see.
        EXPECT_LT(after.m_drawn ? after.m_color.a : 0.0f, 0.005f);
    }
}

TEST_F(GameSceneTintTest, NoWeatherLeavesTheWindowUntinted) {
    lf::Globals::CurrentLevel = 1;
    Rt().LoadSceneNow(0);
    Tick();
    lf::GameManager& manager = *lf::GameManager::Instance;
    LeaveChapter(manager);
    manager.StartRoutine(manager.NewWeather(lf::Weather::None));
    // Checks every tick and not just the last, so a tint that flashes briefly also fails. The
    // assertion stops at the first bad tick instead of repeating the failure.
    for (int tick = 0; tick < 150; ++tick) {
        Tick();
        ASSERT_FALSE(DrawnWash().m_drawn) << "tick " << tick;
    }
}

}  // namespace
