// The play HUD as the game scene builds it: keys, the end panels' buttons.
#include <string>

#include "GameSceneFixture.h"
#include "lumenfold/play/LF_LevelData.h"

namespace {

using lf::GameState;

class SceneHudTest : public playtest::GameSceneTest {
protected:
    void PressKey(engine::Key key_) {
        QueueKey(key_, true);
        Tick();
        QueueKey(key_, false);
        Tick();
    }
};

TEST_F(SceneHudTest, OneReturnPressPausesOnceWithBothPauseButtonsSet) {
    lf::Globals::CurrentLevel = 1;
    Rt().LoadSceneNow(Rt().SceneIndex("LF_GameScene"));
    Tick();
    // Return reads the chapter and leaves it; the press that begins play does not also pause it.
    for (int i = 0; i < 40 && lf::GameManager::State == GameState::NOTSTARTED; ++i) {
        PressKey(engine::Key::Return);
    }
    ASSERT_EQ(lf::GameManager::State, GameState::GAME);
    ASSERT_TRUE(TickUntil([] { return Aiming(); }));
    // The manager's own pause button, as a scene may set it, is the HUD's.
    Manager()->m_pauseButton = Hud()->m_pauseButton;
    ASSERT_NE(Manager()->m_pauseButton.Get(), nullptr);
    engine::GameObject* panel = PauseMenu();
    ASSERT_NE(panel, nullptr);

    PressKey(engine::Key::Return);
    EXPECT_EQ(lf::GameManager::State, GameState::PAUSED);
    EXPECT_TRUE(panel->ActiveSelf());
    PressKey(engine::Key::Return);
    EXPECT_EQ(lf::GameManager::State, GameState::GAME);
    EXPECT_FALSE(panel->ActiveSelf());
    // Escape toggles as well, once per press.
    PressKey(engine::Key::Escape);
    EXPECT_EQ(lf::GameManager::State, GameState::PAUSED);
    PressKey(engine::Key::Escape);
    EXPECT_EQ(lf::GameManager::State, GameState::GAME);
}

TEST_F(SceneHudTest, WinningTheLastLevelStoresItsUnlockAndRetryOnTheEndingPanelPlaysItAgain) {
    LoadLevel(15);
    ASSERT_TRUE(TickUntil([] { return Aiming(); }));
    lf::LF_GameManager& manager = *Manager();
    for (int i = 0; i < manager.m_grassNeeded; ++i) {
        manager.HitGrass();
    }
    ASSERT_EQ(lf::GameManager::State, GameState::WON);
    // The unlock no level button reads.
    EXPECT_EQ(lf::PrefManager::GetInt("level16"), 1);
    Tick(kTicksPerSecond * 2);
    engine::GameObject* ending = HudPart({"EndScreen", "EndingPanel"});
    ASSERT_TRUE(ending->ActiveInHierarchy());
    EXPECT_FALSE(HudPart({"EndScreen", "WinPanel"})->ActiveSelf());
    EXPECT_EQ(Hud()->m_shownPanel, lf::LF_GameCanvas::EndPanel::Ending);

    Press(*HudPart({"EndScreen", "EndingPanel", "Retry"}));
    EXPECT_FALSE(ending->ActiveSelf());
    EXPECT_FALSE(HudPart({"EndScreen"})->ActiveSelf());
    EXPECT_EQ(lf::Globals::CurrentLevel, 15);
    ASSERT_TRUE(TickUntil([] { return Aiming(); }));
    EXPECT_EQ(manager.GrassHits(), 0);
    EXPECT_EQ(manager.MoveCount(), lf::LF_LevelData::LoadLevelInfo(15).m_moves);
    EXPECT_EQ(Hud()->m_moveIcons, manager.MoveCount());
    EXPECT_EQ(Hud()->m_grassIcons, manager.m_grassNeeded);
    EXPECT_TRUE(Hud()->ControlsShown());
}

}  // namespace
