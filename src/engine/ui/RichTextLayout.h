#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/RichText.h"

namespace engine {

// Font measurements in layout units, supplied by the renderer's font or by a test.
class FontMetrics {
public:
    virtual ~FontMetrics() = default;
    virtual float Advance(char32_t codepoint_, float size_) const = 0;
    virtual float LineHeight(float size_) const = 0;
    // Distance from a line's top down to its baseline.
    virtual float Ascent(float size_) const = 0;
};

enum class TextAlign {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct LayoutOptions {
    float m_width = 0.0f;
    float m_height = 0.0f;
    TextAlign m_align = TextAlign::UpperLeft;
    bool m_wrap = true;
    // Scales the step from one line's top to the next; the last line keeps its own height.
    float m_lineSpacing = 1.0f;
};

// Text of one style on one line. x from the box's left, baseline from the box's top, downward.
struct PlacedGlyphRun {
    std::u32string m_text;
    Color m_color;
    float m_size = 0.0f;
    float m_x = 0.0f;
    float m_baselineY = 0.0f;
    float m_width = 0.0f;
};

struct TextLayout {
    std::vector<PlacedGlyphRun> m_runs;
    float m_width = 0.0f;  // of the widest line
    float m_height = 0.0f;
    int m_lineCount = 0;
};

// Lays the runs out line by line. "\n" breaks a line; with wrapping on, lines break at spaces
// (the breaking spaces are dropped) and a word wider than the box breaks between characters.
// Styles never affect where words break, so text at alpha 0 takes the place it would take
// visible. A line's height comes from its largest size. Text that overflows the box is still
// placed, aligned as if it fitted. No text gives no lines.
TextLayout LayoutRichText(const std::vector<TextRun>& runs_, const FontMetrics& metrics_,
                          const LayoutOptions& options_);

}  // namespace engine
