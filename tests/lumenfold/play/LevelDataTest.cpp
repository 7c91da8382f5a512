#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include "engine/core/Log.h"
#include "lumenfold/config/PlayOptions.h"
#include "lumenfold/play/LF_LevelData.h"
#include "lumenfold/play/MapText.h"
#include "lumenfold/replay/LaunchRecord.h"

namespace {

using lf::LF_LevelData;

TEST(LevelData, EndlessTemplateIsEightSnowRowsOverGrass) {
    const lf::LF_LevelInformation& r = LF_LevelData::LoadLevelInfo(0);
    const auto lines = lf::SplitLines(r.m_level);
    ASSERT_EQ(lines.size(), 9u);
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(lines[i], "0,0,0,0,0,0,0,0");
    }
    EXPECT_EQ(lines[8], "x,x,x,x,x,x,x,x");
    EXPECT_EQ(r.m_moves, 10);
    EXPECT_EQ(r.m_grassNeeded, 3);
    EXPECT_TRUE(r.m_slushRain);
    EXPECT_EQ(r.m_rainChance, 0.125f);
    EXPECT_EQ(r.m_rain, 1);
}

TEST(LevelData, EveryMapIsEightWideEndsInGrassAndStoryLevelsHoldOneScienceBlock) {
    for (int level = 0; level < LF_LevelData::kLevelCount; ++level) {
        const std::string& map = LF_LevelData::LoadLevelInfo(level).m_level;
        EXPECT_NE(map.back(), '\n') << level;
        const auto lines = lf::SplitLines(map);
        for (const std::string& line : lines) {
            EXPECT_EQ(lf::SplitCells(line).size(), 8u) << level;
        }
        EXPECT_EQ(lines.back(), "x,x,x,x,x,x,x,x") << level;
        EXPECT_EQ(std::count(map.begin(), map.end(), '5'), level == 0 ? 0 : 1) << level;
    }
}

