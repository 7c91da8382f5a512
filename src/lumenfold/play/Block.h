#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Sprite.h"

namespace engine {
class SpriteRenderer;
}

namespace lf {

// Also the index of the kind's sprite in Block::m_sprites.
enum class BlockState : int32_t { Snow = 0, Cracked = 1, Ice = 2, Stone = 3, Slush = 4 };

// One block of the board: its kind, hit counter and the damage it deals to the caribou.
class Block : public engine::Component {
public:
    bool m_dead = false;
    bool m_stone = false;  // once stone, always stone
    int m_row = 0;         // 0 is the lowest block row
    int m_column = 0;
    int m_health = 2;
    int m_damage = 1;
    int m_hits = 0;
    engine::AnimatorControllerPtr m_scienceController;
    engine::SpritePtr m_scienceSprite;         // the science block's look, when the scene gives one
    int m_scienceSortingOrder = 0;             // its draw order, once a science block
    engine::Template m_scienceDecoration;      // made as a child of a science block (its glow)
    std::vector<engine::SpritePtr> m_sprites;  // one per kind
    BlockState m_state = BlockState::Snow;
    engine::Handle<engine::SpriteRenderer> m_renderer;
    // Drawn over the block when the player asks for high contrast: one per kind, so kinds differ
    // by outline as well as by fill.
    std::vector<engine::SpritePtr> m_outlines;
    engine::Handle<engine::SpriteRenderer> m_outline;
    uint32_t m_blockMask = 0;  // what holds this block up when it may fall
    engine::Template m_iceParticle;
    engine::Template m_snowParticle;
    engine::Template m_slushParticle;

    void Awake() override;

    // Refused (nothing changes) for a science block, for stone, and for freezing a crack.
    void SetState(BlockState state_);
    void TakeDamage();
    // Lets a snow or slush block drop row by row into the gap below it.
    void CheckBelow();
    void Rename();
    // Out of play but kept, so the manager's list still owns it until the board is rebuilt.
    void DestroyBlock();
    void ScienceBlock();
    void Reset();

    bool IsScienceBlock() const;

private:
    bool SupportBelow() const;
    void Spawn(const engine::Template& effect_) const;
    void ApplyCollision(bool solid_, int layer_);
};

}  // namespace lf
