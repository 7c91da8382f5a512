// Leaving a level through the buttons of its own HUD, and what the loaded level then does.
#include <string>

#include "GameSceneFixture.h"
#include "app/LaunchRecord.h"
#include "lumenfold/play/LF_LevelData.h"

namespace {

using lf::GameState;

class SceneNavigationTest : public playtest::GameSceneTest {
protected:
    // Wins level 1 with the saved replay's aims, tapped on the field.
    void WinLevelOne() {
        LoadLevel(1);
        app::LaunchRecord record;
        std::string error;
        ASSERT_TRUE(app::ReadRecordFile(std::string(LUMENFOLD_SOURCE_DIR) + "/tests/data/replays/level_01.txt",
                                        record, error))
            << error;
        for (const app::Launch& launch : record.m_launches) {
            ASSERT_TRUE(TickUntil([] { return Aiming() || lf::GameManager::State == GameState::WON; }));
            ASSERT_EQ(lf::GameManager::State, GameState::GAME);
            TapWorld(launch.m_target);
        }
        ASSERT_TRUE(TickUntil([] { return lf::GameManager::State == GameState::WON; }));
        // The panel appears after the end delay and pops in.
        Tick(kTicksPerSecond * 2);
        ASSERT_NE(HudPart({"EndScreen", "WinPanel"}), nullptr);
        ASSERT_TRUE(HudPart({"EndScreen", "WinPanel"})->ActiveInHierarchy());
    }

    // The loaded level starts by itself and takes a launch.
    void ExpectPlayableLevel(int level_) {
        EXPECT_EQ(lf::Globals::CurrentLevel, level_);
        ASSERT_NE(Manager(), nullptr);
        ASSERT_TRUE(TickUntil([] { return Aiming(); })) << "level " << level_ << " never let the player aim";
        ASSERT_NE(Hud(), nullptr);
        EXPECT_TRUE(Hud()->GetGameObject().ActiveSelf());
        const int before = Manager()->MoveCount();
        lf::Ball* ball = lf::Ball::FindWaiting();
        const engine::Vec2 at = ball->GetTransform().Position().XY();
        TapWorld({at.x + 3.0f, at.y - 10.0f});
        EXPECT_TRUE(ball->m_inPlay);
        EXPECT_EQ(Manager()->MoveCount(), before - 1);
        EXPECT_EQ(lf::LF_LevelData::LoadLevelInfo(level_).m_moves - 1, Manager()->MoveCount());
    }
};

TEST_F(SceneNavigationTest, NextOnTheWinPanelPlaysTheNextLevel) {
    WinLevelOne();
    Press(*HudPart({"EndScreen", "WinPanel", "Next"}));
    Tick();
    LeaveChapter();
    ExpectPlayableLevel(2);
}

TEST_F(SceneNavigationTest, HomeOnTheWinPanelPlaysTheFirstLevelAgain) {
    WinLevelOne();
    Press(*HudPart({"EndScreen", "WinPanel", "Menu"}));
    Tick();
    LeaveChapter();
    ExpectPlayableLevel(1);
}

TEST_F(SceneNavigationTest, HomeOnThePausePanelPlaysTheFirstLevelAgain) {
    LoadLevel(4);
    ASSERT_TRUE(TickUntil([] { return Aiming(); }));
    Press(*HudPart({"TopBar", "Pause"}));
    ASSERT_EQ(lf::GameManager::State, GameState::PAUSED);
    Press(*HudPart({"PausePanel", "Card", "Menu"}));
    Tick();
    LeaveChapter();
    ExpectPlayableLevel(1);
}

}  // namespace
