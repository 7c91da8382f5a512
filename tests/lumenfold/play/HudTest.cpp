/*
 * Runs the level scene with its HUD and checks what the player sees: forecast, move and grass
 * icons, launch controls, pause, and the win, lose and ending panels with their music. Level loads
 * a scene for a given level number, and the tests then drive the manager, the buttons or queued
 * keys and look at the HUD's fields. Hud() and End() go through the current manager, so they
 * follow each load, while references kept from an earlier Level call do not. Waits are counted in
 * ticks of a sixtieth of a second.
 */
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "lumenfold/config/PrefManager.h"
#include "lumenfold/menus/SettingsMenu.h"
#include "scenes/GameHud.h"
#include "support/KeyPress.h"
#include "support/PlayFixture.h"

namespace {

using lf::GameState;
using lf::HudView;
using Panel = lf::LevelEndFlow::EndPanel;

// The level scene as the game builds it (play parts, then the HUD), with music tracks whose
// names tell the level, win and lose tracks apart.
class HudTest : public testsupport::PlayTest {
protected:
    // The base SetUp has to run first, since it provides the runtime the scene is registered with.
    // The builder runs again on each load, and the HUD comes last because it needs the canvas and
    // level end that the play parts return.
    void SetUp() override {
        PlayTest::SetUp();
        Rt().RegisterScene("LF_GameScene", [this] {
            AddMusic(m_tracks[0], m_tracks);
            const scenes::PlayParts play = scenes::BuildLevelScene(Rt(), {.m_bare = true});
            scenes::AddGameHud(Rt(), *play.m_canvas, *play.m_levelEnd);
        });
    }

    // The level number must be set before the load, as the scene is built from it. The tick lets
    // the new manager find its HUD. With begin_ false the level is loaded but not started, which
    // leaves the icon rows empty.
    lf::GameManager& Level(int level_, bool begin_ = true) {
        lf::Globals::CurrentLevel = level_;
        Rt().LoadSceneNow(0);
        m_aimer = Rt().FindObjectOfType<lf::CaribouAimer>();  // hidden from the first tick on
        Tick();
        lf::GameManager& manager = *lf::GameManager::Instance;
        if (begin_) {
            manager.Begin();
        }
        return manager;
    }

    HudView& Hud() { return *lf::GameManager::Instance->Hud(); }
    lf::LevelEndFlow& End() { return *lf::GameManager::Instance->LevelEnd(); }

    // A destroyed object counts as hidden, and so does one whose parent is switched off.
    static bool Shown(const engine::Handle<engine::GameObject>& object_) {
        return object_.Get() != nullptr && object_->ActiveInHierarchy();
    }

    // Something must have been played already, because back() on an empty list is undefined.
    const engine::AudioDevice::PlayRecord& LastMusic() const { return Played().back(); }

    // The key is merely queued here; it takes effect on a following tick, so callers tick after
    // it.
    static void Press(engine::Key key_) { testsupport::QueueKeyPress(key_); }

