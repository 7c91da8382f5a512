#include <gtest/gtest.h>

#include <string>

#include "lumenfold/session/LaunchSources.h"
#include "lumenfold/session/LevelSession.h"
#include "scenes/Scenes.h"

namespace {

// A player who fires every caribou one way without aiming loses the family early: here no
// such run lasts five years, and on average they end in the first year and a half. How far
// aiming gets is measured by lumenfold-endless-bench.
TEST(EndlessDifficultyTest, FiringOneWayWithoutAimingEndsTheRunEarly) {
    constexpr int kFiveYears = 20;
    int seasons = 0;
    int runs = 0;
    for (uint32_t seed = 0; seed < 8; ++seed) {
        for (const float degrees : {-40.0f, -20.0f, 0.0f, 20.0f, 40.0f}) {
            lf::HeadlessSetup setup;
            setup.m_endless = true;
            setup.m_seed = seed;
            setup.m_rounds = kFiveYears;
            setup.m_maxPlayTicks = lf::kEndlessMaxPlayTicks;
            lf::FixedAimSource source(degrees);
            const lf::PlayResult r = lf::PlayHeadless(setup, source, scenes::RegisterAll);
            ASSERT_TRUE(r.m_error.empty()) << r.m_error;
            EXPECT_LT(r.m_roundsWon, kFiveYears)
                << "seed " << seed << ", " << degrees << " degrees: " << r.m_summary;
            seasons += r.m_roundsWon + 1;
            ++runs;
        }
    }
    EXPECT_LT(seasons, 6 * runs) << seasons << " seasons in " << runs << " runs";
}

}  // namespace
