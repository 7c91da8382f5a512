#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "lumenfold/play/CollisionEdges.h"
#include "support/PlayFixture.h"

namespace {

class FieldTest : public testsupport::PlayTest {};

// The walls close the field they are given, whatever the camera shows around it.
TEST_F(FieldTest, SideWallsHugTheFieldFromOutside) {
    engine::GameObject& cameraObject = Rt().CreateObject("camera");
    cameraObject.AddComponent<engine::Camera>()->m_orthographicSize = 9.0f;
    auto* edges = cameraObject.AddComponent<lf::CollisionEdges>();
    edges->m_field = {-2.8125f, -5.0f, 5.625f, 10.0f};
    edges->CreateEdges();
    EXPECT_EQ(Rt().FindByName("TopCollider"), nullptr);
    EXPECT_EQ(Rt().FindByName("BottomCollider"), nullptr);
    engine::GameObject* left = Rt().FindByName("LeftCollider");
    engine::GameObject* right = Rt().FindByName("RightCollider");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_NEAR(left->GetTransform().Position().x, -4.8125f, 1e-4f);
    EXPECT_NEAR(right->GetTransform().Position().x, 4.8125f, 1e-4f);
    EXPECT_NEAR(left->GetTransform().LossyScale().y, 10.0f, 1e-4f);
    EXPECT_NEAR(left->GetTransform().LossyScale().x, 4.0f, 1e-4f);
    EXPECT_NE(left->GetComponent<lf::Wall>(), nullptr);
    EXPECT_FALSE(left->GetComponent<engine::Collider2D>()->IsTrigger());

    edges->m_top = true;
    edges->CreateEdges();
    ASSERT_NE(Rt().FindByName("TopCollider"), nullptr);
    EXPECT_NEAR(Rt().FindByName("TopCollider")->GetTransform().Position().y, 7.0f, 1e-4f);
    EXPECT_EQ(Rt().FindObjectsOfType<lf::Wall>().size(), 4u);
}

TEST_F(FieldTest, DeadZoneEndsTheMoveOnceAndRemovesTheCaribouLater) {
    lf::GameManager& manager = Board("0\nx", 3);
    lf::Caribou* caribou = CurrentCaribou(manager);
    Launch();
    auto& zone = *Rt().FindObjectOfType<lf::Deadzone>();
    auto& area = *caribou->GetGameObject().GetComponent<engine::Collider2D>();
    zone.OnTriggerEnter2D(area);
    zone.OnTriggerEnter2D(area);
    EXPECT_EQ(manager.MoveCount(), 2);
    EXPECT_FALSE(manager.m_cloneCaribou);
    Tick(kTicksPerSecond / 2);
    // The next caribou waits while the old one is still on its way out.
    EXPECT_NE(lf::Caribou::FindWaiting(), nullptr);
    EXPECT_NE(lf::Caribou::FindWaiting(), caribou);
    Tick(kTicksPerSecond / 2 + 1);
    EXPECT_EQ(Rt().FindObjectsOfType<lf::Caribou>().size(), 1u);
    EXPECT_EQ(lf::GameManager::CurrentState(), lf::GameState::GAME);
}

TEST_F(FieldTest, GoalCountsAsGrass) {
    lf::GameManager& manager = Board("0\nx", 3, 1);
    engine::GameObject& goal = Rt().CreateObject("goal");
    auto* goalArea = goal.AddComponent<lf::Goal>();
    engine::GameObject& visitor = Rt().CreateObject("visitor");
    auto* box = visitor.AddComponent<engine::BoxCollider2D>();
    goalArea->OnTriggerEnter2D(*box);  // only a caribou eats
    EXPECT_EQ(manager.GrassHits(), 0);
    lf::Caribou* caribou = CurrentCaribou(manager);
    ASSERT_NE(caribou, nullptr);
    goalArea->OnTriggerEnter2D(*caribou->GetGameObject().GetComponent<engine::Collider2D>());
    goalArea->OnTriggerEnter2D(*caribou->GetGameObject().GetComponent<engine::Collider2D>());
    EXPECT_EQ(manager.GrassHits(), 1);
    EXPECT_EQ(lf::GameManager::CurrentState(), lf::GameState::WON);
}

TEST_F(FieldTest, EatingPlaysCrunchAndUneatingGivesTheTileBack) {
    Board("0\nx");
    lf::Grass& grass = *Rt().FindObjectOfType<lf::Grass>();
    m_audio.ClearRecords();
    grass.Eat();
    EXPECT_TRUE(grass.m_eaten);
    EXPECT_EQ(PlayedCount("crunch"), 1);
    grass.Uneat();
    EXPECT_FALSE(grass.m_eaten);
}

// Straight down through snow and an eaten tile nothing stops the caribou; the floor under the
// view sends it back up, so the move still ends.
TEST_F(FieldTest, FloorUnderTheBoardEndsAMoveThroughEatenGrass) {
    lf::GameManager& manager = Board("0,0,0,0,0,0,0,0\ne,e,e,e,e,e,e,e", 3, 8);
    lf::Caribou* caribou = CurrentCaribou(manager);
    ASSERT_NE(caribou, nullptr);
    const engine::Vec3 at = caribou->GetTransform().Position();
    ASSERT_EQ(manager.Launch({at.x, at.y - 10.0f}), lf::LaunchResult::Launched);
    int ticks = 0;
    while (ticks < 30 * kTicksPerSecond && lf::Caribou::FindWaiting() == nullptr) {
        Tick();
        ++ticks;
    }
    EXPECT_LT(ticks, 30 * kTicksPerSecond) << "the move never ended";
    EXPECT_EQ(manager.MoveCount(), 2);
}

// A real launch on story level 1: the caribou flies, hits the board and its move ends.
TEST_F(FieldTest, RealLaunchEndsItsMove) {
    lf::GameManager& manager = Scene(1);
    manager.Begin();
    Tick(30);
    Launch();
    const int movesAfterLaunch = manager.MoveCount();
    int ticks = 0;
    while (ticks < 60 * kTicksPerSecond && CurrentCaribou(manager) != nullptr &&
           CurrentCaribou(manager)->m_inPlay) {
        Tick();
        ++ticks;
    }
    EXPECT_LT(ticks, 60 * kTicksPerSecond);
    EXPECT_EQ(manager.MoveCount(), movesAfterLaunch);
    int broken = 0;
    for (lf::Block* block : manager.Blocks()) {
        broken += block->m_dead ? 1 : 0;
    }
    EXPECT_GT(broken, 0);
}

}  // namespace