// Every field of every record and every map, as the level table was written.
TEST(LevelData, EveryRecordMatchesTheWrittenTable) {
    struct Record {
        bool allowRain, startRain, slushRain;
        int avalanche, grassNeeded, moves, rain;
        float rainChance;
        int howToPlayUnlock, track;
        const char* map;
    };
    const Record table[] = {
        // 0
        {true, false, true, 0, 3, 10, 1, 0.125f, 0, 0,
         "0,0,0,0,0,0,0,0\n"
         "0,0,0,0,0,0,0,0\n"
         "0,0,0,0,0,0,0,0\n"
         "0,0,0,0,0,0,0,0\n"
         "0,0,0,0,0,0,0,0\n"
         "0,0,0,0,0,0,0,0\n"
         "0,0,0,0,0,0,0,0\n"
         "0,0,0,0,0,0,0,0\n"
         "x,x,x,x,x,x,x,x"},
        // 1
        {false, false, false, 0, 3, 7, 3, 0.0f, 0, 0,
         "0,0,0,0,0,0,0,0\n"
         "0,0,0,0,0,0,0,0\n"
         "5,0,0,0,0,0,0,0\n"
         "0,0,0,0,0,0,0,0\n"
         "0,3,0,3,3,0,3,0\n"
         "x,x,x,x,x,x,x,x"},
        // 2
        {true, true, false, 0, 3, 7, 1, 0.0f, 1, 0,
         "0,0,0,0,0,0,0,0\n"
         "0,0,0,0,0,0,0,0\n"
         "0,0,3,3,0,0,0,0\n"
         "0,0,0,0,3,3,3,5\n"
         "0,0,0,0,0,0,0,0\n"
         "0,0,0,0,0,0,0,0\n"
         "x,x,x,x,x,x,x,x"},
        // 3
        {true, true, true, 0, 3, 8, 8, 1.0f, 2, 1,
         "0,0,0,0,0,0,0,0\n"
         "0,0,0,0,0,0,0,0\n"
         "0,0,0,5,0,0,0,0\n"
         "3,3,0,0,0,3,3,3\n"
         "x,x,x,x,x,x,x,x"},
        // 4
        {true, true, true, 0, 3, 8, 4, 1.0f, 3, 1,
         "0,0,0,0,0,0,0,3\n"
         "0,0,0,0,0,0,3,3\n"
         "0,0,0,0,0,0,0,5\n"
         "0,0,0,0,0,0,0,0\n"
         "3,0,0,0,0,0,0,0\n"
         "3,3,0,0,0,0,0,0\n"
         "3,3,3,0,0,0,0,0\n"
         "3,3,3,3,0,4,1,0\n"
         "x,x,x,x,x,x,x,x"},
        // 5
        {true, true, true, 0, 2, 4, 3, 1.0f, 0, 1,
         "0,0,0,0,0,0,2,2\n"
         "2,2,0,0,0,0,3,3\n"
         "3,3,0,0,0,0,0,5\n"
         "0,0,0,0,0,0,0,0\n"
         "0,0,0,0,0,0,0,0\n"
         "0,0,0,0,0,0,0,0\n"
         "0,0,0,0,0,0,3,3\n"
         "4,4,4,3,3,3,3,3\n"
         "x,x,x,x,x,x,x,x"},
        // 6
        {true, true, false, 0, 2, 3, 3, 0.0f, 0, 1,
         "0,0,0,0,0,0,0,0\n"
         "0,0,0,0,0,0,5,3\n"
         "0,3,3,3,3,0,0,3\n"
         "0,0,0,0,0,0,0,3\n"
         "0,0,0,0,0,0,0,3\n"
         "0,0,0,0,0,0,0,3\n"
         "0,0,0,0,0,2,2,2\n"
         "3,3,0,2,0,1,1,2\n"
         "x,x,x,x,x,x,x,x"},
        // 7
        {true, true, true, 0, 1, 3, 1, 1.0f, 0, 2,
         "0,0,0,0,0,0,0,5\n"
         "0,0,0,0,0,0,0,0\n"
         "0,3,3,0,0,3,3,0\n"
         "0,0,3,0,0,3,0,0\n"
         "0,0,3,0,0,3,0,0\n"
         "4,4,3,3,3,3,0,2\n"
         "3,4,3,3,3,1,1,3\n"
         "x,x,x,x,x,x,x,x"},
        // 8
        {true, false, true, 0, 1, 3, 2, 0.0f, 0, 2,
         "3,0,1,0,0,0,0,0\n"
         "3,0,5,2,2,0,0,0\n"
         "3,0,0,3,3,0,0,0\n"
         "3,0,0,0,0,0,0,2\n"
         "3,0,0,0,0,0,2,2\n"
         "3,0,0,0,0,2,2,2\n"
         "3,3,2,0,0,1,1,1\n"
         "x,x,x,x,x,x,x,x"},
        // 9
        {false, false, false, 11, 1, 3, 1, 0.0f, 0, 2,
         "0,0,0,0,0,0,0,0\n"
         "0,0,0,0,0,0,0,0\n"
         "0,0,0,0,5,0,0,0\n"
         "x,x,x,x,x,x,x,x"},
        // 10
        {true, false, true, 0, 2, 5, 3, 1.0f, 0, 2,
         "0,0,0,0,0,0,0,0\n"
         "0,3,3,0,0,0,0,0\n"
         "0,0,0,0,0,0,0,0\n"
         "0,0,0,0,0,0,0,0\n"
         "0,0,0,0,3,3,3,5\n"
         "0,0,0,0,0,0,0,0\n"
         "0,0,0,0,0,0,0,0\n"
         "0,0,0,0,0,0,0,0\n"
         "1,1,1,1,1,1,1,1\n"
         "x,x,x,x,x,x,x,x"},
        // 11
        {true, false, true, 0, 3, 6, 1, 1.0f, 0, 0,
         "0,0,0,0,0,0,0,0\n"
         "0,0,0,0,0,0,0,0\n"
         "0,0,0,0,0,0,0,0\n"
         "0,0,0,0,0,0,0,0\n"
         "0,0,0,0,0,0,0,5\n"
         "0,0,0,0,0,0,0,0\n"
         "2,0,0,0,0,0,0,0\n"
         "2,2,0,0,0,0,0,2\n"
         "3,2,2,0,1,0,0,2\n"
         "x,x,x,x,x,x,x,x"},
        // 12
        {false, false, false, 67, 2, 4, 3, 0.0f, 0, 2,
         "0,0,0,3,0,0,0,0\n"
         "0,0,0,0,0,0,0,0\n"
         "0,5,0,0,0,0,0,0\n"
         "4,0,4,0,0,0,4,0\n"
         "x,x,x,x,x,x,x,x"},
        // 13
        {true, false, true, 0, 2, 6, 2, 1.0f, 0, 1,
         "2,2,0,0,0,0,0,0\n"
         "4,2,0,0,0,0,0,0\n"
         "5,0,0,0,0,0,0,0\n"
         "0,0,0,0,0,0,0,0\n"
         "0,0,0,0,0,0,0,0\n"
         "0,0,0,0,0,0,0,0\n"
         "0,0,0,0,0,0,0,0\n"
         "0,0,0,0,0,0,0,0\n"
         "2,2,3,3,3,3,3,2\n"
         "x,x,x,x,x,x,x,x"},
        // 14
        {false, false, false, 0, 2, 4, 3, 0.0f, 0, 1,
         "0,0,0,0,0,0,0,0\n"
         "0,0,0,0,0,0,0,0\n"
         "0,0,0,0,0,0,0,0\n"
         "4,0,0,0,4,4,0,5\n"
         "4,4,4,4,4,4,4,4\n"
         "x,x,x,x,x,x,x,x"},
        // 15
        {true, true, false, 0, 3, 7, 2, 0.0f, 0, 0,
         "0,0,0,5,0,0,0,0\n"
         "0,0,0,0,0,0,0,0\n"
         "0,0,0,0,0,0,0,0\n"
         "0,0,0,0,0,0,0,0\n"
         "0,4,4,0,0,4,4,0\n"
         "4,4,4,4,4,4,4,4\n"
         "x,x,x,x,x,x,x,x"},
    };
    static_assert(std::size(table) == LF_LevelData::kLevelCount);
    for (int level = 0; level < LF_LevelData::kLevelCount; ++level) {
        const Record& want = table[level];
        const lf::LF_LevelInformation& r = LF_LevelData::LoadLevelInfo(level);
        SCOPED_TRACE("record " + std::to_string(level));
        EXPECT_EQ(&r, &LF_LevelData::Levels()[static_cast<size_t>(level)]);
        EXPECT_EQ(r.m_allowRain, want.allowRain);
        EXPECT_EQ(r.m_startRain, want.startRain);
        EXPECT_EQ(r.m_slushRain, want.slushRain);
        EXPECT_EQ(r.m_avalanche, want.avalanche);
        EXPECT_EQ(r.m_grassNeeded, want.grassNeeded);
        EXPECT_EQ(r.m_moves, want.moves);
        EXPECT_EQ(r.m_rain, want.rain);
        EXPECT_EQ(r.m_rainChance, want.rainChance);
        EXPECT_EQ(r.m_howToPlayUnlock, want.howToPlayUnlock);
        EXPECT_EQ(r.m_track, want.track);
        EXPECT_EQ(LF_LevelData::GetTrack(level), want.track);
        EXPECT_EQ(r.m_level, want.map);
    }
}

