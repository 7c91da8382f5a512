/*
 * Tests the rich text pipeline in three stages: UTF-8 decoding and encoding, parsing of colour and
 * size tags into styled runs, and layout of those runs into positioned lines. The layout tests
 * feed the parser's output straight into the layout with a fake font whose advances are round
 * numbers, so expected positions can be worked out by hand and compared exactly. Helpers turn a
 * layout back into lines or single glyph positions. The glyph view ignores how text is divided
 * into runs, which lets differently tagged versions of one text be compared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/ui/RichText.h"
#include "engine/ui/RichTextLayout.h"

namespace engine {
namespace {

// The base style for text outside tags. The line arithmetic in the layout tests depends on this
// size.
constexpr float kSize = 20.0f;
constexpr Color kBase = Color::White();
constexpr Color kRed = Color::FromBytes(255, 0, 0);
constexpr Color kBlue = Color::FromBytes(0, 0, 255);

// Every glyph as wide as half its size; at size 20: advance 10, line height 25, ascent 15.
class FixedMetrics : public FontMetrics {
public:
    // The character is ignored, so widths depend on count and size alone. At size 40 the advance
    // is 20, the line height 50 and the ascent 30.
    float Advance(char32_t, float size_) const override { return size_ * 0.5f; }
    float LineHeight(float size_) const override { return size_ * 1.25f; }
    float Ascent(float size_) const override { return size_ * 0.75f; }
};

// Mirrors a parsed run but holds UTF-8, so that the tables can use ordinary string literals.
struct ExpectedRun {
    std::string m_text;
    Color m_color;
    float m_size;
};

std::string Utf8(const std::u32string& text_) {
    return Utf32ToUtf8(text_);
}

struct ParseCase {
    const char* m_input;
    std::vector<ExpectedRun> m_runs;
};

// A tag that can't be read, or a closing tag with nothing open, stays in the text as typed. Runs
// are split by resulting style and not by tag: "same" in white joins " style" because white is
// also the base colour, and a tag pair around nothing yields no run.
TEST(RichTextParse, ReadsTagsAndShowsMalformedOnesLiterally) {
    const std::vector<ParseCase> cases = {
        {"<color=#FF0000>red</color>", {{"red", kRed, kSize}}},
        {"<color=#00ff0080>x</color>", {{"x", Color::FromBytes(0, 255, 0, 128), kSize}}},
        {"<color=#aBcDeF>x</color>y",
         {{"x", Color::FromBytes(0xAB, 0xCD, 0xEF), kSize}, {"y", kBase, kSize}}},
        {"<size=12.5>x</size><size=30>y</size>", {{"x", kBase, 12.5f}, {"y", kBase, 30.0f}}},
        {"a<color=#FF0000>b<size=30>c<color=#0000FF>d</color>e</size>f</color>g",
         {{"a", kBase, kSize},
          {"b", kRed, kSize},
          {"c", kRed, 30.0f},
          {"d", kBlue, 30.0f},
          {"e", kRed, 30.0f},
          {"f", kRed, kSize},
          {"g", kBase, kSize}}},
        // Colour and size keep their own stacks, so interleaved tags still restore each.
        {"<color=#FF0000><size=30>a</color>b</size>c",
         {{"a", kRed, 30.0f}, {"b", kBase, 30.0f}, {"c", kBase, kSize}}},
        {"<color=#FF0000>left open", {{"left open", kRed, kSize}}},
        {"<color=#FFFFFF>same</color> style", {{"same style", kBase, kSize}}},
        {"<color=#12>x", {{"<color=#12>x", kBase, kSize}}},
        {"<color=#1234567>x", {{"<color=#1234567>x", kBase, kSize}}},
        {"<color=#12345G>x", {{"<color=#12345G>x", kBase, kSize}}},
        {"<color=#FF0000 x", {{"<color=#FF0000 x", kBase, kSize}}},
        {"<colour=#ffffff>x", {{"<colour=#ffffff>x", kBase, kSize}}},
        {"<color=red>x", {{"<color=red>x", kBase, kSize}}},
        {"<size=>x", {{"<size=>x", kBase, kSize}}},
        {"<size=1.2.3>x", {{"<size=1.2.3>x", kBase, kSize}}},
        {"<size=-4>x", {{"<size=-4>x", kBase, kSize}}},
        {"<b>x</b>", {{"<b>x</b>", kBase, kSize}}},
        {"x</color></size>", {{"x</color></size>", kBase, kSize}}},
        {"a < b <", {{"a < b <", kBase, kSize}}},
        {"<<color=#FF0000>x", {{"<", kBase, kSize}, {"x", kRed, kSize}}},
        {"<size=30>a</size></size>", {{"a", kBase, 30.0f}, {"</size>", kBase, kSize}}},
        {"<color=#FF0000></color>", {}},
        {"", {}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.m_input);
        const std::vector<TextRun> runs = ParseRichText(c.m_input, kBase, kSize);
        // Stops the test on a count mismatch, since the loop below indexes both vectors with one
        // counter.
        ASSERT_EQ(runs.size(), c.m_runs.size());
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(Utf8(runs[i].m_text), c.m_runs[i].m_text);
            EXPECT_EQ(runs[i].m_color, c.m_runs[i].m_color);
            EXPECT_EQ(runs[i].m_size, c.m_runs[i].m_size);
        }
    }
}

TEST(RichTextParse, PlainModeKeepsTagsAsText) {
    // Red is passed as the base colour, so the run's colour comes from that argument and not from
    // the tag, which stays in the text.
    const std::vector<TextRun> runs =
        ParseRichText("<color=#FF0000>x</color>", kRed, kSize, /*richText_=*/false);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(Utf8(runs[0].m_text), "<color=#FF0000>x</color>");
    EXPECT_EQ(runs[0].m_color, kRed);
}

