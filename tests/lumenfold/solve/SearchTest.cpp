#include <gtest/gtest.h>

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

}  // namespace
