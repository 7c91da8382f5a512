// The level's science block and button, and the coins a win pays, as the game scene builds them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiNavigation.h"
#include "lumenfold/audio/MusicManager.h"
#include "lumenfold/config/PlayOptions.h"
#include "lumenfold/play/Block.h"
#include "lumenfold/play/HudView.h"
#include "lumenfold/play/ScienceBlock.h"
#include "lumenfold/shop/CoinAward.h"
#include "lumenfold/shop/CurrencyCount.h"
#include "lumenfold/shop/ScienceManager.h"
#include "lumenfold/shop/SciencePiece.h"
#include "support/GameSceneFixture.h"

namespace {

// Each test builds a real level, drives it by direct trigger calls, button presses or grass hits,
// and reads the outcome from prefs, coin count, recorded clips and panel texts. Prefs set before
// LoadLevel shape the scene that is built; those set afterwards do not pass through that set-up.
class ScienceLevelTest : public testsupport::GameSceneTest {
protected:
    // Looked up afresh on each call and dereferenced unchecked, so a level must be loaded first.
    engine::Button& ScienceButton() {
        return *HudPart({"BottomBar", "Science"})->GetComponent<engine::Button>();
    }
    // Counts every recorded play of the clip so far, so a test takes a count beforehand and
    // compares against it plus one.
    int Count(const std::string& clip_) const {
        return static_cast<int>(std::count_if(Played().begin(), Played().end(),
                                              [&](const auto& r_) { return r_.m_clip == clip_; }));
    }
    lf::SciencePiece& Piece() { return *Rt().FindObjectOfType<lf::SciencePiece>(); }
    bool ArticleShown() { return Anywhere("ScienceCanvas", "ArticleDisplay")->ActiveInHierarchy(); }

