/*
 * Keeps one block's kind, collision, counters and sprites in step, and handles how it breaks and
 * falls. SetState is the hub through which Awake, TakeDamage and Reset set the kind. TakeDamage
 * counts hits until the block breaks or ice turns to cracked, and DestroyBlock then only marks and
 * deactivates the object. CheckBelow moves snow and slush down the rows, with SupportBelow's short
 * ray telling it when to stop.
 */
#include "lumenfold/play/Block.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "lumenfold/effects/CalmMotion.h"
#include "lumenfold/play/GameManager.h"
#include "lumenfold/play/PlayLayers.h"
#include "lumenfold/play/PlaySound.h"
#include "lumenfold/play/Raycaster.h"
#include "lumenfold/play/ScienceBlock.h"

namespace lf {

namespace {
constexpr float kProbeDrop = 0.5f;     // below the centre, past the block's own half height
constexpr float kProbeLength = 0.25f;  // just reaches the top of the block one row down
}  // namespace

void Block::Awake() {
    // The renderer has to be found before SetState, which puts the kind's sprite on it.
    m_renderer = GetGameObject().GetComponent<engine::SpriteRenderer>();
    SetState(BlockState::Snow);
}

bool Block::IsScienceBlock() const {
    return GetGameObject().GetComponent<lf::ScienceBlock>() != nullptr;
}

// The trigger flag decides which handler of Caribou meets the block: snow and slush are triggers
// it passes through, ice and stone are solid and make it bounce.
void Block::ApplyCollision(bool solid_, int layer_) {
    if (auto* area = GetGameObject().GetComponent<engine::Collider2D>()) {
        area->SetIsTrigger(!solid_);
    }
    GetGameObject().SetLayer(layer_);
}

void Block::SetState(BlockState state_) {
    if (IsScienceBlock()) {
        return;
    }
    switch (state_) {
        case BlockState::Snow:
            if (m_stone) {
                return;
            }
            // With health 0 the first hit already breaks snow, since TakeDamage counts the hit
            // before it compares.
            m_health = 0;
            m_damage = 0;
            m_hits = 0;
            ApplyCollision(false, PlayLayers::kBlockLayer);
            break;
        case BlockState::Cracked:
            // No counters are set here: the health of 2, the hit already taken and the solid
            // collider carry over from ice, so the next hit breaks the block.
            GetGameObject().SetLayer(PlayLayers::kBlockLayer);
            break;
        case BlockState::Ice:
            if (m_stone || m_state == BlockState::Cracked) {
                return;
            }
            m_health = 2;
            m_hits = 0;
            m_damage = 3;
            ApplyCollision(true, PlayLayers::kBlockLayer);
            break;
        case BlockState::Stone:
            m_stone = true;
            m_damage = 0;
            ApplyCollision(true, PlayLayers::kStoneLayer);
            break;
        case BlockState::Slush:
            if (m_stone) {
                return;
            }
            m_health = 1;
            m_hits = 0;
            m_damage = 3;
            ApplyCollision(false, PlayLayers::kBlockLayer);
            break;
    }
    // Reached only when the change was accepted; the refusals above return before the kind or a
    // sprite is touched.
    m_state = state_;
    const auto index = static_cast<size_t>(state_);
    // The size test lets a sprite list be shorter than the set of kinds; the renderer then keeps
    // the picture it had.
    if (engine::SpriteRenderer* renderer = m_renderer.Get();
        renderer != nullptr && index < m_sprites.size()) {
        renderer->m_sprite = m_sprites[index];
    }
    if (engine::SpriteRenderer* outline = m_outline.Get();
        outline != nullptr && index < m_outlines.size()) {
        outline->m_sprite = m_outlines[index];
    }
}

void Block::Spawn(const engine::Template& effect_) const {
    if (effect_) {
        engine::Runtime::Instance->Instantiate(effect_, GetTransform().Position());
    }
}

void Block::TakeDamage() {
    // Stone returns before the count, so its m_hits never moves and it cannot break here.
    if (m_stone) {
        PlayFieldSound(FieldSound::StoneHit);
        return;
    }
    ++m_hits;
    if (m_hits >= m_health) {
        switch (m_state) {
            case BlockState::Snow:
                PlayFieldSound(FieldSound::SnowHit);
                Spawn(m_snowParticle);
                break;
            case BlockState::Cracked:
                PlayFieldSound(FieldSound::IceBreak);
                Spawn(m_iceParticle);
                break;
            case BlockState::Slush:
                PlayFieldSound(FieldSound::SlushHit);
                Spawn(m_slushParticle);
                break;
            case BlockState::Ice:
            case BlockState::Stone:
                break;
        }
        DestroyBlock();
        return;
    }
    if (m_state == BlockState::Ice) {
        PlayFieldSound(FieldSound::IceHit);
        SetState(BlockState::Cracked);
        // A cracked block no longer hurts. Caribou reads m_damage before it calls TakeDamage on a
        // solid block, so the hit that cracks the ice still costs it 3.
        m_damage = 0;
    }
}

bool Block::SupportBelow() const {
    const engine::Vec3 at = GetTransform().Position();
    // The ray covers the stretch from 0.5 to 0.75 below the centre; starting lower than the centre
    // keeps the block from finding itself.
    const Ray ray{{at.x, at.y - kProbeDrop, 0.0f}, {0.0f, -1.0f, 0.0f}};
    return Raycaster::SendRaycast(ray, kProbeLength, m_blockMask, engine::Color::White())
        .has_value();
}

void Block::CheckBelow() {
    // Ice, cracked and stone blocks hang where they are, and row 0 has nowhere lower to go.
    if ((m_state != BlockState::Snow && m_state != BlockState::Slush) || m_row == 0) {
        return;
    }
    if (SupportBelow()) {
        return;
    }
    const float step = GameManager::Instance != nullptr ? GameManager::Instance->m_spacingY
                                                        : GameManager::kDefaultSpacingY;
    // Each pass probes again from the new place, and position and m_row change together. A block
    // in row 3 whose first support is under row 1 moves twice and ends in row 1.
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
    // The name carries the row, so it has to be made again after a fall.
    Rename();
}

void Block::Rename() {
    GetGameObject().SetName("Brick" + std::to_string(m_row) + "," + std::to_string(m_column));
}

void Block::DestroyBlock() {
    m_dead = true;
    GetGameObject().SetName("Dead");
    GetGameObject().SetActive(false);
}

void Block::ScienceBlock() {
    // The lf:: is needed because inside this class ScienceBlock names the method. Once the
    // component is there SetState refuses every change, so the sprite is written directly below
    // and SetState will not replace it.
    GetGameObject().AddComponent<lf::ScienceBlock>();
    if (engine::SpriteRenderer* renderer = m_renderer.Get();
        renderer != nullptr && m_scienceSprite) {
        renderer->m_sprite = m_scienceSprite;
        renderer->m_sortingOrder = m_scienceSortingOrder;
    }
    if (m_scienceDecoration) {
        engine::Runtime::Instance->Instantiate(m_scienceDecoration, GetTransform().Position(), {},
                                               &GetTransform());
    }
    auto* animator = GetGameObject().AddComponent<engine::Animator>();
    if (m_scienceController) {
        animator->SetController(m_scienceController);
    }
    GetGameObject().AddComponent<HoldStillWhenCalm>();
}

void Block::Reset() {
    m_dead = false;
    if (m_state == BlockState::Cracked) {
        // SetState refuses ice over a crack, so the kind is written first. SetState then restores
        // health 2, hits 0 and damage 3, and one TakeDamage brings the block back to cracked with
        // one hit counted and damage 0.
        m_state = BlockState::Ice;
        SetState(BlockState::Ice);
        TakeDamage();
        return;
    }
    SetState(m_state);
}

}  // namespace lf
