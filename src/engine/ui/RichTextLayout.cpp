/*
 * Places styled runs in a box: the runs are flattened into one glyph list, broken into lines, then
 * cut back into pieces of one run on one line. Breaking looks only at characters and advances, so
 * a word may span several runs. Lines are index ranges into the glyph list, which the placing step
 * uses again for widths, styles and text. Line tops are computed before any glyph is placed,
 * because vertical alignment needs the full height.
 */
#include "engine/ui/RichTextLayout.h"

#include <algorithm>
#include <cstdint>

namespace engine {

namespace {

// Absorbs rounding in the summed advances, so text that fits exactly is not wrapped.
constexpr float kFitSlack = 1e-3f;

struct Glyph {
    char32_t m_codepoint;
    // Index into the runs given to the layout, from which size and colour are looked up later.
    uint32_t m_run;
    float m_advance;
};

// Glyphs [m_begin, m_end) of the flattened text.
struct Line {
    size_t m_begin;
    size_t m_end;
    // The size that sets the line's height and ascent; Finish picks it.
    float m_size;
};

bool IsBreakSpace(char32_t c_) {
    return c_ == U' ' || c_ == U'\t';
}

// Greedy breaker: each word goes on the open line [m_begin, m_end) if it fits, and m_pen is that
// line's width so far. It keeps references, so glyphs and runs must outlive it. Break moves the
// result out and leaves the state used, so each instance serves one call.
class LineBreaker {
public:
    LineBreaker(const std::vector<Glyph>& glyphs_, const std::vector<TextRun>& runs_, bool wrap_,
                float width_)
        : m_glyphs(glyphs_),
          m_runs(runs_),
          m_wrap(wrap_),
          m_width(width_ > 0.0f ? width_ : 0.0f) {}  // a NaN width also becomes 0

    std::vector<Line> Break() {
        const size_t n = m_glyphs.size();
        size_t i = 0;
        while (i < n) {
            if (m_glyphs[i].m_codepoint == U'\n') {
                // m_end stops after the last word, so neither the newline nor spaces before it
                // belong to the line. Two newlines in a row finish an empty line.
                Finish(i);
                ++i;
                m_begin = m_end = i;
                m_pen = 0.0f;
                continue;
            }
            const size_t spaceBegin = i;
            float spaceWidth = 0.0f;
            for (; i < n && IsBreakSpace(m_glyphs[i].m_codepoint); ++i) {
                spaceWidth += m_glyphs[i].m_advance;
            }
            if (i == n || m_glyphs[i].m_codepoint == U'\n') {
                // No line ends here: the next pass handles the newline, or the loop stops and the
                // final Finish closes the line.
                continue;  // trailing spaces take no room
            }
            const size_t wordBegin = i;
            float wordWidth = 0.0f;
            for (; i < n && !IsBreakSpace(m_glyphs[i].m_codepoint) &&
                   m_glyphs[i].m_codepoint != U'\n';
                 ++i) {
                wordWidth += m_glyphs[i].m_advance;
            }
            PlaceWord(spaceBegin, wordBegin, i, spaceWidth, wordWidth);
        }
        // The last line has no newline to close it. "a\n" therefore gives two lines, the second
        // empty and sized by the newline; no glyphs give none.
        if (n > 0) {
            Finish(n - 1);
        }
        return std::move(m_lines);
    }

private:
    bool Fits(float width_) const { return !m_wrap || width_ <= m_width + kFitSlack; }

    // With width 10 and advances of 2, "aaa bbb" needs 6 + 2 + 6 = 14, so "aaa" is finished and
    // "bbb" opens the next line; the space between belongs to neither.
    void PlaceWord(size_t spaceBegin_, size_t wordBegin_, size_t wordEnd_, float spaceWidth_,
                   float wordWidth_) {
        const bool lineEmpty = m_begin == m_end;
        if (Fits(m_pen + spaceWidth_ + wordWidth_)) {
            // Spaces opening a line can only be a paragraph's indent: breaking spaces are dropped.
            if (lineEmpty) {
                m_begin = spaceBegin_;
            }
            m_end = wordEnd_;
            m_pen += spaceWidth_ + wordWidth_;
            return;
        }
        // An empty line is not finished here, so an overlong first word leaves no blank line above
        // it. Its indent is dropped instead.
        if (!lineEmpty) {
            Finish(m_end);
        }
        m_begin = m_end = wordBegin_;
        m_pen = 0.0f;
        if (Fits(wordWidth_)) {
            m_end = wordEnd_;
            m_pen = wordWidth_;
            return;
        }
        // At least one glyph per line, so even a zero-width box moves on.
        for (size_t k = wordBegin_; k < wordEnd_; ++k) {
            // With width 5 and advances of 2, "abcde" splits into "ab", "cd" and "e". The last
            // piece stays open with the pen at 2, so a following word can still join it.
            if (m_end > m_begin && !Fits(m_pen + m_glyphs[k].m_advance)) {
                Finish(m_end);
                m_begin = m_end = k;
                m_pen = 0.0f;
            }
            m_end = k + 1;
            m_pen += m_glyphs[k].m_advance;
        }
    }

