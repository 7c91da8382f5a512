/*
 * Probes the world with rays and points, and checks which collider is found, at what distance and
 * with what normal. The fixture stacks unit boxes on the y axis: start at 0, brick at 2, stone at
 * 4 on layer 4, and a trigger at 6, so their lower faces lie at -0.5, 1.5, 3.5 and 5.5. Most
 * checks probe without a tick after a change, since queries must see moved, disabled or destroyed
 * objects at once. Destroy is the exception, as it takes effect at the end of the tick.
 */
#include <cmath>

#include "engine/physics/PhysicsScene.h"

namespace engine::test {
namespace {

// A column of boxes on the y axis, made far to near so the tree order is not the distance order.
class RaycastTest : public PhysicsScene {
protected:
    void SetUp() override {
        m_trigger = &StaticBox("trigger", {0, 6});
        m_trigger->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
        m_stone = &StaticBox("stone", {0, 4}, {1, 1}, 4);
        m_brick = &StaticBox("brick", {0, 2});
        m_start = &StaticBox("start", {0, 0});
    }

    GameObject* m_trigger = nullptr;
    GameObject* m_stone = nullptr;
    GameObject* m_brick = nullptr;
    GameObject* m_start = nullptr;
};

TEST_F(RaycastTest, ReportsTheNearestHitOnTheMask) {
    constexpr uint32_t kAll = Physics2D::kAllLayers;
    struct Case {
        const char* m_what;
        Vec2 m_origin;
        Vec2 m_direction;
        float m_distance;
        uint32_t m_mask;
        const char* m_hit;  // null: nothing
        float m_hitDistance;
    };
    // Distances run from the origin to the near face: from 0 to the brick is 1.5, from 9 down to
    // the trigger's top at 6.5 is 2.5. A shape that holds the origin is skipped, so a ray from 2
    // leaves the brick and meets the stone at 3.5. A reach of 1.4 stops just short of the brick.
    const Case cases[] = {
        {"start shape skipped, nearest wins", {0, 0}, {0, 1}, 15, kAll, "brick", 1.5f},
        {"from inside a brick", {0, 2}, {0, 1}, 15, kAll, "stone", 1.5f},
        {"only the stone layer", {0, 0}, {0, 1}, 15, 1u << 4, "stone", 3.5f},
        {"triggers are hit", {0, 5}, {0, 1}, 15, kAll, "trigger", 0.5f},
        {"direction need not be unit", {0, 5}, {0, 7}, 15, kAll, "trigger", 0.5f},
        {"downwards", {0, 9}, {0, -1}, 15, kAll, "trigger", 2.5f},
        {"too short", {0, 0}, {0, 1}, 1.4f, kAll, nullptr, 0},
        {"masked out", {0, 0}, {0, 1}, 15, 1u << 3, nullptr, 0},
        {"nothing that way", {0, 0}, {1, 0}, 15, kAll, nullptr, 0},
        {"zero direction", {0, -3}, {0, 0}, 15, kAll, nullptr, 0},
        {"zero distance", {0, -3}, {0, 1}, 0, kAll, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_what);
        const auto hit = Physics().Raycast(c.m_origin, c.m_direction, c.m_distance, c.m_mask);
        if (c.m_hit == nullptr) {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->GetGameObject()->Name(), c.m_hit);
        // In world units whatever the direction's length: {0, 7} gives the same 0.5 as a unit
        // vector.
        EXPECT_NEAR(hit->m_distance, c.m_hitDistance, 1e-4f);
        // The share of the allowed reach, such as 1.5 / 15 = 0.1 for the brick.
        EXPECT_NEAR(hit->m_fraction, c.m_hitDistance / c.m_distance, 1e-4f);
        const Vec2 dir = c.m_direction.Normalized();
        EXPECT_NEAR(hit->m_point.y, c.m_origin.y + dir.y * c.m_hitDistance, 1e-4f);
        // The normal faces back along the ray.
        EXPECT_NEAR(hit->m_normal.y, -dir.y, 1e-4f);
    }
}

TEST_F(RaycastTest, ObjectsOutOfTheWorldAreNotHit) {
    // Casts afresh at each call. The next box up answers when a nearer one is out, which names the
    // box that was missed.
    const auto hitName = [&] {
        const auto hit = Physics().Raycast({0, 0}, {0, 1}, 15);
        return hit ? hit->GetGameObject()->Name() : std::string("nothing");
    };
    m_brick->SetActive(false);
    EXPECT_EQ(hitName(), "stone");
    // Point queries must skip the inactive box too.
    EXPECT_EQ(Physics().OverlapPoint({0, 2}), nullptr);
    m_brick->SetActive(true);
    EXPECT_EQ(hitName(), "brick");

    m_brick->GetComponent<BoxCollider2D>()->SetEnabled(false);
    EXPECT_EQ(hitName(), "stone");
    m_brick->GetComponent<BoxCollider2D>()->SetEnabled(true);
    EXPECT_EQ(hitName(), "brick");

    // Taken while all are in the world; each removal below must give back one body.
    const int bodies = Physics().BodyCount();
    m_runtime.Destroy(*m_brick);
    EXPECT_EQ(hitName(), "brick");  // removal waits for the end of the tick
    m_runtime.Tick();
    EXPECT_EQ(hitName(), "stone");
    EXPECT_EQ(Physics().BodyCount(), bodies - 1);

    m_runtime.DestroyImmediate(*m_stone);
    EXPECT_EQ(hitName(), "trigger");
    EXPECT_EQ(Physics().BodyCount(), bodies - 2);
}

TEST_F(RaycastTest, OverlapPointFindsTheContainingCollider) {
    // The stone covers 3.5 to 4.5 in y and half a unit to either side, so the point is inside but
    // off centre.
    EXPECT_EQ(Physics().OverlapPoint({0.2f, 4.3f})->GetGameObject().Name(), "stone");
    EXPECT_EQ(Physics().OverlapPoint({0.2f, 4.3f}, 1u << 0), nullptr);
    EXPECT_EQ(Physics().OverlapPoint({0, 6})->GetGameObject().Name(), "trigger");
    // In the gap between the brick's top at 2.5 and the stone's bottom at 3.5.
    EXPECT_EQ(Physics().OverlapPoint({0, 3}), nullptr);
}

// Game code moves bricks and probes straight after, within the same tick.
TEST_F(RaycastTest, MovedCollidersAreHitAtOnce) {
    struct Case {
        const char* m_what;
        BodyType2D m_type;
        std::function<void(Transform&)> m_move;
        Vec2 m_origin;
        Vec2 m_direction;
        float m_hitDistance;
    };
    // The three moved boxes have their bottom at 0.5, which is 3.5 above -3. Scaled by 4 the box
    // spans -4 to 0 and is met after 2 instead of 3.5. Turned, its left face is at -8.5 and is met
    // after 3.5 instead of the 2 of the lying box.
    const Case cases[] = {
        {"static moved",
         BodyType2D::Static,
         [](Transform& t_) {
             t_.SetPosition({5, 1});
         },
         {5, -3},
         {0, 1},
         3.5f},
        {"kinematic moved",
         BodyType2D::Kinematic,
         [](Transform& t_) {
             t_.SetPosition({5, 1});
         },
         {5, -3},
         {0, 1},
         3.5f},
        {"dynamic teleported",
         BodyType2D::Dynamic,
         [](Transform& t_) {
             t_.SetPosition({5, 1});
         },
         {5, -3},
         {0, 1},
         3.5f},
        {"scaled",
         BodyType2D::Static,
         [](Transform& t_) {
             t_.SetLocalScale({1, 4, 1});
         },
         {-8, -6},
         {0, 1},
         2.0f},
        {"turned",
         BodyType2D::Static,
         [](Transform& t_) { t_.SetEulerZ(90); },
         {-12, -2},
         {1, 0},
         3.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_what);
        // 4 wide, 1 high, at (-8, -2).
        GameObject& moved = StaticBox("moved", {-8, -2}, {4, 1});
        if (c.m_type != BodyType2D::Static) {
            auto* body = moved.AddComponent<Rigidbody2D>();
            body->SetBodyType(c.m_type);
            body->SetGravityScale(0);
        }
        // No tick comes between the move and the ray, so the query itself has to see the new pose.
        c.m_move(moved.GetTransform());
        const auto hit = Physics().Raycast(c.m_origin, c.m_direction, 20);
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->GetGameObject(), &moved);
        EXPECT_NEAR(hit->m_distance, c.m_hitDistance, 1e-3f);
        // Removed at once, so that it can't stand in the next case's way.
        m_runtime.DestroyImmediate(moved);
    }
}

TEST_F(RaycastTest, StaticChildFollowsItsFallingParent) {
    GameObject& parent = DynamicBox("parent", {10, 5});
    GameObject& child = StaticBox("child", {10, 6});
    child.GetTransform().SetParent(&parent.GetTransform());
    // About 1.27 units of fall, which takes the child from 6 to about 4.7.
    Ticks(30);
    const float childY = Y(child);
    EXPECT_LT(childY, 5.5f);
    const auto hit = Physics().Raycast({10, -10}, {0, 1}, 30, 1u << 0);
    ASSERT_TRUE(hit.has_value());
    // The parent is below its child, so a probe from beneath meets the parent first.
    EXPECT_EQ(hit->GetGameObject(), &parent);
    const auto fromAbove = Physics().Raycast({10, 20}, {0, -1}, 30);
    ASSERT_TRUE(fromAbove.has_value());
    EXPECT_EQ(fromAbove->GetGameObject(), &child);
    // The ray must meet the child's top face at its new height, so the collider has moved along
    // with the transform.
    EXPECT_NEAR(fromAbove->m_point.y, childY + 0.5f, 1e-3f);
}

}  // namespace
}  // namespace engine::test
