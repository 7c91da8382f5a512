/*
 * Holds what graphics share when they emit: clip tests and intersections in window pixels, the
 * final colour after feedback, and a draw command with its clip already filled in.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/render/DrawList.h"

namespace engine {

// Touching edges count as overlapping.
bool UiClip::Overlaps(const Rect& rect_) const {
    if (!m_on) {
        return true;
    }
    return rect_.x <= m_rect.x + m_rect.width && rect_.x + rect_.width >= m_rect.x &&
           rect_.y <= m_rect.y + m_rect.height && rect_.y + rect_.height >= m_rect.y;
}

UiClip UiClip::Intersect(const Rect& rect_) const {
    if (!m_on) {
        return {true, rect_};
    }
    const float x0 = std::max(m_rect.x, rect_.x);
    const float y0 = std::max(m_rect.y, rect_.y);
    const float x1 = std::min(m_rect.x + m_rect.width, rect_.x + rect_.width);
    const float y1 = std::min(m_rect.y + m_rect.height, rect_.y + rect_.height);
    // Rects that do not meet give an empty clip, not a negative size: 0..10 with 20..30 gives x
    // 20, width 0. The clip stays on, so it does not turn into no clip.
    return {true, {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)}};
}

Color Graphic::DrawColor(Color base_) const {
    Color c = base_;
    if (m_grey > 0.0f) {
        // Rec. 709 luma, so a greyed control keeps its lightness.
        const float luma = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
        const float t = Clamp01(m_grey);
        c = {Lerp(c.r, luma, t), Lerp(c.g, luma, t), Lerp(c.b, luma, t), c.a};
    }
    // Tinting after the grey keeps the tint's own colour out of the greying.
    return {c.r * m_tint.r, c.g * m_tint.g, c.b * m_tint.b, c.a * m_tint.a};
}

DrawCommand Graphic::ClippedCommand(const UiClip& clip_) {
    DrawCommand cmd;
    cmd.m_clipped = clip_.m_on;
    cmd.m_clip = clip_.m_rect;
    return cmd;
}

}  // namespace engine
