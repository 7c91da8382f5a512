#include "engine/platform/sdl/TextRaster.h"

#include <gtest/gtest.h>

#include "engine/render/FontNames.h"

namespace engine {
namespace {

int InkWidth(const std::string& text_) {
    const TextPlacement placement = PlaceText(kDefaultFont, 40.0f, text_);
    return placement.m_maxX - placement.m_minX;
}

// Letters that a script joins into one sign are drawn joined, not side by side with the
// joining mark between them.
TEST(TextRasterTest, JoinedLettersAreDrawnAsOneSign) {
    struct Case {
        const char* m_what;
        const char* m_joined;
        const char* m_first;
        const char* m_second;
    };
    const Case cases[] = {
        {"Devanagari ksha", "\u0915\u094d\u0937", "\u0915", "\u0937"},
        {"Devanagari pra", "\u092a\u094d\u0930", "\u092a", "\u0930"},
        {"Bengali ksha", "\u0995\u09cd\u09b7", "\u0995", "\u09b7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_what);
        const int apart = InkWidth(c.m_first) + InkWidth(c.m_second);
        ASSERT_GT(InkWidth(c.m_first), 0);
        EXPECT_LT(InkWidth(c.m_joined), apart * 4 / 5);
    }
}

}  // namespace
}  // namespace engine
