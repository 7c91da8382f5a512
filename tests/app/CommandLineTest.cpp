#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include "app/Options.h"

namespace {

struct RunResult {
    int m_status = -1;
    std::string m_output;
};

// Runs the real game binary with a throwaway store and captures stdout and stderr.
RunResult RunGame(const std::string& args_) {
    const std::string command = std::string(LUMENFOLD_GAME_BINARY) + " " + args_ + " 2>&1";
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
        result.m_output += buffer.data();
    }
    const int raw = pclose(pipe);
    result.m_status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return result;
}

TEST(CommandLineTest, HeadlessRunExitsCleanly) {
    const RunResult r = RunGame("--headless --frames 600 --prefs /tmp/lumenfold-cli-test.sqlite");
    EXPECT_EQ(r.m_status, 0) << r.m_output;
    std::remove("/tmp/lumenfold-cli-test.sqlite");
    std::remove("/tmp/lumenfold-cli-test.sqlite-wal");
    std::remove("/tmp/lumenfold-cli-test.sqlite-shm");
}

TEST(CommandLineTest, HelpAndBadOptions) {
    const RunResult help = RunGame("--help");
    EXPECT_EQ(help.m_status, 0);
    EXPECT_NE(help.m_output.find("--headless"), std::string::npos);

    for (const char* bad : {"--bogus", "--frames", "--frames -3", "--frames ten", "--size 12", "--size 540x",
                            "--screenshot out.png"}) {
        SCOPED_TRACE(bad);
        const RunResult r = RunGame(std::string("--headless ") + bad);
        EXPECT_EQ(r.m_status, 2);
        EXPECT_NE(r.m_output.find("usage:"), std::string::npos);
    }
}

TEST(CommandLineTest, ParsesValues) {
    const char* argv[] = {"lumenfold", "--headless", "--frames", "12", "--size", "600x800",
                          "--prefs", "p.sqlite", "--screenshot", "s.png", "--fullscreen"};
    app::Options o;
    std::string error;
    ASSERT_TRUE(app::ParseOptions(11, argv, o, error)) << error;
    EXPECT_TRUE(o.m_headless);
    EXPECT_TRUE(o.m_fullscreen);
    EXPECT_EQ(o.m_frames, 12);
    EXPECT_EQ(o.m_width, 600);
    EXPECT_EQ(o.m_height, 800);
    EXPECT_EQ(o.m_prefsPath, "p.sqlite");
    EXPECT_EQ(o.m_screenshotPath, "s.png");
}

}  // namespace
