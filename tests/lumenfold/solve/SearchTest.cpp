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
        const lf::solve::SearchResult found = lf::solve::Search(options);
        ASSERT_TRUE(found.m_won);
        EXPECT_EQ(found.m_par, c.m_par);
        EXPECT_EQ(found.m_record.m_launches.size(), static_cast<size_t>(c.m_par));
        EXPECT_EQ(found.m_proven, c.m_proven);
    }
}

// A cancel from the progress callback stops the search within the layer it was in, with no
// win and no proof claimed.
TEST(SearchTest, ACancelStopsTheSearchPromptly) {
    std::atomic<bool> cancel = false;
    int heard = 0;
    int deepest = 0;
    lf::solve::SearchOptions options;
    options.m_level = 1;  // three launches: a whole search takes seconds
    options.m_registerScenes = scenes::RegisterAll;
    options.m_workers = 2;
    options.m_cancel = &cancel;
    options.m_progress = [&](int simulations_, int depth_) {
        heard = simulations_;
        deepest = depth_;
        if (simulations_ >= 5) {
            cancel = true;
        }
    };
    const lf::solve::SearchResult found = lf::solve::Search(options);
    EXPECT_TRUE(found.m_cancelled);
    EXPECT_FALSE(found.m_won);
    EXPECT_FALSE(found.m_proven);
    EXPECT_EQ(found.m_depth, 1);
    EXPECT_GE(heard, 5);
    EXPECT_LT(found.m_simulations, 41);  // the first layer was not played out
    EXPECT_EQ(deepest, 1);
}

}  // namespace
