/*
 * Follows a caribou through launch, bounces, damage, death and pause. Many tests put it in flight
 * and then call its collision or trigger handler by hand with a made-up contact, so one contact's
 * effect can be read without waiting for the physics; others tick the engine and let it really
 * move. Wall contacts are counted in m_hits, stone contacts apart from them, and damage lowers
 * m_health; running out on any of these kills the caribou and ends the move.
 */
#include <cmath>

#include "engine/core/Time.h"
#include "scenes/LevelTuning.h"
#include "support/PlayFixture.h"

namespace {

class CaribouTest : public testsupport::PlayTest {
protected:
    // A caribou already flying, with a wall object to bounce it off by hand.
    lf::Caribou& Flying(lf::GameManager& manager_, engine::Vec2 velocity_) {
        // Launch comes first to put the caribou in play; the velocity set afterwards replaces the
        // one the launch gave.
        lf::Caribou& caribou = *CurrentCaribou(manager_);
        Launch();
        caribou.m_rigidbody->SetVelocity(velocity_);
        return caribou;
    }
    engine::GameObject& WallObject() {
        engine::GameObject& wall = Rt().CreateObject("wall");
        wall.AddComponent<lf::Wall>();
        return wall;
    }
    // Fills in just the object that was hit, so the bounce tests rest on that object and the
    // caribou's own velocity. The contact keeps a pointer, so the object must outlive it.
    static engine::Collision2D With(engine::GameObject& other_) {
        engine::Collision2D c;
        c.m_gameObject = &other_;
        return c;
    }
    // m_speed is scaled by the length of a tick. A bounce leaves with this speed however fast the
    // caribou came in.
    static float BounceSpeed(const lf::Caribou& caribou_) {
        return caribou_.m_speed * engine::Time::DeltaTime();
    }
};

TEST_F(CaribouTest, BounceLeavesTheAxesAtTheFixedSpeed) {
    lf::GameManager& manager = Board("0\nx");
    engine::GameObject& wall = WallObject();
    struct Case {
        engine::Vec2 before;
        float signX, signY;
    };
    // A component above zero stays positive; zero or below comes out negative. So {5, 0} leaves to
    // the right and down, and a caribou at rest leaves to the left and down.
    const Case cases[] = {{{5.0f, 0.0f}, 1.0f, -1.0f},
                          {{0.0f, 9.0f}, -1.0f, 1.0f},
                          {{-40.0f, -3.0f}, -1.0f, -1.0f},
                          {{0.0f, 0.0f}, -1.0f, -1.0f}};
    lf::Caribou& caribou = Flying(manager, {});
    for (const Case& c : cases) {
        caribou.m_rigidbody->SetVelocity(c.before);
        caribou.OnCollisionEnter2D(With(wall));
        const engine::Vec2 v = caribou.m_rigidbody->Velocity();
        EXPECT_NEAR(v.Length(), BounceSpeed(caribou), 1e-3f);
        EXPECT_GT(v.x * c.signX, 0.0f);
        EXPECT_GT(v.y * c.signY, 0.0f);
        // Cleared so that the contacts of the four cases do not add up to the number that kills.
        caribou.m_hits = 0;
    }
}

TEST_F(CaribouTest, RealWallSendsTheCaribouBackAtTheFixedSpeed) {
    lf::GameManager& manager = Board("0\nx");
    lf::Caribou& caribou = Flying(manager, {});
    caribou.GetTransform().SetPosition({8.0f, 10.0f, 0.0f});
    caribou.m_rigidbody->SetVelocity({20.0f, 0.0f});
    // The cap of 120 ticks, two seconds, keeps a missed wall from hanging the test; the ASSERT
    // below then reports it.
    for (int i = 0; i < 120 && caribou.m_hits == 0; ++i) {
        Tick();
    }
    ASSERT_EQ(caribou.m_hits, 1);
    const engine::Vec2 v = caribou.m_rigidbody->Velocity();
    EXPECT_LT(v.x, 0.0f);
    // It flew level, and a vertical velocity of zero counts as downward in the bounce.
    EXPECT_LT(v.y, 0.0f);
    EXPECT_NEAR(v.Length(), BounceSpeed(caribou), 1e-2f);
}

TEST_F(CaribouTest, LaunchSpeedMatchesBounceSpeedAndAimingAtItselfGivesNoPush) {
    lf::GameManager& manager = Board("0\nx");
    lf::Caribou& caribou = *CurrentCaribou(manager);
    caribou.Fire(caribou.GetTransform().Position());
    Tick();
    // Aiming at itself gives a direction of zero length. Dividing by that length would give NaN,
    // which would fail this comparison too.
    EXPECT_EQ(caribou.m_rigidbody->Velocity().Length(), 0.0f);
    // Cleared by hand so that the second Fire starts from a caribou that is not in play.
    caribou.m_inPlay = false;
    const engine::Vec3 at = caribou.GetTransform().Position();
    // The target is 5 units away (3 across, 4 down), yet the speed must be the fixed one and not
    // grow with distance.
    caribou.Fire({at.x + 3.0f, at.y - 4.0f, 0.0f});
    Tick();
    EXPECT_NEAR(caribou.m_rigidbody->Velocity().Length(), BounceSpeed(caribou), 1e-2f);
}

TEST_F(CaribouTest, DamagingContactsShrinkByEqualStepsAndKillOnce) {
    // There is a single move, so this caribou's death loses the game.
    lf::GameManager& manager = Board("1\nx", 1);
    lf::Caribou& caribou = *CurrentCaribou(manager);
    Launch();
    lf::Block& ice = *BlockAt(0, 0);
    caribou.OnCollisionEnter2D(With(ice.GetGameObject()));
    // Ice deals 3, so health goes from 9 to 6 and the scale follows the share left: 6/9 is two
    // thirds.
    EXPECT_EQ(caribou.m_health, 6);
    EXPECT_NEAR(caribou.GetTransform().LocalScale().x,
                scenes::LevelTuning::kCaribouScale * 2.0f / 3.0f, 1e-5f);
    caribou.OnCollisionEnter2D(With(ice.GetGameObject()));  // cracked now: no damage
    EXPECT_EQ(caribou.m_health, 6);
    EXPECT_TRUE(ice.m_dead);

    caribou.TakeDamage(3);
    caribou.TakeDamage(3);
    EXPECT_TRUE(caribou.m_dead);
    EXPECT_EQ(caribou.GetTransform().LocalScale().x, 0.0f);
    EXPECT_EQ(lf::GameManager::CurrentState(), lf::GameState::LOST);
    EXPECT_FALSE(manager.m_cloneCaribou);
    // A second death must not end the move again.
    manager.StopPlay();
    // StopPlay has put the state at NOTSTARTED, so a move ended a second time would show as a
    // changed state.
    caribou.TakeDamage(3);
    EXPECT_EQ(lf::GameManager::CurrentState(), lf::GameState::NOTSTARTED);
}

TEST_F(CaribouTest, PassingThroughSnowIsFreeAndSlushCosts) {
    lf::GameManager& manager = Board("0,2\nx,x");
    lf::Caribou& caribou = *CurrentCaribou(manager);
    Launch();
    // Snow and slush have trigger colliders, so these contacts arrive here and not through the
    // collision handler.
    caribou.OnTriggerEnter2D(*BlockAt(0, 0)->GetGameObject().GetComponent<engine::Collider2D>());
    EXPECT_EQ(caribou.m_health, scenes::LevelTuning::kCaribouHealth);
    lf::Block& slush = *BlockAt(0, 1);
    caribou.OnTriggerEnter2D(*slush.GetGameObject().GetComponent<engine::Collider2D>());
    EXPECT_TRUE(slush.m_dead);
    EXPECT_EQ(caribou.m_health, scenes::LevelTuning::kCaribouHealth - 3);
}

TEST_F(CaribouTest, TheLastAllowedWallContactKillsWithoutABounce) {
    lf::GameManager& manager = Board("0\nx");
    engine::GameObject& wall = WallObject();
    lf::Caribou& caribou = Flying(manager, {1.0f, 1.0f});
    // Starts at 1, so it makes one contact fewer than the limit and the caribou survives them.
    for (int i = 1; i < caribou.m_maxHits; ++i) {
        caribou.OnCollisionEnter2D(With(wall));
        EXPECT_FALSE(caribou.m_dead);
    }
    // A bounce would turn the zero into a downward velocity and change the speed, so finding
    // exactly (7, 0) afterwards shows that death came before any bounce.
    caribou.m_rigidbody->SetVelocity({7.0f, 0.0f});
    caribou.OnCollisionEnter2D(With(wall));
    EXPECT_TRUE(caribou.m_dead);
    EXPECT_EQ(caribou.m_rigidbody->Velocity().x, 7.0f);
    EXPECT_EQ(caribou.m_rigidbody->Velocity().y, 0.0f);
    EXPECT_NE(Rt().FindByName("Hoof"), nullptr);
}

// Stone never breaks and only walls are counted, so a caribou caught among stones would fly
// for ever: its 30th stone contact of a move ends the move.
TEST_F(CaribouTest, ThirtiethStoneContactEndsTheMove) {
    lf::GameManager& manager = Board("3\nx");
    lf::Caribou& caribou = Flying(manager, {1.0f, 1.0f});
    engine::GameObject& stone = BlockAt(0, 0)->GetGameObject();
    for (int i = 0; i < 29; ++i) {
        caribou.OnCollisionEnter2D(With(stone));
    }
    EXPECT_FALSE(caribou.m_dead);
    // Stone contacts leave the wall count alone.
    EXPECT_EQ(caribou.m_hits, 0);
    caribou.OnCollisionEnter2D(With(stone));
    EXPECT_TRUE(caribou.m_dead);
    EXPECT_NE(Rt().FindByName("Hoof"), nullptr);
    Tick(kTicksPerSecond / 2);
    EXPECT_EQ(manager.MoveCount(), 2);
    EXPECT_NE(lf::Caribou::FindWaiting(), nullptr);
}

// The pause holds the caribou where it is, and play goes on with the same velocity.
TEST_F(CaribouTest, PauseFreezesAndReleases) {
    lf::GameManager& manager = Board("0\nx");
    lf::Caribou& caribou = Flying(manager, {4.0f, -2.0f});
    manager.SetPaused(true);
    const engine::Vec3 held = caribou.GetTransform().Position();
    Tick(10);
    EXPECT_EQ(caribou.GetTransform().Position(), held);
    manager.SetPaused(false);
    // Read before the next tick, so the restored velocity can be compared exactly.
    EXPECT_EQ(caribou.m_rigidbody->Velocity().x, 4.0f);
    EXPECT_EQ(caribou.m_rigidbody->Velocity().y, -2.0f);
    Tick();
    EXPECT_NE(caribou.GetTransform().Position(), held);
}

}  // namespace
