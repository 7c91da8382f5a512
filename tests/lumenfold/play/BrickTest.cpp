#include <string>

#include "PlayFixture.h"
#include "engine/physics/Collider2D.h"

namespace {

using lf::BrickState;

class BrickTest : public playtest::PlayTest {
protected:
    bool IsTrigger(lf::Brick& brick_) {
        return brick_.GetGameObject().GetComponent<engine::Collider2D>()->IsTrigger();
    }
};

TEST_F(BrickTest, KindsSetHealthDamageCollisionAndLayer) {
    Board("0\nx");
    lf::Brick& brick = *BrickAt(0, 0);
    struct Case {
        BrickState state;
        int health, damage;
        bool trigger;
    };
    const Case cases[] = {{BrickState::Snow, 0, 0, true},
                          {BrickState::Ice, 2, 3, false},
                          {BrickState::Slush, 1, 3, true}};
    for (const Case& c : cases) {
        brick.SetState(c.state);
        EXPECT_EQ(brick.m_state, c.state);
        EXPECT_EQ(brick.m_health, c.health);
        EXPECT_EQ(brick.m_damage, c.damage);
        EXPECT_EQ(IsTrigger(brick), c.trigger);
        EXPECT_EQ(brick.GetGameObject().Layer(), lf::PlayTuning::kBrickLayer);
    }
}

TEST_F(BrickTest, RefusedChangesLeaveEverythingAsItWas) {
    Board("3,4,5\nx,x,x");
    lf::Brick& stone = *BrickAt(0, 0);
    for (BrickState to : {BrickState::Snow, BrickState::Ice, BrickState::Slush}) {
        stone.SetState(to);
        EXPECT_EQ(stone.m_state, BrickState::Stone);
        EXPECT_EQ(stone.GetGameObject().Layer(), lf::PlayTuning::kStoneLayer);
        EXPECT_FALSE(IsTrigger(stone));
    }
    lf::Brick& cracked = *BrickAt(0, 1);
    cracked.SetState(BrickState::Ice);
    EXPECT_EQ(cracked.m_state, BrickState::Cracked);
    EXPECT_EQ(cracked.m_damage, 0);
    lf::Brick& science = *BrickAt(0, 2);
    for (BrickState to : {BrickState::Ice, BrickState::Stone, BrickState::Slush}) {
        science.SetState(to);
        EXPECT_EQ(science.m_state, BrickState::Snow);
    }
}

TEST_F(BrickTest, HitsPlayTheirSoundsAndBreak) {
    Board("0,1,2,3\nx,x,x,x");
    m_audio.ClearRecords();
    lf::Brick& snow = *BrickAt(0, 0);
    snow.TakeDamage();
    EXPECT_TRUE(snow.m_dead);
    EXPECT_EQ(snow.GetGameObject().Name(), "Dead");
    EXPECT_FALSE(snow.GetGameObject().ActiveSelf());
    EXPECT_EQ(PlayedCount("snowHit"), 1);

    lf::Brick& ice = *BrickAt(0, 1);
    ice.TakeDamage();
    EXPECT_EQ(ice.m_state, BrickState::Cracked);
    EXPECT_EQ(ice.m_damage, 0);
    EXPECT_FALSE(ice.m_dead);
    EXPECT_EQ(PlayedCount("iceHit"), 1);
    ice.TakeDamage();
    EXPECT_TRUE(ice.m_dead);
    EXPECT_EQ(PlayedCount("iceBreak"), 1);

    BrickAt(0, 2)->TakeDamage();
    EXPECT_EQ(PlayedCount("slushHit"), 1);

    lf::Brick& stone = *BrickAt(0, 3);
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
    brick.m_dead = true;
    brick.Reset();
    EXPECT_FALSE(brick.m_dead);
    EXPECT_EQ(brick.m_state, BrickState::Cracked);
    EXPECT_EQ(brick.m_hits, 1);
    EXPECT_EQ(brick.m_damage, 0);
    EXPECT_EQ(PlayedCount("iceHit"), 1);
}

// Column 0: a snow block over two broken ones drops to row 0. Column 1: snow resting on snow
// stays. Column 2: ice and column 3: stone never fall. Column 4: row 0 never moves.
TEST_F(BrickTest, CheckBelowFallsToSupportOrRowZeroAndRenames) {
    lf::LF_GameManager& manager = Board(
        "0,0,1,3,0\n"
        "0,0,0,0,0\n"
        "0,0,0,0,0\n"
        "x,x,x,x,x");
    lf::Brick* falling = BrickAt(2, 0);
    BrickAt(1, 0)->DestroyBrick();
    BrickAt(0, 0)->DestroyBrick();
    lf::Brick* ice = BrickAt(2, 2);
    lf::Brick* stone = BrickAt(2, 3);
    BrickAt(1, 2)->DestroyBrick();
    BrickAt(1, 3)->DestroyBrick();
    lf::Brick* resting = BrickAt(2, 1);
    const float y0 = manager.m_brickStart.y;

    for (lf::Brick* b : {falling, resting, ice, stone}) {
        b->CheckBelow();
    }
    EXPECT_EQ(falling->m_row, 0);
    EXPECT_EQ(falling->GetGameObject().Name(), "Brick0,0");
    EXPECT_NEAR(falling->GetTransform().Position().y, y0, 1e-4f);
    EXPECT_EQ(resting->m_row, 2);
    EXPECT_EQ(resting->GetGameObject().Name(), "Brick2,1");
    EXPECT_EQ(ice->m_row, 2);
    EXPECT_EQ(stone->m_row, 2);

    lf::Brick* bottom = BrickAt(0, 4);
    BrickAt(0, 4)->CheckBelow();
    EXPECT_EQ(bottom->m_row, 0);
}

TEST_F(BrickTest, FallStopsOnTheFirstSupport) {
    lf::LF_GameManager& manager = Board("0\n0\n0\n0\nx");
    lf::Brick* top = BrickAt(3, 0);
    BrickAt(2, 0)->DestroyBrick();
    BrickAt(1, 0)->DestroyBrick();
    top->CheckBelow();
    EXPECT_EQ(top->m_row, 1);
    EXPECT_EQ(top->GetGameObject().Name(), "Brick1,0");
    EXPECT_NEAR(top->GetTransform().Position().y, manager.m_brickStart.y + manager.m_spacingY,
                1e-4f);
}

}  // namespace
