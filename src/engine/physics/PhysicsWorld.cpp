/*
 * Wraps the Box2D world and owns the proxies that tie objects to bodies. Step refreshes layers
 * where they matter, runs the solver, then has the listed moving proxies write their poses to
 * their transforms. During the solver Box2D calls back into ShouldCollide, which reads the layer
 * matrix, and BeginContact, which only records. DispatchContacts later hands the records to
 * component handlers, outside the step, because Box2D forbids creating or destroying bodies while
 * it runs. Records hold handles, which are looked up again between the two sides, since a handler
 * may destroy either collider.
 */
#include "engine/physics/PhysicsWorld.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsProxy.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {
const PhysicsProxy& ProxyOf(b2Fixture& fixture_) {
    return *reinterpret_cast<const PhysicsProxy*>(fixture_.GetBody()->GetUserData().pointer);
}

Collider2D* ColliderOf(b2Fixture& fixture_) {
    return reinterpret_cast<Collider2D*>(fixture_.GetUserData().pointer);
}

bool ObjectInWorld(const Handle<GameObject>& object_) {
    const GameObject* o = object_.Get();
    return o != nullptr && !o->IsBeingDestroyed() && o->ActiveInHierarchy();
}

// Every component of self_'s object hears of it, until either object leaves the world.
template <class Tell>
void TellObject(Collider2D& self_, Collider2D& other_, Tell tell_) {
    GameObject& object = self_.GetGameObject();
    const Handle<GameObject> selfHandle(&object);
    const Handle<GameObject> otherHandle(&other_.GetGameObject());
    // A component added by a handler waits for the next contact.
    const size_t count = object.Components().size();
    // Indexed, with the size read again on each turn, because handlers may add or remove
    // components; with three at the start, a fourth added meanwhile is not told.
    for (size_t i = 0; i < count && i < object.Components().size(); ++i) {
        if (!ObjectInWorld(selfHandle) || !ObjectInWorld(otherHandle)) {
            return;
        }
        Component* c = object.Components()[i].get();
        if (c->IsValid() && !c->IsBeingDestroyed()) {
            tell_(*c);
        }
    }
}

// What one side is told of the other.
Collision2D Seen(Collider2D& other_, Vec2 relativeVelocity_, Vec2 point_, Vec2 normal_) {
    Collision2D collision;
    collision.m_collider = &other_;
    collision.m_gameObject = &other_.GetGameObject();
    collision.m_rigidbody = other_.AttachedRigidbody();
    collision.m_relativeVelocity = relativeVelocity_;
    collision.m_point = point_;
    collision.m_normal = normal_;
    return collision;
}

bool InWorld(const Collider2D* collider_) {
    return collider_ != nullptr && collider_->InWorld();
}
}  // namespace

PhysicsWorld::PhysicsWorld() : m_world(b2Vec2(0.0f, -9.81f)) {
    // Bit b of mask a says whether layers a and b collide, so full masks let each pair through.
    m_layerMasks.fill(0xFFFFFFFFu);
    m_world.SetContactListener(this);
    m_world.SetContactFilter(this);
}

PhysicsWorld::~PhysicsWorld() {
    // Components that outlive the world must not reach back into it.
    for (auto& proxy : m_proxies) {
        proxy->Orphan();
    }
    m_proxies.clear();
}

PhysicsProxy& PhysicsWorld::ProxyFor(GameObject& object_) {
    // A component that has joined already knows the proxy, so no separate map is kept; the first
    // one to join gets a new proxy.
    for (const auto& c : object_.Components()) {
        if (auto* collider = dynamic_cast<Collider2D*>(c.get()); collider && collider->m_proxy) {
            return *collider->m_proxy;
        }
        if (auto* body = dynamic_cast<Rigidbody2D*>(c.get()); body && body->m_proxy) {
            return *body->m_proxy;
        }
    }
    auto proxy = std::make_unique<PhysicsProxy>(*this, object_);
    proxy->m_index = m_proxies.size();
    m_proxies.push_back(std::move(proxy));
    return *m_proxies.back();
}

void PhysicsWorld::ReleaseIfUnused(PhysicsProxy& proxy_) {
    if (!proxy_.Unused()) {
        return;
    }
    // Otherwise m_moving would keep a pointer to the freed proxy.
    SetMoving(proxy_, false);
    const size_t index = proxy_.m_index;
    // The last proxy fills the gap: releasing index 1 of five moves index 4 to 1 and updates its
    // m_index. The pop then deletes the released one, body included.
    if (index + 1 != m_proxies.size()) {
        std::swap(m_proxies[index], m_proxies.back());
        m_proxies[index]->m_index = index;
    }
    m_proxies.pop_back();
}

void PhysicsWorld::SetMoving(PhysicsProxy& proxy_, bool moving_) {
    const bool listed = proxy_.m_movingIndex != SIZE_MAX;
    if (moving_ && !listed) {
        proxy_.m_movingIndex = m_moving.size();
        m_moving.push_back(&proxy_);
    } else if (!moving_ && listed) {
        const size_t index = proxy_.m_movingIndex;
        m_moving[index] = m_moving.back();
        m_moving[index]->m_movingIndex = index;
        m_moving.pop_back();
        // Comes last: when the proxy is itself the last entry, the move above has just given it a
        // valid index again.
        proxy_.m_movingIndex = SIZE_MAX;
    }
}

