/*
 * Runs one caribou from launch to the end of its move. Fire detaches it and pushes it off, and
 * from then on contacts drive it: walls and solid blocks arrive in OnCollisionEnter2D and lead to
 * a bounce, grass and blocks it passes through arrive in OnTriggerEnter2D. Death goes through
 * TakeDamage, which reports Died to the GameManager, while grass reports Ate. m_dead and
 * m_moveEnded keep one move from ending twice.
 */
#include "lumenfold/play/Caribou.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "lumenfold/play/Block.h"
#include "lumenfold/play/FieldMarkers.h"
#include "lumenfold/play/GameManager.h"
#include "lumenfold/play/Grass.h"
#include "lumenfold/play/ScienceBlock.h"

namespace lf {

void Caribou::Awake() {
    m_rigidbody = GetGameObject().GetComponent<engine::Rigidbody2D>();
    // Each damaging hit takes off a third of the starting x scale, however much damage it does:
    // from 0.9 the caribou goes to 0.6, 0.3 and then 0.
    m_damageScalar = GetTransform().LocalScale().x / 3.0f;
}

Caribou* Caribou::FindWaiting() {
    for (Caribou* caribou : engine::Runtime::Instance->FindObjectsOfType<Caribou>()) {
        if (!caribou->m_inPlay && !caribou->m_dead && !caribou->IsBeingDestroyed()) {
            return caribou;
        }
    }
    return nullptr;
}

bool Caribou::ClaimMoveEnd() {
    if (m_moveEnded) {
        return false;
    }
    m_moveEnded = true;
    return true;
}

void Caribou::Fire(engine::Vec3 target_) {
    m_inPlay = true;
    GetTransform().SetParent(nullptr);
    if (engine::Rigidbody2D* body = m_rigidbody.Get()) {
        // The body must be dynamic before SetDirection pushes it, because forces do not move a
        // static or kinematic body.
        body->SetBodyType(engine::BodyType2D::Dynamic);
    }
    const engine::Vec3 from = GetTransform().Position();
    SetDirection({target_.x - from.x, target_.y - from.y, 0.0f});
}

void Caribou::SetDirection(engine::Vec3 direction_) {
    const engine::Vec2 unit = direction_.XY().Normalized();
    engine::Rigidbody2D* body = m_rigidbody.Get();
    if (body != nullptr) {
        // Clearing the old velocity lets the push alone decide direction and speed.
        body->SetVelocity({});
    }
    if (body != nullptr) {
        body->AddForce(unit * m_speed);
    }
}

void Caribou::OnCollisionEnter2D(const engine::Collision2D& collision_) {
    if (collision_.m_gameObject == nullptr) {
        return;
    }
    engine::GameObject& other = *collision_.m_gameObject;
    Block* block = other.GetComponent<Block>();
    const bool wall = other.GetComponent<Wall>() != nullptr;
    if (block != nullptr) {
        // The damage is read before the block takes its hit, since a first hit on ice sets
        // m_damage to 0.
        TakeDamage(block->m_damage);
        block->TakeDamage();
        // Only stone reaches the increment. The count goes up before the comparison, so a limit of
        // 3 kills on the third contact; walls below count the same way in m_hits.
        if (block->m_stone && ++m_stoneHits >= m_maxStoneHits) {
            DieOfWalls();
            return;
        }
    } else if (wall) {
        if (++m_hits >= m_maxHits) {
            DieOfWalls();
            return;
        }
    }
    if (block != nullptr || wall) {
        Bounce();
    }
}

void Caribou::DieOfWalls() {
    if (m_hoofParticle) {
        engine::Runtime::Instance->Instantiate(m_hoofParticle, GetTransform().Position());
    }
    // Taking all the remaining health brings it to zero, so this death uses the same path as death
    // by damage.
    TakeDamage(m_health);
}

void Caribou::Bounce() {
    engine::Rigidbody2D* body = m_rigidbody.Get();
    if (body == nullptr) {
        return;
    }
    const engine::Vec2 v = body->Velocity();
    // Pushing each component away from zero keeps the caribou off the pure axes, where it
    // could shuttle between two walls for ever.
    const engine::Vec2 pushed{v.x <= 0.0f ? v.x - 1.0f : v.x + 1.0f,
                              v.y <= 0.0f ? v.y - 1.0f : v.y + 1.0f};
    // A force of m_speed acting for one step gives a body of mass 1 this same speed, which keeps
    // bounces level with the launch. A velocity of (3, 0) is pushed to (4, -1) above, and only its
    // direction survives here.
    body->SetVelocity(pushed.Normalized() * (m_speed * engine::Time::DeltaTime()));
}

void Caribou::OnTriggerEnter2D(engine::Collider2D& other_) {
    engine::GameObject& other = other_.GetGameObject();
    if (Block* block = other.GetComponent<Block>()) {
        // The science block hears of the caribou first, as the block may break right here.
        if (auto* science = other.GetComponent<ScienceBlock>()) {
            if (auto* own = GetGameObject().GetComponent<engine::Collider2D>()) {
                science->OnTriggerEnter2D(*own);
            }
        }
        // The block is hit first here, yet its damage still counts: breaking leaves m_damage
        // alone, so slush costs 3 even as it goes.
        block->TakeDamage();
        TakeDamage(block->m_damage);
        return;
    }
    Grass* grass = other.GetComponent<Grass>();
    GameManager* manager = GameManager::Instance;
    if (grass == nullptr || manager == nullptr || manager->BeingHit()) {
        return;
    }
    // A caribou that has died or left has ended its move already; eating now would end it twice.
    if (grass->m_eaten || m_dead || m_moveEnded) {
        return;
    }
    grass->Eat();
    if (grass->m_grassParticle) {
        engine::Runtime::Instance->Instantiate(grass->m_grassParticle,
                                               grass->GetTransform().Position());
    }
    manager->EndMove(*this, MoveEnd::Ate);
}

void Caribou::TakeDamage(int damage_) {
    m_health -= damage_;
    // Snow, cracked ice and stone deal 0, so touching them does not shrink the caribou.
    if (damage_ != 0) {
        const engine::Vec3 s = GetTransform().LocalScale();
        GetTransform().SetLocalScale({std::max(0.0f, s.x - m_damageScalar),
                                      std::max(0.0f, s.y - m_damageScalar),
                                      std::max(0.0f, s.z - m_damageScalar)});
    }
    if (m_health <= 0 && !m_dead) {
        // Set before the move is ended, so a further contact cannot destroy the caribou or report
        // its death again.
        m_dead = true;
        engine::Runtime::Instance->Destroy(GetGameObject());
        if (GameManager* manager = GameManager::Instance) {
            manager->EndMove(*this, MoveEnd::Died);
        }
    }
}

void Caribou::Reset() {
    if (engine::Rigidbody2D* body = m_rigidbody.Get()) {
        body->SetVelocity({});
    }
    GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    // This makes FindWaiting accept the caribou again. Health, hit counts, scale and m_moveEnded
    // keep their values.
    m_inPlay = false;
}

void Caribou::ResetSpeed() {
    if (engine::Rigidbody2D* body = m_rigidbody.Get()) {
        body->SetVelocity(body->Velocity().Normalized() * (m_speed * engine::Time::DeltaTime()));
    }
}

}  // namespace lf
