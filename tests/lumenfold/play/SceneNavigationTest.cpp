// Leaving a level through the buttons of its own HUD, and what the loaded level then does.
#include <cstdio>
#include <optional>
#include <string>

#include "engine/ui/Text.h"
#include "lumenfold/config/PlayOptions.h"
#include "lumenfold/config/Progress.h"
#include "lumenfold/play/LevelData.h"
#include "lumenfold/replay/LaunchRecord.h"
#include "support/GameSceneFixture.h"

namespace {

using lf::GameState;

class SceneNavigationTest : public testsupport::GameSceneTest {
protected:
    static lf::LaunchRecord Replay(int level_) {
        char name[64];
        std::snprintf(name, sizeof name, "/tests/data/replays/level_%02d.txt", level_);
        lf::LaunchRecord record;
        std::string error;
        EXPECT_TRUE(lf::ReadRecordFile(std::string(LUMENFOLD_SOURCE_DIR) + name, record, error))
            << error;
        return record;
    }

    // Clicks each saved aim of the level on the field, on the tick of play it was made on (counted
    // from the tick after the level began); true when the level is won.
    bool PlayReplay(int level_) {
        int tick = 0;
        for (const lf::Launch& launch : Replay(level_).m_launches) {
            for (; tick + 1 < launch.m_tick; ++tick) {
                Tick();
            }
            if (!Aiming()) {
                ADD_FAILURE() << "level " << level_ << ": no caribou waits at tick "
                              << launch.m_tick;
                return false;
            }
            // Down and up in one tick: the launch goes on that tick, where the pointer let go.
            const engine::Vec2 at = engine::Camera::Main()->WorldToScreenPoint(launch.m_target);
            QueuePointer(engine::InputEvent::Type::PointerDown, at);
            QueuePointer(engine::InputEvent::Type::PointerUp, at);
            Tick();
            ++tick;
        }
        TickUntil([] {
            return lf::GameManager::CurrentState() == GameState::WON ||
                   lf::GameManager::CurrentState() == GameState::LOST;
        });
        return lf::GameManager::CurrentState() == GameState::WON;
    }

    void WinLevelOne() {
        LoadLevel(1);
        ASSERT_TRUE(PlayReplay(1));
        // The panel appears after the end delay and pops in.
        Tick(kTicksPerSecond * 2);
        ASSERT_TRUE(HudPart({"EndScreen", "WinPanel"})->ActiveInHierarchy());
    }

    // On the title menu (after its fade): Play, then the level's button, into that level.
    void PlayFromTheMenu(int level_) {
        ASSERT_TRUE(
            TickUntil([this] { return Rt().ActiveSceneIndex() == Rt().SceneIndex("LF_MainMenu"); },
                      3 * kTicksPerSecond));
        Tick(kTicksPerSecond);
        Press(*Anywhere("MainPanel", "Play"));
        Tick(kTicksPerSecond / 2);
        Press(*Anywhere("Content", "Level" + std::to_string(level_)));
        ASSERT_TRUE(
            TickUntil([this] { return Rt().ActiveSceneIndex() == Rt().SceneIndex("LF_GameScene"); },
                      3 * kTicksPerSecond));
        Tick();
        LeaveChapter();
        ExpectPlayableLevel(level_);
    }

