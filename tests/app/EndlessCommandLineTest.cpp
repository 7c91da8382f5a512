#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "support/TempDir.h"

namespace {

struct GameRun {
    int m_status = -1;
    std::string m_out;
};

GameRun Game(const std::string& args_, bool withStderr_ = false) {
    const std::string command =
        std::string(LUMENFOLD_GAME_BINARY) + " " + args_ + (withStderr_ ? " 2>&1" : " 2>/dev/null");
    GameRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
        run.m_out += buffer.data();
    }
    const int raw = pclose(pipe);
    run.m_status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

const std::regex kLine(
    "endless: reached (Spring|Summer|Fall|Winter) 2[0-9]{3}, [0-9]+ rounds, family [0-9]+, "
    "hash [0-9a-f]{16}\n");

TEST(EndlessCommandLineTest, ARunRepeatsForItsSeedAndItsRecordReplaysIt) {
    const testsupport::TempDir temp;
    const std::string dir = temp.Path().string();
    const GameRun first =
        Game("--headless --endless --autoplay --seed 11 --record " + dir + "/run.txt");
    ASSERT_EQ(first.m_status, 0);
    EXPECT_TRUE(std::regex_match(first.m_out, kLine)) << first.m_out;
    EXPECT_EQ(Game("--headless --endless --autoplay --seed 11").m_out, first.m_out);
    const GameRun replayed = Game("--headless --replay " + dir + "/run.txt");
    EXPECT_EQ(replayed.m_status, 0);
    EXPECT_EQ(replayed.m_out, first.m_out);

    // Seeds give different runs; a round limit stops a run where it says.
    bool differs = false;
    for (int seed = 12; seed < 16 && !differs; ++seed) {
        differs = Game("--headless --endless --autoplay --seed " + std::to_string(seed)).m_out !=
                  first.m_out;
    }
    EXPECT_TRUE(differs);
    const GameRun one =
        Game("--headless --endless --autoplay --seed 3 --rounds 1 --record " + dir + "/one.txt");
    EXPECT_EQ(one.m_status, 0);
    EXPECT_NE(one.m_out.find(", 1 rounds,"), std::string::npos) << one.m_out;
    EXPECT_EQ(Game("--headless --replay " + dir + "/one.txt").m_out, one.m_out);
    std::filesystem::remove_all(dir);
}

TEST(EndlessCommandLineTest, EndlessOptionsAreRefusedWhereTheyDoNotFit) {
    for (const char* bad : {"--endless --level 3", "--seed 4 --autoplay --level 1", "--rounds 2",
                            "--endless --seed -1", "--endless --rounds 0", "--endless --seed x"}) {
        const GameRun r = Game(std::string("--headless ") + bad + " --frames 5", true);
        EXPECT_EQ(r.m_status, 2) << bad;
        EXPECT_EQ(r.m_out.rfind("lumenfold: ", 0), 0u) << bad << ": " << r.m_out;
    }
}

}  // namespace
