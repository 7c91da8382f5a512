/*
 * Checks the font measurements that layout depends on, for the two named fonts and for a file that
 * doesn't exist. Metrics are looked up by path and shared between calls, and a missing font still
 * gives usable numbers.
 */
#include "engine/platform/Fonts.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/FontNames.h"

namespace engine {
namespace {

TEST(FontsTest, QuicksandMeasuresLikeAProportionalFont) {
    for (const char* font : {kDefaultFont, kBoldFont}) {
        SCOPED_TRACE(font);
        const FontMetrics& m = GetFontMetrics(font);
        EXPECT_GT(m.Advance(U'W', 40), m.Advance(U'i', 40));
        EXPECT_GT(m.Advance(U' ', 40), 0.0f);
        // A line needs room below the baseline as well as the ascent above it.
        EXPECT_GT(m.LineHeight(40), m.Ascent(40));
        EXPECT_GT(m.Ascent(40), 20.0f);
        // Linear in the size, so layout in reference units scales with the window.
        EXPECT_FLOAT_EQ(m.Advance(U'W', 60), 3.0f * m.Advance(U'W', 20));
        EXPECT_FLOAT_EQ(m.LineHeight(60), 3.0f * m.LineHeight(20));
        // The same object comes back for the same path, so a repeated lookup yields no second
        // copy.
        EXPECT_EQ(&m, &GetFontMetrics(font));
    }
    EXPECT_GT(GetFontMetrics(kBoldFont).Advance(U'm', 40),
              GetFontMetrics(kDefaultFont).Advance(U'm', 40));
}

TEST(FontsTest, MissingFontWarnsOnceAndStillLaysOut) {
    SetLogCapture(true);
    const FontMetrics& m = GetFontMetrics("fonts/NoSuchFont.ttf");
    // Asked for a second time to show that the warning isn't repeated. The path must be one that
    // no other test in the process asks for, or the warning may already be spent.
    GetFontMetrics("fonts/NoSuchFont.ttf");
    EXPECT_FLOAT_EQ(m.Advance(U'W', 40), 20.0f);
    EXPECT_FLOAT_EQ(m.Advance(U'i', 40), 20.0f);
    EXPECT_GT(m.LineHeight(40), 0.0f);
    EXPECT_GT(m.Ascent(40), 0.0f);
    const std::string log(CapturedLog());
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("NoSuchFont.ttf"), std::string::npos);
    SetLogCapture(false);
}

}  // namespace
}  // namespace engine