    std::vector<engine::AudioClipPtr> m_tracks{
        testsupport::Sine("level0"), testsupport::Sine("level1"), testsupport::Sine("level2"),
        testsupport::Sine("win"),    testsupport::Sine("lose"),   testsupport::Sine("level5"),
        testsupport::Sine("level6")};
};

TEST_F(HudTest, WeatherCounterShowsTheForecastUntilTheLevelHasNone) {
    Level(2);
    HudView& hud = Hud();
    struct Case {
        lf::Weather m_weather;
        int m_rain;
        const char* m_text;
        const char* m_icon;
    };
    // A count of 0 reads "next" instead of "in 0 moves". Slush is worded as sleet and shares the
    // rain icon.
    const Case cases[] = {
        {lf::Weather::Snow, 3, "Snow in 3 moves", "art/icon_snowflake.svg"},
        {lf::Weather::Rain, 0, "Rain next", "art/icon_raindrop.svg"},
        {lf::Weather::Slush, 2, "Sleet in 2 moves", "art/icon_raindrop.svg"},
    };
    for (const Case& c : cases) {
        hud.SetText(c.m_weather, c.m_rain);
        EXPECT_EQ(hud.m_rainText, c.m_text);
        // The sentence is split over two labels, and joining them with a space must give the whole
        // text back.
        EXPECT_EQ(hud.m_rainLabel->GetText() + " " + hud.m_rainWhenLabel->GetText(), c.m_text);
        EXPECT_EQ(hud.m_weatherIcon->GetSprite()->m_path, c.m_icon);
        EXPECT_TRUE(Shown(hud.m_rainPlate));
    }
    hud.SetNoRain();
    // Once the level is known to have no more weather, a later forecast is ignored and the plate
    // stays hidden.
    hud.SetText(lf::Weather::Snow, 3);
    EXPECT_EQ(hud.m_rainText, "");
    EXPECT_EQ(hud.m_rainLabel->GetText(), "");
    EXPECT_FALSE(Shown(hud.m_rainPlate));
}

TEST_F(HudTest, IconRowsGrowToACountAndLoseFromTheEnd) {
    Level(1, false);  // not begun: both rows empty
    HudView& hud = Hud();
    // Losing from an empty row must leave the count at 0 and not take it below.
    hud.LoseMove();
    hud.LoseGrass();
    EXPECT_EQ(hud.m_moveIcons, 0);
    EXPECT_EQ(hud.m_grassIcons, 0);

    // The number is the length the row should reach, not an amount to add: 3 and then 5 gives five
    // icons, and the later 2 changes nothing.
    hud.AddMove(3);
    hud.AddMove(5);
    ASSERT_EQ(hud.m_movesImages.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        engine::GameObject& icon = *hud.m_movesImages[static_cast<size_t>(i)];
        EXPECT_EQ(icon.GetTransform().Parent(), &hud.m_movesText->GetTransform());
        EXPECT_FLOAT_EQ(icon.GetComponent<engine::RectTransform>()->m_anchoredPosition.x,
                        hud.m_movesStart.x + hud.m_movesSpacing * static_cast<float>(i));
    }
    hud.AddMove(2);
    EXPECT_EQ(hud.m_moveIcons, 5);

    // Held as handles, because the lost icon's object is destroyed and a handle then turns null
    // instead of dangling.
    const engine::Handle<engine::GameObject> last = hud.m_movesImages.back();
    const engine::Handle<engine::GameObject> first = hud.m_movesImages.front();
    hud.LoseMove();
    // The count drops at once, while the icon's object lives on until it has shrunk.
    EXPECT_EQ(hud.m_moveIcons, 4);
    Tick(20);  // it shrinks away first
    EXPECT_FALSE(last);
    EXPECT_TRUE(first);

    hud.SetGrass(2);
    EXPECT_EQ(hud.m_grassIcons, 2);
    EXPECT_EQ(hud.m_grassImages[1]->GetTransform().Parent(), &hud.m_grassText->GetTransform());
    hud.LoseGrass();
    EXPECT_EQ(hud.m_grassIcons, 1);
}

TEST_F(HudTest, PlayFillsTheRowsAndEachLaunchAndMealTakesAnIcon) {
    lf::GameManager& manager = Level(1);
    HudView& hud = Hud();
    EXPECT_EQ(hud.m_moveIcons, manager.m_moves);
    EXPECT_EQ(hud.m_grassIcons, manager.m_grassNeeded);
    Launch();
    // The icon goes at the launch itself, without waiting for the flight to end.
    EXPECT_EQ(hud.m_moveIcons, manager.m_moves - 1);
    manager.HitGrass();
    EXPECT_EQ(hud.m_grassIcons, manager.m_grassNeeded - 1);
}

struct EndCase {
    const char* m_name;
    int m_level;
    bool m_won;
    Panel m_panel;
    const char* m_winText;  // null: the win message is not written
    const char* m_track;
    bool m_loop;
};

TEST_F(HudTest, EndSequenceWaitsThenShowsItsPictureAndPanelWithItsMusic) {
    // Levels 2 and 7 differ in their message alone. Level 15 shows the ending panel with the win
    // music but writes no win message. The lose track is the one that does not loop.
    const EndCase cases[] = {
        {"family", 2, true, Panel::Win, "You fed your family!", "win", true},
        {"alone", 7, true, Panel::Win, "You survived!", "win", true},
        {"last level", 15, true, Panel::Ending, nullptr, "win", true},
        {"lost", 1, false, Panel::Lose, nullptr, "lose", false},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.m_name);
        lf::GameManager& manager = Level(c.m_level);
        HudView& hud = Hud();
        // Taken before the end so that the checks below can tell that nothing plays during the
        // wait and exactly one clip plays after it.
        const size_t played = Played().size();
        manager.EndGame(c.m_won);

        Tick(27);  // 0.45 s: only the launch area has gone
        EXPECT_FALSE(hud.ControlsShown());
        EXPECT_EQ(End().m_shownPanel, Panel::None);
        EXPECT_FALSE(Shown(End().m_endScreen));
        EXPECT_TRUE(Shown(hud.m_topBar));
        EXPECT_TRUE(Shown(hud.m_bottomBar));
        EXPECT_TRUE(hud.m_menuButton->m_interactable);
        EXPECT_EQ(Played().size(), played);

        // That makes 32 ticks, about 0.53 s, so the panel has to appear after tick 27 and by tick
        // 32.
        Tick(5);
        EXPECT_EQ(End().m_shownPanel, c.m_panel);
        EXPECT_TRUE(Shown(End().m_endScreen));
        EXPECT_FALSE(Shown(hud.m_topBar));
        EXPECT_FALSE(Shown(hud.m_bottomBar));
        EXPECT_FALSE(hud.m_menuButton->m_interactable);
        EXPECT_FALSE(hud.ControlsShown());
        EXPECT_EQ(Shown(End().m_winMenu), c.m_panel == Panel::Win);
        EXPECT_EQ(Shown(End().m_loseMenu), c.m_panel == Panel::Lose);
        EXPECT_EQ(Shown(End().m_EndingPanel), c.m_panel == Panel::Ending);
        const engine::SpritePtr picture = c.m_panel == Panel::Win    ? End().m_win
                                          : c.m_panel == Panel::Lose ? End().m_lose
                                                                     : End().m_ending;
        EXPECT_EQ(End().m_endPicture->GetSprite(), picture);
        if (c.m_winText != nullptr) {
            EXPECT_EQ(End().m_winText, c.m_winText);
            EXPECT_EQ(End().m_winLabel->GetText(), c.m_winText);
        } else {
            EXPECT_EQ(End().m_winText, "");
        }
        ASSERT_EQ(Played().size(), played + 1);
        EXPECT_EQ(LastMusic().m_clip, c.m_track);
        EXPECT_EQ(LastMusic().m_loop, c.m_loop);
    }
}

