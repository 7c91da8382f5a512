/*
 * Turns tagged text into glyph runs placed in window pixels, and those runs into draw commands.
 * LayoutFor does the parsing, scaling and placing and keeps its last result; measuring, caret
 * placement and drawing all read that one result, so they agree on where the text stands. The
 * returned layout is a reference into this store, so a later call with another placement or
 * changed fields overwrites what an earlier caller still holds.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/platform/Fonts.h"
#include "engine/render/DrawList.h"
#include "engine/render/FontNames.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Dark blue-grey ink: well past 4.5:1 contrast on the light panels.
constexpr Color kInk = Color::FromBytes(28, 40, 52);

// Gives the share of the free space that goes before the text: with 80 pixels free, steps 0, 1 and
// 2 put 0, 40 and 80 in front.
float AlignFactor(int step_) {
    return step_ == 0 ? 0.0f : (step_ == 1 ? 0.5f : 1.0f);
}

}  // namespace

Text::Text() {
    m_color = kInk;
    m_raycastTarget = false;
    m_font = kDefaultFont;
}

const FontMetrics& Text::Metrics() const {
    // Emit falls back to the same default for an empty name, so text is measured with the font it
    // is drawn in.
    return GetFontMetrics(m_font.empty() ? std::string(kDefaultFont) : m_font);
}

const TextLayout& Text::LayoutFor(const UiPlacement& place_) const {
    const Rect rect = place_.WindowRect();
    // The values are matched to LayoutStyle's fields by position, so both orders must change
    // together. A new field that affects the layout belongs here too, or an old layout would be
    // returned after it changes.
    const LayoutStyle style{
        PixelFontSize(place_), rect.width, rect.height, m_alignment, m_wrap,
        m_lineSpacing,         m_richText, m_color,     m_maxLines,  m_minFontSize};
    if (style == m_cachedStyle && m_text == m_cachedText && m_font == m_cachedFont) {
        return m_cachedLayout;
    }
    // Tags replace the colour, alpha included; parsing opaque and scaling by
    // m_color's alpha afterwards lets a fade reach tagged runs as well. Size
    // tags are in reference units like m_fontSize, so they scale with the window.
    Color opaque = m_color;
    opaque.a = 1.0f;
    const float pixelScale = place_.PixelScale();
    std::vector<TextRun> runs = ParseRichText(m_text, opaque, m_fontSize, m_richText);
    for (TextRun& run : runs) {
        // Multiplied, not replaced: a tag alpha of 0.8 under a text alpha of 0.5 gives 0.4.
        run.m_color.a *= m_color.a;
        // With a size scale of 1.5 in full up to 30, a 48 unit run becomes 48 + 0.5 * 30 = 63
        // units, or 126 pixels at a pixel scale of 2.
        run.m_size = Scaled(run.m_size) * pixelScale;
    }
    LayoutOptions options;
    options.m_width = rect.width;
    options.m_height = rect.height;
    options.m_align = m_alignment;
    options.m_wrap = m_wrap;
    options.m_lineSpacing = m_lineSpacing;
    m_cachedLayout = LayoutRichText(runs, Metrics(), options);
    // Steps of 4 %: few layouts, and the size lands close to the largest that fits.
    const float smallest = m_fontSize > 0.0f && s_sizeScale <= 1.0f
                               ? std::min(1.0f, m_minFontSize / m_fontSize)
                               : 1.0f;
    float scale = 1.0f;
    while (m_maxLines > 0 && m_cachedLayout.m_lineCount > m_maxLines && scale > smallest) {
        // The last step is cut to land exactly on the limit: from 48 down to 24 the scale goes 1,
        // 0.96, 0.9216 and so on, and ends at 0.5.
        const float next = std::max(smallest, scale * 0.96f);
        for (TextRun& run : runs) {
            // The runs already carry the previous scale, so only the ratio is applied; tagged
            // sizes keep their proportion to the rest.
            run.m_size *= next / scale;
        }
        scale = next;
        m_cachedLayout = LayoutRichText(runs, Metrics(), options);
    }
    m_cachedStyle = style;
    m_cachedText = m_text;
    m_cachedFont = m_font;
    return m_cachedLayout;
}

float Text::PreferredHeight() const {
    const UiPlacement place = RectTransform::PlacementOf(GetGameObject());
    const float pixels = place.PixelScale();
    // The layout is in window pixels: 120 pixels at a scale of 2 are 60 reference units. A scale
    // of zero gives a height of 0 instead of a division by zero.
    return pixels > 0.0f ? LayoutFor(place).m_height / pixels : 0.0f;
}

void Text::FitHeight() {
    RectTransform* rt = GetGameObject().GetComponent<RectTransform>();
    if (rt == nullptr) {
        return;
    }
    const float current = RectTransform::PlacementOf(GetGameObject()).m_layout.height;
    const float wanted = PreferredHeight();
    // The tolerance keeps rounding noise from changing the rect on each layout pass.
    if (std::fabs(wanted - current) > 1e-3f) {
        rt->m_sizeDelta.y += wanted - current;
    }
}

Rect Text::EndCaretRect(const UiPlacement& place_, float caretWidth_) const {
    const Rect rect = place_.WindowRect();
    const TextLayout& layout = LayoutFor(place_);
    const FontMetrics& metrics = Metrics();
    const float size = layout.m_runs.empty() ? PixelFontSize(place_) : layout.m_runs.back().m_size;
    // The layout lets trailing spaces take no room; a caret must still move past them.
    float spaces = 0.0f;
    // Stepping back by bytes is fine in UTF-8, where a space byte is never part of a longer
    // character.
    for (auto it = m_text.rbegin(); it != m_text.rend() && *it == ' '; ++it) {
        spaces += metrics.Advance(U' ', size);
    }
    const float lineHeight = metrics.LineHeight(size);
    const int align = static_cast<int>(m_alignment);
    float x = 0.0f;
    float top = 0.0f;
    if (layout.m_runs.empty()) {
        // The alignment is read as row * 3 + column. Typed spaces count as content here: centred
        // in 200 pixels with 20 pixels of spaces, the caret stands at 90 + 20 = 110.
        x = (rect.width - spaces) * AlignFactor(align % 3) + spaces;
        top = (rect.height - lineHeight) * AlignFactor(align / 3);
    } else {
        const PlacedGlyphRun& last = layout.m_runs.back();
        x = last.m_x + last.m_width + spaces;
        top = last.m_baselineY - metrics.Ascent(size);
    }
    return {rect.x + x, rect.y + top, caretWidth_, lineHeight};
}

void Text::Emit(DrawList& list_, const UiPlacement& place_, const UiClip& clip_) const {
    if (m_text.empty()) {
        return;
    }
    const Rect rect = place_.WindowRect();
    const TextLayout& layout = LayoutFor(place_);
    const FontMetrics& metrics = Metrics();
    // The conditional yields a temporary string, which this reference keeps alive until the
    // function returns.
    const std::string& font = m_font.empty() ? std::string(kDefaultFont) : m_font;
    for (const PlacedGlyphRun& run : layout.m_runs) {
        const Color color = DrawColor(run.m_color);
        if (color.a <= 0.0f) {
            continue;
        }
        DrawCommand cmd = ClippedCommand(clip_);
        cmd.m_kind = DrawCommand::Kind::Text;
        cmd.m_dest = {rect.x + run.m_x, rect.y + run.m_baselineY - metrics.Ascent(run.m_size),
                      run.m_width, metrics.LineHeight(run.m_size)};
        // Tested per run, so a long text in a scroll view adds commands only for the runs that
        // overlap the clip.
        if (!clip_.Overlaps(cmd.m_dest)) {
            continue;
        }
        cmd.m_color = color;
        cmd.m_text = Utf32ToUtf8(run.m_text);
        cmd.m_font = font;
        cmd.m_fontSize = run.m_size;
        list_.m_commands.push_back(std::move(cmd));
    }
}

}  // namespace engine
