#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "lumenfold/endless/DailyRun.h"
#include "support/GameProcess.h"
#include "support/TempDir.h"

namespace {

using testsupport::RunGame;

const std::regex kLine(
    "endless: reached (Spring|Summer|Autumn|Winter) 2[0-9]{3}, [0-9]+ rounds, family [0-9]+, "
    "hash [0-9a-f]{16}\n");

TEST(EndlessCommandLineTest, ARunRepeatsForItsSeedAndItsRecordReplaysIt) {
    const testsupport::TempDir temp;
    const std::string dir = temp.Path().string();
    const testsupport::GameRun first =
        RunGame("--headless --endless --autoplay --seed 11 --record " + dir + "/run.txt");
    ASSERT_EQ(first.m_status, 0);
    EXPECT_TRUE(std::regex_match(first.m_output, kLine)) << first.m_output;
    EXPECT_EQ(RunGame("--headless --endless --autoplay --seed 11").m_output, first.m_output);
    const testsupport::GameRun replayed = RunGame("--headless --replay " + dir + "/run.txt");
    EXPECT_EQ(replayed.m_status, 0);
    EXPECT_EQ(replayed.m_output, first.m_output);

    // Seeds give different runs; a round limit stops a run where it says.
    bool differs = false;
    for (int seed = 12; seed < 16 && !differs; ++seed) {
        differs =
            RunGame("--headless --endless --autoplay --seed " + std::to_string(seed)).m_output !=
            first.m_output;
    }
    EXPECT_TRUE(differs);
    const testsupport::GameRun one =
        RunGame("--headless --endless --autoplay --seed 4 --rounds 1 --record " + dir + "/one.txt");
    EXPECT_EQ(one.m_status, 0);
    EXPECT_NE(one.m_output.find(", 1 rounds,"), std::string::npos) << one.m_output;
    EXPECT_EQ(RunGame("--headless --replay " + dir + "/one.txt").m_output, one.m_output);
    std::filesystem::remove_all(dir);
}

TEST(EndlessCommandLineTest, ADailyRunIsTheEndlessRunOfItsDaysSeed) {
    const testsupport::GameRun day = RunGame("--headless --daily 2027-01-02 --autoplay");
    ASSERT_EQ(day.m_status, 0);
    EXPECT_TRUE(std::regex_match(day.m_output, kLine)) << day.m_output;
    const int seed = static_cast<int>(lf::DailyRun::Seed(20820));  // 2027-01-02
    EXPECT_EQ(RunGame("--headless --endless --autoplay --seed " + std::to_string(seed)).m_output,
              day.m_output);
    // Days apart, even neighbours and the same day of another year, give other seeds.
    int days = 0;
    ASSERT_TRUE(lf::DailyRun::ParseDate("2027-01-02", days));
    EXPECT_EQ(days, 20820);
    for (const char* other : {"2027-01-01", "2027-01-03", "2028-01-02", "2000-02-29"}) {
        ASSERT_TRUE(lf::DailyRun::ParseDate(other, days)) << other;
        EXPECT_NE(lf::DailyRun::Seed(days), static_cast<uint32_t>(seed)) << other;
        EXPECT_LE(lf::DailyRun::Seed(days), 2147483647u);
    }
    ASSERT_TRUE(lf::DailyRun::ParseDate(lf::DailyRun::Today(), days)) << lf::DailyRun::Today();
}

TEST(EndlessCommandLineTest, EndlessOptionsAreRefusedWhereTheyDoNotFit) {
    for (const char* bad :
         {"--endless --level 3", "--seed 4 --autoplay --level 1", "--rounds 2",
          "--endless --seed -1", "--endless --rounds 0", "--endless --seed x", "--daily 2027-02-29",
          "--daily 2027-1-02", "--daily 1999-12-31", "--daily 2027-13-01", "--daily 2027-01-02x",
          "--daily 2027-01-02 --seed 4", "--seed 0 --daily 2027-01-02",
          "--daily 2027-01-02 --level 2"}) {
        const testsupport::GameRun r =
            RunGame(std::string("--headless ") + bad + " --frames 5", true);
        EXPECT_EQ(r.m_status, 2) << bad;
        EXPECT_EQ(r.m_output.rfind("lumenfold: ", 0), 0u) << bad << ": " << r.m_output;
    }
}

}  // namespace
