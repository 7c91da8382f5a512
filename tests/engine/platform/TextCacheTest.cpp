#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/platform/sdl/SdlDrawer.h"
#include "engine/render/DrawList.h"
#include "engine/render/FontNames.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 320;

// The real drawer on a software target, read back pixel by pixel.
class TextCacheTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_target = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(m_target, nullptr);
        m_renderer = SDL_CreateSoftwareRenderer(m_target);
        ASSERT_NE(m_renderer, nullptr);
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    }
    void TearDown() override {
        SDL_DestroyRenderer(m_renderer);
        SDL_FreeSurface(m_target);
        EngineTest::TearDown();
    }

    // Lines of a passage typed to typed_ bytes (a letter's bytes all at once), one run per line
    // as the layout emits them; the hidden rest emits nothing.
    static DrawList Typed(const std::vector<std::string>& lines_, size_t typed_) {
        DrawList list;
        list.m_clearColor = Color::FromBytes(18, 30, 52);
        for (size_t line = 0; line < lines_.size() && typed_ > 0; ++line) {
            size_t shown = std::min(typed_, lines_[line].size());
            // A letter is typed whole, never part of its bytes.
            while (shown < lines_[line].size() && (lines_[line][shown] & 0xc0) == 0x80) {
                ++shown;
            }
            typed_ -= std::min(typed_, shown);
            DrawCommand cmd;
            cmd.m_kind = DrawCommand::Kind::Text;
            cmd.m_font = kDefaultFont;
            cmd.m_fontSize = 26.0f;
            cmd.m_text = lines_[line].substr(0, shown);
            cmd.m_dest = {12.0f, 20.0f + static_cast<float>(line) * 34.0f, 0.0f, 0.0f};
            cmd.m_color = Color::FromBytes(240, 236, 226);
            list.m_commands.push_back(cmd);
        }
        return list;
    }

    std::vector<uint32_t> Pixels() {
        std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight);
        EXPECT_EQ(SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                       kWidth * 4),
                  0);
        return pixels;
    }

    SDL_Surface* m_target = nullptr;
    SDL_Renderer* m_renderer = nullptr;
};

size_t Characters(const std::vector<std::string>& lines_) {
    size_t total = 0;
    for (const std::string& line : lines_) {
        total += line.size();
    }
    return total;
}

struct Passage {
    const char* m_what;
    std::vector<std::string> m_lines;
};

const std::vector<Passage> kPassages = {
    {"three plain lines",
     {"The winter night had lasted for", "weeks. Under a thin moon the snow",
      "lay deep and hard, and the stones"}},
    {"glyphs reaching back and a trailing space", {"jfj quiet fjords, ", "y"}},
    {"a line far wider than the first room it is given",
     {"a long line of small words that keeps on going right across the card and off it"}},
    // Each letter typed can move those before it, and joins to them.
    {"a right-to-left name among Latin", {"Ali (\u05e9\u05e8\u05d4) \u0623\u062d\u0645\u062f"}},
    // Letters from taller fonts, first below the line's own, then above it.
    {"letters from other fonts", {"Ana \u0938\u0941\u0928\u0940\u0932 \u674e\u5c0f \u00c9\u00e7"}},
};

TEST_F(TextCacheTest, TypingKeepsOneImagePerLine) {
    for (const Passage& passage : kPassages) {
        SCOPED_TRACE(passage.m_what);
        SdlDrawer drawer(m_renderer);
        const size_t total = Characters(passage.m_lines);
        size_t most = 0;
        for (size_t typed = 1; typed <= total; ++typed) {
            drawer.Draw(Typed(passage.m_lines, typed), false);
            most = std::max(most, drawer.TextStats().m_entries);
        }
        EXPECT_LE(most, passage.m_lines.size());
        EXPECT_LT(drawer.TextStats().m_texturesMade, total);
    }
}

TEST_F(TextCacheTest, ATypedPassageLooksAsIfDrawnWhole) {
    for (const Passage& passage : kPassages) {
        SCOPED_TRACE(passage.m_what);
        const size_t total = Characters(passage.m_lines);
        SdlDrawer typing(m_renderer);
        for (size_t typed = 1; typed <= total; ++typed) {
            typing.Draw(Typed(passage.m_lines, typed), false);
        }
        typing.Draw(Typed(passage.m_lines, total), true);
        const std::vector<uint32_t> typed = Pixels();

        SdlDrawer whole(m_renderer);
        whole.Draw(Typed(passage.m_lines, total), true);
        const std::vector<uint32_t> drawn = Pixels();
        EXPECT_TRUE(typed == drawn);
        EXPECT_NE(std::count(drawn.begin(), drawn.end(), drawn.front()),
                  static_cast<long>(drawn.size()))
            << "no text drew";
    }
}

}  // namespace
}  // namespace engine