    // An empty line takes the size of the glyph that ended it.
    void Finish(size_t sizeFrom_) {
        // Runs only with at least one glyph, so index 0 is a valid fallback. For a line with
        // glyphs this value is replaced below.
        float size = m_runs[m_glyphs[sizeFrom_ < m_glyphs.size() ? sizeFrom_ : 0].m_run].m_size;
        if (m_begin < m_end) {
            size = m_runs[m_glyphs[m_begin].m_run].m_size;
            for (size_t k = m_begin + 1; k < m_end; ++k) {
                size = std::max(size, m_runs[m_glyphs[k].m_run].m_size);
            }
        }
        m_lines.push_back({m_begin, m_end, size});
    }

    const std::vector<Glyph>& m_glyphs;
    const std::vector<TextRun>& m_runs;
    bool m_wrap;
    float m_width;
    std::vector<Line> m_lines;
    size_t m_begin = 0;
    size_t m_end = 0;
    float m_pen = 0.0f;
};

// Share of the free space put before the text: none, half or all of it, for either axis.
float AlignFactor(int step_) {
    return step_ == 0 ? 0.0f : (step_ == 1 ? 0.5f : 1.0f);
}

}  // namespace

TextLayout LayoutRichText(const std::vector<TextRun>& runs_, const FontMetrics& metrics_,
                          const LayoutOptions& options_) {
    std::vector<Glyph> glyphs;
    for (size_t r = 0; r < runs_.size(); ++r) {
        for (char32_t c : runs_[r].m_text) {
            if (c == U'\r') {
                continue;  // text saved with CRLF line ends
            }
            // A newline stays in the list as a break mark but has no width, and the font is not
            // asked about it.
            const float advance = c == U'\n' ? 0.0f : metrics_.Advance(c, runs_[r].m_size);
            glyphs.push_back({c, static_cast<uint32_t>(r), advance});
        }
    }
    const std::vector<Line> lines =
        LineBreaker(glyphs, runs_, options_.m_wrap, options_.m_width).Break();

    TextLayout layout;
    layout.m_lineCount = static_cast<int>(lines.size());
    if (lines.empty()) {
        return layout;
    }
    std::vector<float> tops(lines.size(), 0.0f);
    for (size_t l = 1; l < lines.size(); ++l) {
        // Spacing scales steps between tops only. Two lines of height 20 at spacing 1.5 have tops
        // 0 and 30, and a total height of 50.
        tops[l] = tops[l - 1] + metrics_.LineHeight(lines[l - 1].m_size) * options_.m_lineSpacing;
    }
    layout.m_height = tops.back() + metrics_.LineHeight(lines.back().m_size);

    // Relies on TextAlign listing three columns per row: MiddleRight is 5, so 5 % 3 = 2 gives
    // factor 1 across and 5 / 3 = 1 gives 0.5 down. Reordering the enum would break this.
    const int align = static_cast<int>(options_.m_align);
    const float offsetX = AlignFactor(align % 3);
    // Goes negative when the text is taller than the box: 140 in a box of 100, centred, starts at
    // -20 and overflows equally at both ends.
    const float offsetY = (options_.m_height - layout.m_height) * AlignFactor(align / 3);
    for (size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        float lineWidth = 0.0f;
        for (size_t k = line.m_begin; k < line.m_end; ++k) {
            lineWidth += glyphs[k].m_advance;
        }
        layout.m_width = std::max(layout.m_width, lineWidth);
        // Each line is aligned by its own width, kept indent spaces included.
        const float left = (options_.m_width - lineWidth) * offsetX;
        const float baseline = offsetY + tops[l] + metrics_.Ascent(line.m_size);
        // Positions come from the glyph sum along the line alone, so splitting a line into
        // more runs (as the typewriter does) cannot move a glyph.
        float pen = 0.0f;
        size_t k = line.m_begin;
        while (k < line.m_end) {
            const uint32_t run = glyphs[k].m_run;
            PlacedGlyphRun placed;
            placed.m_color = runs_[run].m_color;
            placed.m_size = runs_[run].m_size;
            placed.m_x = left + pen;
            placed.m_baselineY = baseline;
            const float start = pen;
            // Takes at least one glyph, as run came from glyphs[k], so the outer loop advances and
            // no placed run is empty.
            for (; k < line.m_end && glyphs[k].m_run == run; ++k) {
                placed.m_text.push_back(glyphs[k].m_codepoint);
                pen += glyphs[k].m_advance;
            }
            placed.m_width = pen - start;
            layout.m_runs.push_back(std::move(placed));
        }
    }
    return layout;
}

}  // namespace engine
