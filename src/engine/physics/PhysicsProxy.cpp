/*
 * Keeps one Box2D body in step with one object: components attach as a rigidbody or as collider
 * slots, and the body's type, fixtures, mass and enabled state are derived from them. Poses flow
 * both ways: a changed transform moves the body through OnTransformChanged, and WriteBack copies a
 * simulated pose to the transform. Fixtures are built for the scale held in m_scale, so a new
 * scale means new fixtures. A change of fixtures has to be followed by UpdateMass, since density
 * depends on the total area. Detaching the last component lets the world free the proxy.
 */
#include "engine/physics/PhysicsProxy.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {
b2BodyType ToBox2D(BodyType2D type_) {
    switch (type_) {
        case BodyType2D::Dynamic:
            return b2_dynamicBody;
        case BodyType2D::Kinematic:
            return b2_kinematicBody;
        case BodyType2D::Static:
            break;
    }
    return b2_staticBody;
}

Vec2 ScaleOf(const Transform& transform_) {
    const Vec3 s = transform_.LossyScale();
    return {s.x, s.y};
}
}  // namespace

PhysicsProxy::PhysicsProxy(PhysicsWorld& world_, GameObject& object_)
    : m_world(world_), m_object(object_), m_layer(object_.Layer()) {
    Transform& t = object_.GetTransform();
    const Vec3 p = t.Position();
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(p.x, p.y);
    def.angle = t.EulerZ() * kDegToRad;
    def.enabled = false;  // until a component goes live
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    m_body = world_.World().CreateBody(&def);
    m_scale = ScaleOf(t);
    t.SetListener(this);
}

PhysicsProxy::~PhysicsProxy() {
    // Null after Orphan, which has already cleared the listener and leaves the body to the
    // b2World's own destruction.
    if (m_body != nullptr) {
        m_object.GetTransform().SetListener(nullptr);
        m_world.World().DestroyBody(m_body);
    }
}

void PhysicsProxy::Orphan() {
    m_object.GetTransform().SetListener(nullptr);
    if (m_rigidbody != nullptr) {
        // A null proxy turns the component's later Detach into a no-op.
        m_rigidbody->m_proxy = nullptr;
        m_rigidbody = nullptr;
    }
    for (Slot& slot : m_slots) {
        slot.m_collider->m_proxy = nullptr;
    }
    m_slots.clear();
    m_body = nullptr;
}

void PhysicsProxy::AttachRigidbody(Rigidbody2D& rigidbody_) {
    m_rigidbody = &rigidbody_;
    rigidbody_.m_proxy = this;
    // The type goes first: Box2D ignores a velocity set on a static body, which a new proxy's body
    // still is.
    ApplyBodySettings();
    m_body->SetLinearVelocity({rigidbody_.m_velocity.x, rigidbody_.m_velocity.y});
    m_body->SetAngularVelocity(rigidbody_.m_angularVelocity * kDegToRad);
    RefreshEnabled();
}

void PhysicsProxy::DetachRigidbody(Rigidbody2D& rigidbody_) {
    if (m_rigidbody != &rigidbody_) {
        return;
    }
    // The component takes its velocity along, so Velocity() still answers and a later attach
    // resumes with it. This must precede ApplyBodySettings, since turning static zeroes the body's
    // velocity.
    const b2Vec2 v = m_body->GetLinearVelocity();
    rigidbody_.m_velocity = {v.x, v.y};
    rigidbody_.m_angularVelocity = m_body->GetAngularVelocity() * kRadToDeg;
    rigidbody_.m_proxy = nullptr;
    m_rigidbody = nullptr;
    // Colliders left behind stay put, as statics; a dying object's body goes anyway.
    if (!m_slots.empty() && !m_object.IsBeingDestroyed()) {
        ApplyBodySettings();
        RefreshEnabled();
    }
    // May delete this proxy, so no member can be touched afterwards.
    m_world.ReleaseIfUnused(*this);
}

void PhysicsProxy::AttachCollider(Collider2D& collider_) {
    collider_.m_proxy = this;
    m_slots.push_back({&collider_, nullptr, 0.0f});
    // A collider joining at Awake is not live yet, so its slot stays without a fixture until a
    // later rebuild.
    BuildFixture(m_slots.back());
    UpdateMass();
    RefreshEnabled();
}

void PhysicsProxy::DetachCollider(Collider2D& collider_) {
    auto it = std::find_if(m_slots.begin(), m_slots.end(),
                           [&](const Slot& s_) { return s_.m_collider == &collider_; });
    collider_.m_proxy = nullptr;
    if (it == m_slots.end()) {
        return;
    }
    if (it->m_fixture != nullptr) {
        m_body->DestroyFixture(it->m_fixture);
    }
    m_slots.erase(it);
    if (!m_object.IsBeingDestroyed()) {
        UpdateMass();
        RefreshEnabled();
    }
    m_world.ReleaseIfUnused(*this);
}

void PhysicsProxy::ApplyBodySettings() {
    if (m_rigidbody == nullptr) {
        m_body->SetType(b2_staticBody);
        m_world.SetMoving(*this, false);
        return;
    }
    const Rigidbody2D& rb = *m_rigidbody;
    m_body->SetType(ToBox2D(rb.m_type));
    m_body->SetBullet(rb.m_bullet);
    m_body->SetGravityScale(rb.m_gravityScale);
    m_body->SetLinearDamping(rb.m_linearDamping);
    m_body->SetFixedRotation(rb.m_freezeRotation);
    UpdateMass();
    m_world.SetMoving(*this, rb.m_type != BodyType2D::Static);
}

