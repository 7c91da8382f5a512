#pragma once

#include <box2d/box2d.h>

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

class Collider2D;
class GameObject;
class PhysicsWorld;
class Rigidbody2D;

// One per object in the physics world: owns the body shared by the object's
// rigidbody and colliders, and is the transform's only listener.
class PhysicsProxy final : public TransformListener {
public:
    PhysicsProxy(PhysicsWorld& world_, GameObject& object_);
    ~PhysicsProxy() override;
    PhysicsProxy(const PhysicsProxy&) = delete;
    PhysicsProxy& operator=(const PhysicsProxy&) = delete;

    GameObject& Object() const { return m_object; }
    b2Body& Body() const { return *m_body; }
    Rigidbody2D* GetRigidbody() const { return m_rigidbody; }
    bool Unused() const { return m_rigidbody == nullptr && m_slots.empty(); }
    int Layer() const { return m_layer; }

    void AttachRigidbody(Rigidbody2D& rigidbody_);
    // The proxy may be freed on return.
    void DetachRigidbody(Rigidbody2D& rigidbody_);
    void AttachCollider(Collider2D& collider_);
    // The proxy may be freed on return.
    void DetachCollider(Collider2D& collider_);

    // Body type, flags and mass from the rigidbody (static without one).
    void ApplyBodySettings();
    void UpdateMass();
    // Rebuilds the collider's fixture, or drops it while the collider is out of the world.
    void RebuildFixture(const Collider2D& collider_);
    b2Fixture* FixtureOf(const Collider2D& collider_) const;
    // In the world while the rigidbody (or, without one, any collider) is live.
    void RefreshEnabled();

    void SyncLayer();
    void Refilter();
    void WriteBack();
    void Orphan();  // the world goes first: forget the components and the body

    void OnTransformChanged() override;

    size_t m_index = 0;  // place in the world's list
    size_t m_movingIndex = SIZE_MAX;

private:
    struct Slot {
        Collider2D* m_collider = nullptr;
        b2Fixture* m_fixture = nullptr;
        float m_area = 0.0f;
    };

    Slot* FindSlot(const Collider2D& collider_);
    void WritePose();
    void BuildFixture(Slot& slot_);

    PhysicsWorld& m_world;
    GameObject& m_object;
    b2Body* m_body = nullptr;
    Rigidbody2D* m_rigidbody = nullptr;
    std::vector<Slot> m_slots;
    Vec2 m_scale;
    int m_layer = 0;
};

}  // namespace engine
