/*
 * Drops a ball on a ground box and checks which contact events reach the two objects, with what
 * data, and whether the ball is stopped or falls through. The ContactLog on each box records the
 * events, and tests either tick until the first one or run long enough for the ball to have landed
 * or passed. The ball starts with 2.25 units of air below it, which takes about 41 ticks to fall,
 * so changes made in the first few ticks come well before contact. A height under -1 means that it
 * went through.
 */
#include "engine/physics/PhysicsScene.h"

namespace engine::test {
namespace {

class ContactTest : public PhysicsScene {
protected:
    void SetUp() override { Rebuild(); }

    // Clears the old pair before making the new one. Tests that loop over cases call it again, and
    // pointers or log references taken earlier are dead after that.
    void Rebuild() {
        ClearScene();
        m_ground = &StaticBox("ground", {0, 0}, {4, 1});
        m_ball = &DynamicBox("ball", {0, 3});
    }

    // Ticks until either side heard of something, or the ball has surely passed.
    int TicksUntilContact(int limit_ = 120) {
        // Counts from 1, so a caller can tell a hit from the -1 of a timeout with a plain check
        // for more than zero. Both logs are read after each tick, which stops the run before later
        // ticks can add entries.
        for (int i = 1; i <= limit_; ++i) {
            m_runtime.Tick();
            if (!Log(*m_ball).m_collisions.empty() || !Log(*m_ball).m_triggers.empty() ||
                !Log(*m_ground).m_collisions.empty() || !Log(*m_ground).m_triggers.empty()) {
                return i;
            }
        }
        return -1;
    }

