#pragma once

#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {

class Collider2D;
class GameObject;
class PhysicsProxy;

// The Box2D side of Physics2D. Box2D's filter bits are 16 wide, so layers are
// matched by our own contact filter against a 32 x 32 matrix.
class PhysicsWorld final : public b2ContactListener, public b2ContactFilter {
public:
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    b2World& World() { return m_world; }
    const b2World& World() const { return m_world; }

    // The object's proxy, made (with a disabled static body) on first use.
    PhysicsProxy& ProxyFor(GameObject& object_);
    // Frees the proxy once no component uses it; the proxy may be gone on return.
    void ReleaseIfUnused(PhysicsProxy& proxy_);
    void SetMoving(PhysicsProxy& proxy_, bool moving_);
    bool WritingBack() const { return m_writingBack; }

    void SetLayerCollision(int a_, int b_, bool collide_);
    bool LayersCollide(int a_, int b_) const;

    void Step(float dt_);
    void DispatchContacts();

    void BeginContact(b2Contact* contact_) override;
    bool ShouldCollide(b2Fixture* a_, b2Fixture* b_) override;

private:
    struct ContactRecord {
        Handle<Collider2D> m_a;
        Handle<Collider2D> m_b;
        bool m_sensor = false;
        Vec2 m_point;
        Vec2 m_normal;  // from a to b
    };

    void DispatchCollision(const ContactRecord& record_, Collider2D& a_, Collider2D& b_);

    b2World m_world;  // first in, last out: the proxies' bodies live in it
    std::array<uint32_t, 32> m_layerMasks;
    std::vector<std::unique_ptr<PhysicsProxy>> m_proxies;
    std::vector<PhysicsProxy*> m_moving;  // dynamic and kinematic, to write back
    std::vector<ContactRecord> m_contacts;
    std::vector<ContactRecord> m_dispatching;
    bool m_writingBack = false;
    bool m_anyExcluded = false;  // some pair of layers does not collide
};

}  // namespace engine
