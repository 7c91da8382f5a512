#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "lumenfold/play/LF_LevelData.h"
#include "lumenfold/play/MapText.h"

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

TEST(LevelData, RecordsAsTabled) {
    struct Case {
        int level, track, avalanche, grass, moves;
        bool allowRain;
    };
    const Case cases[] = {
        {1, 0, 0, 3, 7, false},  {3, 1, 0, 3, 8, true},    {7, 2, 0, 1, 3, true},
        {9, 2, 11, 1, 3, false}, {12, 2, 67, 2, 4, false}, {14, 1, 0, 2, 4, false},
        {15, 0, 0, 3, 7, true},
    };
    for (const Case& c : cases) {
        const lf::LF_LevelInformation& r = LF_LevelData::LoadLevelInfo(c.level);
        EXPECT_EQ(LF_LevelData::GetTrack(c.level), c.track) << c.level;
        EXPECT_EQ(r.m_avalanche, c.avalanche) << c.level;
        EXPECT_EQ(r.m_grassNeeded, c.grass) << c.level;
        EXPECT_EQ(r.m_moves, c.moves) << c.level;
        EXPECT_EQ(r.m_allowRain, c.allowRain) << c.level;
    }
    EXPECT_EQ(LF_LevelData::LoadLevelInfo(2).m_howToPlayUnlock, 1);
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