// What counts as shown is what the parser keeps as text: malformed tags stay in, and fully
// transparent text stays too, because it still takes up room.
TEST(RichTextParse, StripKeepsOnlyWhatIsShown) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a<color=#FF0000>b</color>c", "abc"},
        {"<size=12>\xC3\xA9t\xC3\xA9</size>", "\xC3\xA9t\xC3\xA9"},
        {"x</color><size=>", "x</color><size=>"},
        {"line\n<color=#00000000>hidden</color>", "line\nhidden"},
    };
    for (const auto& [input, plain] : cases) {
        EXPECT_EQ(StripRichText(input), plain) << input;
    }
}

// The number of replacements matters. E2 82 is a valid start of a sequence, so the cut-off pair
// becomes one U+FFFD. C0 can't start any sequence, and A0 can't follow ED nor 90 follow F4, so
// there each byte is replaced on its own.
TEST(RichTextUtf, DecodesValidTextAndReplacesBadBytes) {
    const std::vector<std::pair<std::string, std::u32string>> cases = {
        {"a\xC3\xA9\xE2\x82\xAC\xF0\x90\x8D\x88", U"a\u00E9\u20AC\U00010348"},
        {"\xFF", U"\uFFFD"},
        {"a\xE2\x82!", U"a\uFFFD!"},                        // truncated sequence: one replacement
        {"\xC0\xAF", U"\uFFFD\uFFFD"},                      // overlong
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},            // encoded surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
        {"\x80x", U"\uFFFDx"},
        {"\xF0\x90\x8D", U"\uFFFD"},
    };
    for (const auto& [bytes, codepoints] : cases) {
        EXPECT_EQ(Utf8ToUtf32(bytes), codepoints);
    }
    EXPECT_EQ(Utf32ToUtf8(U"a\u00E9\u20AC\U00010348"), "a\xC3\xA9\xE2\x82\xAC\xF0\x90\x8D\x88");
    // Built from numbers because a string literal can't name a surrogate or a value past U+10FFFF.
    // Each of the two encodes as U+FFFD, which is EF BF BD in UTF-8.
    const std::u32string bad = {0xD800, 0x110000};
    EXPECT_EQ(Utf32ToUtf8(bad), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

class RichTextLayoutTest : public ::testing::Test {
protected:
    // Parses at base size 20 and lays out in one step, so tests can write tagged text directly.
    TextLayout Layout(const std::string& text_, LayoutOptions options_) const {
        return LayoutRichText(ParseRichText(text_, kBase, kSize), m_metrics, options_);
    }

    // The default height of 500 leaves ample room; with upper-left alignment, lines start at y = 0
    // whatever the height.
    static LayoutOptions Box(float width_, float height_ = 500.0f, bool wrap_ = true,
                             TextAlign align_ = TextAlign::UpperLeft) {
        LayoutOptions options;
        options.m_width = width_;
        options.m_height = height_;
        options.m_wrap = wrap_;
        options.m_align = align_;
        return options;
    }

    // The text of each line, for upper-left layouts of size-20 text only.
    static std::vector<std::string> Lines(const TextLayout& layout_) {
        // Sized from the line count and not from the runs, so an empty line, which has no run,
        // still shows up as "".
        std::vector<std::string> lines(static_cast<size_t>(layout_.m_lineCount));
        for (const PlacedGlyphRun& run : layout_.m_runs) {
            EXPECT_EQ(run.m_text.find(U'\n'), std::u32string::npos);
            const auto line = static_cast<size_t>(std::lround((run.m_baselineY - 15.0f) / 25.0f));
            EXPECT_LT(line, lines.size());
            // The check above doesn't stop the test, so this guard keeps a bad line index from
            // writing outside the vector.
            if (line < lines.size()) {
                // Appends, because a line with several styles arrives as several runs.
                lines[line] += Utf8(run.m_text);
            }
        }
        return lines;
    }

    // One character with its pen position. Equality is exact, so even a tiny shift counts as
    // movement.
    struct GlyphSpot {
        char32_t m_codepoint;
        float m_x;
        float m_baselineY;
        bool operator==(const GlyphSpot&) const = default;
        // Lets the test library print a readable position when two glyph lists differ.
        friend std::ostream& operator<<(std::ostream& out_, const GlyphSpot& spot_) {
            return out_ << "U+" << std::hex << static_cast<uint32_t>(spot_.m_codepoint) << std::dec
                        << " at (" << spot_.m_x << ", " << spot_.m_baselineY << ")";
        }
    };

    std::vector<GlyphSpot> Glyphs(const TextLayout& layout_) const {
        std::vector<GlyphSpot> spots;
        for (const PlacedGlyphRun& run : layout_.m_runs) {
            // Runs store only their starting x, so the pen is moved on by the same metrics the
            // layout used.
            float x = run.m_x;
            for (char32_t c : run.m_text) {
                spots.push_back({c, x, run.m_baselineY});
                x += m_metrics.Advance(c, run.m_size);
            }
        }
        return spots;
    }

    FixedMetrics m_metrics;
};

struct WrapCase {
    const char* m_text;
    float m_width;
    bool m_wrap;
    std::vector<std::string> m_lines;
};

// A line may fill the width exactly: "hello world" is 11 x 10 = 110 and fits in 110, but not in
// 100. Spaces at a wrap point vanish, while leading and inner ones stay. A word wider than the box
// starts on its own line and is then cut. A width of zero, below zero or NaN still places one
// character per line, so layout always moves forward.
TEST_F(RichTextLayoutTest, BreaksLines) {
    const std::vector<WrapCase> cases = {
        {"hello world foo", 110.0f, true, {"hello world", "foo"}},
        {"hello world foo", 100.0f, true, {"hello", "world foo"}},
        {"abcdefghij", 40.0f, true, {"abcd", "efgh", "ij"}},
        {"ab abcdefghij", 40.0f, true, {"ab", "abcd", "efgh", "ij"}},
        // A word split across runs still wraps as one word.
        {"xx ab<color=#FF0000>cd</color>", 50.0f, true, {"xx", "abcd"}},
        {"aaa   bbb", 50.0f, true, {"aaa", "bbb"}},
        {"a  b", 1000.0f, true, {"a  b"}},
        {"  ab", 100.0f, true, {"  ab"}},
        {"a\nb", 1000.0f, true, {"a", "b"}},
        {"a\n\nb", 1000.0f, true, {"a", "", "b"}},
        {"a\r\nb\n", 1000.0f, true, {"a", "b", ""}},
        {"hello world foo", 50.0f, false, {"hello world foo"}},
        {"ab c", 0.0f, true, {"a", "b", "c"}},
        {"ab c", -5.0f, true, {"a", "b", "c"}},
        {"ab c", NAN, true, {"a", "b", "c"}},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.m_text);
        const TextLayout layout = Layout(c.m_text, Box(c.m_width, 500.0f, c.m_wrap));
        EXPECT_EQ(Lines(layout), c.m_lines);
    }
}

