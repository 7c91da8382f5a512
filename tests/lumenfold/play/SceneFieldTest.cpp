// The field of the game scene as it is built: grass, walls and the view.
#include <algorithm>
#include <vector>

#include "engine/render/ParticleSystem.h"
#include "scenes/LevelTuning.h"
#include "support/GameSceneFixture.h"

namespace {

class SceneFieldTest : public testsupport::GameSceneTest {};

TEST_F(SceneFieldTest, FreshGrassSparklesWhenToldAndEatenGrassDoesNot) {
    LoadLevel(1);
    const std::vector<lf::Grass*> tiles = Rt().FindObjectsOfType<lf::Grass>();
    ASSERT_GE(tiles.size(), 2u);
    lf::Grass& fresh = *tiles[0];
    lf::Grass& eaten = *tiles[1];
    ASSERT_NE(fresh.m_sparkles.Get(), nullptr);
    EXPECT_FALSE(fresh.m_sparkles.Get()->IsPlaying());  // still until asked
    eaten.Eat();

    fresh.Sparkle();
    eaten.Sparkle();
    Tick(3);
    EXPECT_GT(fresh.m_sparkles.Get()->ParticleCount(), 0);
    EXPECT_FALSE(eaten.m_sparkles.Get()->IsPlaying());
    EXPECT_EQ(eaten.m_sparkles.Get()->ParticleCount(), 0);
}

// A window made landscape between moves refits at once; one resized during a move waits for
// the move to end. The board and its base line stay put, through a retry too.
TEST_F(SceneFieldTest, ResizeBetweenMovesRefitsTheViewAndWallsAndKeepsTheBoard) {
    LoadLevel(1);
    ASSERT_TRUE(TickUntil([] { return Aiming(); }));
    lf::LF_GameManager& manager = *Manager();
    engine::Camera& camera = *engine::Camera::Main();
    const float baseLine = manager.m_brickStart.y;
    const engine::Vec3 corner = manager.Bricks().front()->GetTransform().Position();
    auto leftWall = [this] { return Rt().FindByName("LeftCollider")->GetTransform().Position().x; };
    auto zoneY = [this] {
        return Rt().FindObjectOfType<lf::Deadzone>()->GetTransform().Position().y;
    };
    // The field as a fresh scene of that shape has it.
    auto expectFitted = [&](float ortho_) {
        EXPECT_FLOAT_EQ(camera.m_orthographicSize, ortho_);
        const engine::Rect view = camera.WorldBounds();
        EXPECT_NEAR(leftWall(), view.x - 0.5f * scenes::LevelTuning::kWallThickness, 1e-3f);
        EXPECT_NEAR(zoneY(), view.y + view.height, 1e-3f);
        EXPECT_NEAR(manager.m_ballStart.y,
                    view.y + view.height - scenes::LevelTuning::kBallStartBelowTop, 1e-3f);
        // The board keeps its share of the view, above the bottom bar.
        EXPECT_NEAR((manager.BaseLinePoint().y - view.y) / view.height, 0.125f, 1e-4f);
        EXPECT_NEAR(Rt().FindByName("Aimer")->GetTransform().Position().y, manager.m_ballStart.y,
                    1e-3f);
        // The pictures follow the view: the foreground along its lower edge.
        EXPECT_NEAR(Rt().FindByName("Foreground")->GetTransform().Position().y, view.y, 1e-3f);
        EXPECT_NEAR(Rt().FindByName("Background")->GetTransform().Position().y,
                    view.y + 0.5f * view.height, 1e-3f);
        EXPECT_EQ(manager.Bricks().front()->GetTransform().Position(), corner);
        EXPECT_FLOAT_EQ(manager.m_brickStart.y, baseLine);
    };
    ASSERT_FLOAT_EQ(camera.m_orthographicSize, 24.5f);

    engine::Screen::SetSize(1920, 1080);
    Tick();
    expectFitted(18.4f);
    ASSERT_NE(lf::Ball::FindWaiting(), nullptr);
    EXPECT_NEAR(lf::Ball::FindWaiting()->GetTransform().Position().y, manager.m_ballStart.y, 1e-3f);

    // Mid-move the field stays as the caribou was launched into it.
    lf::Ball* ball = lf::Ball::FindWaiting();
    const engine::Vec2 at = ball->GetTransform().Position().XY();
    TapWorld({at.x + 2.0f, at.y - 10.0f});
    ASSERT_TRUE(ball->m_inPlay);
    const float wallInFlight = leftWall();
    engine::Screen::SetSize(1080, 1920);
    Tick(5);
    EXPECT_FLOAT_EQ(camera.m_orthographicSize, 18.4f);
    EXPECT_EQ(leftWall(), wallInFlight);
    ASSERT_TRUE(TickUntil([] { return Aiming(); }));
    expectFitted(24.5f);

    // A retry builds the board where the first play had it.
    engine::Screen::SetSize(1920, 1080);
    Tick();
    Press(*HudPart({"TopBar", "Pause"}));
    Press(*Anywhere("PauseMenu", "Restart"));
    ASSERT_TRUE(TickUntil([] { return Aiming(); }));
    expectFitted(18.4f);
    EXPECT_NEAR(lf::Ball::FindWaiting()->GetTransform().Position().y, manager.m_ballStart.y, 1e-3f);
}

}  // namespace

namespace {

// In a landscape window the bars span the board's column, not the whole window; a portrait
// phone keeps them across the screen.
TEST_F(SceneFieldTest, TheBarsSitOverTheBoardsColumnInALandscapeWindow) {
    LoadLevel(1);
    ASSERT_TRUE(TickUntil([] { return Aiming(); }));
    struct Case {
        int m_width;
        int m_height;
    };
    for (const Case c : {Case{1920, 1080}, Case{1080, 1920}}) {
        SCOPED_TRACE(c.m_width);
        engine::Screen::SetSize(c.m_width, c.m_height);
        Tick(2);
        const engine::Camera& camera = *engine::Camera::Main();
        const float board = 2.0f * scenes::LevelTuning::kBoardHalfWidth * camera.PixelsPerUnit();
        const engine::Rect bar =
            HudPart({"TopBar"})->GetComponent<engine::RectTransform>()->WindowRect();
        const float window = static_cast<float>(c.m_width);
        // Centred on the window, no wider than the board and the window.
        EXPECT_NEAR(bar.x + bar.width * 0.5f, window * 0.5f, 1.0f);
        EXPECT_LE(bar.width, std::min(board, window) + 1.0f);
        EXPECT_GT(bar.width, 0.9f * std::min(board, window));
    }
}

}  // namespace