void PhysicsWorld::SetLayerCollision(int a_, int b_, bool collide_) {
    if (a_ < 0 || a_ > 31 || b_ < 0 || b_ > 31) {
        LogWarning("physics layers are 0 to 31; ignoring the collision setting for layers " +
                   std::to_string(a_) + " and " + std::to_string(b_));
        return;
    }
    if (LayersCollide(a_, b_) == collide_) {
        return;
    }
    // The matrix is symmetric, so both rows change: for layers 3 and 5, bit 5 of mask 3 and bit 3
    // of mask 5.
    const uint32_t bitA = 1u << a_;
    const uint32_t bitB = 1u << b_;
    if (collide_) {
        m_layerMasks[a_] |= bitB;
        m_layerMasks[b_] |= bitA;
    } else {
        m_layerMasks[a_] &= ~bitB;
        m_layerMasks[b_] &= ~bitA;
    }
    // Recomputed from the whole matrix, since allowing one pair may leave others excluded.
    m_anyExcluded = false;
    for (const uint32_t mask : m_layerMasks) {
        m_anyExcluded = m_anyExcluded || mask != 0xFFFFFFFFu;
    }
    // Refilter also reads the objects' layers afresh; the cached ones may be out of date here,
    // because Step skips SyncLayer while nothing is excluded.
    for (auto& proxy : m_proxies) {
        proxy->Refilter();
    }
}

bool PhysicsWorld::LayersCollide(int a_, int b_) const {
    if (a_ < 0 || a_ > 31 || b_ < 0 || b_ > 31) {
        return false;
    }
    return ((m_layerMasks[a_] >> b_) & 1u) != 0;
}

void PhysicsWorld::Step(float dt_) {
    // Written this way round so that NaN is refused along with zero and negative steps.
    if (!(dt_ > 0.0f)) {
        return;
    }
    // Layers are plain fields of the object, so a change is noticed here; while every
    // pair collides a change cannot matter.
    if (m_anyExcluded) {
        for (auto& proxy : m_proxies) {
            proxy->SyncLayer();
        }
    }
    m_world.Step(dt_, kVelocityIterations, kPositionIterations);
    // Tells OnTransformChanged that the changes come from physics, so a simulated child is not
    // dragged along by its parent.
    m_writingBack = true;
    for (PhysicsProxy* proxy : m_moving) {
        proxy->WriteBack();
    }
    m_writingBack = false;
}

bool PhysicsWorld::ShouldCollide(b2Fixture* a_, b2Fixture* b_) {
    if (!m_anyExcluded) {
        return true;
    }
    const int layerA = ProxyOf(*a_).Layer();
    const int layerB = ProxyOf(*b_).Layer();
    return ((m_layerMasks[layerA] >> layerB) & 1u) != 0;
}

void PhysicsWorld::BeginContact(b2Contact* contact_) {
    b2Fixture& a = *contact_->GetFixtureA();
    b2Fixture& b = *contact_->GetFixtureB();
    ContactRecord record;
    record.m_a = ColliderOf(a);
    record.m_b = ColliderOf(b);
    record.m_sensor = a.IsSensor() || b.IsSensor();
    if (!record.m_sensor) {
        b2WorldManifold manifold;
        contact_->GetWorldManifold(&manifold);
        const int count = contact_->GetManifold()->pointCount;
        b2Vec2 point(0.0f, 0.0f);
        // The contact point is the average: points at x = 0 and x = 2 give x = 1.
        for (int i = 0; i < count; ++i) {
            point += manifold.points[i];
        }
        if (count > 0) {
            point *= 1.0f / static_cast<float>(count);
        }
        record.m_point = {point.x, point.y};
        record.m_normal = {manifold.normal.x, manifold.normal.y};
    }
    m_contacts.push_back(record);
}

void PhysicsWorld::DispatchContacts() {
    if (m_contacts.empty()) {
        return;
    }
    // Contacts recorded while handlers run go to the other, empty list and wait for the next
    // dispatch.
    m_dispatching.swap(m_contacts);
    for (const ContactRecord& record : m_dispatching) {
        // A collider an earlier handler took out of the world (disabled, deactivated,
        // destroyed) has no more contacts in this dispatch.
        Collider2D* a = record.m_a.Get();
        Collider2D* b = record.m_b.Get();
        if (!InWorld(a) || !InWorld(b)) {
            continue;
        }
        if (record.m_sensor) {
            TellObject(*a, *b, [b](Component& c_) { c_.OnTriggerEnter2D(*b); });
            if (InWorld(record.m_a.Get()) && InWorld(record.m_b.Get())) {
                TellObject(*b, *a, [a](Component& c_) { c_.OnTriggerEnter2D(*a); });
            }
        } else {
            DispatchCollision(record, *a, *b);
        }
    }
    m_dispatching.clear();
}

void PhysicsWorld::DispatchCollision(const ContactRecord& record_, Collider2D& a_, Collider2D& b_) {
    const b2Vec2 va = a_.m_proxy->Body().GetLinearVelocity();
    const b2Vec2 vb = b_.m_proxy->Body().GetLinearVelocity();
    // Each side is told its own velocity relative to the other and a normal pointing at the other:
    // with a moving at (3, 0) and b at (1, 0), a reads (2, 0) and b reads (-2, 0).
    const Vec2 relative{va.x - vb.x, va.y - vb.y};
    // Both sides read the solver's velocities, whatever the first side's handlers do.
    const Collision2D forA = Seen(b_, relative, record_.m_point, record_.m_normal);
    const Collision2D forB = Seen(a_, -relative, record_.m_point, -record_.m_normal);
    TellObject(a_, b_, [&forA](Component& c_) { c_.OnCollisionEnter2D(forA); });
    if (InWorld(record_.m_a.Get()) && InWorld(record_.m_b.Get())) {
        TellObject(b_, a_, [&forB](Component& c_) { c_.OnCollisionEnter2D(forB); });
    }
}

}  // namespace engine
