#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/Math.h"
#include "engine/core/StepPhase.h"

namespace engine {

class Collider2D;
class GameObject;
class PhysicsWorld;

struct RaycastHit2D {
    Collider2D* m_collider = nullptr;
    Vec2 m_point;
    Vec2 m_normal;            // the hit surface's outward normal
    float m_distance = 0.0f;  // from the origin
    float m_fraction = 0.0f;  // of the cast distance
    GameObject* GetGameObject() const;
};

// The 2D physics world of the runtime: bodies, 32 layers with a collision
// matrix, ray and point queries, and the contacts of the last step.
class Physics2D final : public StepPhase {
public:
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
    static constexpr int kLayerCount = 32;

    Physics2D();
    ~Physics2D();
    Physics2D(const Physics2D&) = delete;
    Physics2D& operator=(const Physics2D&) = delete;

    // Advances the world; dynamic and kinematic bodies then write their pose to their transform.
    void Step(float dt_);
    // Tells the objects of the contacts that began in the last step, in the order they began.
    void DispatchContacts();
    // Both, as the tick runs them.
    void RunStep(float dt_) override;

    Vec2 Gravity() const;
    void SetGravity(Vec2 gravity_);

    // Symmetric; every pair of layers collides until told otherwise.
    void SetLayerCollision(int a_, int b_, bool collide_);
    bool LayersCollide(int a_, int b_) const;

    // The nearest collider (triggers too) on the masked layers met within distance_, never one
    // the ray starts inside.
    std::optional<RaycastHit2D> Raycast(Vec2 origin_, Vec2 direction_, float distance_,
                                        uint32_t layerMask_ = kAllLayers) const;
    // A collider on the masked layers that contains the point, or null.
    Collider2D* OverlapPoint(Vec2 point_, uint32_t layerMask_ = kAllLayers) const;

    int BodyCount() const;

    // For the physics components only.
    PhysicsWorld& Internal() { return *m_world; }

private:
    std::unique_ptr<PhysicsWorld> m_world;
};

}  // namespace engine