    // Wins the level as eating its grass does, and waits for the end panel.
    void Win() {
        // Goes through HitGrass rather than setting the state, so the manager's own win handling
        // runs, with its payment, stars and panel texts.
        lf::GameManager& manager = *Manager();
        for (int i = 0; i < manager.m_grassNeeded; ++i) {
            manager.HitGrass();
        }
        // A failed ASSERT in a helper returns from the helper alone; the calling test carries on
        // with its next statement.
        ASSERT_EQ(lf::GameManager::CurrentState(), lf::GameState::WON);
        // Callers read the coin line straight after this, so the wait has to outlast both the
        // panel's arrival and the count up to the final figure.
        Tick(kTicksPerSecond);
    }
    std::string CoinLine(const char* panel_) { return PanelText(panel_, "Coins"); }
    std::string PanelText(const char* panel_, const char* part_) {
        return HudPart({"EndScreen", panel_, part_})
            ->GetComponentInChildren<engine::Text>()
            ->GetText();
    }
    // A star counts as lit by its colour, which must equal m_starOn exactly. Whether the panel
    // holding the stars is showing plays no part.
    int LitStars() {
        const lf::LevelEndFlow& end = *Manager()->LevelEnd();
        int lit = 0;
        for (const auto& star : end.m_starImages) {
            lit += star.Get()->m_color == end.m_starOn ? 1 : 0;
        }
        return lit;
    }
};

TEST_F(ScienceLevelTest, TheCaribouThroughTheBlockUnlocksTheArticleOnce) {
    LoadLevel(4);
    ASSERT_TRUE(TickUntil([] { return Aiming(); }));
    EXPECT_FALSE(ScienceButton().IsInteractable());
    const auto blocks = Rt().FindObjectsOfType<lf::ScienceBlock>();
    // With science4 unset the level holds exactly one science block, and its key is "science" plus
    // the level number.
    ASSERT_EQ(blocks.size(), 1u);
    lf::ScienceBlock& block = *blocks.front();
    EXPECT_EQ(block.m_sciencePref, "science4");

    // Another block touching it changes nothing.
    for (lf::Block* other : Rt().FindObjectsOfType<lf::Block>()) {
        if (!other->IsScienceBlock()) {
            // The trigger handler is called directly, so the result does not hang on steering
            // anything into the block.
            block.OnTriggerEnter2D(*other->GetGameObject().GetComponent<engine::Collider2D>());
            break;
        }
    }
    EXPECT_EQ(lf::PrefManager::GetInt("science4"), 0);
    EXPECT_FALSE(ScienceButton().IsInteractable());

    // FindWaiting gives the caribou before its launch, which is why this is fetched while the
    // level is still aiming.
    engine::Collider2D& caribou =
        *lf::Caribou::FindWaiting()->GetGameObject().GetComponent<engine::Collider2D>();
    const int chimes = Count("purchase");
    block.OnTriggerEnter2D(caribou);
    EXPECT_EQ(lf::PrefManager::GetInt("science4"), 1);
    EXPECT_EQ(Count("purchase"), chimes + 1);
    EXPECT_TRUE(ScienceButton().IsInteractable());
    // The same block is touched again after its find, so it has to outlive the first touch and
    // keep quiet on the second.
    block.OnTriggerEnter2D(caribou);
    EXPECT_EQ(Count("purchase"), chimes + 1) << "found once";

    // The button opens this level's article, at half the music's volume until it closes.
    Press(ScienceButton().GetGameObject());
    EXPECT_TRUE(ArticleShown());
    EXPECT_EQ(Piece().m_title.Get()->GetText(), lf::ScienceManager::Articles().at(4).m_title);
    EXPECT_FLOAT_EQ(lf::MusicManager::Instance->m_audio.Get()->m_volume, 0.5f);
    // A tap on the article over the board is the reader's, not a launch.
    const int moves = Manager()->MoveCount();
    TapWorld({0.0f, 2.0f});
    Tick(10);
    EXPECT_EQ(Manager()->MoveCount(), moves);
    Press(*Anywhere("ArticleDisplay", "Close"));
    EXPECT_FALSE(ArticleShown());
    EXPECT_FLOAT_EQ(lf::MusicManager::Instance->m_audio.Get()->m_volume, 1.0f);
}

TEST_F(ScienceLevelTest, ReadingInFlightHoldsTheCaribouUntilResume) {
    // Stored before the level loads, so the science button is live from the start and no block has
    // to be hit first.
    lf::PrefManager::SetInt("science2", 1);
    LoadLevel(2);
    ASSERT_TRUE(TickUntil([] { return Aiming(); }));
    lf::Caribou& caribou = *lf::Caribou::FindWaiting();
    TapWorld({0.0f, 0.0f});
    ASSERT_TRUE(caribou.m_inPlay);
    Tick(2);
    // Proves the caribou is really moving; without it, the unchanged position checked below could
    // pass for one that never left.
    ASSERT_GT(caribou.m_rigidbody->Velocity().Length(), 0.0f);

    Press(ScienceButton().GetGameObject());
    EXPECT_TRUE(ArticleShown());
    EXPECT_EQ(lf::GameManager::CurrentState(), lf::GameState::PAUSED);
    // A copy, not a reference, so it keeps the position at the moment of pausing for both later
    // comparisons.
    const engine::Vec3 at = caribou.GetTransform().Position();
    Tick(30);
    EXPECT_EQ(caribou.GetTransform().Position().y, at.y) << "held while the article is up";

    Press(*Anywhere("ArticleDisplay", "Close"));
    // Closing the article and resuming play are separate steps: the state stays PAUSED after
    // Close, and the Resume press is what returns it to GAME.
    EXPECT_EQ(lf::GameManager::CurrentState(), lf::GameState::PAUSED)
        << "Resume gives the level back";
    Press(*Anywhere("PauseMenu", "Resume"));
    EXPECT_EQ(lf::GameManager::CurrentState(), lf::GameState::GAME);
    Tick(5);
    EXPECT_NE(caribou.GetTransform().Position().y, at.y);
}

TEST_F(ScienceLevelTest, AFoundArticleIsReadableFromTheStart) {
    // The same key that enables the button also decides that no ScienceBlock is built, so a test
    // that needs the block must load its level with the key unset.
    lf::PrefManager::SetInt("science2", 1);
    LoadLevel(2);
    EXPECT_TRUE(ScienceButton().IsInteractable());
    EXPECT_TRUE(Rt().FindObjectsOfType<lf::ScienceBlock>().empty())
        << "a found article's block is plain snow";
}

TEST_F(ScienceLevelTest, AWinPaysMoreTheFirstTimeAndSaysSoOnItsPanel) {
    // The sums below rest on these two amounts: a first win takes the balance from 0 to 20, and
    // the replay adds 5 to make 25.
    const lf::CoinRule& rule = lf::CoinAward::Rule();
    EXPECT_EQ(rule.m_firstWin, 20);
    EXPECT_EQ(rule.m_replayWin, 5);
    LoadLevel(3);
    ASSERT_TRUE(TickUntil([] { return Aiming(); }));
    Win();
    EXPECT_EQ(lf::CurrencyCount::CheckCurrentCount(), 20);
    EXPECT_EQ(CoinLine("WinPanel"), "First win: +20 coins");
    EXPECT_EQ(lf::PrefManager::GetInt("won3"), 1);

    // Retry starts the level again but leaves won3 stored, so the next win is paid as a replay.
    Press(*HudPart({"EndScreen", "WinPanel", "Retry"}));
    ASSERT_TRUE(TickUntil([] { return Aiming(); }));
    Win();
    EXPECT_EQ(lf::CurrencyCount::CheckCurrentCount(), 25);
    EXPECT_EQ(CoinLine("WinPanel"), "+5 coins");
}

TEST_F(ScienceLevelTest, TheLastLevelPaysOnItsEndingPanel) {
    // Starting from 7 shows that the payment is added to the balance and does not replace it: 7 +
    // 20 = 27.
    lf::CurrencyCount::SetCurrencyCount(7);
    // A win on level 15 reports on EndingPanel, where the earlier levels tested here use WinPanel.
    LoadLevel(15);
    ASSERT_TRUE(TickUntil([] { return Aiming(); }));
    Win();
    EXPECT_EQ(lf::CurrencyCount::CheckCurrentCount(), 27);
    EXPECT_EQ(CoinLine("EndingPanel"), "First win: +20 coins");
}

// The ending panel comes back each time the credits close; the win it shows has been paid.
TEST_F(ScienceLevelTest, AWinPaysOnceHoweverOftenItsPanelShows) {
    LoadLevel(15);
    ASSERT_TRUE(TickUntil([] { return Aiming(); }));
    Win();
    ASSERT_EQ(lf::CurrencyCount::CheckCurrentCount(), 20);
    engine::GameObject& ending = *HudPart({"EndScreen", "EndingPanel"});
    for (int trip = 0; trip < 3; ++trip) {
        SCOPED_TRACE(trip);
        Press(*HudPart({"EndScreen", "EndingPanel", "Credits"}));
        ASSERT_TRUE(HudPart({"EndScreen", "Credits"})->ActiveInHierarchy());
        Tick(kTicksPerSecond / 2);
        Press(*HudPart({"EndScreen", "Credits", "Card", "Back"}));
        Tick(kTicksPerSecond / 2);
        ASSERT_TRUE(ending.ActiveInHierarchy());
        // The keys come back to where the player left: the Credits button.
        EXPECT_EQ(engine::UiNavigation::Focused(),
                  HudPart({"EndScreen", "EndingPanel", "Credits"})->GetComponent<engine::Button>());
        // Showing the panel again must neither pay nor reword the line. Were the win worked out
        // anew, it would count as a replay and read "+5 coins".
        EXPECT_EQ(lf::CurrencyCount::CheckCurrentCount(), 20);
        EXPECT_EQ(CoinLine("EndingPanel"), "First win: +20 coins");
    }
    // A new try is a new win.
    Press(*HudPart({"EndScreen", "EndingPanel", "Retry"}));
    ASSERT_TRUE(TickUntil([] { return Aiming(); }));
    Win();
    EXPECT_EQ(lf::CurrencyCount::CheckCurrentCount(), 25);
    EXPECT_EQ(CoinLine("EndingPanel"), "+5 coins");
}

TEST_F(ScienceLevelTest, OnlyStoryLevelsPay) {
    // A rule of the test's own, so the expected figures stay put if the game's amounts change. The
    // amount paid takes the place of {coins} in whichever line applies.
    const lf::CoinRule rule{20, 5, "first {coins}", "again {coins}", 0, ""};
    struct Case {
        int m_level;
        bool m_wonBefore;
        int m_coins;
        std::string m_line;
    };
    // Levels 1 and 15 pay; 0 and 16, just outside them, pay nothing and get an empty line. For
    // level 1 already won, 100 becomes 105 and the line is "again 5".
    const Case cases[] = {
        {1, false, 20, "first 20"},  {1, true, 5, "again 5"},
        {15, false, 20, "first 20"}, {0, false, 0, ""},  // endless play
        {16, false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_level);
        lf::CurrencyCount::SetCurrencyCount(100);
        // Level 1 comes up twice and prefs carry over between cases, so each case sets its own won
        // key from scratch.
        lf::PrefManager::ClearPref("won" + std::to_string(c.m_level));
        if (c.m_wonBefore) {
            lf::PrefManager::SetInt("won" + std::to_string(c.m_level), 1);
        }
        bool first = false;
        // Returns the coins paid and reports through the pointer whether this was a first win;
        // Line needs both to choose its wording.
        const int coins = lf::CoinAward::AwardWin(c.m_level, rule, &first);
        EXPECT_EQ(coins, c.m_coins);
        EXPECT_EQ(lf::CurrencyCount::CheckCurrentCount(), 100 + c.m_coins);
        EXPECT_EQ(lf::CoinAward::Line(rule, coins, first), c.m_line);
    }
}

}  // namespace

