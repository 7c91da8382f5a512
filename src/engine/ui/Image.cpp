/*
 * Emits at most one draw command for an image: its sprite if it has one, otherwise a rounded
 * rectangle. Lengths given in reference units become pixels through the placement's scale.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/render/DrawList.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

constexpr float kAutoCornerFraction = 0.04f;

// Takes the smaller axis ratio and centres the result: a 1 x 1 sprite in a 200 x 100 rect becomes
// 100 x 100, moved 50 to the right.
Rect FitAspect(Rect rect_, Vec2 spriteSize_) {
    // An empty size has no aspect to keep, and this avoids dividing by zero.
    if (spriteSize_.x <= 0.0f || spriteSize_.y <= 0.0f || rect_.width <= 0.0f ||
        rect_.height <= 0.0f) {
        return rect_;
    }
    const float scale = std::min(rect_.width / spriteSize_.x, rect_.height / spriteSize_.y);
    const float w = spriteSize_.x * scale;
    const float h = spriteSize_.y * scale;
    return {rect_.x + (rect_.width - w) * 0.5f, rect_.y + (rect_.height - h) * 0.5f, w, h};
}

}  // namespace

void Image::Emit(DrawList& list_, const UiPlacement& place_, const UiClip& clip_) const {
    const Color color = DrawColor(m_color);
    Rect dest = place_.WindowRect();
    if (color.a <= 0.0f || dest.width <= 0.0f || dest.height <= 0.0f || !clip_.Overlaps(dest)) {
        return;
    }
    DrawCommand cmd = ClippedCommand(clip_);
    cmd.m_color = color;
    if (m_sprite != nullptr) {
        cmd.m_kind = DrawCommand::Kind::Sprite;
        cmd.m_sprite = m_sprite->m_path;
        cmd.m_dest = m_preserveAspect ? FitAspect(dest, m_sprite->m_size) : dest;
    } else {
        const float pixels = place_.PixelScale();
        // A negative radius means automatic: a layout width of 300 gives 12 units, then scaled to
        // pixels.
        const float radius = m_cornerRadius < 0.0f
                                 ? place_.m_layout.width * kAutoCornerFraction * pixels
                                 : m_cornerRadius * pixels;
        cmd.m_kind = DrawCommand::Kind::RoundedRect;
        cmd.m_dest = dest;
        // Half the shorter side is the largest radius that fits. The early return above ensures
        // that this upper bound is positive, as std::clamp needs it not below the lower one.
        cmd.m_cornerRadius = std::clamp(radius, 0.0f, std::min(dest.width, dest.height) * 0.5f);
        cmd.m_shadow = std::max(0.0f, m_shadow * pixels);
    }
    list_.m_commands.push_back(std::move(cmd));
}

}  // namespace engine
