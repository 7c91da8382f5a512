// One tick of a full board through the engine against Box2D stepping the same
// world by itself: the ratio is the engine's overhead. The physics-only figure
// splits that into our physics layer and the rest of the tick.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

// A rectangle given by its centre and full width and height; RawBoard halves the sizes because
// SetAsBox takes half extents.
struct Box {
    float m_x, m_y, m_width, m_height;
};

// 8 columns by 17 rows make 136 blocks, and the four walls bring the board to 140 static boxes.
constexpr int kColumns = 8;
constexpr int kRows = 17;
constexpr float kCaribouSize = 0.3f;
constexpr float kCaribouX = 0.0f;
constexpr float kCaribouY = -4.0f;
constexpr float kCaribouVx = 9.0f;  // 15 units/s
constexpr float kCaribouVy = 12.0f;

std::vector<Box> BoardBoxes() {
    std::vector<Box> boxes;
    // Column centres run from -3.85 to 3.85 with gaps of 0.1 between blocks, and row centres from
    // 2.0 to 10.8 with gaps of 0.05.
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            boxes.push_back({-3.85f + 1.1f * column, 2.0f + 0.55f * row, 1.0f, 0.5f});
        }
    }
    // Walls around a field of 9.2 x 17.5.
    boxes.push_back({-5.1f, 2.75f, 1.0f, 19.5f});
    // The inner faces lie half a wall's thickness in from the centres: x at -4.6 and 4.6, y at
    // 11.5 and -6.0, which gives the 9.2 by 17.5 field.
    boxes.push_back({5.1f, 2.75f, 1.0f, 19.5f});
    boxes.push_back({0.0f, 12.0f, 11.2f, 1.0f});
    boxes.push_back({0.0f, -6.5f, 11.2f, 1.0f});
    return boxes;
}

// The board built from engine objects. No script is attached, so nothing removes a block and the
// board stays full however long the benchmark runs.
struct EngineBoard {
    EngineBoard() {
        for (const Box& b : BoardBoxes()) {
            engine::GameObject& block = m_runtime.CreateObject("brick");
            block.GetTransform().SetPosition({b.m_x, b.m_y});
            block.AddComponent<engine::BoxCollider2D>()->SetSize({b.m_width, b.m_height});
        }
        m_caribou = &m_runtime.CreateObject("ball");
        m_caribou->GetTransform().SetPosition({kCaribouX, kCaribouY});
        auto* box = m_caribou->AddComponent<engine::BoxCollider2D>();
        box->SetSize({kCaribouSize, kCaribouSize});
        box->SetBounciness(1.0f);
        auto* body = m_caribou->AddComponent<engine::Rigidbody2D>();
        // No gravity, no spin and full bounce keep the body moving through the field; RawBoard
        // sets the same on its own body.
        body->SetGravityScale(0.0f);
        body->SetFreezeRotation(true);
        body->SetBullet(true);
        body->SetVelocity({kCaribouVx, kCaribouVy});
    }

    engine::Runtime m_runtime;
    engine::GameObject* m_caribou = nullptr;
};

// The same boxes made directly in Box2D. A b2BodyDef is static unless told otherwise, so the
// world's gravity moves no block, and the one dynamic body has a gravity scale of 0.
struct RawBoard {
    RawBoard() : m_world(b2Vec2(0.0f, -9.81f)) {
        for (const Box& b : BoardBoxes()) {
            b2BodyDef def;
            def.position.Set(b.m_x, b.m_y);
            b2Body* block = m_world.CreateBody(&def);
            b2PolygonShape shape;
            shape.SetAsBox(b.m_width * 0.5f, b.m_height * 0.5f);
            b2FixtureDef fixture;
            fixture.shape = &shape;
            fixture.friction = 0.0f;
            block->CreateFixture(&fixture);
        }
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(kCaribouX, kCaribouY);
        def.linearVelocity.Set(kCaribouVx, kCaribouVy);
        def.gravityScale = 0.0f;
        def.fixedRotation = true;
        def.bullet = true;
        m_caribou = m_world.CreateBody(&def);
        b2PolygonShape shape;
        shape.SetAsBox(kCaribouSize * 0.5f, kCaribouSize * 0.5f);
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.friction = 0.0f;
        fixture.restitution = 1.0f;
        // Density times area gives a mass of 1: the 0.3 by 0.3 box has an area of 0.09 and so a
        // density of about 11.1.
        fixture.density = 1.0f / (kCaribouSize * kCaribouSize);
        m_caribou->CreateFixture(&fixture);
    }

    b2World m_world;
    // Owned by m_world, which frees it together with the world.
    b2Body* m_caribou = nullptr;
};

void EngineTickFullBoard(benchmark::State& state_) {
    EngineBoard board;
    for (auto _ : state_) {
        board.m_runtime.Tick();
    }
    benchmark::DoNotOptimize(board.m_caribou->GetTransform().Position());
}
BENCHMARK(EngineTickFullBoard);

// Calls the step and the contact dispatch directly, leaving out the rest of Tick, so the
// difference from EngineTickFullBoard is the cost of everything else in a tick.
void EnginePhysicsStepFullBoard(benchmark::State& state_) {
    EngineBoard board;
    engine::Physics2D& physics = board.m_runtime.Physics();
    for (auto _ : state_) {
        physics.Step(engine::Time::kFixedDeltaTime);
        physics.DispatchContacts();
    }
    benchmark::DoNotOptimize(board.m_caribou->GetTransform().Position());
}
BENCHMARK(EnginePhysicsStepFullBoard);

void RawBox2DStepFullBoard(benchmark::State& state_) {
    RawBoard board;
    for (auto _ : state_) {
        // 8 velocity and 3 position iterations per step.
        board.m_world.Step(engine::Time::kFixedDeltaTime, 8, 3);
    }
    benchmark::DoNotOptimize(board.m_caribou->GetPosition());
}
BENCHMARK(RawBox2DStepFullBoard);

}  // namespace