TEST_F(RichTextLayoutTest, RunsSplitAtStyleAndLineBreaks) {
    // "ab cd" is exactly 50 wide and fills the first line; "ef" wraps to x = 0 with baseline 25 +
    // 15 = 40. The space before "ef" disappears at the wrap, while the one after "ab" stays in its
    // run and puts "cd" at x = 30.
    const TextLayout layout = Layout("ab <color=#FF0000>cd ef</color>", Box(50.0f));
    ASSERT_EQ(layout.m_runs.size(), 3u);
    EXPECT_EQ(Utf8(layout.m_runs[0].m_text), "ab ");
    EXPECT_EQ(Utf8(layout.m_runs[1].m_text), "cd");
    EXPECT_EQ(layout.m_runs[1].m_x, 30.0f);
    EXPECT_EQ(layout.m_runs[1].m_width, 20.0f);
    EXPECT_EQ(Utf8(layout.m_runs[2].m_text), "ef");
    EXPECT_EQ(layout.m_runs[2].m_color, kRed);
    EXPECT_EQ(layout.m_runs[2].m_x, 0.0f);
    EXPECT_EQ(layout.m_runs[2].m_baselineY, 40.0f);
    EXPECT_EQ(layout.m_width, 50.0f);
    EXPECT_EQ(layout.m_height, 50.0f);
}

