#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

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

TEST(EndlessCommandLineTest, EndlessOptionsAreRefusedWhereTheyDoNotFit) {
    for (const char* bad : {"--endless --level 3", "--seed 4 --autoplay --level 1", "--rounds 2",
                            "--endless --seed -1", "--endless --rounds 0", "--endless --seed x"}) {
        const testsupport::GameRun r =
            RunGame(std::string("--headless ") + bad + " --frames 5", true);
        EXPECT_EQ(r.m_status, 2) << bad;
        EXPECT_EQ(r.m_output.rfind("lumenfold: ", 0), 0u) << bad << ": " << r.m_output;
    }
}

}  // namespace