    // Owned by the runtime. They dangle once the object is destroyed, so tests that do so replace
    // them or stop using them.
    GameObject* m_ground = nullptr;
    GameObject* m_ball = nullptr;
};

TEST_F(ContactTest, BounceIsToldToBothSidesWithTheSolversVelocity) {
    m_ball->GetComponent<BoxCollider2D>()->SetBounciness(1);
    auto* body = m_ball->GetComponent<Rigidbody2D>();
    float velocityInHandler = 0;
    // Reading the body inside the handler shows that dispatch comes after the solver: the velocity
    // already points up.
    Log(*m_ball).m_onCollision = [&](const Collision2D&) {
        velocityInHandler = body->Velocity().y;
    };

    ASSERT_GT(TicksUntilContact(), 0);
    ASSERT_EQ(Log(*m_ball).m_collisions.size(), 1u);
    ASSERT_EQ(Log(*m_ground).m_collisions.size(), 1u);
    // Fallen 2.25 units: about 6.6 units/s at the impact, sent back up.
    EXPECT_GT(velocityInHandler, 5.0f);

    // These references point into the log's vector, so they are used before the later ticks, which
    // could append and move it.
    const Collision2D& ballSide = Log(*m_ball).m_collisions[0];
    EXPECT_EQ(ballSide.m_gameObject, m_ground);
    EXPECT_EQ(ballSide.m_collider, m_ground->GetComponent<BoxCollider2D>());
    EXPECT_EQ(ballSide.m_rigidbody, nullptr);
    // The normal points from the listener to the other object: down for the ball, up for the
    // ground.
    EXPECT_NEAR(ballSide.m_normal.y, -1.0f, 1e-4f);
    EXPECT_NEAR(ballSide.m_point.y, 0.5f, 0.05f);
    // Relative velocity is the listener's own minus the other's. The ground stands still, so the
    // ball reads v - 0 and the ground 0 - v.
    EXPECT_FLOAT_EQ(ballSide.m_relativeVelocity.y, velocityInHandler);

    const Collision2D& groundSide = Log(*m_ground).m_collisions[0];
    EXPECT_EQ(groundSide.m_gameObject, m_ball);
    EXPECT_EQ(groundSide.m_rigidbody, body);
    EXPECT_NEAR(groundSide.m_normal.y, 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(groundSide.m_relativeVelocity.y, -velocityInHandler);

    const float y = Y(*m_ball);
    Ticks(3);
    EXPECT_GT(Y(*m_ball), y);
    EXPECT_EQ(Log(*m_ball).m_collisions.size(), 1u);  // one entry per contact, not per step
}

TEST_F(ContactTest, TriggerEntryIsToldToBoth) {
    m_ground->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    ASSERT_GT(TicksUntilContact(), 0);
    ASSERT_EQ(Log(*m_ball).m_triggers.size(), 1u);
    ASSERT_EQ(Log(*m_ground).m_triggers.size(), 1u);
    EXPECT_EQ(Log(*m_ball).m_triggers[0], m_ground->GetComponent<BoxCollider2D>());
    EXPECT_EQ(Log(*m_ground).m_triggers[0], m_ball->GetComponent<BoxCollider2D>());
    // By now about 100 ticks have passed, long enough to drop well below the ground if nothing
    // holds the ball.
    Ticks(60);
    EXPECT_LT(Y(*m_ball), -1.0f);
    EXPECT_TRUE(Log(*m_ball).m_collisions.empty());
    EXPECT_TRUE(Log(*m_ground).m_collisions.empty());
}

TEST_F(ContactTest, ColliderSwitchesBetweenSolidAndTriggerWhileRunning) {
    struct Case {
        bool m_triggerAtFirst;
        bool m_passesThrough;
    };
    // The state at the time of contact decides, not the one the collider was made with.
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.m_triggerAtFirst ? "trigger made solid" : "solid made a trigger");
        Rebuild();
        auto* area = m_ground->GetComponent<BoxCollider2D>();
        area->SetIsTrigger(c.m_triggerAtFirst);
        // Lets the world step with the first setting, so the switch acts on a shape already in
        // use. The ball has fallen about 0.04 by then.
        Ticks(5);
        area->SetIsTrigger(!c.m_triggerAtFirst);
        EXPECT_TRUE(area->IsTrigger() == c.m_passesThrough);
        Ticks(90);
        // One kind of event comes once and the other not at all, so the collision count is 1 -
        // heard.
        const size_t heard = c.m_passesThrough ? 1u : 0u;
        EXPECT_EQ(Log(*m_ball).m_triggers.size(), heard);
        EXPECT_EQ(Log(*m_ground).m_triggers.size(), heard);
        EXPECT_EQ(Log(*m_ball).m_collisions.size(), 1u - heard);
        EXPECT_EQ(Log(*m_ground).m_collisions.size(), 1u - heard);
        EXPECT_EQ(Y(*m_ball) < -1.0f, c.m_passesThrough);
    }
}

TEST_F(ContactTest, OutOfTheWorldThereAreNoContacts) {
    struct Case {
        const char* m_what;
        std::function<void(GameObject& ground_)> m_remove;
    };
    const Case cases[] = {
        {"ground deactivated", [](GameObject& g_) { g_.SetActive(false); }},
        {"ground collider disabled",
         [](GameObject& g_) { g_.GetComponent<BoxCollider2D>()->SetEnabled(false); }},
        {"ground destroyed", [this](GameObject& g_) { m_runtime.Destroy(g_); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_what);
        Rebuild();
        c.m_remove(*m_ground);
        // The ball's log alone is read, because the ground and its log may be gone after the
        // ticks.
        ContactLog& ball = Log(*m_ball);
        Ticks(90);
        EXPECT_LT(Y(*m_ball), -1.0f);
        EXPECT_TRUE(ball.m_collisions.empty());
        EXPECT_TRUE(ball.m_triggers.empty());
    }
}

TEST_F(ContactTest, LayerMatrixDecidesWhoCollides) {
    EXPECT_TRUE(Physics().LayersCollide(0, 3));
    // Set as (3, 0) and read as (0, 3): the matrix is symmetric. A layer's pairing with itself is
    // left alone, and 32 is past the last layer, which counts as no collision.
    Physics().SetLayerCollision(3, 0, false);
    EXPECT_FALSE(Physics().LayersCollide(0, 3));
    EXPECT_TRUE(Physics().LayersCollide(3, 3));
    EXPECT_FALSE(Physics().LayersCollide(0, 32));

    struct Case {
        const char* m_what;
        int m_layerAtFirst;
        int m_layerAfter;
        bool m_passesThrough;
    };
    const Case cases[] = {
        {"masked layer", 3, 3, true},
        {"moved onto the masked layer", 0, 3, true},
        {"moved off the masked layer", 3, 0, false},
        {"other layer", 5, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_what);
        // Just the ball is replaced; the ground stays on layer 0 with the matrix as set above.
        m_runtime.DestroyImmediate(*m_ball);
        m_ball = &DynamicBox("ball", {0, 3});
        m_ball->SetLayer(c.m_layerAtFirst);
        // Two ticks on the first layer put the shape into the world, so the move must change the
        // filter of a live shape.
        Ticks(2);
        m_ball->SetLayer(c.m_layerAfter);
        Ticks(90);
        EXPECT_EQ(Y(*m_ball) < -1.0f, c.m_passesThrough);
    }
}

// A wide ball lands on two grounds at once: two contacts in one dispatch.
TEST_F(ContactTest, EarlierHandlerCanTakeAPairOutOfTheDispatch) {
    enum class Action { None, DeactivateBall, DestroyOtherGround, DisableOtherGroundCollider };
    struct Case {
        const char* m_what;
        Action m_action;
        size_t m_ballHears;
        int m_otherGroundHears;
    };
    const Case cases[] = {
        {"no handler", Action::None, 2, 1},
        {"ball deactivates itself", Action::DeactivateBall, 1, 0},
        {"other ground destroyed at once", Action::DestroyOtherGround, 1, 0},
        {"other ground's collider disabled", Action::DisableOtherGroundCollider, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_what);
        ClearScene();
        // The grounds span -1.1 to -0.1 and 0.1 to 1.1, the ball -1 to 1, so it rests on both. It
        // starts 0.25 above them and lands in about 14 ticks.
        GameObject* grounds[2] = {&StaticBox("left", {-0.6f, 0}), &StaticBox("right", {0.6f, 0})};
        // Counted outside the logs, since a case may destroy a ground together with its log.
        int heard[2] = {0, 0};
        for (int i = 0; i < 2; ++i) {
            Log(*grounds[i]).m_onCollision = [&heard, i](const Collision2D&) { ++heard[i]; };
        }
        m_ball = &DynamicBox("ball", {0, 1}, {2, 0.5f});
        GameObject* first = nullptr;
        Log(*m_ball).m_onCollision = [&](const Collision2D& col_) {
            if (first != nullptr) {
                return;
            }
            // Which contact is told first is not assumed. The handler notes the ground it met, and
            // acts just this once on the other one.
            first = col_.m_gameObject;
            GameObject& other = first == grounds[0] ? *grounds[1] : *grounds[0];
            switch (c.m_action) {
                case Action::None:
                    break;
                case Action::DeactivateBall:
                    m_ball->SetActive(false);
                    break;
                case Action::DestroyOtherGround:
                    m_runtime.DestroyImmediate(other);
                    break;
                case Action::DisableOtherGroundCollider:
                    other.GetComponent<BoxCollider2D>()->SetEnabled(false);
                    break;
            }
        };
        // Read right after the tick of the first contact, so entries from later ticks can't blur
        // the count. The log stores an entry before its hook runs, so the first contact counts
        // even if the ball then deactivates itself.
        const size_t ballHeard = [&] {
            for (int i = 0; i < 60; ++i) {
                m_runtime.Tick();
                if (first != nullptr) {
                    return Log(*m_ball).m_collisions.size();
                }
            }
            return size_t{0};
        }();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(ballHeard, c.m_ballHears);
        // A pair taken out is silent on both sides: the other ground must not hear of the ball
        // either.
        EXPECT_EQ(heard[first == grounds[0] ? 1 : 0], c.m_otherGroundHears);
    }
}

}  // namespace
}  // namespace engine::test
