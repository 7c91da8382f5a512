/*
 * Puts a query and step interface over the Box2D world held by PhysicsWorld. Ray and point queries
 * hand Box2D a callback object, which filters the reported fixtures through Queryable and keeps
 * the answer for the query to read afterwards. RunStep advances the simulation first and
 * dispatches contacts second. Runtime::Physics is defined here too and creates the Physics2D on
 * first call.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {
// Longer rays lose the precision of the hit point for nothing on a board this size.
constexpr float kMaxRayDistance = 1.0e5f;

Collider2D* Queryable(b2Fixture& fixture_, uint32_t layerMask_) {
    // The fixture's user data must hold a Collider2D pointer or zero, as the cast checks nothing.
    auto* collider = reinterpret_cast<Collider2D*>(fixture_.GetUserData().pointer);
    if (collider == nullptr || !collider->InWorld()) {
        return nullptr;
    }
    const GameObject& object = collider->GetGameObject();
    // Bit n of the mask stands for layer n: mask 5 admits layers 0 and 2. Triggers are not
    // filtered out.
    if (object.IsBeingDestroyed() || !object.ActiveInHierarchy() ||
        ((layerMask_ >> object.Layer()) & 1u) == 0) {
        return nullptr;
    }
    return collider;
}

class NearestHit final : public b2RayCastCallback {
public:
    NearestHit(b2Vec2 origin_, uint32_t layerMask_) : m_origin(origin_), m_layerMask(layerMask_) {}

    float ReportFixture(b2Fixture* fixture_, const b2Vec2& point_, const b2Vec2& normal_,
                        float fraction_) override {
        Collider2D* collider = Queryable(*fixture_, m_layerMask);
        // A collider that contains the ray's origin is passed over.
        if (collider == nullptr || fixture_->TestPoint(m_origin)) {
            return -1.0f;  // ignore it and go on
        }
        if (m_hit == nullptr || fraction_ < m_fraction) {
            m_hit = collider;
            m_point = point_;
            m_normal = normal_;
            m_fraction = fraction_;
        }
        // Returning the fraction clips the ray there, so Box2D goes on to look only for nearer
        // hits.
        return fraction_;
    }

    b2Vec2 m_origin;
    uint32_t m_layerMask;
    Collider2D* m_hit = nullptr;
    b2Vec2 m_point;
    b2Vec2 m_normal;
    float m_fraction = 1.0f;
};

class FirstContaining final : public b2QueryCallback {
public:
    FirstContaining(b2Vec2 point_, uint32_t layerMask_)
        : m_point(point_), m_layerMask(layerMask_) {}

    bool ReportFixture(b2Fixture* fixture_) override {
        Collider2D* collider = Queryable(*fixture_, m_layerMask);
        // The box query reports fixtures by their bounds, so the exact test decides. Returning
        // false ends the query; where colliders overlap, the first one reported wins.
        if (collider != nullptr && fixture_->TestPoint(m_point)) {
            m_found = collider;
            return false;
        }
        return true;
    }

    b2Vec2 m_point;
    uint32_t m_layerMask;
    Collider2D* m_found = nullptr;
};

bool Finite(Vec2 v_) {
    return std::isfinite(v_.x) && std::isfinite(v_.y);
}
}  // namespace

GameObject* RaycastHit2D::GetGameObject() const {
    return m_collider != nullptr ? &m_collider->GetGameObject() : nullptr;
}

Physics2D::Physics2D() : m_world(std::make_unique<PhysicsWorld>()) {
}

// Defaulted here because deleting the PhysicsWorld needs its full definition.
Physics2D::~Physics2D() = default;

void Physics2D::Step(float dt_) {
    m_world->Step(dt_);
}

void Physics2D::DispatchContacts() {
    m_world->DispatchContacts();
}

void Physics2D::RunStep(float dt_) {
    Step(dt_);
    DispatchContacts();
}

Physics2D& Runtime::Physics() {
    if (!m_physics) {
        m_physics = std::make_unique<Physics2D>();
    }
    // The cast holds only while m_physics is filled with nothing but a Physics2D.
    return static_cast<Physics2D&>(*m_physics);
}

Vec2 Physics2D::Gravity() const {
    const b2Vec2 g = m_world->World().GetGravity();
    return {g.x, g.y};
}

void Physics2D::SetGravity(Vec2 gravity_) {
    m_world->World().SetGravity({gravity_.x, gravity_.y});
}

void Physics2D::SetLayerCollision(int a_, int b_, bool collide_) {
    m_world->SetLayerCollision(a_, b_, collide_);
}

bool Physics2D::LayersCollide(int a_, int b_) const {
    return m_world->LayersCollide(a_, b_);
}

std::optional<RaycastHit2D> Physics2D::Raycast(Vec2 origin_, Vec2 direction_, float distance_,
                                               uint32_t layerMask_) const {
    const Vec2 dir = direction_.Normalized();
    // The negated comparison also refuses a NaN distance; an infinite one passes and is cut below.
    if (!(distance_ > 0.0f) || dir.SqrLength() == 0.0f || !Finite(origin_) || !Finite(dir)) {
        return std::nullopt;
    }
    const float distance = std::min(distance_, kMaxRayDistance);
    const b2Vec2 from(origin_.x, origin_.y);
    const b2Vec2 to(origin_.x + dir.x * distance, origin_.y + dir.y * distance);
    NearestHit nearest(from, layerMask_);
    m_world->World().RayCast(&nearest, from, to);
    if (nearest.m_hit == nullptr) {
        return std::nullopt;
    }
    RaycastHit2D hit;
    hit.m_collider = nearest.m_hit;
    hit.m_point = {nearest.m_point.x, nearest.m_point.y};
    hit.m_normal = {nearest.m_normal.x, nearest.m_normal.y};
    hit.m_distance = nearest.m_fraction * distance;
    // The fraction is of the distance asked for, not of the shortened ray: asking for 200000 casts
    // 100000, and a hit halfway gives distance 50000 and fraction 0.25.
    hit.m_fraction = hit.m_distance / distance_;
    return hit;
}

Collider2D* Physics2D::OverlapPoint(Vec2 point_, uint32_t layerMask_) const {
    if (!Finite(point_)) {
        return nullptr;
    }
    const b2Vec2 p(point_.x, point_.y);
    FirstContaining query(p, layerMask_);
    b2AABB box;
    // The slop only widens the search for candidates; TestPoint still uses the exact point.
    box.lowerBound = p - b2Vec2(b2_linearSlop, b2_linearSlop);
    box.upperBound = p + b2Vec2(b2_linearSlop, b2_linearSlop);
    m_world->World().QueryAABB(&query, box);
    return query.m_found;
}

int Physics2D::BodyCount() const {
    return m_world->World().GetBodyCount();
}

}  // namespace engine