    // The loaded level, once its chapter screen is left, lets the player aim and takes a launch.
    void ExpectPlayableLevel(int level_) {
        EXPECT_EQ(lf::Globals::CurrentLevel, level_);
        ASSERT_NE(Manager(), nullptr);
        ASSERT_TRUE(TickUntil([] { return Aiming(); }))
            << "level " << level_ << " never let the player aim";
        ASSERT_NE(Hud(), nullptr);
        EXPECT_TRUE(Hud()->GetGameObject().ActiveSelf());
        const int before = Manager()->MoveCount();
        lf::Caribou* caribou = lf::Caribou::FindWaiting();
        const engine::Vec2 at = caribou->GetTransform().Position().XY();
        TapWorld({at.x + 3.0f, at.y - 10.0f});
        EXPECT_TRUE(caribou->m_inPlay);
        EXPECT_EQ(Manager()->MoveCount(), before - 1);
        EXPECT_EQ(lf::LevelData::LoadLevelInfo(level_).m_moves - 1, Manager()->MoveCount());
    }
};

// The saved plays win every level, each reached by the Next of the one before.
TEST_F(SceneNavigationTest, NextOnTheWinPanelLeadsThroughEveryStoryLevel) {
    LoadLevel(1);
    for (int level = 1; level <= 15; ++level) {
        ASSERT_EQ(lf::Globals::CurrentLevel, level);
        ASSERT_TRUE(PlayReplay(level)) << "level " << level;
        Tick(2 * kTicksPerSecond);
        if (level < 15) {
            Press(*HudPart({"EndScreen", "WinPanel", "Next"}));
            Tick();
            LeaveChapter();
            // Begun, with its HUD up.
            EXPECT_EQ(lf::GameManager::CurrentState(), GameState::GAME);
            EXPECT_TRUE(Hud()->GetGameObject().ActiveSelf());
        }
    }
    EXPECT_TRUE(HudPart({"EndScreen", "EndingPanel"})->ActiveInHierarchy());
    // The family stands together, then the credits roll.
    EXPECT_TRUE(HudPart({"EndScreen", "Family"})->ActiveInHierarchy());
    Press(*HudPart({"EndScreen", "EndingPanel", "Credits"}));
    EXPECT_TRUE(HudPart({"EndScreen", "Credits"})->ActiveInHierarchy());
    EXPECT_FALSE(HudPart({"EndScreen", "EndingPanel"})->ActiveInHierarchy());
}

// The win panel counts the launches of the try against the stored best and the par, and keeps
// the best per level across tries.
TEST_F(SceneNavigationTest, TheWinPanelCountsLaunchesAndKeepsTheBestPerLevel) {
    const std::string launches = std::to_string(Replay(1).m_launches.size());
    const int par = lf::PlayOptions::ParFor(1);
    ASSERT_GT(par, 0);
    struct Case {
        const char* m_what;
        int m_storedBest;  // before the try; 0: never won
        std::string m_line;
        const char* m_newBest;
    };
    const std::string parText = "   Par: " + std::to_string(par);
    const Case cases[] = {
        {"first win", 0, "Launches: " + launches + parText, ""},
        {"as good as the best", std::stoi(launches),
         "Launches: " + launches + "   Best: " + launches + parText, ""},
        {"better than the best", 6, "Launches: " + launches + "   Best: " + launches + parText,
         "A new best!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_what);
        lf::PrefManager::SetInt(std::string(lf::PlayOptions::BestLaunches) + "1", c.m_storedBest);
        LoadLevel(1);
        ASSERT_TRUE(PlayReplay(1));
        Tick(kTicksPerSecond);
        ASSERT_TRUE(HudPart({"EndScreen", "WinPanel"})->ActiveInHierarchy());
        EXPECT_EQ(End()->m_winStatsLabel->GetText(), c.m_line);
        EXPECT_EQ(End()->m_winBestLabel->GetText(), c.m_newBest);
        EXPECT_EQ(lf::PlayOptions::BestFor(1), std::stoi(launches));
    }
}

// A level from a code borrows a story level's looks, never its par, coins or place in the
// story: its win says how many launches it took, pays nothing, and Next leaves it, even when
// the borrowed level is the story's last.
TEST_F(SceneNavigationTest, ASharedLevelsWinPromisesNothingOfTheStory) {
    const std::string launches = std::to_string(Replay(1).m_launches.size());
    for (const int look : {1, 15}) {
        SCOPED_TRACE(look);
        lf::LevelData::PlayInstead(look, lf::LevelData::LoadLevelInfo(1));
        const int coins = lf::Progress::Coins();
        LoadLevel(look);
        ASSERT_TRUE(PlayReplay(1));
        Tick(2 * kTicksPerSecond);
        ASSERT_TRUE(HudPart({"EndScreen", "WinPanel"})->ActiveInHierarchy())
            << "a win panel, not the story's ending";
        EXPECT_EQ(End()->m_winStatsLabel->GetText(), "Launches: " + launches);
        EXPECT_FALSE(End()->m_starsRow->ActiveSelf());
        EXPECT_EQ(End()->m_articleLabel->GetText(), "");
        EXPECT_EQ(lf::Progress::Coins(), coins);
        Press(*HudPart({"EndScreen", "WinPanel", "Next"}));
        EXPECT_TRUE(
            TickUntil([this] { return Rt().ActiveSceneIndex() == Rt().SceneIndex("LF_MainMenu"); },
                      3 * kTicksPerSecond));
        EXPECT_EQ(lf::Globals::CurrentLevel, look) << "no story level was started";
        lf::LevelData::PlayInstead(0, std::nullopt);
    }
}

// Each season loses in its own words.
TEST_F(SceneNavigationTest, TheLoseLineFitsTheLevelsSeason) {
    const struct {
        int m_level;
        const char* m_line;
    } cases[] = {{1, "The snow won this time."},
                 {3, "The thaw came too late this time."},
                 {5, "The grass stayed out of reach this time."},
                 {9, "The cold came too soon this time."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_level);
        LoadLevel(c.m_level);
        ASSERT_TRUE(TickUntil([] { return Aiming(); }));
        Manager()->EndGame(false);
        Tick(kTicksPerSecond);
        ASSERT_TRUE(HudPart({"EndScreen", "LosePanel"})->ActiveInHierarchy());
        EXPECT_EQ(End()->m_loseLabel->GetText(), c.m_line);
    }
}

// Home goes to the title menu; from there the level list starts a level that plays.
TEST_F(SceneNavigationTest, HomeOnTheWinPanelLeadsToTheMenuAndOnIntoPlay) {
    WinLevelOne();
    Press(*HudPart({"EndScreen", "WinPanel", "Menu"}));
    PlayFromTheMenu(2);
}

TEST_F(SceneNavigationTest, HomeOnThePausePanelLeadsToTheMenuAndOnIntoPlay) {
    LoadLevel(1);
    ASSERT_TRUE(TickUntil([] { return Aiming(); }));
    Press(*HudPart({"TopBar", "Pause"}));
    ASSERT_EQ(lf::GameManager::CurrentState(), GameState::PAUSED);
    ASSERT_NE(PauseMenu(), nullptr);
    ASSERT_TRUE(PauseMenu()->ActiveInHierarchy());
    Press(*Anywhere("PauseMenu", "Menu"));
    PlayFromTheMenu(1);
}

}  // namespace
