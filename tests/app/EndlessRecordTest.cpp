/*
 * Checks the text form of launch records for endless runs without starting the game. One test
 * formats a record, parses it back and compares the fields, then makes sure a story level's header
 * has gained nothing. The other feeds in bad headers and expects an error that names their line.
 */
#include <gtest/gtest.h>

#include <string>

#include "lumenfold/replay/LaunchRecord.h"

namespace {

TEST(EndlessRecordTest, EndlessRunsKeepTheirSeedAndRoundsThroughTheFile) {
    lf::LaunchRecord run;
    run.m_endless = true;
    // This is 2^31 - 1, the largest signed 32-bit value, so a parser that reads seeds into a
    // narrower type would lose it.
    run.m_seed = 2147483647u;
    run.m_rounds = 12;
    run.m_screenWidth = 1080;
    run.m_screenHeight = 1920;
    run.m_launches = {{13, {-12.4f, -16.275f}}, {140, {3.5f, -16.275f}}};
    lf::LaunchRecord back;
    std::string error;
    ASSERT_TRUE(lf::ParseRecord(lf::FormatRecord(run), back, error)) << error;
    EXPECT_TRUE(back.m_endless);
    EXPECT_EQ(back.m_level, 0);
    EXPECT_EQ(back.m_seed, run.m_seed);
    EXPECT_EQ(back.m_rounds, 12);
    ASSERT_EQ(back.m_launches.size(), 2u);
    EXPECT_EQ(back.m_launches[1].m_target.x, 3.5f);

    // A story level's record is unchanged by it.
    lf::LaunchRecord level;
    level.m_level = 4;
    level.m_screenWidth = 540;
    level.m_screenHeight = 960;
    // The 44 characters end with the newline straight after the screen size, which proves that no
    // endless fields follow it.
    EXPECT_EQ(lf::FormatRecord(level).substr(0, 44),
              "lumenfold-launches 1 level 4 screen 540x960\n");
}

TEST(EndlessRecordTest, MalformedEndlessHeadersAreRefusedNamingTheLine) {
    const char* bad[] = {
        "lumenfold-launches 1 level 3 screen 1080x1920 endless 7 0",  // an endless run plays level
                                                                      // 0
        "lumenfold-launches 1 level 0 screen 1080x1920",  // level 0 alone is no story level
        "lumenfold-launches 1 level 0 screen 1080x1920 endless -1 0",  // seeds are 0 or more
        "lumenfold-launches 1 level 0 screen 1080x1920 endless 7 x",
        "lumenfold-launches 1 level 0 screen 1080x1920 endless 7",
        "lumenfold-launches 1 level 0 screen 1080x1920 forever 7 0",
    };
    for (const char* header : bad) {
        lf::LaunchRecord record;
        std::string error;
        EXPECT_FALSE(lf::ParseRecord(std::string("# a comment\n") + header + "\n13 0x1p+0 0x1p+0\n",
                                     record, error))
            << header;
        EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << header << ": " << error;
    }
}

}  // namespace
