/*
 * Finds the window x of the field's left and right edges through the camera, then pushes four
 * strips of full window height for each edge, the right face mirroring the left.
 */
#include "lumenfold/effects/FieldEdges.h"

#include <algorithm>

#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"

namespace lf {

void FieldEdges::Emit(engine::DrawList& list_, const engine::Camera& camera_) const {
    if (const engine::GameObject* over = m_hiddenWhile.Get();
        over != nullptr && over->ActiveInHierarchy()) {
        return;
    }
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
    // Widths follow the camera's scale but keep a least size in pixels: at 20 pixels per unit the
    // default rim of 0.05 gives 1 and is raised to 2, while the pane's 0.42 gives 8.4 and stands.
    const float pane = std::max(4.0f, m_pane * ppu);
    const float deep = std::max(2.0f, m_deep * ppu);
    const float rim = std::max(2.0f, m_rim * ppu);
    const float streak = std::max(1.0f, m_streak * ppu);
    const float inset = m_streakInset * ppu;
    // The field lies to the right of the left face and to the left of the right one.
    strip(left, pane, m_ice);
    // Deep ice and rim both end at left + pane, so they overlap on the field side.
    strip(left + pane - deep, deep, m_deepIce);
    strip(left + pane - rim, rim, m_rimColor);
    strip(left + inset, streak, m_highlight);
    strip(right - pane, pane, m_ice);
    strip(right - pane, deep, m_deepIce);
    strip(right - pane, rim, m_rimColor);
    strip(right - inset - streak, streak, m_highlight);
}

}  // namespace lf
