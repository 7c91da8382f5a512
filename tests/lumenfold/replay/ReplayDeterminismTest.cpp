#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "lumenfold/replay/LaunchRecord.h"
#include "lumenfold/session/LaunchSources.h"
#include "lumenfold/session/LevelSession.h"
#include "scenes/Scenes.h"
#include "support/GameProcess.h"

namespace {

std::string Saved(int level_) {
    char name[64];
    std::snprintf(name, sizeof name, "/tests/data/replays/level_%02d.txt", level_);
    return std::string(LUMENFOLD_SOURCE_DIR) + name;
}

// State left behind by one play (statics, the generators, caches) must never reach the next:
// every saved replay gives one line, played 20 times in one process and once in a fresh one.
TEST(ReplayDeterminismTest, EverySavedReplayGivesOneLineInOneProcessAndInAFreshOne) {
    for (int level = 1; level <= 15; ++level) {
        SCOPED_TRACE(level);
        lf::LaunchRecord record;
        std::string error;
        ASSERT_TRUE(lf::ReadRecordFile(Saved(level), record, error)) << error;
        lf::HeadlessSetup setup;
        setup.m_level = record.m_level;
        setup.m_screenWidth = record.m_screenWidth;
        setup.m_screenHeight = record.m_screenHeight;
        std::string first;
        for (int run = 0; run < 20; ++run) {
            lf::ReplaySource source(record.m_launches);
            const lf::PlayResult result = lf::PlayHeadless(setup, source, scenes::RegisterAll);
            ASSERT_TRUE(result.m_error.empty()) << result.m_error;
            if (run == 0) {
                first = result.m_summary;
            }
            ASSERT_EQ(result.m_summary, first) << "run " << run;
        }
        EXPECT_EQ(testsupport::RunGame("--headless --replay " + Saved(level), false).m_output,
                  first + "\n");
    }
}

}  // namespace
