/*
 * Builds a closed box without gravity in which balls bounce for ever, wearing down a field of
 * blocks while a bar steps to and fro below them. BuildBouncingBox assembles the whole scene from
 * one seed and hands each finished object to an optional decorator. From then on the components
 * run it: Ball holds the speed, Block counts its hits and Sweeper moves on a timer.
 * BouncingBoxBlocksLeft reads the progress back from the runtime.
 */
#include "engine/core/BouncingBox.h"

#include <string>

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace testsupport {
namespace {

// Scene values, world units and seconds.
constexpr float kHalfWidth = 4.5f;
constexpr float kHalfHeight = 8.0f;
constexpr float kWallThickness = 1.0f;
constexpr int kColumns = 8;
constexpr int kRows = 4;
constexpr float kBlockWidth = 0.9f;
constexpr float kBlockHeight = 0.9f;
constexpr float kBlockSpacingX = 1.0f;
constexpr float kBlockSpacingY = 1.0f;
constexpr float kFieldBottom = -1.0f;
constexpr float kSweeperY = -3.2f;
constexpr int kBlockHits = 3;
constexpr int kBalls = 3;
constexpr float kBallSize = 0.35f;
constexpr float kBallSpeed = 9.0f;
constexpr float kSweepSeconds = 0.5f;
constexpr float kSweepStep = 0.6f;

class Block : public engine::Component {
public:
    int m_hitsLeft = kBlockHits;

    void OnCollisionEnter2D(const engine::Collision2D& /*collision_*/) override {
        // Testing for exactly zero asks for the destroy once, even if further collisions take the
        // count below it.
        if (--m_hitsLeft == 0) {
            engine::Runtime::Instance->Destroy(GetGameObject());
        } else {
            // The block shrinks as it is hit: with 3 hits allowed, 2 left gives about 0.917 and 1
            // left about 0.833.
            const float s = 0.75f + 0.25f * static_cast<float>(m_hitsLeft) / kBlockHits;
            GetTransform().SetLocalScale({s, s, 1.0f});
        }
    }
};

// Keeps a ball at its speed: bounces in the box lose nothing.
class Ball : public engine::Component {
public:
    void Update() override {
        // Needs a Rigidbody2D on the same object; BuildBouncingBox adds one before this component.
        auto* body = GetGameObject().GetComponent<engine::Rigidbody2D>();
        const engine::Vec2 v = body->Velocity();
        // A body that is almost at rest has no usable direction to normalise, so it is left alone.
        if (v.SqrLength() > 1e-6f) {
            body->SetVelocity(v.Normalized() * kBallSpeed);
        }
    }
};

// A static bar that steps back and forth on a timer.
class Sweeper : public engine::Component {
public:
    void Start() override { StartRoutine(Sweep()); }

    engine::Routine Sweep() {
        float direction = 1.0f;
        // The routine has no end of its own. It gives way at the wait on every pass, so the
        // endless loop does not hold up the frame.
        for (;;) {
            co_await engine::WaitSeconds{kSweepSeconds};
            const engine::Vec3 p = GetTransform().Position();
            // The centre turns back at 3 units from the middle. With a half width of 0.7 the bar
            // reaches 3.7, leaving 0.8 to the wall, enough for a ball of 0.35 to get through. On
            // turning, it steps the other way in the same pass.
            if (p.x + direction * kSweepStep > kHalfWidth - 1.5f ||
                p.x + direction * kSweepStep < -kHalfWidth + 1.5f) {
                direction = -direction;
            }
            GetTransform().SetPosition({p.x + direction * kSweepStep, p.y, p.z});
        }
    }
};

// The runtime creates the object, and callers get a reference for adding more components.
engine::GameObject& AddBox(engine::Runtime& runtime_, const std::string& name_,
                           engine::Vec2 centre_, engine::Vec2 size_) {
    engine::GameObject& o = runtime_.CreateObject(name_);
    o.GetTransform().SetPosition(centre_);
    o.AddComponent<engine::BoxCollider2D>()->SetSize(size_);
    return o;
}

}  // namespace

void BuildBouncingBox(engine::Runtime& runtime_, uint32_t seed_,
                      const BouncingBoxDecorator& decorate_) {
    // An empty decorator is allowed and skipped. Objects are passed on after their components are
    // in place, so a decorator can rely on them.
    auto decorate = [&decorate_](engine::GameObject& object_,
                                 BouncingBoxPart part_) -> engine::GameObject& {
        if (decorate_) {
            decorate_(object_, part_);
        }
        return object_;
    };
    // Seeding comes before any draw, so a seed gives the same balls each time. The generator is
    // shared: a decorator that draws from it would change the balls placed after it.
    engine::Random::InitState(seed_);
    runtime_.Physics().SetGravity({0.0f, 0.0f});
    const auto wall = BouncingBoxPart::Wall;
    // Wall centres lie half a thickness outside the box, so the inner faces fall exactly on its
    // edges: -4.5 - 0.5 = -5 here.
    decorate(AddBox(runtime_, "WallLeft", {-kHalfWidth - kWallThickness / 2, 0},
                    {kWallThickness, 2 * kHalfHeight}),
             wall);
    decorate(AddBox(runtime_, "WallRight", {kHalfWidth + kWallThickness / 2, 0},
                    {kWallThickness, 2 * kHalfHeight}),
             wall);
    decorate(AddBox(runtime_, "WallTop", {0, kHalfHeight + kWallThickness / 2},
                    {2 * kHalfWidth, kWallThickness}),
             wall);
    decorate(AddBox(runtime_, "WallBottom", {0, -kHalfHeight - kWallThickness / 2},
                    {2 * kHalfWidth, kWallThickness}),
             wall);

    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kColumns; ++col) {
            // Centres the columns on x = 0: the 8 columns run from -3.5 to 3.5. Blocks are 0.1
            // apart, too narrow for a ball, but 0.55 stays open beside each wall.
            const float x = (static_cast<float>(col) - (kColumns - 1) * 0.5f) * kBlockSpacingX;
            const float y = kFieldBottom + static_cast<float>(row) * kBlockSpacingY;
            engine::GameObject& block =
                AddBox(runtime_, "Block", {x, y}, {kBlockWidth, kBlockHeight});
            block.AddComponent<Block>();
            decorate(block, BouncingBoxPart::Block);
        }
    }
    engine::GameObject& sweeper = AddBox(runtime_, "Sweeper", {0, kSweeperY}, {1.4f, 1.2f});
    sweeper.AddComponent<Sweeper>();
    decorate(sweeper, BouncingBoxPart::Sweeper);

    for (int i = 0; i < kBalls; ++i) {
        engine::GameObject& ball = runtime_.CreateObject("Snowball");
        // Braces evaluate from left to right, so x is drawn before y. The range keeps balls under
        // the sweeper, whose lower edge is at -3.8, and above the floor at -8.
        ball.GetTransform().SetPosition(
            {engine::Random::Range(-3.0f, 3.0f), engine::Random::Range(-7.0f, -4.5f)});
        auto* body = ball.AddComponent<engine::Rigidbody2D>();
        body->SetGravityScale(0.0f);
        body->SetFreezeRotation(true);
        auto* box = ball.AddComponent<engine::BoxCollider2D>();
        box->SetSize({kBallSize, kBallSize});
        box->SetBounciness(1.0f);
        // Angles from 20 to 160 degrees send the balls upwards, with a vertical speed of at least
        // 9 * sin(20), about 3.1, so none sets off nearly level.
        const float angle = engine::Random::Range(20.0f, 160.0f) * engine::kDegToRad;
        body->SetVelocity({std::cos(angle) * kBallSpeed, std::sin(angle) * kBallSpeed});
        ball.AddComponent<Ball>();
        decorate(ball, BouncingBoxPart::Snowball);
    }
}

int BouncingBoxBlocksLeft(const engine::Runtime& runtime_) {
    // Counted afresh from the live components on each call, starting at 4 * 8 = 32, so there is no
    // separate tally to keep in step.
    return static_cast<int>(runtime_.FindObjectsOfType<Block>().size());
}

}  // namespace testsupport