void PhysicsProxy::UpdateMass() {
    float area = 0.0f;
    for (const Slot& slot : m_slots) {
        area += slot.m_area;
    }
    // Without fixtures the area is zero and there is nothing to divide the mass by.
    if (area <= 0.0f) {
        return;
    }
    // One density over the total area shares the rigidbody's mass among the colliders: mass 2 over
    // areas 3 and 1 is density 0.5, so they weigh 1.5 and 0.5.
    const float density = (m_rigidbody != nullptr ? m_rigidbody->m_mass : 1.0f) / area;
    for (const Slot& slot : m_slots) {
        if (slot.m_fixture != nullptr) {
            slot.m_fixture->SetDensity(density);
        }
    }
    // SetDensity alone leaves the body's mass as it was until ResetMassData sums the fixtures
    // again.
    if (m_body->GetType() == b2_dynamicBody) {
        m_body->ResetMassData();
    }
}

void PhysicsProxy::RebuildFixture(const Collider2D& collider_) {
    Slot* slot = FindSlot(collider_);
    if (slot == nullptr) {
        return;
    }
    if (slot->m_fixture != nullptr) {
        m_body->DestroyFixture(slot->m_fixture);
        slot->m_fixture = nullptr;
        slot->m_area = 0.0f;
    }
    // Leaves the slot empty if the collider is not live or has no shape at this scale, hence the
    // reset above.
    BuildFixture(*slot);
    UpdateMass();
}

// Expects a slot without a fixture: an old one must be destroyed first, or the body would keep it.
void PhysicsProxy::BuildFixture(Slot& slot_) {
    const Collider2D& c = *slot_.m_collider;
    if (!c.m_live) {
        return;
    }
    const std::optional<ColliderShape> shape = c.ScaledShape(m_scale);
    if (!shape) {
        return;
    }
    b2PolygonShape box;
    box.SetAsBox(shape->m_halfExtents.x, shape->m_halfExtents.y,
                 {shape->m_center.x, shape->m_center.y}, 0.0f);
    b2FixtureDef def;
    def.shape = &box;
    def.friction = c.m_friction;
    def.restitution = c.m_bounciness;
    def.isSensor = c.m_isTrigger;
    def.density = 0.0f;  // UpdateMass spreads the rigidbody's mass
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    slot_.m_fixture = m_body->CreateFixture(&def);
    // Half extents of 0.5 and 1 make a 1 by 2 box: 4 * 0.5 * 1 = 2.
    slot_.m_area = 4.0f * shape->m_halfExtents.x * shape->m_halfExtents.y;
}

b2Fixture* PhysicsProxy::FixtureOf(const Collider2D& collider_) const {
    for (const Slot& slot : m_slots) {
        if (slot.m_collider == &collider_) {
            return slot.m_fixture;
        }
    }
    return nullptr;
}

PhysicsProxy::Slot* PhysicsProxy::FindSlot(const Collider2D& collider_) {
    for (Slot& slot : m_slots) {
        if (slot.m_collider == &collider_) {
            return &slot;
        }
    }
    return nullptr;
}

void PhysicsProxy::RefreshEnabled() {
    bool live = false;
    // The rigidbody alone decides: while it is disabled, live colliders are out of the world too.
    if (m_rigidbody != nullptr) {
        live = m_rigidbody->m_live;
    } else {
        for (const Slot& slot : m_slots) {
            live = live || slot.m_collider->m_live;
        }
    }
    if (m_body->IsEnabled() != live) {
        m_body->SetEnabled(live);
    }
}

void PhysicsProxy::SyncLayer() {
    if (m_object.Layer() != m_layer) {
        Refilter();
    }
}

// Box2D's Refilter marks the existing contacts, so that ShouldCollide is asked about them again in
// the next step, with the layer cached here.
void PhysicsProxy::Refilter() {
    m_layer = m_object.Layer();
    for (const Slot& slot : m_slots) {
        if (slot.m_fixture != nullptr) {
            slot.m_fixture->Refilter();
        }
    }
}

void PhysicsProxy::WriteBack() {
    if (m_body->IsAwake() && m_body->IsEnabled()) {
        WritePose();
    }
}

void PhysicsProxy::WritePose() {
    Transform& t = m_object.GetTransform();
    const b2Vec2 p = m_body->GetPosition();
    // A frozen body keeps the transform's exact angle rather than a radian round trip.
    const float degrees = m_body->IsFixedRotation() ? t.EulerZ() : m_body->GetAngle() * kRadToDeg;
    t.SetPoseFromPhysics({p.x, p.y}, degrees);
}

void PhysicsProxy::OnTransformChanged() {
    // A simulated child keeps its own pose when its parent is written back, whichever
    // of the two goes first.
    if (m_world.WritingBack() && m_body->GetType() != b2_staticBody) {
        if (m_body->IsEnabled()) {
            WritePose();
        }
        return;
    }
    // Static bodies get here even during write-back and follow the transform.
    const Transform& t = m_object.GetTransform();
    const Vec2 scale = ScaleOf(t);
    if (scale != m_scale) {
        m_scale = scale;
        for (Slot& slot : m_slots) {
            if (slot.m_fixture != nullptr) {
                m_body->DestroyFixture(slot.m_fixture);
                slot.m_fixture = nullptr;
                slot.m_area = 0.0f;
            }
            BuildFixture(slot);
        }
        UpdateMass();
    }
    const Vec3 p = t.Position();
    m_body->SetTransform({p.x, p.y}, t.EulerZ() * kDegToRad);
    // SetTransform does not wake a sleeping body; moved off its support, it would hang in the air.
    if (m_body->GetType() != b2_staticBody && m_body->IsEnabled()) {
        m_body->SetAwake(true);
    }
}

}  // namespace engine