namespace {

// The coins come in where the player sees them: the line counts up, then holds the true figure.
TEST_F(ScienceLevelTest, TheCoinLineCountsUpToWhatTheWinPaid) {
    // Win() is not used here, because its one second wait would run past the counting this test
    // has to catch.
    LoadLevel(3);
    ASSERT_TRUE(TickUntil([] { return Aiming(); }));
    lf::GameManager& manager = *Manager();
    for (int i = 0; i < manager.m_grassNeeded; ++i) {
        manager.HitGrass();
    }
    ASSERT_TRUE(TickUntil([this] { return HudPart({"EndScreen", "WinPanel"})->ActiveSelf(); }));
    EXPECT_EQ(lf::CurrencyCount::CheckCurrentCount(), 20) << "paid in full at once";
    // A quarter of a second in, the figure is still short of 20; half a second more must bring it
    // to the full amount. Changing the length of the count means changing these waits.
    Tick(kTicksPerSecond / 4);
    const std::string midway = CoinLine("WinPanel");
    EXPECT_NE(midway, "First win: +20 coins");
    EXPECT_NE(midway.find("First win: +"), std::string::npos) << midway;
    Tick(kTicksPerSecond / 2);
    EXPECT_EQ(CoinLine("WinPanel"), "First win: +20 coins");
}

TEST_F(ScienceLevelTest, TheWinPanelSaysTheLevelsOwnLine) {
    std::vector<std::string> said;
    for (int level : {1, 2, 9, 14}) {
        SCOPED_TRACE(level);
        LoadLevel(level);
        ASSERT_TRUE(TickUntil([] { return Aiming(); }));
        Win();
        const std::string line = PanelText("WinPanel", "Line");
        EXPECT_EQ(line, lf::PlayOptions::WinLineOf(level));
        EXPECT_FALSE(line.empty());
        // Compared with the lines gathered so far, so no two of the sampled levels may share one.
        EXPECT_EQ(std::count(said.begin(), said.end(), line), 0) << line;
        said.push_back(line);
    }
}

// Stars against the level's par, with the rule on the panel; the best is kept for the list.
TEST_F(ScienceLevelTest, AWinEarnsStarsAgainstPar) {
    const int par = lf::PlayOptions::ParFor(4);
    ASSERT_GT(par, 0);
    struct Case {
        int m_launches;
        int m_stars;
        int m_kept;
    };
    // The order matters, since the stored best carries from one case to the next. It climbs 1, 2,
    // 2, 3, and the last case, at four over par, earns one star but leaves 3 stored.
    const Case cases[] = {
        {par + 3, 1, 1}, {par + lf::PlayOptions::kTwoStarsOver, 2, 2}, {par + 1, 2, 2}, {par, 3, 3},
        {par + 4, 1, 3},  // a worse try keeps the best
    };
    LoadLevel(4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_launches);
        ASSERT_TRUE(TickUntil([] { return Aiming(); }));
        // Set directly in place of real launches, and only once the level is aiming, so that the
        // start of the new try cannot overwrite it.
        Manager()->m_launches = c.m_launches;
        Win();
        EXPECT_EQ(LitStars(), c.m_stars);
        EXPECT_TRUE(HudPart({"EndScreen", "WinPanel", "Stars"})->ActiveSelf());
        EXPECT_EQ(PanelText("WinPanel", "StarsRule"),
                  "3 stars: par or better. 2 stars: up to 2 over par.");
        EXPECT_EQ(lf::PrefManager::GetInt("stars4"), c.m_kept);
        Press(*HudPart({"EndScreen", "WinPanel", "Retry"}));
    }
}

