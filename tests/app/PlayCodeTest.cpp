/*
 * Runs the game headless with share codes and judges it by exit status and printed output.
 * StoryCode supplies codes for built-in levels, and the tests compare a code's run with the plain
 * level's run, feed in damaged codes and conflicting options, and look for a store left on disk.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "lumenfold/play/LevelData.h"
#include "lumenfold/share/ShareCode.h"
#include "support/GameProcess.h"
#include "support/TempDir.h"

namespace {

using testsupport::RunGame;

// The level number goes in twice, as the board and as the level whose looks it wears. The error
// text is dropped here.
std::string StoryCode(int level_) {
    std::string error;
    return lf::WriteShareCode({lf::LevelData::LoadLevelInfo(level_), level_}, error);
}

TEST(PlayCodeTest, StoryLevelsCodePlaysAsTheLevelDoes) {
    for (int level = 1; level <= lf::LevelData::kStoryLevelCount; ++level) {
        SCOPED_TRACE(level);
        const testsupport::GameRun story =
            RunGame("--headless --autoplay --level " + std::to_string(level), false);
        const testsupport::GameRun shared =
            RunGame("--headless --autoplay --play-code " + StoryCode(level), false);
        EXPECT_EQ(shared.m_status, story.m_status);
        EXPECT_EQ(shared.m_output, story.m_output);
        // Equal outputs alone could be two identical failures, so the story run must also begin
        // with its own level's prefix; rfind from 0 matches only at the start.
        EXPECT_EQ(story.m_output.rfind("level " + std::to_string(level) + ": ", 0), 0u)
            << story.m_output;
    }
}

TEST(PlayCodeTest, CodePlaysItsOwnBoardUnderTheLevelItsLooksComeFrom) {
    std::string error;
    const std::string firstInSecondsLooks =
        lf::WriteShareCode({lf::LevelData::LoadLevelInfo(1), 2}, error);
    const testsupport::GameRun first = RunGame("--headless --autoplay --level 1", false);
    const testsupport::GameRun shared =
        RunGame("--headless --autoplay --play-code " + firstInSecondsLooks, false);
    // Must hold before the next line, since substr(9) cuts exactly the nine characters of "level
    // 1: " and throws on shorter output.
    ASSERT_EQ(first.m_output.rfind("level 1: ", 0), 0u) << first.m_output;
    EXPECT_EQ(shared.m_output, "level 2: " + first.m_output.substr(9));
}

TEST(PlayCodeTest, BadCodeIsOneLineAndStatusTwo) {
    const std::string good = StoryCode(3);
    for (const std::string& bad :
         {good.substr(0, good.size() - 2), "2" + good.substr(1), good + "U", std::string("x")}) {
        SCOPED_TRACE(bad);
        const testsupport::GameRun r = RunGame("--headless --autoplay --play-code " + bad);
        EXPECT_EQ(r.m_status, 2);
        EXPECT_EQ(r.m_output.rfind("lumenfold: --play-code: ", 0), 0u) << r.m_output;
        // The first newline must be the last character, which makes the message a single line.
        EXPECT_EQ(r.m_output.find('\n'), r.m_output.size() - 1) << r.m_output;
    }
    // The code is valid here, so the refusal has to come from the option beside it.
    EXPECT_EQ(RunGame("--headless --play-code " + good + " --level 3").m_status, 2);
    EXPECT_EQ(RunGame("--headless --play-code " + good + " --endless").m_status, 2);
}

TEST(PlayCodeTest, NothingOfItsPlayIsSaved) {
    const testsupport::TempDir dir;
    const std::string prefs = dir.File("prefs.sqlite");
    const testsupport::GameRun r =
        RunGame("--headless --frames 900 --play-code " + StoryCode(1) + " --prefs " + prefs);
    EXPECT_EQ(r.m_status, 0) << r.m_output;
    struct stat info {};
    // A non-zero stat means no file at that path; the directory is fresh, so one found there would
    // come from this run.
    EXPECT_NE(stat(prefs.c_str(), &info), 0) << "a store was written at " << prefs;
}

}  // namespace