TEST_F(HudTest, RetryRebuildsTheLevelWithItsOwnMusic) {
    lf::GameManager& manager = Level(1);
    HudView& hud = Hud();
    Launch();
    manager.EndGame(false);
    Tick(40);
    ASSERT_EQ(End().m_shownPanel, Panel::Lose);

    // Goes through the real button, which checks its wiring too. The rebuild is done within the
    // click and in the same scene, so manager and hud are still valid and no tick is needed.
    End()
        .m_loseMenu->GetTransform()
        .Find("Retry")
        ->GetGameObject()
        .GetComponent<engine::Button>()
        ->Click();
    EXPECT_EQ(lf::GameManager::CurrentState(), GameState::GAME);
    EXPECT_EQ(End().m_shownPanel, Panel::None);
    EXPECT_FALSE(Shown(End().m_loseMenu));
    EXPECT_FALSE(Shown(End().m_endScreen));
    EXPECT_TRUE(Shown(hud.m_topBar));
    EXPECT_TRUE(Shown(hud.m_bottomBar));
    EXPECT_TRUE(hud.m_menuButton->m_interactable);
    EXPECT_TRUE(hud.ControlsShown());
    // The launch above had spent a move, so this shows that the retry gives it back.
    EXPECT_EQ(manager.MoveCount(), manager.m_moves);
    EXPECT_EQ(hud.m_moveIcons, manager.m_moves);
    EXPECT_EQ(hud.m_grassIcons, manager.m_grassNeeded);
    EXPECT_NE(CurrentCaribou(manager), nullptr);
    EXPECT_EQ(LastMusic().m_clip, "level5");  // level 1 is a winter level
    EXPECT_TRUE(LastMusic().m_loop);
}

