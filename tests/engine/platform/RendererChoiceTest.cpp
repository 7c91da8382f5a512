#include "engine/platform/RendererChoice.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/TempDir.h"

namespace engine {
namespace {

constexpr int64_t kWritten = 1'800'000'000;
const std::string kDisplay = "x11 DISPLAY=:99 WAYLAND_DISPLAY= Screen 0";

TEST(RendererChoiceTest, AnAnswerWrittenReadsBackOnTheSameDisplayForADay) {
    testsupport::TempDir dir;
    const std::string path = dir.File("cache/lumenfold/renderer");
    const RendererChoice choice(path, kDisplay);
    EXPECT_EQ(choice.Read(kWritten), RendererPick::Unknown);  // never asked
    for (RendererPick pick : {RendererPick::Software, RendererPick::Accelerated}) {
        ASSERT_TRUE(choice.Write(pick, kWritten));
        EXPECT_EQ(choice.Read(kWritten), pick);
        EXPECT_EQ(choice.Read(kWritten + RendererChoice::kKeepSeconds), pick);
        EXPECT_EQ(choice.Read(kWritten + RendererChoice::kKeepSeconds + 1), RendererPick::Unknown);
        // A clock set back cannot make an old answer look fresh.
        EXPECT_EQ(choice.Read(kWritten - 1), RendererPick::Unknown);
        EXPECT_EQ(RendererChoice(path, "x11 DISPLAY=:1 WAYLAND_DISPLAY= Screen 0").Read(kWritten),
                  RendererPick::Unknown);
    }
}

TEST(RendererChoiceTest, ADamagedFileIsAskedAgain) {
    const std::string written =
        "renderer 1\n" + kDisplay + "\nsoftware\n" + std::to_string(kWritten) + "\n";
    const struct {
        const char* m_what;
        std::string m_text;
    } cases[] = {
        {"empty", ""},
        {"cut short", written.substr(0, written.size() / 2)},
        {"no time", "renderer 1\n" + kDisplay + "\nsoftware\n"},
        {"time not a number", "renderer 1\n" + kDisplay + "\nsoftware\n18e8x\n"},
        {"unknown renderer", "renderer 1\n" + kDisplay + "\nquantum\n" + std::to_string(kWritten)},
        {"other format", "renderer 2\n" + kDisplay + "\nsoftware\n" + std::to_string(kWritten)},
        {"more after it", written + "software\n"},
        {"binary", std::string("\0\xff\x01renderer", 12)},
    };
    testsupport::TempDir dir;
    const std::string path = dir.File("renderer");
    const RendererChoice choice(path, kDisplay);
    for (const auto& c : cases) {
        std::ofstream(path, std::ios::trunc | std::ios::binary) << c.m_text;
        EXPECT_EQ(choice.Read(kWritten), RendererPick::Unknown) << c.m_what;
    }
    std::ofstream(path, std::ios::trunc) << written;
    EXPECT_EQ(choice.Read(kWritten), RendererPick::Software);
}

TEST(RendererChoiceTest, AFolderThatCannotBeWrittenLeavesItUnknown) {
    testsupport::TempDir dir;
    const std::string blocker = dir.File("file");
    std::ofstream(blocker) << "x";
    const RendererChoice choice(blocker + "/renderer", kDisplay);
    EXPECT_FALSE(choice.Write(RendererPick::Software, kWritten));
    EXPECT_EQ(choice.Read(kWritten), RendererPick::Unknown);
}

}  // namespace
}  // namespace engine
