/*
 * Keeps one block's kind, strength and place on the board. SetState gives a kind its health,
 * damage, collision and sprite; TakeDamage counts hits against that health and either cracks the
 * block or breaks it. The collision mode decides how the caribou meets it: solid blocks make it
 * bounce, trigger blocks let it through. CheckBelow drops loose blocks into gaps and keeps row,
 * position and name in step. Becoming a science block freezes the kind, since SetState then
 * refuses every change.
 */
#include "lumenfold/play/Brick.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "lumenfold/play/LF_GameManager.h"
#include "lumenfold/play/PlayLayers.h"
#include "lumenfold/play/PlaySound.h"
#include "lumenfold/play/Raycaster.h"
#include "lumenfold/shop/ScienceBrick.h"

namespace lf {

namespace {
constexpr float kProbeDrop = 0.5f;     // below the centre, past the block's own half height
constexpr float kProbeLength = 0.25f;  // just reaches the top of the block one row down
}  // namespace

void Brick::Awake() {
    m_renderer = GetGameObject().GetComponent<engine::SpriteRenderer>();
    SetState(BrickState::Snow);
}

bool Brick::IsScienceBrick() const {
    // The lf:: prefix is needed because inside this class ScienceBrick names the method, not the
    // component.
    return GetGameObject().GetComponent<lf::ScienceBrick>() != nullptr;
}

void Brick::ApplyCollision(bool solid_, int layer_) {
    if (auto* area = GetGameObject().GetComponent<engine::Collider2D>()) {
        area->SetIsTrigger(!solid_);
    }
    GetGameObject().SetLayer(layer_);
}

void Brick::SetState(BrickState state_) {
    if (IsScienceBrick()) {
        return;
    }
    switch (state_) {
        case BrickState::Snow:
            if (m_stone) {
                return;
            }
            // With a health of 0 the first hit already breaks snow, since 1 >= 0.
            m_health = 0;
            m_damage = 0;
            m_hits = 0;
            ApplyCollision(false, PlayLayers::kBrickLayer);
            break;
        case BrickState::Cracked:
            // A crack keeps the solid collider, the health of 2 and the one hit taken as ice, so
            // the next hit breaks it.
            GetGameObject().SetLayer(PlayLayers::kBrickLayer);
            break;
        case BrickState::Ice:
            // A cracked block cannot freeze whole again; Reset gets past this by changing m_state
            // itself first.
            if (m_stone || m_state == BrickState::Cracked) {
                return;
            }
            m_health = 2;
            m_hits = 0;
            m_damage = 3;
            ApplyCollision(true, PlayLayers::kBrickLayer);
            break;
        case BrickState::Stone:
            m_stone = true;
            m_damage = 0;
            ApplyCollision(true, PlayLayers::kStoneLayer);
            break;
        case BrickState::Slush:
            if (m_stone) {
                return;
            }
            m_health = 1;
            m_hits = 0;
            m_damage = 3;
            ApplyCollision(false, PlayLayers::kBrickLayer);
            break;
    }
    // Reached only when the change was accepted, so a refused one leaves both kind and sprite as
    // they were.
    m_state = state_;
    const auto index = static_cast<size_t>(state_);
    if (engine::SpriteRenderer* renderer = m_renderer.Get();
        renderer != nullptr && index < m_sprites.size()) {
        renderer->m_sprite = m_sprites[index];
    }
}

void Brick::Spawn(const engine::Template& effect_) const {
    if (effect_) {
        engine::Runtime::Instance->Instantiate(effect_, GetTransform().Position());
    }
}

void Brick::TakeDamage() {
    // Stone leaves before the hit is counted, so it never breaks.
    if (m_stone) {
        PlayGameSound(&SoundManager::m_stoneHit);
        return;
    }
    ++m_hits;
    // Ice has a health of 2: hit one falls through to the crack below, and hit two arrives here as
    // Cracked and breaks it.
    if (m_hits >= m_health) {
        switch (m_state) {
            case BrickState::Snow:
                PlayGameSound(&SoundManager::m_snowHit);
                Spawn(m_snowParticle);
                break;
            case BrickState::Cracked:
                PlayGameSound(&SoundManager::m_iceBreak);
                Spawn(m_iceParticle);
                break;
            case BrickState::Slush:
                PlayGameSound(&SoundManager::m_slushHit);
                Spawn(m_slushParticle);
                break;
            // A plain ice block has become Cracked before its last hit, and stone returned at the
            // top, so neither has a breaking effect here.
            case BrickState::Ice:
            case BrickState::Stone:
                break;
        }
        DestroyBrick();
        return;
    }
    if (m_state == BrickState::Ice) {
        PlayGameSound(&SoundManager::m_iceHit);
        SetState(BrickState::Cracked);
        // SetState leaves m_damage alone for a crack, so the 3 it had as ice is cleared here and
        // the next contact costs the caribou nothing.
        m_damage = 0;
    }
}

bool Brick::SupportBelow() const {
    const engine::Vec3 at = GetTransform().Position();
    // The probe starts below the block so that it cannot find the block itself. For a centre at y
    // 3.0 it covers y 2.5 down to 2.25.
    const Ray ray{{at.x, at.y - kProbeDrop, 0.0f}, {0.0f, -1.0f, 0.0f}};
    return Raycaster::SendRaycast(ray, kProbeLength, m_brickMask, engine::Color::White())
        .has_value();
}

// Ice, cracked ice and stone stay up without support. Lower blocks should be checked before those
// above them: a block resting on one that drops later would stay where it is.
void Brick::CheckBelow() {
    if ((m_state != BrickState::Snow && m_state != BrickState::Slush) || m_row == 0) {
        return;
    }
    if (SupportBelow()) {
        return;
    }
    const float step = LF_GameManager::Instance != nullptr ? LF_GameManager::Instance->m_spacingY
                                                           : LF_GameManager::kDefaultSpacingY;
    // Each pass probes again from the new position. A block in row 5 above one in row 2 moves down
    // twice and stops in row 3; with nothing below, row 0 ends the fall.
    while (m_row > 0) {
        if (SupportBelow()) {
            break;
        }
        const engine::Vec3 at = GetTransform().Position();
        GetTransform().SetPosition({at.x, at.y - step, 0.0f});
        --m_row;
        if (m_row == 0) {
            break;
        }
    }
    // The name holds the row, so it has to follow the fall.
    Rename();
}

void Brick::Rename() {
    GetGameObject().SetName("Brick" + std::to_string(m_row) + "," + std::to_string(m_column));
}

void Brick::DestroyBrick() {
    // Kind, row and column are kept. The inactive block no longer takes part in play, and its name
    // no longer matches a board position.
    m_dead = true;
    GetGameObject().SetName("Dead");
    GetGameObject().SetActive(false);
}

void Brick::ScienceBrick() {
    // Added first: from here on SetState refuses changes, so the science sprite set below is not
    // replaced by a kind's sprite. Health and damage stay those of the earlier kind.
    GetGameObject().AddComponent<lf::ScienceBrick>();
    if (engine::SpriteRenderer* renderer = m_renderer.Get();
        renderer != nullptr && m_scienceSprite) {
        renderer->m_sprite = m_scienceSprite;
        renderer->m_sortingOrder = m_scienceSortingOrder;
    }
    if (m_scienceDecoration) {
        // The last argument makes this block the parent, so the decoration moves and hides with
        // it.
        engine::Runtime::Instance->Instantiate(m_scienceDecoration, GetTransform().Position(), {},
                                               &GetTransform());
    }
    auto* animator = GetGameObject().AddComponent<engine::Animator>();
    if (m_scienceController) {
        animator->SetController(m_scienceController);
    }
}

void Brick::Reset() {
    m_dead = false;
    if (m_state == BrickState::Cracked) {
        // Set directly because SetState refuses ice for a cracked block. The block is then rebuilt
        // as fresh ice and hit once, which ends with one hit of two, damage 0 and the cracked
        // sprite; the ice hit sound plays as well.
        m_state = BrickState::Ice;
        SetState(BrickState::Ice);
        TakeDamage();
        return;
    }
    // Setting the same kind again restores its starting health, damage and hit count, where the
    // kind has them.
    SetState(m_state);
}

}  // namespace lf