// Zero alpha affects only the colour: hidden glyphs are still measured and placed, though the
// style change splits the run in two.
TEST_F(RichTextLayoutTest, InvisibleTextKeepsItsPlace) {
    const TextLayout plain = Layout("abcd", Box(500.0f));
    const TextLayout tagged = Layout("ab<color=#00000000>cd</color>", Box(500.0f));
    EXPECT_EQ(tagged.m_width, plain.m_width);
    EXPECT_EQ(tagged.m_lineCount, plain.m_lineCount);
    EXPECT_EQ(Glyphs(tagged), Glyphs(plain));
    ASSERT_EQ(tagged.m_runs.size(), 2u);
    EXPECT_EQ(tagged.m_runs[1].m_color.a, 0.0f);
}

// The typewriter hides the rest of a plain line from every position in turn; no glyph may move.
TEST_F(RichTextLayoutTest, RevealingLetterByLetterMovesNothing) {
    const std::u32string passage = U"The herd crossed the\nfrozen river at dawn, \u00E9tait-ce?";
    for (TextAlign align : {TextAlign::UpperLeft, TextAlign::MiddleCenter, TextAlign::LowerRight}) {
        // Size 30 advances 15 per glyph, so six fit in a line of 90. "frozen" fills a line exactly
        // and "crossed" has to be cut, so the reveal point also passes through split words.
        const LayoutOptions box = Box(90.0f, 300.0f, true, align);
        const TextLayout full = Layout("<size=30>" + Utf8(passage) + "</size>", box);
        // The bounds include both ends: at 0 the whole passage is hidden, and at its full length
        // the hidden part is empty. Indexing UTF-32 keeps the accented letter in one piece.
        for (size_t i = 0; i <= passage.size(); ++i) {
            const std::string typed = "<size=30>" + Utf8(passage.substr(0, i)) +
                                      "<color=#00000000>" + Utf8(passage.substr(i)) +
                                      "</color></size>";
            SCOPED_TRACE(typed);
            const TextLayout partial = Layout(typed, box);
            EXPECT_EQ(partial.m_lineCount, full.m_lineCount);
            EXPECT_EQ(partial.m_height, full.m_height);
            // Compares glyphs and not runs, because the colour tag adds a run boundary that moves
            // with i.
            EXPECT_EQ(Glyphs(partial), Glyphs(full));
        }
    }
}

