#pragma once

#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/render/WorldRenderable.h"

namespace engine {
class GameObject;
}

namespace lf {

class LaunchArea;

// The dotted line of a drag: from the waiting caribou toward the pointer, as far as the first
// block, grass tile or wall it meets, with a ring where the caribou will be as it touches. While a
// drag shows it the swinging arrow hides; the player may turn it off for a harder game.
class AimGuide : public engine::WorldRenderable {
public:
    static constexpr float kDotSpacing = 1.1f;  // world units
    static constexpr float kReach = 80.0f;      // longer than any field
    static constexpr float kMarchSpeed = 1.6f;  // units per second the dots walk along

    engine::Handle<LaunchArea> m_area;
    std::vector<engine::Handle<engine::GameObject>>
        m_arrow;  // the swinging aimer's art, hidden during a drag
    engine::SpritePtr m_dot;
    engine::SpritePtr m_ring;

    void Update() override;
    void Emit(engine::DrawList& list_, const engine::Camera& camera_) const override;

    // Where the guide of a caribou at from_ aimed at target_ ends: the caribou's centre as its
    // box, of half size half_, meets the first surface on the line.
    static engine::Vec2 Landing(engine::Vec2 from_, engine::Vec2 target_, engine::Vec2 half_);
    // Where the dots stand now (empty when the guide is not shown).
    const std::vector<engine::Vec2>& Dots() const { return m_dots; }
    bool Shown() const { return m_shown; }
    engine::Vec2 End() const { return m_end; }

private:
    std::vector<engine::Vec2> m_dots;
    engine::Vec2 m_end;
    bool m_shown = false;
};

}  // namespace lf
