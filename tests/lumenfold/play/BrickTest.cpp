/*
 * These tests check the rules of a single block: what each kind sets, which changes of kind are
 * refused, what a hit does, and how a block falls when its support is gone. Blocks come from small
 * text boards and are then driven directly through SetState, TakeDamage, Reset, DestroyBrick and
 * CheckBelow, without a caribou. SetState and TakeDamage reach the cracked state differently: the
 * first keeps the damage the block deals, the second drops it to 0.
 */
#include <string>

#include "engine/physics/Collider2D.h"
#include "lumenfold/play/PlayLayers.h"
#include "support/PlayFixture.h"

namespace {

using lf::BrickState;

class BrickTest : public testsupport::PlayTest {
protected:
    // A trigger lets the caribou pass through, while a block that is not one stops it.
    bool IsTrigger(lf::Brick& brick_) {
        return brick_.GetGameObject().GetComponent<engine::Collider2D>()->IsTrigger();
    }
    // A failed ASSERT here leaves this helper but not the calling test, which goes on with its
    // next check. The effect is found by name, so a test should look for it while just one of that
    // name can exist.
    void ExpectEffectAt(const std::string& name_, engine::Vec3 at_) {
        engine::GameObject* effect = Rt().FindByName(name_);
        ASSERT_NE(effect, nullptr) << name_;
        EXPECT_EQ(effect->GetTransform().Position(), at_) << name_;
        EXPECT_EQ(effect->GetTransform().EulerZ(), 0.0f) << name_;
    }
};

// Each case gets a fresh block set to kind `from`, with a hit counted, then asks for `to`;
// "kept" values are the ones `from` left.
TEST_F(BrickTest, KindsSetHealthDamageCollisionAndLayer) {
    struct Case {
        BrickState from, to;
        int health, damage, hits;
        bool trigger;
        int layer;
    };
    const int brick = lf::PlayLayers::kBrickLayer;
    const int stone = lf::PlayLayers::kStoneLayer;
    const Case cases[] = {
        {BrickState::Ice, BrickState::Snow, 0, 0, 0, true, brick},
        {BrickState::Snow, BrickState::Ice, 2, 3, 0, false, brick},
        {BrickState::Snow, BrickState::Slush, 1, 3, 0, true, brick},
        // Cracked keeps everything but the layer.
        {BrickState::Slush, BrickState::Cracked, 1, 3, 1, true, brick},
        {BrickState::Ice, BrickState::Cracked, 2, 3, 1, false, brick},
        // Stone keeps health and hits, deals nothing, is solid on its own layer.
        {BrickState::Slush, BrickState::Stone, 1, 0, 1, false, stone},
        {BrickState::Ice, BrickState::Stone, 2, 0, 1, false, stone},
    };
    // Seven snow blocks, one per case, so that no case inherits values from the one before.
    Board("0,0,0,0,0,0,0\nx,x,x,x,x,x,x");
    int column = 0;
    for (const Case& c : cases) {
        lf::Brick& b = *BrickAt(0, column++);
        SCOPED_TRACE(std::to_string(static_cast<int>(c.from)) + " to " +
                     std::to_string(static_cast<int>(c.to)));
        b.SetState(c.from);
        // The hit is planted to tell apart the kinds that clear the count, which then show 0, and
        // those that keep it, which show 1. Slush to Cracked, for example, stays at health 1,
        // damage 3, hits 1 and still a trigger.
        b.m_hits = 1;
        b.SetState(c.to);
        EXPECT_EQ(b.m_state, c.to);
        EXPECT_EQ(b.m_health, c.health);
        EXPECT_EQ(b.m_damage, c.damage);
        EXPECT_EQ(b.m_hits, c.hits);
        EXPECT_EQ(IsTrigger(b), c.trigger);
        EXPECT_EQ(b.GetGameObject().Layer(), c.layer);
        EXPECT_EQ(b.m_stone, c.to == BrickState::Stone);
    }
}

TEST_F(BrickTest, RefusedChangesLeaveEverythingAsItWas) {
    Board("3,4,5\nx,x,x");
    lf::Brick& stone = *BrickAt(0, 0);
    // Stone is final: a change that went through would also show in the layer or the trigger flag,
    // so both are checked after each attempt.
    for (BrickState to : {BrickState::Snow, BrickState::Ice, BrickState::Slush}) {
        stone.SetState(to);
        EXPECT_EQ(stone.m_state, BrickState::Stone);
        EXPECT_EQ(stone.GetGameObject().Layer(), lf::PlayLayers::kStoneLayer);
        EXPECT_FALSE(IsTrigger(stone));
    }
    lf::Brick& cracked = *BrickAt(0, 1);
    cracked.SetState(BrickState::Ice);
    EXPECT_EQ(cracked.m_state, BrickState::Cracked);
    // A cracked block built from the map deals 0. Had the change to ice gone through, this would
    // be 3.
    EXPECT_EQ(cracked.m_damage, 0);
    lf::Brick& science = *BrickAt(0, 2);
    // A science block has to stay snow, whatever kind is asked for.
    for (BrickState to : {BrickState::Ice, BrickState::Stone, BrickState::Slush}) {
        science.SetState(to);
        EXPECT_EQ(science.m_state, BrickState::Snow);
    }
}

TEST_F(BrickTest, HitsPlayTheirSoundsAndBreak) {
    Board("0,1,2,3\nx,x,x,x");
    // Drops the sounds recorded so far, so the counts below come from the hits in this test alone.
    m_audio.ClearRecords();
    lf::Brick& snow = *BrickAt(0, 0);
    // Taken before the hit, since breaking the block renames and deactivates its object.
    const engine::Vec3 snowAt = snow.GetTransform().Position();
    snow.TakeDamage();
    ExpectEffectAt("SnowBurst", snowAt);
    EXPECT_TRUE(snow.m_dead);
    EXPECT_EQ(snow.GetGameObject().Name(), "Dead");
    EXPECT_FALSE(snow.GetGameObject().ActiveSelf());
    EXPECT_EQ(PlayedCount("snowHit"), 1);

    lf::Brick& ice = *BrickAt(0, 1);
    // Ice needs two hits. The first turns it into a cracked block that deals no damage, with the
    // iceHit sound; the second breaks it with iceBreak and leaves the burst.
    ice.TakeDamage();
    EXPECT_EQ(ice.m_state, BrickState::Cracked);
    EXPECT_EQ(ice.m_damage, 0);
    EXPECT_FALSE(ice.m_dead);
    EXPECT_EQ(PlayedCount("iceHit"), 1);
    EXPECT_EQ(Rt().FindByName("IceBurst"), nullptr);  // a crack leaves no burst
    ice.TakeDamage();
    EXPECT_TRUE(ice.m_dead);
    EXPECT_EQ(PlayedCount("iceBreak"), 1);
    ExpectEffectAt("IceBurst", ice.GetTransform().Position());

    lf::Brick& slush = *BrickAt(0, 2);
    slush.TakeDamage();
    EXPECT_TRUE(slush.m_dead);
    EXPECT_EQ(PlayedCount("slushHit"), 1);
    ExpectEffectAt("SlushBurst", slush.GetTransform().Position());

    lf::Brick& stone = *BrickAt(0, 3);
    // Stone sounds on each hit but counts none, so however often it is struck it comes no nearer
    // to breaking.
    stone.TakeDamage();
    stone.TakeDamage();
    EXPECT_EQ(stone.m_hits, 0);
    EXPECT_FALSE(stone.m_dead);
    EXPECT_EQ(PlayedCount("stoneHit"), 2);
}

TEST_F(BrickTest, ResetBringsACrackedBlockBackCracked) {
    Board("4\nx");
    lf::Brick& brick = *BrickAt(0, 0);
    m_audio.ClearRecords();
    // Marked dead by hand, without being broken, so the block still has its cracked state when
    // Reset runs.
    brick.m_dead = true;
    brick.Reset();
    EXPECT_FALSE(brick.m_dead);
    EXPECT_EQ(brick.m_state, BrickState::Cracked);
    EXPECT_EQ(brick.m_hits, 1);
    EXPECT_EQ(brick.m_damage, 0);
    // The crack is sounded again on Reset: the records were cleared after the board was built, so
    // this one iceHit belongs to Reset.
    EXPECT_EQ(PlayedCount("iceHit"), 1);
}

// Column 0: a snow block over two broken ones drops to row 0. Column 1: snow resting on snow
// stays. Column 2: ice and column 3: stone never fall. Column 4: row 0 never moves. Column 5:
// slush falls like snow.
TEST_F(BrickTest, CheckBelowFallsToSupportOrRowZeroAndRenames) {
    // The first line is row 2 and the third is row 0. Under each block that is to be tested for
    // falling, rows 1 and 0 are destroyed; column 1 keeps its support.
    lf::LF_GameManager& manager = Board(
        "0,0,1,3,0,2\n"
        "0,0,0,0,0,0\n"
        "0,0,0,0,0,0\n"
        "x,x,x,x,x,x");
    // The pointers are taken while each block is still in its starting row, because a fall changes
    // both m_row and the name.
    lf::Brick* slush = BrickAt(2, 5);
    BrickAt(1, 5)->DestroyBrick();
    BrickAt(0, 5)->DestroyBrick();
    lf::Brick* falling = BrickAt(2, 0);
    BrickAt(1, 0)->DestroyBrick();
    BrickAt(0, 0)->DestroyBrick();
    lf::Brick* ice = BrickAt(2, 2);
    lf::Brick* stone = BrickAt(2, 3);
    BrickAt(1, 2)->DestroyBrick();
    BrickAt(1, 3)->DestroyBrick();
    lf::Brick* resting = BrickAt(2, 1);
    // A name CheckBelow would overwrite if it renamed a block that did not move.
    resting->GetGameObject().SetName("Resting");
    const float y0 = manager.m_brickStart.y;

    // Each block is asked once, and one call must carry it the full way down: column 0 goes from
    // row 2 to row 0 in a single CheckBelow.
    for (lf::Brick* b : {falling, resting, ice, stone, slush}) {
        b->CheckBelow();
    }
    EXPECT_EQ(falling->m_row, 0);
    EXPECT_EQ(falling->GetGameObject().Name(), "Brick0,0");
    EXPECT_NEAR(falling->GetTransform().Position().y, y0, 1e-4f);
    EXPECT_EQ(resting->m_row, 2);
    EXPECT_EQ(resting->GetGameObject().Name(), "Resting");
    EXPECT_EQ(ice->m_row, 2);
    EXPECT_EQ(stone->m_row, 2);
    EXPECT_EQ(slush->m_row, 0);
    EXPECT_EQ(slush->m_state, BrickState::Slush);
    EXPECT_EQ(slush->GetGameObject().Name(), "Brick0,5");
    EXPECT_NEAR(slush->GetTransform().Position().y, y0, 1e-4f);

    lf::Brick* bottom = BrickAt(0, 4);
    // With nothing beneath row 0, the block must stay there and not move to row -1.
    BrickAt(0, 4)->CheckBelow();
    EXPECT_EQ(bottom->m_row, 0);
}

TEST_F(BrickTest, FallStopsOnTheFirstSupport) {
    lf::LF_GameManager& manager = Board("0\n0\n0\n0\nx");
    lf::Brick* top = BrickAt(3, 0);
    BrickAt(2, 0)->DestroyBrick();
    BrickAt(1, 0)->DestroyBrick();
    top->CheckBelow();
    // Rows 2 and 1 are empty but row 0 still holds a block, so the fall from row 3 ends at row 1,
    // one m_spacingY above the start height.
    EXPECT_EQ(top->m_row, 1);
    EXPECT_EQ(top->GetGameObject().Name(), "Brick1,0");
    EXPECT_NEAR(top->GetTransform().Position().y, manager.m_brickStart.y + manager.m_spacingY,
                1e-4f);
}

}  // namespace