TEST(LevelData, OutOfRangeIsReportedAndGivesTheEndlessBoard) {
    engine::SetLogCapture(true);
    EXPECT_EQ(&LF_LevelData::LoadLevelInfo(16), &LF_LevelData::LoadLevelInfo(0));
    EXPECT_EQ(&LF_LevelData::LoadLevelInfo(-1), &LF_LevelData::LoadLevelInfo(0));
    EXPECT_NE(std::string(engine::CapturedLog()).find("16"), std::string::npos);
    engine::SetLogCapture(false);
}

TEST(MapText, SplitsBothLineEndingsAndKeepsEmptyLines) {
    EXPECT_EQ(lf::SplitLines("a\r\nb\nc"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(lf::SplitLines("a\n\nb"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(lf::SplitCells("1,,3"), (std::vector<std::string>{"1", "", "3"}));
}

}  // namespace

namespace {

// Each level's par is a mark a player can reach: no fewer launches than a saved winning replay
// took, and each level has its own win line.
TEST(LevelData, EveryParIsReachedByASavedWin) {
    for (int level = 1; level <= lf::LF_LevelData::kStoryLevelCount; ++level) {
        SCOPED_TRACE(level);
        char path[96];
        std::snprintf(path, sizeof path, "%s/tests/data/replays/level_%02d.txt",
                      LUMENFOLD_SOURCE_DIR, level);
        lf::LaunchRecord record;
        std::string error;
        ASSERT_TRUE(lf::ReadRecordFile(path, record, error)) << error;
        EXPECT_GT(lf::PlayOptions::ParFor(level), 0);
        EXPECT_GE(lf::PlayOptions::ParFor(level), static_cast<int>(record.m_launches.size()));
        EXPECT_FALSE(lf::PlayOptions::WinLineOf(level).empty());
    }
}

}  // namespace
