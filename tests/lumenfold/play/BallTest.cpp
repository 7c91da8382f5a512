/*
 * Checks how the launched caribou flies, bounces, loses health and ends its move. Many contacts
 * are handed straight to the collision and trigger handlers, so one contact can be judged without
 * a physics step; the real wall, launch and pause tests let Tick run the physics. Wall hits, stone
 * contacts and damage add up from one contact to the next, and the manager's state and move count
 * show how the move ended.
 */
#include <cmath>

#include "engine/core/Time.h"
#include "scenes/LevelTuning.h"
#include "support/PlayFixture.h"

namespace {

class BallTest : public testsupport::PlayTest {
protected:
    // A caribou already flying, with a wall object to bounce it off by hand.
    lf::Ball& Flying(lf::LF_GameManager& manager_, engine::Vec2 velocity_) {
        lf::Ball& ball = *CurrentBall(manager_);
        Launch();
        // Set after Launch, so that it replaces the velocity the launch gave.
        ball.m_rigidbody->SetVelocity(velocity_);
        return ball;
    }
    engine::GameObject& WallObject() {
        engine::GameObject& wall = Rt().CreateObject("wall");
        wall.AddComponent<lf::Wall>();
        return wall;
    }
    static engine::Collision2D With(engine::GameObject& other_) {
        // Only the object met is filled in; the rest stays at its defaults, so the handler has to
        // work from that object alone.
        engine::Collision2D c;
        c.m_gameObject = &other_;
        return c;
    }
    static float BounceSpeed(const lf::Ball& ball_) {
        // The speed after a bounce is m_speed times the length of a tick, so it changes with the
        // tick rate as well as with m_speed.
        return ball_.m_speed * engine::Time::DeltaTime();
    }
};

TEST_F(BallTest, BounceLeavesTheAxesAtTheFixedSpeed) {
    lf::LF_GameManager& manager = Board("0\nx");
    engine::GameObject& wall = WallObject();
    struct Case {
        engine::Vec2 before;
        float signX, signY;
    };
    // Each part keeps its sign, and 0 counts as negative: (5, 0) leaves to the right and down, (0,
    // 9) to the left and up. So a caribou flying along an axis is turned off it, and one standing
    // still gets moving.
    const Case cases[] = {{{5.0f, 0.0f}, 1.0f, -1.0f},
                          {{0.0f, 9.0f}, -1.0f, 1.0f},
                          {{-40.0f, -3.0f}, -1.0f, -1.0f},
                          {{0.0f, 0.0f}, -1.0f, -1.0f}};
    lf::Ball& ball = Flying(manager, {});
    for (const Case& c : cases) {
        ball.m_rigidbody->SetVelocity(c.before);
        ball.OnCollisionEnter2D(With(wall));
        const engine::Vec2 v = ball.m_rigidbody->Velocity();
        EXPECT_NEAR(v.Length(), BounceSpeed(ball), 1e-3f);
        EXPECT_GT(v.x * c.signX, 0.0f);
        EXPECT_GT(v.y * c.signY, 0.0f);
        // Without this the contacts would add up towards m_maxHits, where the caribou dies and
        // does not bounce.
        ball.m_hits = 0;
    }
}

TEST_F(BallTest, RealWallSendsTheCaribouBackAtTheFixedSpeed) {
    lf::LF_GameManager& manager = Board("0\nx");
    lf::Ball& ball = Flying(manager, {});
    ball.GetTransform().SetPosition({8.0f, 10.0f, 0.0f});
    ball.m_rigidbody->SetVelocity({20.0f, 0.0f});
    // Stops at the first hit, so the velocity read below is that of a single bounce. The 120 ticks
    // bound a flight that meets nothing.
    for (int i = 0; i < 120 && ball.m_hits == 0; ++i) {
        Tick();
    }
    ASSERT_EQ(ball.m_hits, 1);
    const engine::Vec2 v = ball.m_rigidbody->Velocity();
    EXPECT_LT(v.x, 0.0f);
    EXPECT_LT(v.y, 0.0f);
    EXPECT_NEAR(v.Length(), BounceSpeed(ball), 1e-2f);
}

TEST_F(BallTest, LaunchSpeedMatchesBounceSpeedAndAimingAtItselfGivesNoPush) {
    lf::LF_GameManager& manager = Board("0\nx");
    lf::Ball& ball = *CurrentBall(manager);
    // The direction to its own position has length 0. Dividing by that would give NaN, so the
    // velocity must come out as exactly 0.
    ball.Fire(ball.GetTransform().Position());
    Tick();
    EXPECT_EQ(ball.m_rigidbody->Velocity().Length(), 0.0f);
    ball.m_inPlay = false;
    const engine::Vec3 at = ball.GetTransform().Position();
    // The target lies 5 units away, from 3 and -4, so a speed that grew with the distance would
    // show.
    ball.Fire({at.x + 3.0f, at.y - 4.0f, 0.0f});
    Tick();
    EXPECT_NEAR(ball.m_rigidbody->Velocity().Length(), BounceSpeed(ball), 1e-2f);
}

TEST_F(BallTest, DamagingContactsShrinkByEqualStepsAndKillOnce) {
    lf::LF_GameManager& manager = Board("1\nx", 1);
    lf::Ball& ball = *CurrentBall(manager);
    Launch();
    lf::Brick& ice = *BrickAt(0, 0);
    ball.OnCollisionEnter2D(With(ice.GetGameObject()));
    EXPECT_EQ(ball.m_health, 6);
    // The size follows the health: 6 points at two thirds fit a full 9, and further steps of 3
    // lead to one third and then to 0.
    EXPECT_NEAR(ball.GetTransform().LocalScale().x, scenes::LevelTuning::kBallScale * 2.0f / 3.0f,
                1e-5f);
    ball.OnCollisionEnter2D(With(ice.GetGameObject()));  // cracked now: no damage
    EXPECT_EQ(ball.m_health, 6);
    EXPECT_TRUE(ice.m_dead);

    ball.TakeDamage(3);
    ball.TakeDamage(3);
    EXPECT_TRUE(ball.m_dead);
    EXPECT_EQ(ball.GetTransform().LocalScale().x, 0.0f);
    // The board was given a single move and the launch used it, so this death loses the level and
    // no further caribou is due.
    EXPECT_EQ(lf::LF_GameManager::CurrentState(), lf::GameState::LOST);
    EXPECT_FALSE(manager.m_cloneBall);
    // A second death must not end the move again.
    manager.StopPlay();
    ball.TakeDamage(3);
    EXPECT_EQ(lf::LF_GameManager::CurrentState(), lf::GameState::NOTSTARTED);
}

TEST_F(BallTest, PassingThroughSnowIsFreeAndSlushCosts) {
    lf::LF_GameManager& manager = Board("0,2\nx,x");
    lf::Ball& ball = *CurrentBall(manager);
    Launch();
    // Code 0 on the board is snow and 2 is slush. Both are flown through, so they arrive at the
    // trigger handler and not as collisions.
    ball.OnTriggerEnter2D(*BrickAt(0, 0)->GetGameObject().GetComponent<engine::Collider2D>());
    EXPECT_EQ(ball.m_health, scenes::LevelTuning::kBallHealth);
    lf::Brick& slush = *BrickAt(0, 1);
    ball.OnTriggerEnter2D(*slush.GetGameObject().GetComponent<engine::Collider2D>());
    EXPECT_TRUE(slush.m_dead);
    EXPECT_EQ(ball.m_health, scenes::LevelTuning::kBallHealth - 3);
}

TEST_F(BallTest, TheLastAllowedWallContactKillsWithoutABounce) {
    lf::LF_GameManager& manager = Board("0\nx");
    engine::GameObject& wall = WallObject();
    lf::Ball& ball = Flying(manager, {1.0f, 1.0f});
    // Stops one contact short of the limit: with m_maxHits at 5, for example, it makes 4, and the
    // contact after the loop is the fifth.
    for (int i = 1; i < ball.m_maxHits; ++i) {
        ball.OnCollisionEnter2D(With(wall));
        EXPECT_FALSE(ball.m_dead);
    }
    // A bounce never leaves a part at 0, so finding (7, 0) untouched afterwards shows that the
    // death came in place of the bounce.
    ball.m_rigidbody->SetVelocity({7.0f, 0.0f});
    ball.OnCollisionEnter2D(With(wall));
    EXPECT_TRUE(ball.m_dead);
    EXPECT_EQ(ball.m_rigidbody->Velocity().x, 7.0f);
    EXPECT_EQ(ball.m_rigidbody->Velocity().y, 0.0f);
    EXPECT_NE(Rt().FindByName("Hoof"), nullptr);
}

// Stone never breaks and only walls are counted, so a caribou caught among stones would fly
// for ever: its 30th stone contact of a move ends the move.
TEST_F(BallTest, ThirtiethStoneContactEndsTheMove) {
    lf::LF_GameManager& manager = Board("3\nx");
    lf::Ball& ball = Flying(manager, {1.0f, 1.0f});
    engine::GameObject& stone = BrickAt(0, 0)->GetGameObject();
    for (int i = 0; i < 29; ++i) {
        ball.OnCollisionEnter2D(With(stone));
    }
    EXPECT_FALSE(ball.m_dead);
    // Stone contacts are kept apart from m_hits, so they do not use up the wall contacts.
    EXPECT_EQ(ball.m_hits, 0);
    ball.OnCollisionEnter2D(With(stone));
    EXPECT_TRUE(ball.m_dead);
    EXPECT_NE(Rt().FindByName("Hoof"), nullptr);
    Tick(kTicksPerSecond / 2);
    // The launch took one move, and ending the move takes no other. By now a new caribou stands
    // waiting.
    EXPECT_EQ(manager.MoveCount(), 2);
    EXPECT_NE(lf::Ball::FindWaiting(), nullptr);
}

// The pause holds the caribou where it is, and play goes on with the same velocity.
TEST_F(BallTest, PauseFreezesAndReleases) {
    lf::LF_GameManager& manager = Board("0\nx");
    lf::Ball& ball = Flying(manager, {4.0f, -2.0f});
    manager.SetPaused(true);
    const engine::Vec3 held = ball.GetTransform().Position();
    Tick(10);
    EXPECT_EQ(ball.GetTransform().Position(), held);
    manager.SetPaused(false);
    // Read before any Tick: the velocity is back as soon as the pause is lifted, with no new
    // launch.
    EXPECT_EQ(ball.m_rigidbody->Velocity().x, 4.0f);
    EXPECT_EQ(ball.m_rigidbody->Velocity().y, -2.0f);
    Tick();
    EXPECT_NE(ball.GetTransform().Position(), held);
}

}  // namespace
