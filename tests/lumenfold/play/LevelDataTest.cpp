/*
 * Checks that level records come out right, both from the shipped levels.toml and from text built
 * inside a test. Read turns a parsed file, or none, into a table indexed by level number and logs
 * what it had to replace, while LoadLevelInfo and GetTrack answer for a single level. Boards are
 * kept as text, so the tests take them apart with SplitLines and SplitCells, which have a test of
 * their own. Log checks keep one order: capture on, call, copy the text, capture off. The last
 * test ties the par values to saved replays.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/DataFile.h"
#include "engine/core/Log.h"
#include "lumenfold/config/PlayOptions.h"
#include "lumenfold/play/LevelData.h"
#include "lumenfold/play/MapText.h"
#include "lumenfold/replay/LaunchRecord.h"

namespace {

using lf::LevelData;

TEST(LevelData, EndlessTemplateIsEightSnowRowsOverGrass) {
    const lf::LevelInformation& r = LevelData::LoadLevelInfo(0);
    const auto lines = lf::SplitLines(r.m_level);
    ASSERT_EQ(lines.size(), 9u);
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(lines[i], "0,0,0,0,0,0,0,0");
    }
    EXPECT_EQ(lines[8], "x,x,x,x,x,x,x,x");
    EXPECT_EQ(r.m_moves, 10);
    EXPECT_EQ(r.m_grassNeeded, 3);
    EXPECT_TRUE(r.m_slushRain);
    // Exact comparison works because 0.125 is a power of two and so has no rounding as a float.
    EXPECT_EQ(r.m_rainChance, 0.125f);
    EXPECT_EQ(r.m_rain, 1);
}

TEST(LevelData, EveryMapIsEightWideEndsInGrassAndStoryLevelsHoldOneScienceBlock) {
    for (int level = 0; level < LevelData::kLevelCount; ++level) {
        const std::string& map = LevelData::LoadLevelInfo(level).m_level;
        // back() needs a non-empty map. The closing newline is looked for in the raw text, since
        // newlines belong only between rows.
        EXPECT_NE(map.back(), '\n') << level;
        const auto lines = lf::SplitLines(map);
        for (const std::string& line : lines) {
            EXPECT_EQ(lf::SplitCells(line).size(), 8u) << level;
        }
        EXPECT_EQ(lines.back(), "x,x,x,x,x,x,x,x") << level;
        // This counts characters, not cells, so it relies on 5 appearing in no other cell text.
        // Level 0 must have none, the others exactly one.
        EXPECT_EQ(std::count(map.begin(), map.end(), '5'), level == 0 ? 0 : 1) << level;
    }
}

// The rules of data/levels.toml, read as the game reads it: every level has each field, in
// range, and can be won (grass to reach no more than the caribou, par within the moves).
TEST(LevelData, EveryLevelOfTheFileIsCompleteAndWinnable) {
    const auto file = engine::DataFile::Load(engine::DataPath("levels.toml"));
    ASSERT_TRUE(file.has_value());
    // Capture has to start before Read, because the reports are written while the table is being
    // built.
    engine::SetLogCapture(true);
    const LevelData::Table read = LevelData::Read(file);
    EXPECT_EQ(std::string(engine::CapturedLog()), "") << "the shipped file reads cleanly";
    engine::SetLogCapture(false);
    // Levels count from 0, so the number equal to kLevelCount is the first past the end. A board
    // there would mean the file holds a level the count leaves out.
    EXPECT_FALSE(file->Has("level_" + std::to_string(LevelData::kLevelCount) + ".board"));
    for (int level = 0; level < LevelData::kLevelCount; ++level) {
        SCOPED_TRACE(level);
        const std::string prefix = "level_" + std::to_string(level) + ".";
        // Presence is asked of the file itself: Read fills a missing field from the endless board,
        // so the finished record could not show the gap.
        for (const char* field : {"board", "moves", "grass", "seed", "track", "how_to_play",
                                  "weather.allow_rain", "weather.start_rain", "weather.slush_rain",
                                  "weather.rain_every", "weather.rain_chance"}) {
            EXPECT_TRUE(file->Has(prefix + field)) << field;
        }
        const lf::LevelInformation& r = read[static_cast<size_t>(level)];
        EXPECT_GE(r.m_grassNeeded, 1);
        EXPECT_LE(r.m_grassNeeded, 8);
        EXPECT_GE(r.m_moves, r.m_grassNeeded) << "each caribou needs a launch";
        EXPECT_GE(r.m_rainChance, 0.0f);
        EXPECT_LE(r.m_rainChance, 1.0f);
        if (level > 0) {
            EXPECT_GE(r.m_moves, lf::PlayOptions::ParFor(level)) << "par within the moves";
        }
        // Ties the table read here to the one behind LoadLevelInfo, so the checks above also speak
        // for the board that callers get.
        EXPECT_EQ(r.m_level, LevelData::LoadLevelInfo(level).m_level);
    }
}

TEST(LevelData, RecordsReadEveryField) {
    struct Record {
        int m_level;
        int m_seed, m_grass, m_moves, m_rainEvery;
        float m_rainChance;
        bool m_allowRain, m_startRain, m_slushRain;
        int m_howToPlay, m_track;
        const char* m_topRow;
    };
    // The values are matched to the fields by position, so swapping two ints here would still
    // compile. Across the three rows each bool is seen both true and false, and level 9 has a seed
    // other than 0.
    const Record records[] = {
        {3, 0, 3, 8, 8, 1.0f, true, true, true, 2, 1, "0,0,0,0,0,0,0,0"},
        {9, 11, 1, 3, 1, 0.0f, false, false, false, 0, 2, "0,0,0,0,0,0,0,0"},
        {13, 0, 2, 6, 2, 1.0f, true, false, true, 0, 1, "2,2,0,0,0,0,0,0"},
    };
    for (const Record& want : records) {
        SCOPED_TRACE(want.m_level);
        const lf::LevelInformation& r = LevelData::LoadLevelInfo(want.m_level);
        EXPECT_EQ(r.m_seed, want.m_seed);
        EXPECT_EQ(r.m_grassNeeded, want.m_grass);
        EXPECT_EQ(r.m_moves, want.m_moves);
        EXPECT_EQ(r.m_rain, want.m_rainEvery);
        EXPECT_EQ(r.m_rainChance, want.m_rainChance);
        EXPECT_EQ(r.m_allowRain, want.m_allowRain);
        EXPECT_EQ(r.m_startRain, want.m_startRain);
        EXPECT_EQ(r.m_slushRain, want.m_slushRain);
        EXPECT_EQ(r.m_howToPlayUnlock, want.m_howToPlay);
        EXPECT_EQ(LevelData::GetTrack(want.m_level), want.m_track);
        EXPECT_EQ(lf::SplitLines(r.m_level).front(), want.m_topRow);
    }
}

// A level with a missing or bad field says so in one line naming it, and plays with the
// endless board's value there; the rest of the level and the other levels read as written.
TEST(LevelData, AMissingOrBadFieldIsReportedAndReadsTheEndlessBoards) {
    // The values differ from the endless board's, 7 moves against 10 and a rain chance of 0.5
    // against 0.125, so a replaced field can be told from one that was read.
    const std::string good =
        "moves = 7\ngrass = 2\nseed = 5\ntrack = 1\nhow_to_play = 0\n"
        "board = [\"0,0,0,0,0,0,0,5\", \"x,x,x,x,x,x,x,x\"]\n"
        "weather = { allow_rain = false, start_rain = true, "
        "slush_rain = false, rain_every = 2, rain_chance = 0.5 }\n";
    const lf::LevelInformation endless = LevelData::LoadLevelInfo(0);
    struct Case {
        const char* m_why;
        std::string m_from, m_to;  // replaced in the good record
        const char* m_logged;      // empty: nothing
        int m_moves;
        // True where the whole board is expected to be replaced by the endless one; a single bad
        // row is enough for that.
        bool m_emptyBoard;
        float m_rainChance;
    };
    const Case cases[] = {
        {"as written", "", "", "", 7, false, 0.5f},
        {"no moves", "moves = 7\n", "", "level_1.moves is missing", 10, false, 0.5f},
        {"no moves left", "moves = 7", "moves = 0", "level_1.moves is 0", 10, false, 0.5f},
        {"moves as text", "moves = 7", "moves = \"7\"", "level_1.moves", 10, false, 0.5f},
        {"a short row", "\"0,0,0,0,0,0,0,5\"", "\"0,0,5\"", "level_1.board has a row", 7, true,
         0.5f},
        {"no grass row", ", \"x,x,x,x,x,x,x,x\"", "", "level_1.board does not end", 7, true, 0.5f},
        {"rain beyond certain", "rain_chance = 0.5", "rain_chance = 2.0",
         "level_1.weather.rain_chance is outside", 7, false, 0.125f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_why);
        std::string record = good;
        // An empty m_from leaves the record as it is. Otherwise the text must occur in the good
        // record: find would return npos and replace would throw. Keep the cases in step when the
        // record's wording changes.
        if (!c.m_from.empty()) {
            record.replace(record.find(c.m_from), c.m_from.size(), c.m_to);
        }
        std::string text;
        // Every level gets a section, and only level 1 gets the altered record. A level left out
        // would add reports of its own and upset the count of exactly one log line below.
        for (int level = 0; level < LevelData::kLevelCount; ++level) {
            text += "[level_" + std::to_string(level) + "]\n" + (level == 1 ? record : good);
        }
        engine::SetLogCapture(true);
        const LevelData::Table read = LevelData::Read(engine::DataFile::Parse(text, "t.toml"));
        const std::string log(engine::CapturedLog());
        engine::SetLogCapture(false);
        if (*c.m_logged == '\0') {
            EXPECT_EQ(log, "");
        } else {
            EXPECT_NE(log.find(c.m_logged), std::string::npos) << log;
            EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        }
        const lf::LevelInformation& r = read[1];
        EXPECT_EQ(r.m_moves, c.m_moves);
        EXPECT_EQ(r.m_level, c.m_emptyBoard ? endless.m_level : "0,0,0,0,0,0,0,5\nx,x,x,x,x,x,x,x");
        // The fallback does not come from the parsed text: its level_0 section is the good record
        // with 0.5, yet a chance of 2.0 has to read as 0.125.
        EXPECT_EQ(r.m_rainChance, c.m_rainChance);
        EXPECT_EQ(r.m_grassNeeded, 2) << "the other fields read as written";
        EXPECT_EQ(r.m_seed, 5);
        EXPECT_EQ(read[2].m_moves, 7) << "the other levels read as written";
    }
}

TEST(LevelData, WithoutTheFileEveryLevelIsTheEndlessBoard) {
    // nullopt is the case of no file at all. Whole records then fall back the way a single bad
    // field does.
    const LevelData::Table read = LevelData::Read(std::nullopt);
    for (const lf::LevelInformation& r : read) {
        EXPECT_EQ(r.m_level, LevelData::LoadLevelInfo(0).m_level);
        EXPECT_EQ(r.m_moves, 10);
    }
}

TEST(LevelData, OutOfRangeIsReportedAndGivesTheEndlessBoard) {
    engine::SetLogCapture(true);
    // Comparing addresses shows that an out-of-range number gets the very same record as level 0,
    // not an equal copy. Both ends are tried, but only the report for 16 is looked up in the log.
    EXPECT_EQ(&LevelData::LoadLevelInfo(16), &LevelData::LoadLevelInfo(0));
    EXPECT_EQ(&LevelData::LoadLevelInfo(-1), &LevelData::LoadLevelInfo(0));
    EXPECT_NE(std::string(engine::CapturedLog()).find("16"), std::string::npos);
    engine::SetLogCapture(false);
}

TEST(MapText, SplitsBothLineEndingsAndKeepsEmptyLines) {
    EXPECT_EQ(lf::SplitLines("a\r\nb\nc"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(lf::SplitLines("a\n\nb"), (std::vector<std::string>{"a", "", "b"}));
    // Empty cells are kept so that later cells hold their column: the 3 stays at index 2.
    EXPECT_EQ(lf::SplitCells("1,,3"), (std::vector<std::string>{"1", "", "3"}));
}

}  // namespace

namespace {

// Each level's par is a mark a player can reach: no fewer launches than a saved winning replay
// took, and each level has its own win line.
TEST(LevelData, EveryParIsReachedByASavedWin) {
    // Starts at 1 because level 0 is the endless board, not a story level.
    for (int level = 1; level <= lf::LevelData::kStoryLevelCount; ++level) {
        SCOPED_TRACE(level);
        char path[96];
        // The level is padded to two digits, so level 3 reads level_03.txt. The buffer holds 95
        // characters and the terminator, source directory included.
        std::snprintf(path, sizeof path, "%s/tests/data/replays/level_%02d.txt",
                      LUMENFOLD_SOURCE_DIR, level);
        lf::LaunchRecord record;
        std::string error;
        ASSERT_TRUE(lf::ReadRecordFile(path, record, error)) << error;
        EXPECT_GT(lf::PlayOptions::ParFor(level), 0);
        // Par may be looser than the saved win but not tighter: a replay of 4 launches allows a
        // par of 4 or more.
        EXPECT_GE(lf::PlayOptions::ParFor(level), static_cast<int>(record.m_launches.size()));
        EXPECT_FALSE(lf::PlayOptions::WinLineOf(level).empty());
    }
}

}  // namespace
