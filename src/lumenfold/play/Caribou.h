#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Template.h"

namespace engine {
class Rigidbody2D;
}

namespace lf {

// The caribou of one move: bounces at a fixed speed, wears blocks down, shrinks with damage,
// eats grass, and dies of damage or of too many wall contacts.
class Caribou : public engine::Component {
public:
    bool m_dead = false;
    float m_speed = 0.0f;
    bool m_inPlay = false;
    engine::Handle<engine::Rigidbody2D> m_rigidbody;
    int m_health = 0;
    int m_maxHits = 0;
    int m_hits = 0;
    float m_damageScalar = 0.0f;
    engine::Template m_hoofParticle;
    int m_maxStoneHits = 0;
    int m_stoneHits = 0;
    bool m_moveEnded = false;  // this caribou has already ended its move

    // The caribou waiting to be launched. One that left through the dead zone lingers a
    // moment in play while the next one already waits, so the first found is not enough.
    static Caribou* FindWaiting();

    void Awake() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision_) override;
    void OnTriggerEnter2D(engine::Collider2D& other_) override;

    // Sets off toward a world point; the manager's Launch is the way a move starts.
    void Fire(engine::Vec3 target_);
    void SetDirection(engine::Vec3 direction_);
    void TakeDamage(int damage_);
    void Reset();
    // Gives the current velocity the bounce speed, keeping its direction.
    void ResetSpeed();
    // True for the first end of this caribou's move only, so nothing ends a move twice.
    bool ClaimMoveEnd();

private:
    void Bounce();
    void DieOfWalls();
};

}  // namespace lf