// The panel names the article the try found; a find from before is old news.
TEST_F(ScienceLevelTest, TheWinPanelNamesTheArticleFoundOnTheWay) {
    LoadLevel(4);
    ASSERT_TRUE(TickUntil([] { return Aiming(); }));
    lf::ScienceBlock& block = *Rt().FindObjectsOfType<lf::ScienceBlock>().front();
    block.OnTriggerEnter2D(
        *lf::Caribou::FindWaiting()->GetGameObject().GetComponent<engine::Collider2D>());
    Win();
    EXPECT_EQ(PanelText("WinPanel", "Article"),
              "You found an article: " + lf::ScienceManager::Articles().at(4).m_title);

    Press(*HudPart({"EndScreen", "WinPanel", "Retry"}));
    ASSERT_TRUE(TickUntil([] { return Aiming(); }));
    Win();
    // The article is still found, but by the earlier try, so this win has nothing to announce.
    EXPECT_EQ(PanelText("WinPanel", "Article"), "");

    LoadLevel(3);
    ASSERT_TRUE(TickUntil([] { return Aiming(); }));
    Win();
    EXPECT_EQ(PanelText("WinPanel", "Article"), "") << "its block was never reached";
}

TEST_F(ScienceLevelTest, TheEndingSaysEndlessIsOpen) {
    LoadLevel(15);
    ASSERT_TRUE(TickUntil([] { return Aiming(); }));
    Win();
    EXPECT_EQ(PanelText("EndingPanel", "Endless"), "Endless is now open.");
    EXPECT_EQ(PanelText("EndingPanel", "Line"), lf::PlayOptions::WinLineOf(15));
    // The grass is hit without launching a caribou, so the try stays within par and stores three
    // stars.
    EXPECT_EQ(lf::PrefManager::GetInt("stars15"), 3);
}

}  // namespace
