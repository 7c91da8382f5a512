/*
 * Drives rigid bodies through whole runtime ticks and reads back velocity, pose and body count, so
 * what is checked is the result of stepping rather than the setters alone. Objects come from the
 * PhysicsScene builders, and forces, masses or body types are set before the tick that should take
 * them in. A tick lasts 1/60 s here: 90 degrees a second for 60 ticks turns a box by 90 degrees.
 * Where a loop leaves its objects in the scene, it spaces them out so that they don't touch.
 */
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsScene.h"

namespace engine::test {
namespace {

using BodyTest = PhysicsScene;

TEST_F(BodyTest, OneOffForceMovesOnTheNextStepOnly) {
    struct Case {
        float m_mass;
        Vec2 m_size;  // the mass holds whatever the collider's area
    };
    // With mass 2 the speed is 6 / 2 / 60 = 0.05. The second tick must leave it there, which shows
    // that the force was used up by the first.
    constexpr float kForce = 6.0f;
    constexpr float kDt = Time::kFixedDeltaTime;
    float x = 0.0f;
    for (const Case c : {Case{1, {1, 1}}, Case{2, {0.5f, 0.5f}}, Case{0.5f, {3, 2}}}) {
        SCOPED_TRACE(c.m_mass);
        x += 10.0f;
        GameObject& object = DynamicBox("pushed", {x, 0}, c.m_size);
        auto* body = object.GetComponent<Rigidbody2D>();
        body->SetGravityScale(0);
        body->SetMass(c.m_mass);
        body->AddForce({kForce, 0});
        m_runtime.Tick();
        const float speed = kForce / c.m_mass * kDt;
        EXPECT_NEAR(body->Velocity().x, speed, 1e-5f);
        m_runtime.Tick();
        EXPECT_NEAR(body->Velocity().x, speed, 1e-5f);
        // Two full steps of travel are expected, so the velocity gained in a step already moves
        // the body in that same step. Moving by the old velocity would give just one.
        EXPECT_NEAR(object.GetTransform().Position().x, x + 2 * speed * kDt, 1e-5f);
    }
}

// The launch: a waiting kinematic body turns dynamic and gets its push in the same tick.
TEST_F(BodyTest, KinematicTurnedDynamicTakesTheForce) {
    GameObject& ball = DynamicBox("ball", {0, 0});
    auto* body = ball.GetComponent<Rigidbody2D>();
    body->SetBodyType(BodyType2D::Kinematic);
    body->SetGravityScale(0);
    Ticks(3);
    EXPECT_EQ(ball.GetTransform().Position(), Vec3(0, 0, 0));
    body->SetBodyType(BodyType2D::Dynamic);
    body->AddForce({0, 60});
    m_runtime.Tick();
    // 60 / 60 = 1 for a mass of 1: the push counts in full although the type changed just before
    // it.
    EXPECT_NEAR(body->Velocity().y, 1.0f, 1e-5f);
}

TEST_F(BodyTest, RigidbodyJoinsTheCollidersBodyInEitherOrder) {
    for (const bool bodyFirst : {true, false}) {
        SCOPED_TRACE(bodyFirst ? "rigidbody first" : "collider first");
        GameObject& object = m_runtime.CreateObject("faller");
        object.GetTransform().SetPosition({bodyFirst ? 20.0f : 30.0f, 0});
        Rigidbody2D* body = nullptr;
        BoxCollider2D* box = nullptr;
        if (bodyFirst) {
            body = object.AddComponent<Rigidbody2D>();
            box = object.AddComponent<BoxCollider2D>();
        } else {
            box = object.AddComponent<BoxCollider2D>();
            body = object.AddComponent<Rigidbody2D>();
        }
        EXPECT_EQ(box->AttachedRigidbody(), body);
        // Counted once both components are on, so a second body made during the ticks would show
        // up.
        const int bodies = Physics().BodyCount();
        Ticks(10);
        // At a gravity of about 9.8, ten ticks fall about 0.15.
        EXPECT_LT(Y(object), -0.1f);
        EXPECT_EQ(Physics().BodyCount(), bodies);
        m_runtime.DestroyImmediate(object);
    }
}

TEST_F(BodyTest, RemovedRigidbodyLeavesAStaticCollider) {
    GameObject& object = DynamicBox("faller", {0, 0});
    Ticks(5);
    m_runtime.Destroy(*object.GetComponent<Rigidbody2D>());
    m_runtime.Tick();  // it still falls in the tick of the request
    const float y = Y(object);
    Ticks(5);
    EXPECT_FLOAT_EQ(Y(object), y);
    EXPECT_EQ(object.GetComponent<BoxCollider2D>()->AttachedRigidbody(), nullptr);
    // The shape must lie where the transform stopped, not where the fall began.
    EXPECT_EQ(Physics().OverlapPoint({0, y}), object.GetComponent<BoxCollider2D>());
}

TEST_F(BodyTest, InactiveBodyStaysPutAndResumes) {
    GameObject& object = DynamicBox("faller", {0, 0});
    Ticks(5);
    const float y = Y(object);
    const float vy = object.GetComponent<Rigidbody2D>()->Velocity().y;
    object.SetActive(false);
    Ticks(5);
    EXPECT_FLOAT_EQ(Y(object), y);
    object.SetActive(true);
    m_runtime.Tick();
    // The velocity from before the pause must be kept. After five ticks vy is about -0.82, so the
    // bound lies 0.007 below y; a body restarted from rest would fall just 0.003 and fail.
    EXPECT_LT(Y(object), y + vy * Time::kFixedDeltaTime * 0.5f);
}

TEST_F(BodyTest, TurningIsWrittenBackUnlessFrozen) {
    for (const bool frozen : {false, true}) {
        SCOPED_TRACE(frozen ? "frozen" : "free");
        GameObject& object = DynamicBox("spinner", {frozen ? 5.0f : -5.0f, 0});
        object.GetTransform().SetEulerZ(10);
        auto* body = object.GetComponent<Rigidbody2D>();
        body->SetGravityScale(0);
        body->SetFreezeRotation(frozen);
        body->SetAngularVelocity(90);
        Ticks(60);
        // 10 + 90 degrees when free, the starting 10 when frozen, even though a spin was set after
        // the freeze.
        EXPECT_NEAR(object.GetTransform().EulerZ(), frozen ? 10.0f : 100.0f, 1e-2f);
    }
}

// A child with a body of its own is not dragged along by its falling parent.
TEST_F(BodyTest, SimulatedChildKeepsItsOwnPose) {
    for (const bool childFirst : {true, false}) {
        SCOPED_TRACE(childFirst ? "child made first" : "parent made first");
        ClearScene();
        GameObject* child = childFirst ? &DynamicBox("child", {0, 2}) : nullptr;
        GameObject& parent = DynamicBox("parent", {0, 0});
        if (child == nullptr) {
            child = &DynamicBox("child", {0, 2});
        }
        child->GetComponent<Rigidbody2D>()->SetGravityScale(0);
        child->GetTransform().SetParent(&parent.GetTransform());
        Ticks(30);
        EXPECT_LT(Y(parent), -0.5f);
        EXPECT_FLOAT_EQ(Y(*child), 2.0f);
        // The body is read as well as the transform, since the two could drift apart.
        EXPECT_FLOAT_EQ(child->GetComponent<Rigidbody2D>()->Position().y, 2.0f);
    }
}

TEST_F(BodyTest, BadMassIsReportedAndIgnored) {
    SetLogCapture(true);
    auto* body = DynamicBox("ball", {0, 0}).GetComponent<Rigidbody2D>();
    // A good value goes in first, so that a refused one can be told from a reset to the default.
    body->SetMass(2);
    body->SetMass(0);
    body->SetMass(-1);
    EXPECT_EQ(body->Mass(), 2.0f);
    EXPECT_NE(CapturedLog().find("mass"), std::string_view::npos);
    SetLogCapture(false);
}

}  // namespace
}  // namespace engine::test
