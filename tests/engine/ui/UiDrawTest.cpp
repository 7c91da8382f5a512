/*
 * Builds small UI scenes and checks the draw commands and layout numbers that come out of them.
 * The tests put panels or a text under one or more canvases, set a window size and read back the
 * commands, whose order, colours, rectangles and clips are then compared with worked-out values.
 * Sizes are given in reference units, and a 540 x 960 window halves them, so the expected pixels
 * are half the numbers used to build the scene. The text tests also ask the text itself for its
 * preferred height and its laid-out runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "UiScene.h"
#include "engine/platform/Fonts.h"
#include "engine/render/FontNames.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace {

using engine::Color;
using engine::DrawCommand;
using engine::GameObject;
using engine::Rect;
using engine::Screen;

// Each panel in a scene is told apart by its colour alone, so a list of command colours shows
// which panels were drawn and in what order.
constexpr Color kRed = Color::FromBytes(255, 0, 0);
constexpr Color kGreen = Color::FromBytes(0, 255, 0);
constexpr Color kBlue = Color::FromBytes(0, 0, 255);
constexpr Color kGrey = Color::FromBytes(128, 128, 128);

class UiDrawTest : public testsupport::UiTest {
protected:
    // The anchor is the middle of the parent, so position_ is an offset from there, with positive
    // y going up. The image comes back so that a test can change it further or hang children under
    // it.
    engine::Image* Panel(GameObject& parent_, Color color_, engine::Vec2 position_ = {},
                         engine::Vec2 size_ = {600, 400}) {
        engine::Image* image = MakePanel(parent_, "panel", {0.5f, 0.5f}, size_, position_);
        image->m_color = color_;
        return image;
    }

    // The box is 1000 units wide and centred, so on a canvas 1080 units across its left edge lies
    // at 40, which is 20 pixels in a 540 pixel window.
    engine::Text* MakeText(GameObject& parent_, const std::string& text_) {
        auto* text =
            MakeRect(parent_, "text", {0.5f, 0.5f}, {1000, 400}).AddComponent<engine::Text>();
        text->m_fontSize = 40.0f;
        text->SetText(text_);
        return text;
    }

    // Draws again on every call and returns copies, so a list taken before a text change can still
    // be compared with one taken after it.
    std::vector<DrawCommand> Commands(DrawCommand::Kind kind_) const {
        std::vector<DrawCommand> out;
        for (const DrawCommand& c : Draw().m_commands) {
            if (c.m_kind == kind_) {
                out.push_back(c);
            }
        }
        return out;
    }
};

TEST_F(UiDrawTest, CanvasesDrawBySortOrderAndGraphicsInHierarchyOrder) {
    GameObject& high = MakeCanvas(2);  // made first, drawn last
    Panel(high, kRed);

    GameObject& low = MakeCanvas(0);
    engine::Image* parent = Panel(low, kGreen);
    parent->m_shadow = 10.0f;
    Panel(parent->GetGameObject(), kBlue);
    Panel(low, kGrey);
    // This panel and the next are hidden in two different ways, one through its object and one
    // through the component; neither may leave a command.
    Panel(low, kRed)->GetGameObject().SetActive(false);
    Panel(low, kRed)->SetEnabled(false);
    Panel(low, Color::Clear());  // invisible blockers draw nothing

    GameObject& hidden = MakeCanvas(5);
    Panel(hidden, kRed);
    // Sort order 5 would put this canvas on top of both others, so a panel of it that slipped
    // through would show up as a second red at the end.
    hidden.GetComponent<engine::Canvas>()->SetEnabled(false);

    Screen::SetSize(540, 960);
    const std::vector<DrawCommand> commands = Draw().m_commands;
    std::vector<Color> colors;
    for (const DrawCommand& c : commands) {
        colors.push_back(c.m_color);
    }
    // Within the low canvas a child follows its parent and comes before the parent's next sibling,
    // hence blue before grey. The one red is the panel of the canvas with order 2; exactly four
    // colours also proves that the hidden and clear panels added nothing.
    EXPECT_EQ(colors, (std::vector<Color>{kGreen, kBlue, kGrey, kRed}));
    ASSERT_FALSE(commands.empty());
    // Sizes given in reference units reach the window scaled; corners round by 4 % of the width.
    EXPECT_EQ(commands[0].m_kind, DrawCommand::Kind::RoundedRect);
    // The window's middle is (270, 480) and the panel is 300 x 200 there, so its top left corner
    // is 270 - 150 = 120 and 480 - 100 = 380.
    EXPECT_EQ(commands[0].m_dest, (Rect{120, 380, 300, 200}));
    // 4 % of 600 is 24 reference units, which makes 12 pixels at half scale.
    EXPECT_FLOAT_EQ(commands[0].m_cornerRadius, 600 * 0.04f * 0.5f);
    EXPECT_FLOAT_EQ(commands[0].m_shadow, 5.0f);
}

TEST_F(UiDrawTest, ScrollViewportClipsItsContentOnly) {
    GameObject& canvas = MakeCanvas();
    engine::Image* view = Panel(canvas, kGrey);  // x 240..840, y 760..1160
    auto* scroll = view->GetGameObject().AddComponent<engine::ScrollRect>();
    GameObject& content = MakeRect(view->GetGameObject(), "content", {0.5f, 0.5f}, {600, 400});
    scroll->m_content = content.GetComponent<engine::RectTransform>();
    Panel(content, kGreen, {0, 150}, {200, 200});  // straddles the top edge
    Panel(content, kBlue, {0, 700}, {200, 200});   // wholly outside: culled
    Panel(canvas, kRed, {0, 700}, {200, 200});     // not in the scroll view
    Tick();

    Screen::SetSize(540, 960);
    const std::vector<DrawCommand> commands = Draw().m_commands;
    // Grey, green and red remain. Blue and red have the same offset and size, so only blue's place
    // inside the scroll view can account for its being dropped.
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_FALSE(commands[0].m_clipped);  // the viewport's own graphic
    EXPECT_EQ(commands[1].m_color, kGreen);
    EXPECT_TRUE(commands[1].m_clipped);
    // The clip is the whole viewport in window pixels, not the part of it that the green panel
    // covers.
    EXPECT_EQ(commands[1].m_clip, (Rect{120, 380, 300, 200}));
    EXPECT_EQ(commands[2].m_color, kRed);
    EXPECT_FALSE(commands[2].m_clipped);
}

TEST_F(UiDrawTest, TextEmitsARunPerStyleAndSkipsClearRunsInPlace) {
    GameObject& canvas = MakeCanvas();
    engine::Text* text = MakeText(canvas, "ab<color=#0000FF>cd</color><color=#FF0000>ef</color>");
    Screen::SetSize(540, 960);
    const std::vector<DrawCommand> shown = Commands(DrawCommand::Kind::Text);
    // One run for the untagged "ab" and one for each colour tag.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].m_text, "ab");
    EXPECT_EQ(shown[1].m_color, kBlue);
    EXPECT_EQ(shown[0].m_font, engine::kDefaultFont);
    EXPECT_FLOAT_EQ(shown[0].m_fontSize, 20.0f);  // 40 reference units at half scale
    EXPECT_FLOAT_EQ(shown[0].m_dest.x, 20.0f);    // the text box's left edge in the window
    // Runs on one line join without a gap: each starts where the one before it ends.
    EXPECT_FLOAT_EQ(shown[1].m_dest.x, shown[0].m_dest.x + shown[0].m_dest.width);

    text->SetText("ab<color=#0000FF00>cd</color><color=#FF0000>ef</color>");
    const std::vector<DrawCommand> typed = Commands(DrawCommand::Kind::Text);
    // The last two digits of the tag are now an alpha of zero. "cd" gives no command but still
    // takes up its width, which is what keeps "ef" from sliding left.
    ASSERT_EQ(typed.size(), 2u);
    EXPECT_EQ(typed[0].m_dest, shown[0].m_dest);
    EXPECT_EQ(typed[1].m_text, "ef");
    EXPECT_EQ(typed[1].m_dest, shown[2].m_dest);  // "ef" stays where it was

    // Size tags are reference units too, so they scale with the window.
    text->SetText("a<size=96>b</size>");
    const std::vector<DrawCommand> sized = Commands(DrawCommand::Kind::Text);
    ASSERT_EQ(sized.size(), 2u);
    EXPECT_FLOAT_EQ(sized[1].m_fontSize, 48.0f);

    // A fade of the whole text reaches tagged runs as well.
    text->m_color.a = 0.0f;
    EXPECT_TRUE(Commands(DrawCommand::Kind::Text).empty());
}

TEST_F(UiDrawTest, PreferredHeightIsInReferenceUnitsAtAnyWindowSize) {
    GameObject& canvas = MakeCanvas();
    engine::Text* text = MakeText(canvas, "one\ntwo\nthree");
    text->m_fitHeight = true;
    // The text has two line breaks and a 1000 unit box, so it takes three lines at the 40 unit
    // size MakeText sets.
    const float lines = 3.0f * engine::GetFontMetrics(engine::kDefaultFont).LineHeight(40.0f);
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{1080, 1920}, {540, 960}}) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        Screen::SetSize(w, h);
        EXPECT_NEAR(text->PreferredHeight(), lines, 0.5f);
        Tick();  // the UI pass fits the rect to it
        // The box was made 400 units high, so a match here means that the fit has really replaced
        // that height.
        EXPECT_NEAR(
            text->GetGameObject().GetComponent<engine::RectTransform>()->LayoutRect().height,
            text->PreferredHeight(), 1e-3f);
    }
}

// A line limit sets a text that would take more lines smaller, never below the smallest size
// allowed, and leaves one that fits as it is.
TEST_F(UiDrawTest, ALineLimitShrinksTheTextDownToItsSmallestSize) {
    // One text with its limits and the layout expected of it; sizes are in reference units.
    struct Case {
        const char* m_text;
        int m_maxLines;
        float m_minSize;
        int m_lines;  // laid out
        bool m_smaller;
        bool m_atMin;
    };
    // The table keeps only the pointer from c_str(), so this string has to outlive it.
    const std::string words = "snow ice slush stone grass lichen willow birch";
    // Shrinking can undo wrapping but not explicit breaks. The long text gets down to one line
    // before it reaches 10, while the last row goes all the way to 20 and still has three lines
    // against a limit of two.
    const Case cases[] = {
        {"one line", 2, 20.0f, 1, false, false},
        {"one\ntwo", 2, 20.0f, 2, false, false},
        {"one\ntwo\nthree", 0, 20.0f, 3, false, false},  // no limit
        {words.c_str(), 1, 10.0f, 1, true, false},
        {"one\ntwo\nthree", 2, 20.0f, 3, true, true},  // line breaks of its own: it overflows
    };
    GameObject& canvas = MakeCanvas();
    engine::Text* text = MakeText(canvas, "");
    // Narrowed from 1000 units so that the long text cannot fit on one line at size 40.
    text->GetGameObject().GetComponent<engine::RectTransform>()->m_sizeDelta = {300, 400};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_text);
        text->SetText(c.m_text);
        text->m_maxLines = c.m_maxLines;
        text->m_minFontSize = c.m_minSize;
        const engine::UiPlacement place = engine::RectTransform::PlacementOf(text->GetGameObject());
        const engine::TextLayout& layout = text->LayoutFor(place);
        EXPECT_EQ(layout.m_lineCount, c.m_lines);
        ASSERT_FALSE(layout.m_runs.empty());
        // Run sizes are in window pixels; dividing by the pixel scale brings them back to the
        // units of 40 and m_minSize.
        const float size = layout.m_runs.front().m_size / place.PixelScale();
        EXPECT_EQ(size < 40.0f - 1e-3f, c.m_smaller) << size;
        EXPECT_EQ(std::fabs(size - c.m_minSize) < 1e-3f, c.m_atMin) << size;
        EXPECT_GE(size, c.m_minSize - 1e-3f);
    }
}

}  // namespace
