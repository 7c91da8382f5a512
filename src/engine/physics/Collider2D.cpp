/*
 * Holds the collider's settings in its own fields and passes them to the Box2D fixture when a
 * proxy has one. Geometry changes rebuild the fixture, while trigger, friction and bounciness are
 * set on it in place.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsProxy.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

Collider2D::~Collider2D() {
    // Must run here: once a base destructor runs, virtual calls no longer reach this class's
    // LeaveProxy.
    Detach();
}

void Collider2D::JoinProxy(PhysicsProxy& proxy_) {
    proxy_.AttachCollider(*this);
}

void Collider2D::LeaveProxy(PhysicsProxy& proxy_) {
    proxy_.DetachCollider(*this);
}

void Collider2D::ShapeChanged() {
    if (m_proxy != nullptr) {
        m_proxy->RebuildFixture(*this);
    }
}

void Collider2D::SetIsTrigger(bool trigger_) {
    m_isTrigger = trigger_;
    if (b2Fixture* f = m_proxy != nullptr ? m_proxy->FixtureOf(*this) : nullptr) {
        f->SetSensor(trigger_);
    }
}

void Collider2D::SetFriction(float friction_) {
    m_friction = friction_;
    b2Fixture* f = m_proxy != nullptr ? m_proxy->FixtureOf(*this) : nullptr;
    if (f == nullptr) {
        return;
    }
    f->SetFriction(friction_);
    // Contacts mix the value once when they begin.
    for (b2ContactEdge* e = f->GetBody()->GetContactList(); e != nullptr; e = e->next) {
        // The body's contact list also covers its other fixtures, so only contacts touching this
        // one are reset.
        if (e->contact->GetFixtureA() == f || e->contact->GetFixtureB() == f) {
            e->contact->ResetFriction();
        }
    }
}

void Collider2D::SetBounciness(float bounciness_) {
    m_bounciness = bounciness_;
    b2Fixture* f = m_proxy != nullptr ? m_proxy->FixtureOf(*this) : nullptr;
    if (f == nullptr) {
        return;
    }
    f->SetRestitution(bounciness_);
    // As with friction, a running contact keeps its mixed restitution until it is reset.
    for (b2ContactEdge* e = f->GetBody()->GetContactList(); e != nullptr; e = e->next) {
        if (e->contact->GetFixtureA() == f || e->contact->GetFixtureB() == f) {
            e->contact->ResetRestitution();
        }
    }
}

void Collider2D::SetOffset(Vec2 offset_) {
    m_offset = offset_;
    ShapeChanged();
}

Rigidbody2D* Collider2D::AttachedRigidbody() const {
    if (m_proxy != nullptr) {
        return m_proxy->GetRigidbody();
    }
    // With no proxy to ask, the body is looked up on the same object.
    return GetGameObject().GetComponent<Rigidbody2D>();
}

}  // namespace engine
