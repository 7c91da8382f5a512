#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class Transform;
class GameObject;
}  // namespace engine

namespace lf {

// The arrow that swings above the board between moves; a launch fires toward its tip.
class CaribouAimer : public engine::Component {
public:
    bool m_left = false;         // turning by negative angles
    float m_rotateSpeed = 0.0f;  // degrees per second
    engine::Vec2 m_arc;          // bounds on the rotation's quaternion z
    engine::Handle<engine::GameObject> m_tip;

    void Update() override;
    void Fire();
    // Where a launch now would aim; false while the aimer is not shown.
    bool Tip(engine::Vec2& at_) const;
};

}  // namespace lf
