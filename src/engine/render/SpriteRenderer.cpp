#include "engine/render/SpriteRenderer.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"

namespace engine {

void SpriteRenderer::Emit(DrawList& list_, const Camera& camera_) const {
    if (!m_sprite || m_sprite->m_path.empty()) {
        return;
    }
    const Transform& transform = GetTransform();
    const Vec3 scale = transform.LossyScale();
    const Vec2 size{m_sprite->m_size.x * std::fabs(scale.x),
                    m_sprite->m_size.y * std::fabs(scale.y)};
    if (size.x <= 0.0f || size.y <= 0.0f) {
        return;
    }
    // A mirrored y is a mirrored x turned half a turn, which the draw list can express.
    bool flip = m_flipX != (scale.x < 0.0f);
    float degrees = transform.EulerZ();
    if (scale.y < 0.0f) {
        flip = !flip;
        degrees += 180.0f;
    }

    // The pivot sits on the position; the picture's centre is offset from it in the
    // sprite's own (turned, possibly mirrored) frame.
    Vec2 offset{(0.5f - m_sprite->m_pivot.x) * size.x, (0.5f - m_sprite->m_pivot.y) * size.y};
    if (flip) {
        offset.x = -offset.x;
    }
    const float rad = degrees * kDegToRad;
    const float c = std::cos(rad);
    const float s = std::sin(rad);
    const Vec2 centre =
        transform.Position().XY() + Vec2{offset.x * c - offset.y * s, offset.x * s + offset.y * c};

    const float ppu = camera_.PixelsPerUnit();
    const Vec2 window = camera_.WorldToWindowPoint(centre);
    DrawCommand cmd;
    cmd.m_kind = DrawCommand::Kind::Sprite;
    cmd.m_dest = {window.x - size.x * ppu * 0.5f, window.y - size.y * ppu * 0.5f, size.x * ppu,
                  size.y * ppu};
    // Counter-clockwise in the world is clockwise on a screen whose y points down.
    cmd.m_rotation = -degrees;
    cmd.m_color = m_color;
    cmd.m_flipX = flip;
    cmd.m_sprite = m_sprite->m_path;
    list_.m_commands.push_back(std::move(cmd));
}

}  // namespace engine