TEST_F(HudTest, LaunchAreaShowsOnlyWhileALaunchIsAllowed) {
    lf::GameManager& manager = Level(2);  // opens with weather
    HudView& hud = Hud();
    EXPECT_FALSE(hud.ControlsShown());
    // Three seconds are enough for the opening weather to pass.
    Tick(3 * 60);
    EXPECT_TRUE(hud.ControlsShown());
    manager.EndGame(true);
    EXPECT_FALSE(hud.ControlsShown());
}

TEST_F(HudTest, ScienceButtonWakesOnceTheLevelsArticleIsFound) {
    Level(1);
    engine::Button& science = *Hud().m_scienceButton;
    EXPECT_FALSE(science.m_interactable);
    lf::PrefManager::SetInt("science1", 1);  // the science block was reached
    // One tick is enough for the button to notice the stored value while the level is running.
    Tick();
    EXPECT_TRUE(science.m_interactable);

    Level(1);  // found before: usable from the start
    // Fetched anew, since the load replaced the button that the reference above points to.
    EXPECT_TRUE(Hud().m_scienceButton->m_interactable);
    lf::PrefManager::SetInt("science2", 0);
    Level(2);
    EXPECT_FALSE(Hud().m_scienceButton->m_interactable);
}

TEST_F(HudTest, PauseFreezesTheCaribouAndKeysReachTheButton) {
    lf::GameManager& manager = Level(1);
    HudView& hud = Hud();
    lf::Caribou* caribou = CurrentCaribou(manager);
    Launch();
    Tick();
    engine::Rigidbody2D& body = *caribou->m_rigidbody;
    // A caribou at rest would make the frozen position below prove nothing.
    ASSERT_GT(body.Velocity().Length(), 0.0f);

    Press(engine::Key::Escape);
    Tick();
    EXPECT_EQ(lf::GameManager::CurrentState(), GameState::PAUSED);
    const engine::Vec3 held = caribou->GetTransform().Position();
    const engine::Vec2 velocity = body.Velocity();
    Tick(5);
    EXPECT_EQ(caribou->GetTransform().Position(), held);
    EXPECT_TRUE(Shown(hud.m_pausePanel));
    EXPECT_EQ(hud.m_pauseIcon->GetSprite(), hud.m_playSprite);

    // The Return that ends an edit is the field's, even though the field lets go first.
    Rt().AddBeforeTickHook([this] { engine::UpdateUIInput(Rt()); });
    engine::GameObject& fieldObject = Rt().CreateObject("name entry");
    auto& field = *fieldObject.AddComponent<engine::InputField>();
    field.Focus();
    Tick();
    Press(engine::Key::Return);
    Tick();
    // One Return must not do two things: it ends the edit and leaves the game paused.
    EXPECT_FALSE(field.IsFocused());
    EXPECT_EQ(lf::GameManager::CurrentState(), GameState::PAUSED);
    Tick();

    // No field has the focus now, so this Return resumes play.
    Press(engine::Key::Return);
    Tick();
    EXPECT_EQ(lf::GameManager::CurrentState(), GameState::GAME);
    EXPECT_FALSE(Shown(hud.m_pausePanel));
    EXPECT_EQ(hud.m_pauseIcon->GetSprite(), hud.m_pauseSprite);
    EXPECT_EQ(body.Velocity(), velocity);  // kept through the pause
    EXPECT_NE(caribou->GetTransform().Position(), held);

    hud.m_pauseButton->Click();
    EXPECT_EQ(lf::GameManager::CurrentState(), GameState::PAUSED);
    hud.m_pauseButton->Click();
    EXPECT_EQ(lf::GameManager::CurrentState(), GameState::GAME);

    manager.EndGame(false);
    // After the game has ended Escape must not pause it, so the state stays LOST.
    Press(engine::Key::Escape);
    Tick();
    EXPECT_EQ(lf::GameManager::CurrentState(), GameState::LOST);
}

