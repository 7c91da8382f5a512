/*
 * Works out and draws the aiming line while the player drags. Each Update reads the launch area
 * and the waiting caribou, decides whether the guide shows, swaps the swinging arrow in or out,
 * and rebuilds the dots up to the point that Landing finds by raycast. Emit only reads that result
 * and turns it into sprite commands, so it depends on Update having run first.
 */
#include "lumenfold/play/AimGuide.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "lumenfold/config/PlayOptions.h"
#include "lumenfold/play/Caribou.h"
#include "lumenfold/play/LaunchArea.h"
#include "lumenfold/play/PlayLayers.h"

namespace lf {

namespace L = PlayLayers;

engine::Vec2 AimGuide::Landing(engine::Vec2 from_, engine::Vec2 target_, engine::Vec2 half_) {
    const engine::Vec2 unit = (target_ - from_).Normalized();
    constexpr uint32_t mask =
        L::kBlockAndStoneMask | (1u << L::kGrassLayer) | (1u << L::kWallLayer);
    if (engine::Runtime::Instance != nullptr) {
        if (auto hit = engine::Runtime::Instance->Physics().Raycast(from_, unit, kReach, mask)) {
            // Back along the line from the surface until the caribou's box, not its centre,
            // touches it: at a wall the ring stays inside the field, where it can be seen.
            const engine::Vec2 n = hit->m_normal;
            // Half the box's extent along the normal: a half size of (1, 0.5) gives depth 1
            // against an upright wall and 0.5 against a floor.
            const float depth = half_.x * std::abs(n.x) + half_.y * std::abs(n.y);
            // This is the cosine between line and normal, so across * travelled is the centre's
            // distance from the surface. Stepping back depth / across leaves the centre depth
            // away: with depth 0.5 and across 0.5, back is 1. If the caribou starts nearer than
            // that, back is the whole way and the ring stays at from_; the same test keeps a zero
            // across from being divided by.
            const float across = std::abs(unit.x * n.x + unit.y * n.y);
            const float travelled = (hit->m_point - from_).Length();
            const float back = across * travelled > depth ? depth / across : travelled;
            return hit->m_point - unit * back;
        }
    }
    return from_ + unit * kReach;
}

void AimGuide::Update() {
    const LaunchArea* area = m_area.Get();
    const Caribou* caribou = area != nullptr ? Caribou::FindWaiting() : nullptr;
    const bool dragging =
        area != nullptr && area->Aiming() && area->GetGameObject().ActiveInHierarchy();
    m_shown = dragging && area->AimArmed() && caribou != nullptr && PlayOptions::AimGuideShown();
    // The arrow follows the drag, not m_shown, so it stays hidden during a drag even when the
    // player has turned the guide off.
    for (const engine::Handle<engine::GameObject>& handle : m_arrow) {
        if (engine::GameObject* arrow = handle.Get();
            arrow != nullptr && arrow->ActiveSelf() == dragging) {
            arrow->SetActive(!dragging);
        }
    }
    // Cleared before the early return so a hidden guide has no dots. m_end keeps its old value, so
    // it has meaning only while m_shown is true.
    m_dots.clear();
    if (!m_shown) {
        return;
    }
    const engine::Vec2 from = caribou->GetTransform().Position().XY();
    const engine::Vec3 scale = caribou->GetTransform().LossyScale();
    const engine::BoxCollider2D* box =
        caribou->GetGameObject().GetComponent<engine::BoxCollider2D>();
    const engine::Vec2 size = box != nullptr ? box->Size() : engine::Vec2{};
    m_end = Landing(from, area->AimTarget(),
                    {0.5f * size.x * std::abs(scale.x), 0.5f * size.y * std::abs(scale.y)});
    const engine::Vec2 line = m_end - from;
    const float length = line.Length();
    const engine::Vec2 unit = line.Normalized();
    // The dots walk toward the landing point, unless the player asked for a still screen.
    const float march =
        PlayOptions::MotionReduced()
            ? 0.0f
            : std::fmod(static_cast<float>(engine::Time::Now()) * kMarchSpeed, kDotSpacing);
    // The first dot clears the caribou; the last stops short of the ring.
    for (float d = 1.4f * kDotSpacing + march; d < length - 0.5f * kDotSpacing; d += kDotSpacing) {
        // With march 0 and a line of length 5, dots stand at 1.54, 2.64 and 3.74; 4.84 is past the
        // limit of 4.45. March stays below one spacing, so the row of dots repeats without a jump
        // when it wraps.
        m_dots.push_back(from + unit * d);
    }
}

void AimGuide::Emit(engine::DrawList& list_, const engine::Camera& camera_) const {
    if (!m_shown) {
        return;
    }
    const float ppu = camera_.PixelsPerUnit();
    auto put = [&](const engine::SpritePtr& sprite_, engine::Vec2 at_, float alpha_) {
        if (!sprite_) {
            return;
        }
        const engine::Vec2 window = camera_.WorldToWindowPoint(at_);
        engine::DrawCommand cmd;
        cmd.m_kind = engine::DrawCommand::Kind::Sprite;
        const float w = sprite_->m_size.x * ppu;
        const float h = sprite_->m_size.y * ppu;
        cmd.m_dest = {window.x - w * 0.5f, window.y - h * 0.5f, w, h};
        cmd.m_color = {1.0f, 1.0f, 1.0f, alpha_};
        cmd.m_sprite = sprite_->m_path;
        list_.m_commands.push_back(std::move(cmd));
    };
    const float count = static_cast<float>(m_dots.size());
    for (size_t i = 0; i < m_dots.size(); ++i) {
        // Fading a little toward the far end reads as distance.
        put(m_dot, m_dots[i], 1.0f - 0.35f * static_cast<float>(i) / std::max(1.0f, count));
    }
    put(m_ring, m_end, 1.0f);
}

}  // namespace lf
