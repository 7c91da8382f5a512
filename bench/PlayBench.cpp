// Level play: building the tallest board, a tick of a playing board through the engine
// against Box2D stepping the same shapes itself, and a whole unattended level.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>

#include "engine/EngineStatics.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/PlayerPrefs.h"
#include "lumenfold/play/Caribou.h"
#include "lumenfold/play/GameManager.h"
#include "lumenfold/session/GameStatics.h"
#include "lumenfold/session/LaunchSources.h"
#include "lumenfold/session/LevelDriver.h"
#include "lumenfold/session/LevelSession.h"
#include "scenes/Scenes.h"

namespace {

constexpr int kTallestLevel = 13;  // ten rows, with 10 and 11

// The game scene of a level with an autoplay driver, from fresh statics.
struct LevelScene {
    // The statics and the preference store are reset before the runtime exists, so nothing from an
    // earlier scene reaches this one. The error text is dropped; a failed start shows up as an
    // empty m_driver, which Launch checks for.
    explicit LevelScene(int level_) {
        engine::ResetEngineStatics();
        lf::ResetGameStatics();
        lf::UseFreshPrefs();
        m_runtime = std::make_unique<engine::Runtime>();
        scenes::RegisterAll(*m_runtime);
        std::string error;
        m_driver = lf::StartLevel(*m_runtime, level_, &m_source, error);
    }
    ~LevelScene() {
        // The runtime goes first so that its objects are torn down while the preference store is
        // still open.
        m_runtime.reset();
        engine::PlayerPrefs::Close();
    }
    // Ticks until the caribou of the first move is a few ticks into its flight.
    bool Launch() {
        // Gives up after 2000 ticks, so a level that never launches makes the benchmark report an
        // error instead of hanging.
        for (int i = 0; i < 2000; ++i) {
            m_runtime->Tick();
            const lf::LevelDriver* d = m_driver.Get();
            // The driver is fetched again on each tick because the handle can come back empty.
            // With a last launch at play tick 100, the first tick that passes is 104.
            if (d != nullptr && !d->Launches().empty() &&
                d->PlayTicks() > d->LastLaunchTick() + 3) {
                return true;
            }
        }
        return false;
    }
    // The first caribou that is in play and not dead, or null when there is none, such as between
    // two moves.
    lf::Caribou* Flying() const {
        for (lf::Caribou* caribou : m_runtime->FindObjectsOfType<lf::Caribou>()) {
            if (caribou->m_inPlay && !caribou->m_dead) {
                return caribou;
            }
        }
        return nullptr;
    }

