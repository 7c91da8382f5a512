/*
 * Plays single moves through the game manager and checks what follows each: win, loss, block fall,
 * weather, restart, the turn of an endless season and the how-to-play pages. The tests call the
 * caribou's own handlers, OnTriggerEnter2D for eating and TakeDamage for dying, so no flight has
 * to be simulated. Tick then lets the delayed steps run, and the state, the HUD and the stored
 * prefs are read. A caribou lasts for one launch, so it is looked up again for each move.
 */
#include <string>

#include "engine/physics/Collider2D.h"
#include "lumenfold/config/PrefManager.h"
#include "lumenfold/endless/EndlessManager.h"
#include "lumenfold/endless/EndlessStoryGenerator.h"
#include "lumenfold/menus/HowToPlay.h"
#include "lumenfold/menus/SettingsMenu.h"
#include "support/PlayFixture.h"

namespace {

using lf::GameState;

class RoundFlowTest : public testsupport::PlayTest {
protected:
    // The grass tile of that column's trigger; null (and the test fails) when there is none.
    engine::Collider2D* GrassArea(int column_) {
        // Found by searching the live scene on each call, so the result belongs to the current
        // board. The function returns a value, which rules out ASSERT macros; it records a failure
        // and returns null for the caller to check.
        for (lf::Grass* grass : Rt().FindObjectsOfType<lf::Grass>()) {
            if (grass->m_column == column_) {
                return grass->GetGameObject().GetComponent<engine::Collider2D>();
            }
        }
        ADD_FAILURE() << "no grass tile in column " << column_;
        return nullptr;
    }
    // Launches, lets the caribou eat a tile of that column, then waits out the block fall.
    void EatWithNextLaunch(lf::GameManager& manager_, int column_) {
        // Taken before the launch, while this caribou is still the current one. A failed ASSERT
        // leaves only this helper, and the calling test carries on.
        lf::Caribou* caribou = CurrentCaribou(manager_);
        ASSERT_NE(caribou, nullptr);
        Launch();
        engine::Collider2D* grass = GrassArea(column_);
        ASSERT_NE(grass, nullptr);
        caribou->OnTriggerEnter2D(*grass);
        // Half a second outlasts the quarter second that the fall waits, so the next caribou is
        // ready when the helper returns.
        Tick(kTicksPerSecond / 2);
    }
};

TEST_F(RoundFlowTest, ThirdTileOnTheLastLaunchWinsAndUnlocksTheNextLevel) {
    // Three moves and three tiles needed: the last launch uses up the moves and completes the
    // grass at once, and the win has to take precedence over the loss.
    lf::GameManager& manager = Board("0,0,0\nx,x,x", 3, 3);
    EatWithNextLaunch(manager, 0);
    EatWithNextLaunch(manager, 1);
    EXPECT_EQ(lf::GameManager::CurrentState(), GameState::GAME);
    EatWithNextLaunch(manager, 2);
    EXPECT_EQ(manager.MoveCount(), 0);
    EXPECT_EQ(manager.GrassHits(), 3);
    EXPECT_EQ(lf::GameManager::CurrentState(), GameState::WON);
    EXPECT_EQ(lf::PrefManager::GetInt("level2"), 1);
    EXPECT_EQ(manager.LevelEnd()->m_shownPanel, lf::LevelEndFlow::EndPanel::Win);
    EXPECT_EQ(manager.LevelEnd()->m_winText, "You fed your family!");
}

TEST_F(RoundFlowTest, DeathOnTheLastLaunchLosesWithNoFall) {
    lf::GameManager& manager = Board("0\nx", 1, 1);
    lf::Caribou* caribou = CurrentCaribou(manager);
    Launch();
    // Damage equal to the full health kills in one call. With the only move spent, the state is
    // already LOST when the call returns.
    caribou->TakeDamage(caribou->m_health);
    EXPECT_EQ(lf::GameManager::CurrentState(), GameState::LOST);
    // No routine may be left waiting, since a pending fall would go on to bring out a new caribou.
    // The second of ticks below confirms that none appears.
    EXPECT_FALSE(manager.HasRoutines());
    Tick(kTicksPerSecond);
    EXPECT_EQ(manager.LevelEnd()->m_shownPanel, lf::LevelEndFlow::EndPanel::Lose);
    EXPECT_EQ(Rt().FindObjectOfType<lf::Caribou>(), nullptr);
}

TEST_F(RoundFlowTest, GrassIsIgnoredWhileAHitIsHandled) {
    lf::GameManager& manager = Board("0,0\nx,x", 3, 2);
    lf::Caribou* caribou = CurrentCaribou(manager);
    // A handle turns false once its object is destroyed, so it can still be tested after the
    // caribou is gone, where a raw pointer would dangle.
    const engine::Handle<engine::GameObject> first = manager.m_cloneCaribou;
    Launch();
    engine::Collider2D* left = GrassArea(0);
    engine::Collider2D* right = GrassArea(1);
    ASSERT_TRUE(left != nullptr && right != nullptr);
    caribou->OnTriggerEnter2D(*left);
    EXPECT_TRUE(manager.m_beingHit);
    // The second tile arrives while m_beingHit is set, so it must neither count nor be marked as
    // eaten. One launch feeds at most one caribou.
    caribou->OnTriggerEnter2D(*right);
    EXPECT_EQ(manager.GrassHits(), 1);
    EXPECT_FALSE(right->GetGameObject().GetComponent<lf::Grass>()->m_eaten);
    Tick(kTicksPerSecond / 2);
    EXPECT_FALSE(manager.m_beingHit);
    EXPECT_FALSE(first);
    EXPECT_NE(CurrentCaribou(manager), nullptr);
}

TEST_F(RoundFlowTest, MoveEndsFallThenANewCaribouWaits) {
    lf::GameManager& manager = Board("0\n0\nx", 3);
    // Row 0 is the lowest snow row, so removing its block leaves a gap under the block in row 1.
    BlockAt(0, 0)->DestroyBlock();
    lf::Caribou* caribou = CurrentCaribou(manager);
    Launch();
    caribou->TakeDamage(caribou->m_health);
    // An eighth of a second falls short of the quarter-second wait, so the gap is still open. The
    // next quarter brings the total to about 0.375 seconds, enough for the fall and the new
    // caribou.
    Tick(kTicksPerSecond / 8);
    EXPECT_EQ(BlockAt(0, 0), nullptr);  // the fall waits a quarter second
    Tick(kTicksPerSecond / 4);
    ASSERT_NE(BlockAt(0, 0), nullptr);
    EXPECT_NE(CurrentCaribou(manager), nullptr);
    EXPECT_TRUE(Aimer().GetGameObject().ActiveSelf());
}

TEST_F(RoundFlowTest, WeatherCountdownStrikesAfterItsLaunchAndStartsAgain) {
    lf::GameManager& manager = Scene(1);
    manager.UseMap("0\nx");
    // The weather fields are set before Begin, since the HUD text is checked right after it. Five
    // moves leave three after the two launches, so the round cannot end for want of moves.
    manager.m_allowRain = true;
    manager.m_rain = 2;
    manager.m_moves = 5;
    manager.Begin();
    lf::HudView& canvas = *manager.Hud();
    EXPECT_EQ(canvas.m_rainText, "Snow in 2 moves");
    auto endMove = [&] {
        lf::Caribou* caribou = CurrentCaribou(manager);
        Launch();
        caribou->TakeDamage(caribou->m_health);
    };
    endMove();
    EXPECT_EQ(canvas.m_rainText, "Snow in 1 move");
    // The pause lets the next caribou arrive; endMove needs one to launch.
    Tick(kTicksPerSecond / 2);
    endMove();
    EXPECT_EQ(canvas.m_rainText, "Snow next");
    Tick(kTicksPerSecond / 2);
    EXPECT_FALSE(canvas.ControlsShown());  // weather playing out
    EXPECT_EQ(CurrentCaribou(manager), nullptr);
    // Gives the weather time to finish. The countdown then starts again from m_rain, which is 2,
    // and the controls and a caribou return.
    Tick(3 * kTicksPerSecond);
    EXPECT_TRUE(canvas.ControlsShown());
    EXPECT_EQ(canvas.m_rainText, "Snow in 2 moves");
    EXPECT_NE(CurrentCaribou(manager), nullptr);
}

TEST_F(RoundFlowTest, AddMoveStopsAtTheCeiling) {
    lf::GameManager& manager = Board("0\nx", 3);
    manager.AddMove();
    EXPECT_EQ(manager.MoveCount(), 3);  // story mode: no ceiling set
    // From 3 moves with a ceiling of 4, the first call gives 4 and the second changes nothing. The
    // HUD icons must follow the count.
    manager.m_maxMoves = 4;
    manager.AddMove();
    manager.AddMove();
    EXPECT_EQ(manager.MoveCount(), 4);
    EXPECT_EQ(manager.Hud()->m_moveIcons, 4);
}

TEST_F(RoundFlowTest, RestartAfterAWinPlaysAFreshBoardThatEatsAgain) {
    lf::GameManager& manager = Board("0\nx", 2, 1);
    EatWithNextLaunch(manager, 0);
    ASSERT_EQ(lf::GameManager::CurrentState(), GameState::WON);
    manager.LevelEnd()->Restart();
    EXPECT_EQ(lf::GameManager::CurrentState(), GameState::GAME);
    EXPECT_EQ(manager.MoveCount(), 2);
    ASSERT_NE(GrassArea(0), nullptr);
    EXPECT_FALSE(GrassArea(0)->GetGameObject().GetComponent<lf::Grass>()->m_eaten);
    // Grass is ignored while a hit is being handled, so a second win also shows that the restart
    // left no such hit behind.
    EatWithNextLaunch(manager, 0);
    EXPECT_EQ(lf::GameManager::CurrentState(), GameState::WON);
}

// The season's last tile: no fall, no weather, the story screen's state, and the next season
// with the family the story left (here weaker and larger), on the board and in the rows.
TEST_F(RoundFlowTest, EndlessSeasonEndWaitsForTheStoryAndStartsWithTheNewFamily) {
    auto& endless = *Rt().CreateObject("Endless").AddComponent<lf::EndlessManager>();
    auto& story = *Rt().CreateObject("Story").AddComponent<lf::EndlessStoryGenerator>();
    // Family size sets the tiles needed and strength sets the moves, so this season ends after one
    // tile and starts with nine move icons.
    endless.m_familySize = 1;
    endless.m_strength = 9;
    lf::GameManager& manager = Scene(0);
    manager.UseMap("0,0\n0,0\nx,x");
    manager.Begin();
    lf::HudView& hud = *manager.Hud();
    ASSERT_EQ(hud.m_moveIcons, 9);
    // A gap under a snow block: a fall after the move would fill it.
    lf::Block* top = BlockAt(1, 0);
    BlockAt(0, 0)->DestroyBlock();
    // Counted after the gap is made, so any block that is added or lost later shows as a
    // difference.
    const size_t blocks = Rt().FindObjectsOfType<lf::Block>().size();

    // What the season's story does to the family.
    endless.m_familySize = 2;
    // Changed while the season is still running. The season keeps the numbers it began with: one
    // tile still ends it, although the family now has two.
    endless.m_strength = 5;
    EatWithNextLaunch(manager, 1);
    EXPECT_EQ(lf::GameManager::CurrentState(), GameState::NOTSTARTED);
    EXPECT_EQ(endless.m_season, lf::Season::Summer);
    EXPECT_EQ(endless.SeasonsBegun(), 2);
    EXPECT_TRUE(story.m_currentEvent.empty());
    // As long as the weather test allows for a whole strike, so a fall or weather wrongly started
    // would have shown by now.
    Tick(3 * kTicksPerSecond);
    EXPECT_EQ(top->m_row, 1);
    EXPECT_EQ(Rt().FindObjectsOfType<lf::Block>().size(), blocks);
    EXPECT_EQ(Rt().FindByName("HeavySnow"), nullptr);
    // The new family's numbers are in place before Begin is called: two tiles for size 2 and five
    // moves for strength 5.
    EXPECT_EQ(manager.m_grassNeeded, 2);
    EXPECT_EQ(manager.m_moves, 5);
    EXPECT_EQ(manager.m_maxMoves, 5);

    manager.Begin();  // the story screen's control
    EXPECT_EQ(lf::GameManager::CurrentState(), GameState::GAME);
    EXPECT_EQ(manager.MoveCount(), 5);
    EXPECT_EQ(manager.GrassHits(), 0);
    EXPECT_EQ(hud.m_moveIcons, 5);
    EXPECT_EQ(hud.m_grassIcons, 2);
}

// Level 3 unlocks page 2 (with no starting pages), shown from index 1 of the pages.
TEST_F(RoundFlowTest, HowToPlayCheckTakesItsThreePaths) {
    engine::GameObject& menus = Rt().CreateObject("menus");
    menus.AddComponent<lf::HowToPlay>();
    lf::GameManager& manager = Scene(3);
    engine::GameObject& story = Rt().CreateObject("story");
    manager.m_storyCanvas = &story;

    manager.CheckHowToPlay();  // fresh install: pages first
    EXPECT_EQ(lf::PrefManager::GetInt("FirstTime"), 1);
    // The first-time pages do not use up the level's own page, so the next check can still show
    // it.
    EXPECT_EQ(lf::PrefManager::GetInt("HowToPlay2"), 0);
    EXPECT_EQ(lf::GameManager::CurrentState(), GameState::GAME);  // no panel: closed at once
    EXPECT_TRUE(story.ActiveSelf());

    manager.StopPlay();
    // Moves away from index 1 first, so that finding page 1 afterwards proves the check chose it.
    lf::HowToPlay::Instance->SetPage(5);
    manager.CheckHowToPlay();  // the level's page, once
    EXPECT_EQ(lf::PrefManager::GetInt("HowToPlay2"), 1);
    EXPECT_EQ(lf::HowToPlay::Instance->Page(), 1);
    EXPECT_EQ(lf::GameManager::CurrentState(), GameState::GAME);
    EXPECT_TRUE(story.ActiveSelf());

    manager.StopPlay();
    manager.CheckHowToPlay();  // seen: straight to play
    EXPECT_FALSE(story.ActiveSelf());
    EXPECT_EQ(lf::GameManager::CurrentState(), GameState::GAME);
}

TEST_F(RoundFlowTest, PagesOpenedThroughTheMenuStartPlayWhenClosed) {
    engine::GameObject& menuObject = Rt().CreateObject("settings");
    // The menu and its panel are set by hand before the check, which reaches them through
    // Instance. With a panel to open, play has to wait, unlike the case above without one.
    lf::SettingsMenu::Instance = menuObject.AddComponent<lf::SettingsMenu>();
    engine::GameObject& panel = Rt().CreateObject("howtoplay");
    panel.SetActive(false);
    lf::SettingsMenu::Instance->m_howToPlayMenu = &panel;
    lf::GameManager& manager = Scene(1);
    manager.CheckHowToPlay();
    EXPECT_TRUE(panel.ActiveSelf());
    EXPECT_EQ(lf::GameManager::CurrentState(), GameState::NOTSTARTED);
    // Closing the panel and starting play are two separate calls here, and the state is read only
    // after both.
    lf::SettingsMenu::Instance->DeactiveHowToPlay();
    manager.Begin();
    EXPECT_EQ(lf::GameManager::CurrentState(), GameState::GAME);
    EXPECT_FALSE(panel.ActiveSelf());
}

}  // namespace
