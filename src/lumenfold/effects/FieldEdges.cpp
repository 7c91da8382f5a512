#include "lumenfold/effects/FieldEdges.h"

#include <algorithm>

#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"

namespace lf {

void FieldEdges::Emit(engine::DrawList& list_, const engine::Camera& camera_) const {
    const float ppu = camera_.PixelsPerUnit();
    const auto height = static_cast<float>(engine::Screen::Height());
    const float left = camera_.WorldToWindowPoint({m_field.x, m_field.y}).x;
    const float right = camera_.WorldToWindowPoint({m_field.x + m_field.width, m_field.y}).x;
    auto strip = [&](float x_, float w_, engine::Color color_) {
        engine::DrawCommand cmd;
        cmd.m_kind = engine::DrawCommand::Kind::RoundedRect;
        cmd.m_dest = {x_, 0.0f, w_, height};
        cmd.m_color = color_;
        list_.m_commands.push_back(std::move(cmd));
    };
    const float band = m_band * ppu;
    const float line = std::max(2.0f, m_line * ppu);
    // Fading inward in three steps reads as frost without a gradient.
    for (int i = 0; i < 3; ++i) {
        const float w = band * static_cast<float>(3 - i) / 3.0f;
        strip(left, w, m_frost);
        strip(right - w, w, m_frost);
    }
    strip(left, line, m_face);
    strip(right - line, line, m_face);
}

}  // namespace lf