TEST_F(RichTextLayoutTest, LineHeightFollowsTheLargestSize) {
    const std::string text = "a<size=40>b</size>\nc";
    // The first line takes height 50 and ascent 30 from the size-40 letter. "c" follows at 50 + 15
    // = 65, and the block is 50 + 25 = 75 high.
    const TextLayout single = Layout(text, Box(500.0f));
    ASSERT_EQ(single.m_runs.size(), 3u);
    EXPECT_EQ(single.m_runs[0].m_baselineY, 30.0f);  // shares the size-40 baseline
    EXPECT_EQ(single.m_runs[1].m_baselineY, 30.0f);
    EXPECT_EQ(single.m_runs[1].m_x, 10.0f);
    EXPECT_EQ(single.m_runs[2].m_baselineY, 65.0f);
    EXPECT_EQ(single.m_height, 75.0f);

    LayoutOptions spaced = Box(500.0f);
    // Spacing stretches the step from one line to the next but not the last line: "c" sits at 50 x
    // 2 + 15 = 115, and the height is 100 + 25 = 125.
    spaced.m_lineSpacing = 2.0f;
    const TextLayout doubled = Layout(text, spaced);
    EXPECT_EQ(doubled.m_runs[2].m_baselineY, 115.0f);
    EXPECT_EQ(doubled.m_height, 125.0f);

    // An empty line is as tall as the style it stands in.
    const TextLayout gap = Layout("a\n<size=40>\n</size>b", Box(500.0f));
    // The second newline stands inside the size-40 tag, so the empty middle line is 50 high
    // between two lines of 25.
    ASSERT_EQ(gap.m_lineCount, 3);
    EXPECT_EQ(gap.m_height, 25.0f + 50.0f + 25.0f);
}

// Only the first baseline is listed; the second is checked as 25 below it.
struct AlignCase {
    TextAlign m_align;
    float m_firstX;
    float m_secondX;
    float m_firstBaseline;
};

TEST_F(RichTextLayoutTest, AlignsLinesAndBlock) {
    // Lines 20 and 40 wide (trailing spaces ignored), block 50 high, in a 100 x 200 box.
    const std::vector<AlignCase> cases = {
        {TextAlign::UpperLeft, 0.0f, 0.0f, 15.0f},
        {TextAlign::UpperCenter, 40.0f, 30.0f, 15.0f},
        {TextAlign::UpperRight, 80.0f, 60.0f, 15.0f},
        {TextAlign::MiddleLeft, 0.0f, 0.0f, 90.0f},
        {TextAlign::MiddleCenter, 40.0f, 30.0f, 90.0f},
        {TextAlign::MiddleRight, 80.0f, 60.0f, 90.0f},
        {TextAlign::LowerLeft, 0.0f, 0.0f, 165.0f},
        {TextAlign::LowerCenter, 40.0f, 30.0f, 165.0f},
        {TextAlign::LowerRight, 80.0f, 60.0f, 165.0f},
    };
    // Lines are aligned one by one and the block as a whole. Centred, x is (100 - 20) / 2 = 40 and
    // (100 - 40) / 2 = 30; the block starts at (200 - 50) / 2 = 75, so the first baseline is 75 +
    // 15 = 90. At the bottom it is 150 + 15 = 165.
    for (const AlignCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.m_align));
        const TextLayout layout = Layout("ab   \nabcd", Box(100.0f, 200.0f, true, c.m_align));
        ASSERT_EQ(layout.m_runs.size(), 2u);
        EXPECT_EQ(layout.m_runs[0].m_x, c.m_firstX);
        EXPECT_EQ(layout.m_runs[1].m_x, c.m_secondX);
        EXPECT_EQ(layout.m_runs[0].m_baselineY, c.m_firstBaseline);
        EXPECT_EQ(layout.m_runs[1].m_baselineY, c.m_firstBaseline + 25.0f);
    }
    // Overflowing text stays centred on the box rather than pinned to an edge.
    const TextLayout wide = Layout("abcdefghij", Box(60.0f, 10.0f, false, TextAlign::MiddleCenter));
    // The unwrapped line is 100 wide in a box of 60, so x = (60 - 100) / 2 = -20. Vertically, (10
    // - 25) / 2 = -7.5. Negative offsets are kept and not clamped to zero.
    EXPECT_EQ(wide.m_runs[0].m_x, -20.0f);
    EXPECT_EQ(wide.m_runs[0].m_baselineY, -7.5f + 15.0f);
}

// Both inputs parse to no runs at all, which gives zero lines and zero size instead of one empty
// line, even with centred alignment.
TEST_F(RichTextLayoutTest, EmptyTextHasNoLines) {
    for (const char* text : {"", "<color=#FF0000></color>"}) {
        const TextLayout layout = Layout(text, Box(100.0f, 100.0f, true, TextAlign::MiddleCenter));
        EXPECT_TRUE(layout.m_runs.empty());
        EXPECT_EQ(layout.m_lineCount, 0);
        EXPECT_EQ(layout.m_width, 0.0f);
        EXPECT_EQ(layout.m_height, 0.0f);
    }
}

}  // namespace
}  // namespace engine