// A pause holds the move cycle too: the fall after a move and the next caribou wait for play.
TEST_F(HudTest, PauseHoldsTheFallAndTheNextCaribou) {
    lf::GameManager& manager = Level(1);
    lf::Caribou* caribou = CurrentCaribou(manager);
    ASSERT_NE(caribou, nullptr);
    Launch();
    Tick();
    caribou->TakeDamage(caribou->m_health);  // the move ends; the fall comes after a moment
    Hud().SetPaused(true);
    // Two seconds pass in the pause, though one second of play is enough for the next caribou
    // further down.
    Tick(2 * engine::Time::kTicksPerSecond);
    EXPECT_EQ(lf::Caribou::FindWaiting(), nullptr);
    EXPECT_FALSE(Aimer().GetGameObject().ActiveSelf());
    Hud().SetPaused(false);
    // The fall's moment was not used up while paused: it still comes after it.
    Tick();
    EXPECT_EQ(lf::Caribou::FindWaiting(), nullptr);
    Tick(engine::Time::kTicksPerSecond);
    EXPECT_NE(lf::Caribou::FindWaiting(), nullptr);
    EXPECT_TRUE(Aimer().GetGameObject().ActiveSelf());
}

TEST_F(HudTest, SettingsMenusOwnPausePanelTakesOverWhenThere) {
    Level(1);
    lf::SettingsMenu::Instance = Rt().CreateObject("settings").AddComponent<lf::SettingsMenu>();
    engine::GameObject& panel = Rt().CreateObject("pause menu");
    // Starts hidden, so that finding it active later shows that the toggle opened it.
    panel.SetActive(false);
    lf::SettingsMenu::Instance->m_pauseMenu = &panel;
    Hud().TogglePause();
    EXPECT_EQ(lf::GameManager::CurrentState(), GameState::PAUSED);
    EXPECT_TRUE(panel.ActiveSelf());
    // The HUD's own panel stays hidden, so two pause panels are never up together here.
    EXPECT_FALSE(Shown(Hud().m_pausePanel));
    Hud().TogglePause();
    EXPECT_EQ(lf::GameManager::CurrentState(), GameState::GAME);
    EXPECT_FALSE(panel.ActiveSelf());
}

TEST_F(HudTest, NextStartsTheFollowingLevelAndMenuLeavesForTheMenuScene) {
    // An empty scene is enough to give GoToMenu somewhere to go.
    Rt().RegisterScene("LF_MainMenu", [] {});
    Level(3);
    End().NextLevel();
    Tick(2);  // the load, then the new manager's first frame finds its HUD
    EXPECT_EQ(lf::Globals::CurrentLevel, 4);
    EXPECT_EQ(Rt().ActiveSceneName(), "LF_GameScene");
    // Level(3) had already begun play, so NOTSTARTED can only come from a newly loaded scene.
    EXPECT_EQ(lf::GameManager::CurrentState(), GameState::NOTSTARTED);  // a fresh scene

    End().GoToMenu();
    Tick();
    EXPECT_EQ(Rt().ActiveSceneName(), "LF_MainMenu");
}

}  // namespace
