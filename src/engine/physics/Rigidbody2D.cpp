/*
 * Keeps a rigidbody's settings in the component and forwards each change to the Box2D body while a
 * proxy exists. Changes made before that wait in the fields, which AttachRigidbody applies.
 * Velocities are read from the body once there is one, because the solver changes them;
 * DetachRigidbody copies them back.
 */
#include "engine/physics/Rigidbody2D.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsProxy.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Rigidbody2D::~Rigidbody2D() {
    // Does nothing after OnDestroy, which has already left the proxy; it serves a component
    // destroyed without that call.
    Detach();
}

void Rigidbody2D::JoinProxy(PhysicsProxy& proxy_) {
    proxy_.AttachRigidbody(*this);
}

void Rigidbody2D::LeaveProxy(PhysicsProxy& proxy_) {
    proxy_.DetachRigidbody(*this);
}

void Rigidbody2D::SetBodyType(BodyType2D type_) {
    m_type = type_;
    if (m_proxy != nullptr) {
        // Not just SetType: mass and the world's write-back list depend on the type too.
        m_proxy->ApplyBodySettings();
    }
}

Vec2 Rigidbody2D::Velocity() const {
    if (m_proxy == nullptr) {
        return m_velocity;
    }
    const b2Vec2 v = m_proxy->Body().GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 velocity_) {
    m_velocity = velocity_;
    if (m_proxy != nullptr) {
        m_proxy->Body().SetLinearVelocity({velocity_.x, velocity_.y});
    }
}

float Rigidbody2D::AngularVelocity() const {
    return m_proxy != nullptr ? m_proxy->Body().GetAngularVelocity() * kRadToDeg
                              : m_angularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond_) {
    // Box2D would still turn a frozen body that has a spin.
    m_angularVelocity = m_freezeRotation ? 0.0f : degreesPerSecond_;
    if (m_proxy != nullptr) {
        // Box2D takes radians: 90 degrees per second becomes about 1.571.
        m_proxy->Body().SetAngularVelocity(m_angularVelocity * kDegToRad);
    }
}

Vec2 Rigidbody2D::Position() const {
    if (m_proxy == nullptr) {
        return GetTransform().Position().XY();
    }
    const b2Vec2 p = m_proxy->Body().GetPosition();
    return {p.x, p.y};
}

void Rigidbody2D::AddForce(Vec2 force_) {
    // Box2D clears forces after every step, which makes this a one-off.
    if (m_proxy != nullptr) {
        // The true wakes a sleeping body, which would otherwise ignore the force.
        m_proxy->Body().ApplyForceToCenter({force_.x, force_.y}, true);
    }
}

void Rigidbody2D::AddImpulse(Vec2 impulse_) {
    if (m_proxy != nullptr) {
        // Changes the velocity at once: an impulse of 6 on a dynamic body of mass 2 adds 3.
        m_proxy->Body().ApplyLinearImpulseToCenter({impulse_.x, impulse_.y}, true);
    }
}

void Rigidbody2D::SetMass(float mass_) {
    // The negated test also catches NaN; a mass of zero would give the fixtures no density.
    if (!(mass_ > 0.0f) || !std::isfinite(mass_)) {
        LogWarning("rigidbody on \"" + GetGameObject().Name() + "\": mass " +
                   std::to_string(mass_) + " is not positive; keeping " + std::to_string(m_mass));
        return;
    }
    m_mass = mass_;
    if (m_proxy != nullptr) {
        m_proxy->UpdateMass();
    }
}

void Rigidbody2D::SetGravityScale(float scale_) {
    m_gravityScale = scale_;
    if (m_proxy != nullptr) {
        m_proxy->Body().SetGravityScale(scale_);
    }
}

void Rigidbody2D::SetLinearDamping(float damping_) {
    m_linearDamping = damping_;
    if (m_proxy != nullptr) {
        m_proxy->Body().SetLinearDamping(damping_);
    }
}

void Rigidbody2D::SetFreezeRotation(bool freeze_) {
    m_freezeRotation = freeze_;
    if (m_proxy != nullptr) {
        // Box2D drops the body's current spin when this turns on.
        m_proxy->Body().SetFixedRotation(freeze_);
    }
}

void Rigidbody2D::SetBullet(bool bullet_) {
    m_bullet = bullet_;
    if (m_proxy != nullptr) {
        m_proxy->Body().SetBullet(bullet_);
    }
}

}  // namespace engine
