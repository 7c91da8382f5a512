/*
 * Checks how a block changes kind, takes hits, resets and falls, by building small boards from
 * text and reading the block's fields back. In a map the last line is the grass, the line above it
 * is row 0 and rows count upward, so the top line has the highest row. The tests call SetState,
 * TakeDamage, Reset and CheckBelow directly and run no ticks of their own, so what they assert has
 * to be done when the call returns. Sounds are read from the audio records and burst effects are
 * found in the scene by name.
 */
#include <string>

#include "engine/physics/Collider2D.h"
#include "lumenfold/play/PlayLayers.h"
#include "support/PlayFixture.h"

namespace {

using lf::BlockState;

class BlockTest : public testsupport::PlayTest {
protected:
    // The collider is used without a null check, so the block's object must carry one.
    bool IsTrigger(lf::Block& block_) {
        return block_.GetGameObject().GetComponent<engine::Collider2D>()->IsTrigger();
    }
    // A failed ASSERT leaves just this helper, not the calling test; it is there to keep the null
    // effect from being dereferenced.
    void ExpectEffectAt(const std::string& name_, engine::Vec3 at_) {
        engine::GameObject* effect = Rt().FindByName(name_);
        ASSERT_NE(effect, nullptr) << name_;
        EXPECT_EQ(effect->GetTransform().Position(), at_) << name_;
        EXPECT_EQ(effect->GetTransform().EulerZ(), 0.0f) << name_;
    }
};

// Each case gets a fresh block set to kind `from`, with a hit counted, then asks for `to`;
// "kept" values are the ones `from` left.
TEST_F(BlockTest, KindsSetHealthDamageCollisionAndLayer) {
    struct Case {
        BlockState from, to;
        int health, damage, hits;
        bool trigger;
        int layer;
    };
    const int block = lf::PlayLayers::kBlockLayer;
    const int stone = lf::PlayLayers::kStoneLayer;
    const Case cases[] = {
        {BlockState::Ice, BlockState::Snow, 0, 0, 0, true, block},
        {BlockState::Snow, BlockState::Ice, 2, 3, 0, false, block},
        {BlockState::Snow, BlockState::Slush, 1, 3, 0, true, block},
        // Cracked keeps everything but the layer.
        {BlockState::Slush, BlockState::Cracked, 1, 3, 1, true, block},
        {BlockState::Ice, BlockState::Cracked, 2, 3, 1, false, block},
        // Stone keeps health and hits, deals nothing, is solid on its own layer.
        {BlockState::Slush, BlockState::Stone, 1, 0, 1, false, stone},
        {BlockState::Ice, BlockState::Stone, 2, 0, 1, false, stone},
    };
    Board("0,0,0,0,0,0,0\nx,x,x,x,x,x,x");
    int column = 0;
    for (const Case& c : cases) {
        // Each case takes the next column, so the board needs at least as many columns as there
        // are cases: seven here.
        lf::Block& b = *BlockAt(0, column++);
        SCOPED_TRACE(std::to_string(static_cast<int>(c.from)) + " to " +
                     std::to_string(static_cast<int>(c.to)));
        b.SetState(c.from);
        // Set after the first SetState, which would have cleared it. A final 0 then shows that the
        // second call cleared the count, and a 1 that it kept it.
        b.m_hits = 1;
        b.SetState(c.to);
        EXPECT_EQ(b.m_state, c.to);
        EXPECT_EQ(b.m_health, c.health);
        EXPECT_EQ(b.m_damage, c.damage);
        EXPECT_EQ(b.m_hits, c.hits);
        EXPECT_EQ(IsTrigger(b), c.trigger);
        EXPECT_EQ(b.GetGameObject().Layer(), c.layer);
        EXPECT_EQ(b.m_stone, c.to == BlockState::Stone);
    }
}

TEST_F(BlockTest, RefusedChangesLeaveEverythingAsItWas) {
    Board("3,4,5\nx,x,x");
    lf::Block& stone = *BlockAt(0, 0);
    for (BlockState to : {BlockState::Snow, BlockState::Ice, BlockState::Slush}) {
        stone.SetState(to);
        EXPECT_EQ(stone.m_state, BlockState::Stone);
        EXPECT_EQ(stone.GetGameObject().Layer(), lf::PlayLayers::kStoneLayer);
        EXPECT_FALSE(IsTrigger(stone));
    }
    lf::Block& cracked = *BlockAt(0, 1);
    cracked.SetState(BlockState::Ice);
    EXPECT_EQ(cracked.m_state, BlockState::Cracked);
    // Ice deals 3, so a 0 here shows that the refused change did not bring ice's damage back
    // either.
    EXPECT_EQ(cracked.m_damage, 0);
    lf::Block& science = *BlockAt(0, 2);
    for (BlockState to : {BlockState::Ice, BlockState::Stone, BlockState::Slush}) {
        science.SetState(to);
        EXPECT_EQ(science.m_state, BlockState::Snow);
    }
}

TEST_F(BlockTest, HitsPlayTheirSoundsAndBreak) {
    Board("0,1,2,3\nx,x,x,x");
    // Drops what was recorded while the board was built, so the counts below belong to the hits
    // alone.
    m_audio.ClearRecords();
    lf::Block& snow = *BlockAt(0, 0);
    const engine::Vec3 snowAt = snow.GetTransform().Position();
    snow.TakeDamage();
    ExpectEffectAt("SnowBurst", snowAt);
    EXPECT_TRUE(snow.m_dead);
    // A broken block is renamed and switched off, and its fields can still be read right after the
    // hit.
    EXPECT_EQ(snow.GetGameObject().Name(), "Dead");
    EXPECT_FALSE(snow.GetGameObject().ActiveSelf());
    EXPECT_EQ(PlayedCount("snowHit"), 1);

    lf::Block& ice = *BlockAt(0, 1);
    ice.TakeDamage();
    EXPECT_EQ(ice.m_state, BlockState::Cracked);
    // Cracking by a hit takes the damage from 3 to 0, while SetState to Cracked alone leaves it at
    // 3.
    EXPECT_EQ(ice.m_damage, 0);
    EXPECT_FALSE(ice.m_dead);
    EXPECT_EQ(PlayedCount("iceHit"), 1);
    EXPECT_EQ(Rt().FindByName("IceBurst"), nullptr);  // a crack leaves no burst
    ice.TakeDamage();
    EXPECT_TRUE(ice.m_dead);
    EXPECT_EQ(PlayedCount("iceBreak"), 1);
    ExpectEffectAt("IceBurst", ice.GetTransform().Position());

    lf::Block& slush = *BlockAt(0, 2);
    slush.TakeDamage();
    EXPECT_TRUE(slush.m_dead);
    EXPECT_EQ(PlayedCount("slushHit"), 1);
    ExpectEffectAt("SlushBurst", slush.GetTransform().Position());

    lf::Block& stone = *BlockAt(0, 3);
    stone.TakeDamage();
    stone.TakeDamage();
    // Stone does not count its hits, yet both of them sound.
    EXPECT_EQ(stone.m_hits, 0);
    EXPECT_FALSE(stone.m_dead);
    EXPECT_EQ(PlayedCount("stoneHit"), 2);
}

TEST_F(BlockTest, ResetBringsACrackedBlockBackCracked) {
    Board("4\nx");
    lf::Block& block = *BlockAt(0, 0);
    m_audio.ClearRecords();
    // Set by hand, so the block is marked dead without having gone through a real break.
    block.m_dead = true;
    block.Reset();
    EXPECT_FALSE(block.m_dead);
    EXPECT_EQ(block.m_state, BlockState::Cracked);
    // The results match ice that was hit once: one hit counted, no damage dealt and one crack
    // sound.
    EXPECT_EQ(block.m_hits, 1);
    EXPECT_EQ(block.m_damage, 0);
    EXPECT_EQ(PlayedCount("iceHit"), 1);
}

// Column 0: a snow block over two broken ones drops to row 0. Column 1: snow resting on snow
// stays. Column 2: ice and column 3: stone never fall. Column 4: row 0 never moves. Column 5:
// slush falls like snow.
TEST_F(BlockTest, CheckBelowFallsToSupportOrRowZeroAndRenames) {
    lf::GameManager& manager = Board(
        "0,0,1,3,0,2\n"
        "0,0,0,0,0,0\n"
        "0,0,0,0,0,0\n"
        "x,x,x,x,x,x");
    lf::Block* slush = BlockAt(2, 5);
    BlockAt(1, 5)->DestroyBlock();
    BlockAt(0, 5)->DestroyBlock();
    lf::Block* falling = BlockAt(2, 0);
    BlockAt(1, 0)->DestroyBlock();
    BlockAt(0, 0)->DestroyBlock();
    lf::Block* ice = BlockAt(2, 2);
    lf::Block* stone = BlockAt(2, 3);
    BlockAt(1, 2)->DestroyBlock();
    BlockAt(1, 3)->DestroyBlock();
    lf::Block* resting = BlockAt(2, 1);
    // A name CheckBelow would overwrite if it renamed a block that did not move.
    resting->GetGameObject().SetName("Resting");
    const float y0 = manager.m_blockStart.y;

    // One call covers a whole drop: the block in column 0 goes from row 2 past the broken rows 1
    // and 0 and ends in row 0.
    for (lf::Block* b : {falling, resting, ice, stone, slush}) {
        b->CheckBelow();
    }
    EXPECT_EQ(falling->m_row, 0);
    // The name is rebuilt from the new row and the column, so slush landing in column 5 becomes
    // Brick0,5.
    EXPECT_EQ(falling->GetGameObject().Name(), "Brick0,0");
    EXPECT_NEAR(falling->GetTransform().Position().y, y0, 1e-4f);
    EXPECT_EQ(resting->m_row, 2);
    EXPECT_EQ(resting->GetGameObject().Name(), "Resting");
    EXPECT_EQ(ice->m_row, 2);
    EXPECT_EQ(stone->m_row, 2);
    EXPECT_EQ(slush->m_row, 0);
    EXPECT_EQ(slush->m_state, BlockState::Slush);
    EXPECT_EQ(slush->GetGameObject().Name(), "Brick0,5");
    EXPECT_NEAR(slush->GetTransform().Position().y, y0, 1e-4f);

    lf::Block* bottom = BlockAt(0, 4);
    BlockAt(0, 4)->CheckBelow();
    EXPECT_EQ(bottom->m_row, 0);
}

TEST_F(BlockTest, FallStopsOnTheFirstSupport) {
    lf::GameManager& manager = Board("0\n0\n0\n0\nx");
    lf::Block* top = BlockAt(3, 0);
    BlockAt(2, 0)->DestroyBlock();
    BlockAt(1, 0)->DestroyBlock();
    top->CheckBelow();
    // From row 3 it passes the broken row 2 and stops in row 1, because row 0 still holds a block.
    // Its height is then the start height plus one spacing.
    EXPECT_EQ(top->m_row, 1);
    EXPECT_EQ(top->GetGameObject().Name(), "Brick1,0");
    EXPECT_NEAR(top->GetTransform().Position().y, manager.m_blockStart.y + manager.m_spacingY,
                1e-4f);
}

}  // namespace
