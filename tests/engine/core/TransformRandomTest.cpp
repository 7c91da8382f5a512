/*
 * Checks the arithmetic beneath the game objects: transforms under a parent, the random generator
 * and the camera's conversion between screen and world. Transforms and cameras need a runtime and
 * use the fixture, while the random tests call static functions and seed them first, because the
 * generator's state is shared.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "support/EngineFixture.h"

namespace {

using engine::Random;
using engine::Vec3;

class TransformTest : public testsupport::EngineTest {};

TEST_F(TransformTest, ChildFollowsParentPositionRotationAndScale) {
    auto& parent = Rt().CreateObject("parent").GetTransform();
    auto& child = Rt().CreateObject("child").GetTransform();
    parent.SetPosition({10, 0, 0});
    parent.SetEulerZ(90);
    parent.SetLocalScale({2, 2, 1});
    // With false the local values are kept and not the world pose. The local point (1, 0) is then
    // doubled to (2, 0), turned to (0, 2) and moved to (10, 2).
    child.SetParent(&parent, false);
    child.SetLocalPosition({1, 0, 0});
    EXPECT_NEAR(child.Position().x, 10.0f, 1e-5);
    EXPECT_NEAR(child.Position().y, 2.0f, 1e-5);
    EXPECT_NEAR(child.EulerZ(), 90.0f, 1e-5);
    EXPECT_NEAR(child.LossyScale().x, 2.0f, 1e-6);
    EXPECT_NEAR(child.Rotation().z, std::sin(45.0f * engine::kDegToRad), 1e-6);

    // Reparenting with the world pose kept.
    child.SetParent(nullptr);
    EXPECT_NEAR(child.Position().y, 2.0f, 1e-5);
    EXPECT_NEAR(child.LocalScale().x, 2.0f, 1e-6);
    child.SetParent(&parent);
    // The parent's transform is undone again: (10, 2) gives back the local x of 1.
    EXPECT_NEAR(child.LocalPosition().x, 1.0f, 1e-5);
    EXPECT_NEAR(child.LocalEulerZ(), 0.0f, 1e-4);
}

TEST_F(TransformTest, RotateAroundMovesThePointAndTurnsIt) {
    auto& t = Rt().CreateObject("t").GetTransform();
    t.SetPosition({2, 0, 0});
    // The offset from the pivot, (1, 0), turns into (0, 1), so the point lands on (1, 1).
    t.RotateAround({1, 0}, 90);
    EXPECT_NEAR(t.Position().x, 1.0f, 1e-5);
    EXPECT_NEAR(t.Position().y, 1.0f, 1e-5);
    EXPECT_NEAR(t.EulerZ(), 90.0f, 1e-5);
}

TEST(RandomTest, FloatDrawsReachBothEnds) {
    EXPECT_EQ(Random::UnitFromBits(0), 0.0f);
    // The inputs 0 to 2^24 count as draws, one more than 24 bits can hold, so that exactly 1.0 can
    // come up.
    EXPECT_EQ(Random::UnitFromBits(1u << 24), 1.0f);
    EXPECT_LT(Random::UnitFromBits((1u << 24) + 1), 0.0f);  // rejected, drawn again
    Random::InitState(7);
    for (int i = 0; i < 10000; ++i) {
        const float v = Random::Range(-2.0f, 3.0f);
        ASSERT_GE(v, -2.0f);
        ASSERT_LE(v, 3.0f);
    }
}

TEST(RandomTest, IntegerRangeExcludesItsUpperBound) {
    Random::InitState(11);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        seen.insert(Random::Range(3, 6));
    }
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5}));
    // An empty or reversed range gives its lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    EXPECT_EQ(Random::Range(-1, 0), -1);
}

TEST(RandomTest, TheSameSeedGivesTheSameDraws) {
    Random::InitState(42);
    const uint32_t a = Random::NextUInt();
    const float b = Random::Value();
    Random::InitState(42);
    EXPECT_EQ(Random::NextUInt(), a);
    EXPECT_EQ(Random::Value(), b);
}

}  // namespace

#include "engine/core/Screen.h"
#include "engine/render/Camera.h"

namespace {

TEST_F(TransformTest, CameraConvertsScreenPointsWithTheOriginBottomLeft) {
    engine::Screen::SetSize(1080, 1920);
    auto& cam = *Rt().CreateObject("cam").AddComponent<engine::Camera>();
    cam.GetTransform().SetPosition({2, 3, -10});
    cam.m_orthographicSize = 8.0f;
    EXPECT_FLOAT_EQ(cam.Aspect(), 1080.0f / 1920.0f);
    // Half the height is 8 and half the width 8 * 0.5625 = 4.5, so the corner lies at (-2.5, -5).
    const engine::Vec2 bottomLeft = cam.ScreenToWorldPoint({0, 0});
    EXPECT_FLOAT_EQ(bottomLeft.y, 3.0f - 8.0f);
    EXPECT_FLOAT_EQ(bottomLeft.x, 2.0f - 8.0f * 1080.0f / 1920.0f);
    const engine::Vec2 top = cam.ScreenToWorldPoint({540, 1920});
    EXPECT_FLOAT_EQ(top.x, 2.0f);
    EXPECT_FLOAT_EQ(top.y, 11.0f);
    // There and back again must return the starting point, up to rounding.
    const engine::Vec2 back = cam.WorldToScreenPoint({5, -1});
    EXPECT_NEAR(cam.ScreenToWorldPoint(back).x, 5.0f, 1e-4);
    EXPECT_NEAR(cam.ScreenToWorldPoint(back).y, -1.0f, 1e-4);
}

}  // namespace
