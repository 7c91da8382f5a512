// One tick of a full board through the engine against Box2D stepping the same
// world by itself: the ratio is the engine's physics overhead.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

struct Box {
    float m_x, m_y, m_width, m_height;
};

constexpr int kColumns = 8;
constexpr int kRows = 17;
constexpr float kBallSize = 0.3f;
const b2Vec2 kBallStart(0.0f, -4.0f);
const b2Vec2 kBallVelocity(9.0f, 12.0f);  // 15 units/s

std::vector<Box> BoardBoxes() {
    std::vector<Box> boxes;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            boxes.push_back({-3.85f + 1.1f * column, 2.0f + 0.55f * row, 1.0f, 0.5f});
        }
    }
    // Walls around a field of 9.2 x 17.5.
    boxes.push_back({-5.1f, 2.75f, 1.0f, 19.5f});
    boxes.push_back({5.1f, 2.75f, 1.0f, 19.5f});
    boxes.push_back({0.0f, 12.0f, 11.2f, 1.0f});
    boxes.push_back({0.0f, -6.5f, 11.2f, 1.0f});
    return boxes;
}

void EngineTickFullBoard(benchmark::State& state_) {
    engine::Runtime runtime;
    for (const Box& b : BoardBoxes()) {
        engine::GameObject& brick = runtime.CreateObject("brick");
        brick.GetTransform().SetPosition({b.m_x, b.m_y});
        brick.AddComponent<engine::BoxCollider2D>()->SetSize({b.m_width, b.m_height});
    }
    engine::GameObject& ball = runtime.CreateObject("ball");
    ball.GetTransform().SetPosition({kBallStart.x, kBallStart.y});
    auto* box = ball.AddComponent<engine::BoxCollider2D>();
    box->SetSize({kBallSize, kBallSize});
    box->SetBounciness(1.0f);
    auto* body = ball.AddComponent<engine::Rigidbody2D>();
    body->SetGravityScale(0.0f);
    body->SetFreezeRotation(true);
    body->SetBullet(true);
    body->SetVelocity({kBallVelocity.x, kBallVelocity.y});
    for (auto _ : state_) {
        runtime.Tick();
    }
    benchmark::DoNotOptimize(ball.GetTransform().Position());
}
BENCHMARK(EngineTickFullBoard);

void RawBox2DStepFullBoard(benchmark::State& state_) {
    b2World world(b2Vec2(0.0f, -9.81f));
    for (const Box& b : BoardBoxes()) {
        b2BodyDef def;
        def.position.Set(b.m_x, b.m_y);
        b2Body* brick = world.CreateBody(&def);
        b2PolygonShape shape;
        shape.SetAsBox(b.m_width * 0.5f, b.m_height * 0.5f);
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.friction = 0.0f;
        brick->CreateFixture(&fixture);
    }
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = kBallStart;
    def.linearVelocity = kBallVelocity;
    def.gravityScale = 0.0f;
    def.fixedRotation = true;
    def.bullet = true;
    b2Body* ball = world.CreateBody(&def);
    b2PolygonShape shape;
    shape.SetAsBox(kBallSize * 0.5f, kBallSize * 0.5f);
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.friction = 0.0f;
    fixture.restitution = 1.0f;
    fixture.density = 1.0f / (kBallSize * kBallSize);
    ball->CreateFixture(&fixture);
    for (auto _ : state_) {
        world.Step(engine::Time::kFixedDeltaTime, 8, 3);
    }
    benchmark::DoNotOptimize(ball->GetPosition());
}
BENCHMARK(RawBox2DStepFullBoard);

}  // namespace
namespace {
void TmpEngineStepOnly(benchmark::State& state_) {
    engine::Runtime runtime;
    for (const Box& b : BoardBoxes()) {
        engine::GameObject& brick = runtime.CreateObject("brick");
        brick.GetTransform().SetPosition({b.m_x, b.m_y});
        brick.AddComponent<engine::BoxCollider2D>()->SetSize({b.m_width, b.m_height});
    }
    engine::GameObject& ball = runtime.CreateObject("ball");
    ball.GetTransform().SetPosition({kBallStart.x, kBallStart.y});
    auto* box = ball.AddComponent<engine::BoxCollider2D>();
    box->SetSize({kBallSize, kBallSize});
    box->SetBounciness(1.0f);
    auto* body = ball.AddComponent<engine::Rigidbody2D>();
    body->SetGravityScale(0.0f);
    body->SetFreezeRotation(true);
    body->SetBullet(true);
    body->SetVelocity({kBallVelocity.x, kBallVelocity.y});
    int contacts = 0;
    for (auto _ : state_) {
        runtime.Physics().Step(engine::Time::kFixedDeltaTime);
        runtime.Physics().DispatchContacts();
    }
    state_.counters["contacts"] = contacts;
    benchmark::DoNotOptimize(ball.GetTransform().Position());
}
BENCHMARK(TmpEngineStepOnly);
}
