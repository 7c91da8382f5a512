#pragma once

#include "engine/core/Math.h"
#include "engine/physics/PhysicsPart.h"

namespace engine {

class PhysicsWorld;

enum class BodyType2D { Dynamic, Kinematic, Static };

// Makes the object's colliders move under physics. Angles are in degrees,
// like the transform's. Settings made before the body exists apply when it does.
class Rigidbody2D : public PhysicsPart {
public:
    ~Rigidbody2D() override;

    BodyType2D BodyType() const { return m_type; }
    void SetBodyType(BodyType2D type_);

    Vec2 Velocity() const;
    void SetVelocity(Vec2 velocity_);
    float AngularVelocity() const;  // degrees per second
    void SetAngularVelocity(float degreesPerSecond_);
    Vec2 Position() const;

    // Integrated by the next step only (dynamic bodies).
    void AddForce(Vec2 force_);
    void AddImpulse(Vec2 impulse_);

    // Whatever the colliders' size; their density follows.
    float Mass() const { return m_mass; }
    void SetMass(float mass_);
    float GravityScale() const { return m_gravityScale; }
    void SetGravityScale(float scale_);
    float LinearDamping() const { return m_linearDamping; }
    void SetLinearDamping(float damping_);
    bool FreezeRotation() const { return m_freezeRotation; }
    void SetFreezeRotation(bool freeze_);
    // Continuous collision against other moving bodies too; on by default.
    bool IsBullet() const { return m_bullet; }
    void SetBullet(bool bullet_);

private:
    friend class PhysicsProxy;
    friend class PhysicsWorld;

    void JoinProxy(PhysicsProxy& proxy_) override;
    void LeaveProxy(PhysicsProxy& proxy_) override;

    BodyType2D m_type = BodyType2D::Dynamic;
    Vec2 m_velocity;  // until the body exists
    float m_angularVelocity = 0.0f;
    float m_mass = 1.0f;
    float m_gravityScale = 1.0f;
    float m_linearDamping = 0.0f;
    bool m_freezeRotation = false;
    bool m_bullet = true;
};

}  // namespace engine
