#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "lumenfold/play/LevelData.h"
#include "lumenfold/session/LaunchSources.h"
#include "lumenfold/session/LevelSession.h"
#include "lumenfold/share/ShareCode.h"
#include "lumenfold/solve/Search.h"
#include "scenes/Scenes.h"

namespace {

// Level 7's board (won in one launch) from its code, under level 1's looks (whose own board
// takes three): the search plays the code's board, and its win replays.
TEST(SearchTest, WinsTheLevelOfACodeAndTheWinReplays) {
    std::string error;
    const lf::ShareCodeRead read =
        lf::ReadShareCode(lf::WriteShareCode({lf::LevelData::LoadLevelInfo(7), 1}, error));
    ASSERT_TRUE(read.m_shared.has_value()) << read.m_error;

    lf::solve::SearchOptions options;
    options.m_level = read.m_shared->m_look;
    options.m_instead = read.m_shared->m_level;
    options.m_registerScenes = scenes::RegisterAll;
    options.m_workers = 2;
    const lf::solve::SearchResult found = lf::solve::Search(options);
    ASSERT_TRUE(found.m_won);
    EXPECT_EQ(found.m_record.m_launches.size(), 1u);
    EXPECT_EQ(found.m_depth, 1);

    lf::ReplaySource replay(found.m_record.m_launches);
    const lf::PlayResult again =
        lf::PlayHeadless(lf::solve::PlaySetup(options), replay, scenes::RegisterAll);
    EXPECT_TRUE(again.m_won) << again.m_summary;
    EXPECT_EQ(again.m_summary.rfind("level 1: won, 1 launches", 0), 0u) << again.m_summary;
}

// The par is proven when every shorter sequence was tried, and only the best found when the
// proof would take more simulations than it may spend.
TEST(SearchTest, ProvesTheParOnlyWhenEveryShorterSequenceWasTried) {
    struct Case {
        int m_board;  // the story level whose board is searched, under level 1's looks
        int m_proofSimulations;
        int m_par;
        bool m_proven;
    };
    const Case cases[] = {
        {7, 20000, 1, true},  // one launch wins: nothing shorter to try
        {1, 20000, 3, true},  // every two-launch sequence tried, and none wins
        {1, 100, 3, false},   // the 41 x 41 two-launch sequences do not fit in 100
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("board of level " + std::to_string(c.m_board));
        std::string error;
        const lf::ShareCodeRead read = lf::ReadShareCode(
            lf::WriteShareCode({lf::LevelData::LoadLevelInfo(c.m_board), 1}, error));
        ASSERT_TRUE(read.m_shared.has_value()) << read.m_error;
        lf::solve::SearchOptions options;
        options.m_level = read.m_shared->m_look;
        options.m_instead = read.m_shared->m_level;
        options.m_registerScenes = scenes::RegisterAll;
        options.m_workers = 4;
        options.m_proofSimulations = c.m_proofSimulations;
        // Only the simulation budget decides, however slow the machine (a sanitizer build on
        // two cores takes over a minute).
        options.m_seconds = 3600.0;
        const lf::solve::SearchResult found = lf::solve::Search(options);
        ASSERT_TRUE(found.m_won);
        EXPECT_EQ(found.m_par, c.m_par);
        EXPECT_EQ(found.m_record.m_launches.size(), static_cast<size_t>(c.m_par));
        EXPECT_EQ(found.m_proven, c.m_proven);
    }
}

// A cancel stops the search where it is: one set before the search plays nothing, and one
// set on hearing of the first directions played ends the search in their layer. Level 1 takes
// three launches, so a search that went on would play two layers more.
TEST(SearchTest, ACancelStopsTheSearchWhereItIs) {
    struct Case {
        const char* m_name;
        bool m_before;
        int m_simulations;  // played by the time it stopped
    };
    const Case cases[] = {{"before the search", true, 0}, {"on the first progress", false, 41}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_name);
        std::atomic<bool> cancel = c.m_before;
        int heard = 0;
        int deepest = 0;
        lf::solve::SearchOptions options;
        options.m_level = 1;
        options.m_registerScenes = scenes::RegisterAll;
        options.m_workers = 2;
        options.m_cancel = &cancel;
        options.m_progress = [&](int simulations_, int depth_) {
            heard = simulations_;
            deepest = depth_;
            cancel = true;
        };
        const lf::solve::SearchResult found = lf::solve::Search(options);
        EXPECT_TRUE(found.m_cancelled);
        EXPECT_FALSE(found.m_won);
        EXPECT_FALSE(found.m_proven);
        EXPECT_EQ(found.m_depth, 1);
        EXPECT_EQ(found.m_simulations, c.m_simulations);
        EXPECT_EQ(heard, c.m_simulations);
        EXPECT_EQ(deepest, c.m_before ? 0 : 1);
    }
}

}  // namespace