namespace {

class ReplayTest : public testsupport::PlayTest {
protected:
    // Three aimer launches on fixed ticks of story level 4; the board and counters after.
    std::string PlayScripted() {
        lf::GameManager& manager = Scene(4);
        manager.Begin();
        std::string out;
        for (int launch = 0; launch < 3 && lf::GameManager::CurrentState() == lf::GameState::GAME;
             ++launch) {
            Tick(3 * kTicksPerSecond + 17 * launch);  // after the opening weather
            Launch();
            Tick(10 * kTicksPerSecond);
        }
        for (lf::Block* block : manager.Blocks()) {
            const engine::Vec3 p = block->GetTransform().Position();
            out += block->GetGameObject().Name() +
                   std::to_string(static_cast<int>(block->m_state)) + std::to_string(p.y) + ";";
        }
        return out + std::to_string(manager.MoveCount()) + "/" +
               std::to_string(manager.GrassHits());
    }
    void FreshRun() {
        m_runtime.reset();
        engine::ResetEngineStatics();
        lf::ResetPlayStatics();
        lf::Globals::CurrentGame = "LF_";
        m_runtime = std::make_unique<engine::Runtime>();
        AddSounds();
    }
};

TEST_F(ReplayTest, SameLaunchesOnSameTicksGiveTheSameGame) {
    const std::string first = PlayScripted();
    FreshRun();
    EXPECT_EQ(PlayScripted(), first);
    // The text ends in ";moves/grass", so the character after the last semicolon is the first
    // digit of the moves left. Without this check, two runs that both stopped early would still
    // count as equal.
    EXPECT_EQ(first.substr(first.rfind(";") + 1, 1), "5");  // all three launches were made
}

// A caribou that meets a block that kills it and the grass under it in one physics step ends
// its move once: one move spent, one caribou next, the meal counted only if it came first.
TEST_F(FieldTest, ADeathAndAMealInOneStepEndTheMoveOnce) {
    lf::GameManager& manager = Board("1\nx", 3, 2);
    lf::Caribou* caribou = CurrentCaribou(manager);
    ASSERT_NE(caribou, nullptr);
    lf::Block* ice = BlockAt(0, 0);
    lf::Grass* grass = Rt().FindObjectOfType<lf::Grass>();
    ASSERT_NE(ice, nullptr);
    ASSERT_NE(grass, nullptr);
    const engine::Vec3 at = caribou->GetTransform().Position();
    ASSERT_EQ(manager.Launch({at.x, at.y - 10.0f}), lf::LaunchResult::Launched);
    // Between the two, touching both; one ice contact is enough to kill it.
    caribou->m_health = ice->m_damage;
    const engine::Vec3 top = ice->GetTransform().Position();
    const engine::Vec3 bottom = grass->GetTransform().Position();
    caribou->GetTransform().SetPosition({top.x, 0.5f * (top.y + bottom.y), 0.0f});
    const engine::Handle<lf::Caribou> launched(caribou);  // a dead caribou may be gone by the check
    Tick();
    EXPECT_TRUE(!launched || launched->m_dead);
    EXPECT_EQ(manager.MoveCount(), 2);
    EXPECT_EQ(manager.GrassHits(), grass->m_eaten ? 1 : 0);
    Tick(kTicksPerSecond);
    EXPECT_EQ(lf::GameManager::CurrentState(), lf::GameState::GAME);
    EXPECT_EQ(manager.MoveCount(), 2);
    EXPECT_EQ(Rt().FindObjectsOfType<lf::Caribou>().size(), 1u);
    EXPECT_NE(lf::Caribou::FindWaiting(), nullptr);
}

}  // namespace
