#pragma once

#include <optional>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsPart.h"

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

// A collider's box in its body's frame, scale applied.
struct ColliderShape {
    Vec2 m_center;
    Vec2 m_halfExtents;
};

// A collision area on the object's Rigidbody2D, or on a static body of its
// own when the object has none. Solid or trigger, switchable at any time.
class Collider2D : public PhysicsPart {
public:
    ~Collider2D() override;

    bool IsTrigger() const { return m_isTrigger; }
    void SetIsTrigger(bool trigger_);
    float Friction() const { return m_friction; }
    void SetFriction(float friction_);
    float Bounciness() const { return m_bounciness; }
    void SetBounciness(float bounciness_);
    Vec2 Offset() const { return m_offset; }
    void SetOffset(Vec2 offset_);

    Rigidbody2D* AttachedRigidbody() const;
    // Whether the collider takes part in contacts and queries now.
    bool InWorld() const { return m_live; }

    // Empty when the shape has no area at this scale.
    virtual std::optional<ColliderShape> ScaledShape(Vec2 lossyScale_) const = 0;

protected:
    // Derived colliders call this when their geometry changes.
    void ShapeChanged();

private:
    friend class PhysicsProxy;
    friend class PhysicsWorld;

    void JoinProxy(PhysicsProxy& proxy_) override;
    void LeaveProxy(PhysicsProxy& proxy_) override;
    void LiveChanged() override { ShapeChanged(); }

    Vec2 m_offset;
    float m_friction = 0.0f;
    float m_bounciness = 0.0f;
    bool m_isTrigger = false;
};

}  // namespace engine
