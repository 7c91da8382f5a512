/*
 * Draws lists of commands through a headless platform and checks the pixels that come out. The
 * fixture builds the platform and its test art, and each shot goes through a saved image file and
 * back into memory. Some tests probe single pixels or measure ink, while others compare a whole
 * picture with a reference made another way: a full-size raster, a fresh platform, or a
 * single-threaded run. The platform and the draw list last for a whole test, so a second shot sees
 * whatever the first one left behind.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/platform/Fonts.h"
#include "engine/platform/Platform.h"
#include "engine/platform/sdl/ImageFile.h"
#include "engine/platform/sdl/ShapeRaster.h"
#include "engine/render/DrawList.h"
#include "engine/render/FontNames.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace engine {
namespace {

// The panel comparison clears its own renderer with these same three numbers, so the two must
// change together.
constexpr Color kClear = Color::FromBytes(20, 40, 90);
constexpr Color kRed = Color::FromBytes(230, 30, 30);
constexpr Color kGreen = Color::FromBytes(40, 200, 80);

// Alpha is not compared. The default tolerance of 0.04 is about 10 steps out of 255 on each
// channel, which allows for rounding but not for a different colour.
bool Near(Color a_, Color b_, float tolerance_ = 0.04f) {
    return std::fabs(a_.r - b_.r) <= tolerance_ && std::fabs(a_.g - b_.g) <= tolerance_ &&
           std::fabs(a_.b - b_.b) <= tolerance_;
}

DrawCommand Sprite(const std::string& path_, Rect dest_, Color color_ = Color::White()) {
    DrawCommand cmd;
    cmd.m_kind = DrawCommand::Kind::Sprite;
    cmd.m_sprite = path_;
    cmd.m_dest = dest_;
    cmd.m_color = color_;
    return cmd;
}

// The position is the top left of the line box, and the size of the rect stays zero because the
// text's extent follows from its font and size. The colour is left at the command's default.
DrawCommand Text(const std::string& text_, Vec2 at_, float size_) {
    DrawCommand cmd;
    cmd.m_kind = DrawCommand::Kind::Text;
    cmd.m_text = text_;
    cmd.m_font = kDefaultFont;
    cmd.m_fontSize = size_;
    cmd.m_dest = {at_.x, at_.y, 0, 0};
    return cmd;
}

// A headless backend drawing a 240 x 160 screen, with white and half-red-half-clear test art.
class HeadlessRenderTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Both pieces of art are plain white, so the colour seen on screen is the one the command
        // asks for. The second covers only the left half of its view box, which makes a flip
        // visible.
        m_white = m_dir.File("white.svg");
        std::ofstream(m_white) << "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 100 100'>"
                                  "<rect width='100' height='100' fill='#ffffff'/></svg>";
        m_leftHalf = m_dir.File("left.svg");
        std::ofstream(m_leftHalf)
            << "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 100 100'>"
               "<rect width='50' height='100' fill='#ffffff'/></svg>";
        PlatformOptions options;
        options.m_headless = true;
        options.m_width = 240;
        options.m_height = 160;
        m_platform = Platform::Create(options);
        ASSERT_NE(m_platform, nullptr);
        m_list.m_clearColor = kClear;
    }

    void TearDown() override {
        // The platform goes first, while the engine state set up before it still stands.
        m_platform.reset();
        EngineTest::TearDown();
    }

    // The request has to come before the frame is rendered, as a frame nobody asked for is not
    // kept. The list is left alone, so calling this again draws the same commands on the same
    // platform. Each shot overwrites the file of the last.
    RgbaImage Shoot() {
        m_platform->RequestScreenshot();
        m_platform->Render(m_list);
        const std::string path = m_dir.File("shot.png");
        RgbaImage image;
        EXPECT_TRUE(m_platform->SaveScreenshot(path));
        EXPECT_TRUE(LoadImageFile(path, image));
        return image;
    }

    testsupport::TempDir m_dir;
    std::string m_white;
    std::string m_leftHalf;
    std::unique_ptr<Platform> m_platform;
    DrawList m_list;
};

struct Probe {
    const char* m_what;
    int m_x;
    int m_y;
    Color m_expected;
};

TEST_F(HeadlessRenderTest, DrawsSpritesPanelsAndClipsAtTheScreenSize) {
    EXPECT_EQ(Screen::Width(), 240);
    EXPECT_EQ(Screen::Height(), 160);
    // Squashed: the square art must still fill the whole rect.
    m_list.m_commands.push_back(Sprite(m_white, {10, 10, 60, 30}, kRed));
    DrawCommand invisible = Sprite(m_white, {10, 60, 60, 30}, Color{1, 1, 1, 0});
    m_list.m_commands.push_back(invisible);
    // The art fills the left half of its rect, x 10 to 40. Flipped, it moves to 40 to 70, so x 60
    // turns green and x 20 stays clear.
    DrawCommand flipped = Sprite(m_leftHalf, {10, 100, 60, 40}, kGreen);
    flipped.m_flipX = true;
    m_list.m_commands.push_back(flipped);
    DrawCommand panel;
    panel.m_kind = DrawCommand::Kind::RoundedRect;
    panel.m_dest = {100, 20, 80, 80};
    panel.m_cornerRadius = 25;
    panel.m_color = kGreen;
    m_list.m_commands.push_back(panel);
    DrawCommand clipped = Sprite(m_white, {190, 20, 40, 40}, kRed);
    clipped.m_clipped = true;
    // The clip covers x 190 to 210 while the sprite runs on to 230, so a probe at 225 would be red
    // if the clip were ignored.
    clipped.m_clip = {190, 20, 20, 40};
    m_list.m_commands.push_back(clipped);

    const RgbaImage image = Shoot();
    ASSERT_EQ(image.m_width, 240);
    ASSERT_EQ(image.m_height, 160);
    // The points are chosen to tell right from nearly right. Square art that kept its shape would
    // cover only x 25 to 55 of the first rect, so the probe at 67, 12 needs it squashed. The
    // panel's corner circle is centred on 125, 45 with radius 25, and the probe at 102, 22 lies
    // about 32 away, outside it.
    const Probe probes[] = {
        {"corner", 0, 0, kClear},
        {"squashed sprite middle", 40, 25, kRed},
        {"squashed sprite near its edge", 67, 12, kRed},
        {"alpha 0 draws nothing", 40, 75, kClear},
        {"flipped art shows on the right", 60, 120, kGreen},
        {"flipped art leaves the left", 20, 120, kClear},
        {"panel middle", 140, 60, kGreen},
        {"panel rounded corner", 102, 22, kClear},
        {"panel straight edge", 101, 60, kGreen},
        {"inside the clip", 195, 40, kRed},
        {"outside the clip", 225, 40, kClear},
    };
    for (const Probe& p : probes) {
        EXPECT_TRUE(Near(image.At(p.m_x, p.m_y), p.m_expected)) << p.m_what;
    }
}

TEST_F(HeadlessRenderTest, ShadowFallsBelowAPanel) {
    DrawCommand panel;
    panel.m_kind = DrawCommand::Kind::RoundedRect;
    panel.m_dest = {60, 40, 120, 60};
    panel.m_cornerRadius = 10;
    panel.m_shadow = 12;
    panel.m_color = Color::White();
    // With a white panel on a white ground, the shadow is the only thing that can darken a pixel.
    m_list.m_clearColor = Color::White();
    m_list.m_commands.push_back(panel);
    const RgbaImage image = Shoot();
    // The panel spans y 40 to 100, so both probes sit 4 pixels outside it. Were the shadow
    // centred, they would match; the lower one has to be darker.
    const float below = image.At(120, 104).r;
    const float above = image.At(120, 36).r;
    EXPECT_LT(below, 0.95f);
    EXPECT_GT(above, below);
    EXPECT_TRUE(Near(image.At(120, 70), Color::White()));
}

// A panel is drawn from a small image of its corners and edges, its middle stretched; it must
// come out as its whole image drawn at once would, at any size, corner and shadow.
TEST_F(HeadlessRenderTest, PanelsOfAnySizeDrawAsTheirWholeImage) {
    // The sizes push the stretched middle to its limits. At 220 x 18 with radius 8, the corners
    // take 16 of the 18 rows and leave 2 between them, and the 180 x 100 case has a shadow but
    // square corners.
    const struct {
        int m_w;
        int m_h;
        float m_radius;
        float m_shadow;
    } cases[] = {
        {12, 10, 4, 0},    {200, 120, 25, 0}, {220, 18, 8, 6},  {30, 130, 12, 12},
        {180, 100, 0, 20}, {170, 90, 40, 12}, {90, 140, 14, 3}, {201, 121, 9, 9},
    };
    const Color colour{0.9f, 0.6f, 0.2f, 0.75f};
    for (const auto& c : cases) {
        // Integer division keeps the panel on whole pixels: a width of 201 gives 19, not 19.5.
        // Both drawings then start at the same place.
        const int x = (240 - c.m_w) / 2;
        const int y = (160 - c.m_h) / 2;
        DrawCommand panel;
        panel.m_kind = DrawCommand::Kind::RoundedRect;
        panel.m_dest = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(c.m_w),
                        static_cast<float>(c.m_h)};
        panel.m_cornerRadius = c.m_radius;
        panel.m_shadow = c.m_shadow;
        panel.m_color = colour;
        m_list.m_commands = {panel};
        const RgbaImage drawn = Shoot();

        // The whole image, blended as the window blends.
        SDL_Surface* target =
            SDL_CreateRGBSurfaceWithFormat(0, 240, 160, 32, SDL_PIXELFORMAT_RGB888);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
        ASSERT_NE(renderer, nullptr);
        SDL_SetRenderDrawColor(renderer, 20, 40, 90, 255);
        SDL_RenderClear(renderer);
        // This raster has the panel's full size, so nothing in it is stretched when it is copied.
        ShapeImage whole = RasterRoundedRect(c.m_w, c.m_h, c.m_radius, c.m_shadow);
        ASSERT_TRUE(whole.m_surface);
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, whole.m_surface.get());
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        // The command's colour in bytes: 0.9, 0.6 and 0.2 of 255 round to 230, 153 and 51, and the
        // alpha of 0.75 below gives 191. Changing the colour above means changing these too.
        SDL_SetTextureColorMod(texture, 230, 153, 51);
        SDL_SetTextureAlphaMod(texture, 191);
        // The surface has a margin around the panel, so it is placed that much up and to the left
        // to bring the panel itself to x, y.
        const SDL_Rect at{x - whole.m_pad, y - whole.m_pad, whole.m_surface->w, whole.m_surface->h};
        SDL_RenderCopy(renderer, texture, nullptr, &at);
        int worst = 0;
        for (int py = 0; py < 160; ++py) {
            for (int px = 0; px < 240; ++px) {
                uint8_t r = 0;
                uint8_t g = 0;
                uint8_t b = 0;
                const Uint32 pixel =
                    static_cast<const Uint32*>(target->pixels)[py * target->pitch / 4 + px];
                // The pitch counts bytes, hence the division by 4 to step in 32-bit pixels. The
                // format's own masks then pick out the channels, whatever their order in memory.
                SDL_GetRGB(pixel, target->format, &r, &g, &b);
                // The loaded image has four bytes to a pixel and no padding between rows, so pixel
                // 2 of row 1 starts at byte (240 + 2) * 4 = 968.
                const uint8_t* got = &drawn.m_pixels[(static_cast<size_t>(py) * 240 + px) * 4];
                worst = std::max(
                    {worst, std::abs(got[0] - r), std::abs(got[1] - g), std::abs(got[2] - b)});
            }
        }
        // A level apart at most, where the shadow's arithmetic rounds the other way.
        EXPECT_LE(worst, 1) << c.m_w << "x" << c.m_h << " r" << c.m_radius << " s" << c.m_shadow;
        // The texture belongs to the renderer and the renderer draws into the surface, so they are
        // released in that order.
        SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
    }
}

// The text's ink must end where the layout's advances say, so coloured runs meet without gaps
// or overlaps: no kerning, no shaping.
TEST_F(HeadlessRenderTest, TextInkSpansTheLaidOutAdvances) {
    // Pairs such as AV are ones that kerning pulls together. With kerning on, the ink would end
    // well short of the summed advances.
    const std::string text = "AVAVAVAVWi";
    const float size = 24.0f;
    m_list.m_clearColor = Color::Black();
    m_list.m_commands.push_back(Text(text, {10, 40}, size));
    const RgbaImage image = Shoot();

    const FontMetrics& metrics = GetFontMetrics(kDefaultFont);
    float width = 0;
    for (char ch : text) {
        width += metrics.Advance(static_cast<char32_t>(ch), size);
    }
    // The bounds start inside out, so the first inked pixel sets them all, and a right edge still
    // at -1 means that nothing was drawn.
    int left = image.m_width;
    int right = -1;
    int top = image.m_height;
    for (int y = 0; y < image.m_height; ++y) {
        for (int x = 0; x < image.m_width; ++x) {
            // Only pixels brighter than half count, which leaves out the faint fringe of smoothed
            // edges.
            if (image.At(x, y).r > 0.5f) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
            }
        }
    }
    ASSERT_GE(right, 0) << "no text was drawn";
    // A few pixels of slack allow for the space a glyph leaves at its sides within its advance.
    EXPECT_NEAR(left, 10, 3);
    EXPECT_NEAR(right, 10 + width, 4);
    // Capitals rise to about the cap height under the line box's top.
    EXPECT_GT(top, 40);
    EXPECT_LT(top, 40 + metrics.Ascent(size));
}

TEST_F(HeadlessRenderTest, InvisibleTextAndMissingArtDrawNothingAndWarnOnce) {
    SetLogCapture(true);
    DrawCommand hidden = Text("Hidden", {10, 40}, 30);
    hidden.m_color = Color::Clear();
    m_list.m_commands.push_back(hidden);
    // The same missing file is asked for at two sizes, so a warning given per size rather than per
    // file would show as an extra line.
    m_list.m_commands.push_back(Sprite(m_dir.File("missing.svg"), {100, 40, 50, 50}));
    m_list.m_commands.push_back(Sprite(m_dir.File("missing.svg"), {160, 40, 60, 60}));
    const std::string broken = m_dir.File("broken.svg");
    std::ofstream(broken) << "this is not svg";
    m_list.m_commands.push_back(Sprite(broken, {100, 100, 40, 40}));
    // The first shot gives the warnings, and the second must add none.
    Shoot();
    const RgbaImage image = Shoot();
    // Every third pixel is enough, since the smallest thing that could wrongly appear is 40 pixels
    // across or a line of size 30 text.
    for (int y = 0; y < image.m_height; y += 3) {
        for (int x = 0; x < image.m_width; x += 3) {
            ASSERT_TRUE(Near(image.At(x, y), kClear)) << x << "," << y;
        }
    }
    const std::string log(CapturedLog());
    // Two lines in all: one for the missing file and one for the broken one, over two frames and
    // three bad sprites.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;
    EXPECT_NE(log.find("missing.svg"), std::string::npos);
    EXPECT_NE(log.find("broken.svg"), std::string::npos);
}

TEST_F(HeadlessRenderTest, ScreenshotNeedsAKeptFrame) {
    SetLogCapture(true);
    m_platform->Render(m_list);  // not asked for: nothing kept
    EXPECT_FALSE(m_platform->SaveScreenshot(m_dir.File("none.png")));
    EXPECT_NE(CapturedLog().find("no screenshot"), std::string::npos);

    m_platform->RequestScreenshot();
    m_platform->Render(m_list);
    // Saving fails because the folder does not exist. The kept frame has to survive that, as the
    // next line saves it without rendering again.
    EXPECT_FALSE(m_platform->SaveScreenshot(m_dir.File("no/such/folder/shot.png")));
    EXPECT_TRUE(m_platform->SaveScreenshot(m_dir.File("shot.png")));
}

TEST_F(HeadlessRenderTest, FollowsTheScreenSize) {
    // The platform was made at 240 x 160 and is not made again, so the new size has to be picked
    // up by the next frame.
    Screen::SetSize(64, 48);
    const RgbaImage image = Shoot();
    EXPECT_EQ(image.m_width, 64);
    EXPECT_EQ(image.m_height, 48);
    EXPECT_TRUE(Near(image.At(63, 47), kClear));
}

// Frames whose still commands are drawn over a kept layer of them; every frame must still match
// the same list drawn whole, also when a held command changes or goes, and when a moving one
// comes under a still one drawn after it.
TEST_F(HeadlessRenderTest, FramesOverAKeptLayerMatchFramesDrawnWhole) {
    std::vector<DrawCommand> still;
    for (int i = 0; i < 6; ++i) {
        // The sprites are 40 wide but only 30 apart, so neighbours overlap by 10. At alpha 0.8, a
        // sprite blended twice or in another order would change those strips.
        still.push_back(Sprite(m_leftHalf, {10.0f + 30.0f * i, 20, 40, 40},
                               Color{1.0f, 1.0f - 0.1f * i, 0.3f, 0.8f}));
    }
    // Builds the list for one step from scratch, so it depends on the step number alone and both
    // platforms can be given the same frame.
    auto frame = [&](int step_) {
        DrawList list;
        list.m_clearColor = kClear;
        list.m_commands = still;
        if (step_ >= 10) {
            list.m_commands[2].m_color = kGreen;  // a held command changes
        }
        if (step_ >= 12) {
            // The erase comes before the moving commands are added, so index 4 is one of the still
            // sprites. Everything after it moves up one place in the list.
            list.m_commands.erase(list.m_commands.begin() + 4);  // and one goes
        }
        // At steps 0 to 4 this sprite is wholly off the left of the screen. At step 5 it covers x
        // -10 to 20 and starts passing over the still sprites, and at step 7 its right edge is at
        // 60, where the bar begins.
        list.m_commands.push_back(Sprite(m_white, {-110.0f + 20.0f * step_, 45, 30, 30}, kRed));
        DrawCommand turning = Sprite(m_leftHalf, {150, 95.0f + 3.0f * step_, 40, 20}, kGreen);
        turning.m_rotation = 20.0f * step_;
        list.m_commands.push_back(turning);
        list.m_commands.push_back(Text("moves", {20.0f + step_, 120}, 24.0f));
        // Still things drawn over the moving ones: a bar with a shadow that the red sprite
        // reaches from the eighth frame, and a label the turning one passes.
        DrawCommand bar;
        bar.m_kind = DrawCommand::Kind::RoundedRect;
        bar.m_dest = {60, 40, 100, 20};
        bar.m_cornerRadius = 6.0f;
        bar.m_shadow = 4.0f;
        bar.m_color = Color{0.2f, 0.3f, 0.4f, 0.7f};
        list.m_commands.push_back(bar);
        list.m_commands.push_back(Text("still", {170, 130}, 20.0f));
        return list;
    };
    for (int step = 0; step < 15; ++step) {
        m_list = frame(step);
        // This platform lives through all 15 steps and so carries along what it kept from earlier
        // frames.
        const RgbaImage layered = Shoot();
        PlatformOptions options;
        options.m_headless = true;
        options.m_width = 240;
        options.m_height = 160;
        // A new platform for each step has no earlier frame to build on, so it has to draw the
        // whole list.
        std::unique_ptr<Platform> fresh = Platform::Create(options);
        fresh->RequestScreenshot();
        fresh->Render(m_list);
        const std::string path = m_dir.File("whole.png");
        ASSERT_TRUE(fresh->SaveScreenshot(path));
        RgbaImage whole;
        ASSERT_TRUE(LoadImageFile(path, whole));
        ASSERT_EQ(layered.m_pixels.size(), whole.m_pixels.size());
        // The match must be exact, with no tolerance for rounding.
        EXPECT_TRUE(layered.m_pixels == whole.m_pixels) << "frame " << step;
    }
}

// The first frame's art is rasterised on several threads, or read from disk; it must come out
// exactly as when drawn one sprite after another, whatever sizes and shapes the frame asks for.
TEST_F(HeadlessRenderTest, ArtFromThreadsOrKeptOnDiskMatchesArtRasterisedInTurn) {
    const std::string wide = m_dir.File("wide.svg");
    std::ofstream(wide) << "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 200 100'>"
                           "<ellipse cx='100' cy='50' rx='90' ry='40' fill='#3080f0'/>"
                           "<path d='M10 90 L100 5 L190 90 Z' fill='#f0c020' opacity='0.7'/></svg>";
    const std::string tall = m_dir.File("tall.svg");
    std::ofstream(tall) << "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 60 140'>"
                           "<defs><linearGradient id='g'><stop offset='0' stop-color='#fff'/>"
                           "<stop offset='1' stop-color='#a02040'/></linearGradient></defs>"
                           "<rect x='5' y='5' width='50' height='130' rx='20' fill='url(#g)'/>"
                           "</svg>";
    // The markup breaks off inside a tag, so the file exists but cannot be parsed.
    const std::string broken = m_dir.File("broken.svg");
    std::ofstream(broken) << "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'><rect";
    struct Case {
        const char* m_what;
        std::vector<DrawCommand> m_commands;
        // Two blank pictures would also be equal, so this pixel proves that art was really drawn.
        // In the second case 215, 135 is the middle of the white sprite, which spans 200 to 230 by
        // 120 to 150.
        int m_artX;  // a pixel the art covers
        int m_artY;
    };
    const Case cases[] = {
        {"one size of each art",
         {Sprite(wide, {5, 5, 100, 50}), Sprite(tall, {120, 5, 30, 70}),
          Sprite(m_leftHalf, {160, 10, 60, 60}, kGreen)},
         55,
         30},
        {"each art at several sizes, squashed and stretched",
         {Sprite(wide, {5, 5, 100, 50}), Sprite(wide, {5, 60, 41, 60}),
          Sprite(wide, {50, 60, 90, 7}), Sprite(wide, {110, 120, 20, 11}),
          Sprite(tall, {150, 5, 9, 90}), Sprite(tall, {170, 5, 60, 60}),
          Sprite(tall, {120, 100, 31, 37}), Sprite(m_white, {200, 120, 30, 30}, kRed),
          Sprite(wide, {5, 5, 100, 50}, kGreen)},
         215,
         135},
        {"broken art beside good art",
         {Sprite(broken, {0, 0, 80, 80}), Sprite(wide, {90, 10, 120, 60}),
          Sprite(broken, {100, 100, 40, 40}), Sprite(tall, {20, 90, 20, 50})},
         150,
         40},
    };
    // Every call makes a new platform, so art held in memory by the last run cannot stand in for
    // rasterising or reading it again. The thread count is set before the platform is made.
    auto shoot = [&](const std::vector<DrawCommand>& commands_, int threads_) {
        Platform::SetRasterThreads(threads_);
        m_platform.reset();
        PlatformOptions options;
        options.m_headless = true;
        options.m_width = 240;
        options.m_height = 160;
        m_platform = Platform::Create(options);
        m_list.m_commands = commands_;
        return Shoot();
    };
    // Kept art on disk, first written, then read back, then damaged, must show the same.
    const std::string kept = m_dir.File("kept");
    // Writes 64 bytes into the middle of every kept entry without emptying the file. The folder
    // must already exist, which the shots before it see to.
    auto damage = [&kept] {
        for (const auto& entry : std::filesystem::directory_iterator(kept)) {
            const auto size = static_cast<std::streamoff>(std::filesystem::file_size(entry));
            std::fstream file(entry.path(), std::ios::binary | std::ios::in | std::ios::out);
            file.seekp(size / 2);
            file << std::string(64, '\xff');
        }
    };
    for (const Case& c : cases) {
        // Entries left by the case before would turn the first kept run into a read instead of a
        // write.
        std::filesystem::remove_all(kept);
        // One thread rasterises the art in turn, and this picture is the reference for the four
        // that follow.
        const RgbaImage inTurn = shoot(c.m_commands, 1);
        const RgbaImage shared = shoot(c.m_commands, 4);
        Platform::SetArtCacheFolder(kept);
        const RgbaImage written = shoot(c.m_commands, 4);
        // Same commands and same folder as the run before, so the art can now come from disk.
        const RgbaImage read = shoot(c.m_commands, 4);
        damage();
        const RgbaImage damaged = shoot(c.m_commands, 4);
        // Both settings are static and outlive the platform, so they are put back before the first
        // check that could leave the test early.
        Platform::SetArtCacheFolder("");
        Platform::SetRasterThreads(0);
        EXPECT_TRUE(inTurn.m_pixels == written.m_pixels) << c.m_what << ": kept";
        EXPECT_TRUE(inTurn.m_pixels == read.m_pixels) << c.m_what << ": read back";
        EXPECT_TRUE(inTurn.m_pixels == damaged.m_pixels) << c.m_what << ": damaged";
        // A size mismatch stops here, before the pixel probe further down reads from the picture.
        ASSERT_EQ(inTurn.m_pixels.size(), shared.m_pixels.size()) << c.m_what;
        EXPECT_TRUE(inTurn.m_pixels == shared.m_pixels) << c.m_what;
        EXPECT_FALSE(Near(shared.At(c.m_artX, c.m_artY), kClear)) << c.m_what << ": no art drawn";
    }
}

}  // namespace
}  // namespace engine