    // The level driver is given this source's address, so it is declared before m_runtime and
    // outlives it. For the same reason a LevelScene has to stay where it was built.
    lf::AutoplaySource m_source;
    std::unique_ptr<engine::Runtime> m_runtime;
    engine::Handle<lf::LevelDriver> m_driver;
};

void LoadMapTallest(benchmark::State& state_) {
    LevelScene scene(kTallestLevel);
    scene.m_runtime->Tick();  // the manager's first frame, then the board
    lf::GameManager* manager = lf::GameManager::Instance;
    if (manager == nullptr) {
        state_.SkipWithError("no game manager");
        return;
    }
    // Each iteration is one full Reset of the same manager; the row and block counters are read
    // after the last one and describe the board it left.
    for (auto _ : state_) {
        manager->Reset();
        benchmark::DoNotOptimize(manager->Rows());
    }
    state_.counters["rows"] = manager->Rows();
    state_.counters["blocks"] = static_cast<double>(manager->Blocks().size());
}
BENCHMARK(LoadMapTallest)->Unit(benchmark::kMicrosecond);

// Measures ticks of a level that plays itself, starting a few ticks into the first flight. Ticks
// between moves are measured too, so the figure has to be read together with the flying counter.
void EngineTickPlayingBoard(benchmark::State& state_) {
    auto scene = std::make_unique<LevelScene>(kTallestLevel);
    if (!scene->Launch()) {
        state_.SkipWithError("the caribou was never launched");
        return;
    }
    int64_t flying = 0;
    int64_t ticks = 0;
    for (auto _ : state_) {
        scene->m_runtime->Tick();
        ++ticks;
        // Counts ticks that end with a caribou in flight: 900 of 1200 ticks would report 0.75.
        flying += scene->Flying() != nullptr ? 1 : 0;
        if (const lf::LevelDriver* d = scene->m_driver.Get(); d == nullptr || d->Ended()) {
            // Getting a new board to its launch takes many ticks of its own, so the clock is
            // stopped for it.
            state_.PauseTiming();
            scene = std::make_unique<LevelScene>(kTallestLevel);
            scene->Launch();
            state_.ResumeTiming();
        }
    }
    state_.counters["flying"] =
        ticks > 0 ? static_cast<double>(flying) / static_cast<double>(ticks) : 0.0;
}
BENCHMARK(EngineTickPlayingBoard)->Unit(benchmark::kMicrosecond);

// Every collider of the playing board, copied into a world of Box2D's own.
void RawBox2DStepPlayingBoard(benchmark::State& state_) {
    LevelScene scene(kTallestLevel);
    // The copy is taken in mid flight, because without a caribou in play the raw world would hold
    // no moving body and its step would cost next to nothing.
    if (!scene.Launch() || scene.Flying() == nullptr) {
        state_.SkipWithError("the caribou was never launched");
        return;
    }
    b2World world(b2Vec2(0.0f, 0.0f));
    int shapes = 0;
    for (const auto& owned : scene.m_runtime->Objects()) {
        // The object list can hold empty slots; those and inactive objects take no part in the
        // copy.
        if (owned == nullptr || !owned->ActiveInHierarchy()) {
            continue;
        }
        const auto* box = owned->GetComponent<engine::BoxCollider2D>();
        if (box == nullptr || !box->Enabled()) {
            continue;
        }
        const engine::Vec3 p = owned->GetTransform().Position();
        const engine::Vec3 s = owned->GetTransform().LocalScale();
        const auto* body = owned->GetComponent<engine::Rigidbody2D>();
        const lf::Caribou* caribou = owned->GetComponent<lf::Caribou>();
        b2BodyDef def;
        def.position.Set(p.x + box->Offset().x, p.y + box->Offset().y);
        // Just a caribou in play becomes dynamic and takes over its current velocity. Everything
        // else is copied as a static body, even if it moves in the game.
        if (caribou != nullptr && caribou->m_inPlay && body != nullptr) {
            def.type = b2_dynamicBody;
            def.fixedRotation = true;
            def.bullet = false;
            const engine::Vec2 v = body->Velocity();
            def.linearVelocity.Set(v.x, v.y);
        }
        b2Body* b = world.CreateBody(&def);
        b2PolygonShape shape;
        // SetAsBox takes half extents, so a collider of size 2 on an object scaled by 0.5 gives
        // 0.5 here, a box 1 wide.
        shape.SetAsBox(0.5f * box->Size().x * s.x, 0.5f * box->Size().y * s.y);
        b2FixtureDef fixture;
        fixture.shape = &shape;
        // A trigger becomes a sensor, which detects overlaps but does not push bodies back.
        fixture.isSensor = box->IsTrigger();
        fixture.restitution = box->Bounciness();
        fixture.friction = box->Friction();
        fixture.density = 1.0f;
        b->CreateFixture(&fixture);
        ++shapes;
    }
    // The copied world runs on by itself: no game code is attached, so no shape is added or
    // removed and the shapes counter holds for each step.
    for (auto _ : state_) {
        // The engine's own iteration counts are used, so both sides ask the same work of the
        // solver.
        world.Step(engine::Time::kFixedDeltaTime, engine::PhysicsWorld::kVelocityIterations,
                   engine::PhysicsWorld::kPositionIterations);
    }
    state_.counters["shapes"] = shapes;
}
BENCHMARK(RawBox2DStepPlayingBoard)->Unit(benchmark::kMicrosecond);

void AutoplayLevel1(benchmark::State& state_) {
    int64_t ticks = 0;
    for (auto _ : state_) {
        // A new source for each run, so each level starts from the same state.
        lf::AutoplaySource source;
        lf::HeadlessSetup setup;
        setup.m_level = 1;
        const lf::PlayResult result = lf::PlayHeadless(setup, source, scenes::RegisterAll);
        ticks += result.m_playTicks;
        benchmark::DoNotOptimize(result.m_hash);
    }
    // The ticks are summed over the iterations and kAvgIterations divides them again: 6000 ticks
    // in 2 iterations report 3000 per level.
    state_.counters["ticks"] =
        benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kAvgIterations);
    // Game seconds per real second: the real-time factor.
    state_.counters["realtime_x"] = benchmark::Counter(
        static_cast<double>(ticks) / engine::Time::kTicksPerSecond, benchmark::Counter::kIsRate);
}
BENCHMARK(AutoplayLevel1)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// From nothing to the first tick of level 1: fresh statics and store, the scene built (art,
// sound bank, board) and ticked once, as a headless run starts.
void StartupHeadless(benchmark::State& state_) {
    // The scene lives inside the loop body, so its teardown and the closing of the store are part
    // of the measured time.
    for (auto _ : state_) {
        LevelScene scene(1);
        scene.m_runtime->Tick();
        benchmark::DoNotOptimize(scene.m_runtime->ObjectCount());
    }
}
BENCHMARK(StartupHeadless)->Unit(benchmark::kMillisecond);

}  // namespace
