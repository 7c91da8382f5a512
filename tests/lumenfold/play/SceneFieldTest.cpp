// The field of the game scene as it is built: grass, walls and the view.
#include <algorithm>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "lumenfold/effects/FieldEdges.h"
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

// Where everything the caribou meets stands, and the view over it.
struct FieldPlaces {
    std::vector<engine::Vec3> m_walls;  // left, right, floor: place and size
    engine::Vec3 m_zone;
    engine::Vec3 m_start;
    engine::Vec3 m_aimer;
    std::vector<engine::Vec3> m_board;  // every block and grass tile
    bool operator==(const FieldPlaces&) const = default;
};

class SceneFieldShapeTest : public SceneFieldTest {
protected:
    FieldPlaces Places() {
        FieldPlaces p;
        for (const char* name : {"LeftCollider", "RightCollider", "BottomCollider"}) {
            const engine::Transform& wall = Rt().FindByName(name)->GetTransform();
            p.m_walls.push_back(wall.Position());
            p.m_walls.push_back(wall.LossyScale());
        }
        p.m_zone = Rt().FindObjectOfType<lf::Deadzone>()->GetTransform().Position();
        p.m_start = lf::Caribou::FindWaiting()->GetTransform().Position();
        p.m_aimer = Rt().FindByName("Aimer")->GetTransform().Position();
        for (const lf::Block* block : Manager()->Blocks()) {
            p.m_board.push_back(block->GetTransform().Position());
        }
        for (const lf::Grass* grass : Rt().FindObjectsOfType<lf::Grass>()) {
            p.m_board.push_back(grass->GetTransform().Position());
        }
        return p;
    }
    // The view shows the whole field, centred, and the walls' frosted faces stand on its edges.
    void ExpectFieldShownWhole() {
        const engine::Camera& camera = *engine::Camera::Main();
        const engine::Rect view = camera.WorldBounds();
        const engine::Rect field = scenes::LevelTuning::kField;
        EXPECT_LE(view.x, field.x + 1e-4f);
        EXPECT_GE(view.x + view.width, field.x + field.width - 1e-4f);
        EXPECT_LE(view.y, field.y + 1e-4f);
        EXPECT_GE(view.y + view.height, field.y + field.height - 1e-4f);
        EXPECT_NEAR(view.x + 0.5f * view.width, field.x + 0.5f * field.width, 1e-4f);
        EXPECT_NEAR(view.y + 0.5f * view.height, field.y + 0.5f * field.height, 1e-4f);
        engine::DrawList list;
        Rt().FindObjectOfType<lf::FieldEdges>()->Emit(list, camera);
        ASSERT_FALSE(list.m_commands.empty());
        float left = 1e9f;
        float right = -1e9f;
        for (const engine::DrawCommand& cmd : list.m_commands) {
            left = std::min(left, cmd.m_dest.x);
            right = std::max(right, cmd.m_dest.x + cmd.m_dest.width);
        }
        EXPECT_NEAR(left, camera.WorldToWindowPoint({field.x, 0.0f}).x, 0.5f);
        EXPECT_NEAR(right, camera.WorldToWindowPoint({field.x + field.width, 0.0f}).x, 0.5f);
    }
};

// The play world is the one a 9:16 phone plays in, whatever the window's shape: walls, floor,
// dead zone, start and board stand in the same places, and only the view around them differs.
TEST_F(SceneFieldShapeTest, EveryWindowShapePlaysInTheSameField) {
    engine::Screen::SetSize(540, 960);
    LoadLevel(1);
    ASSERT_TRUE(TickUntil([] { return Aiming(); }));
    const FieldPlaces phone = Places();
    EXPECT_FLOAT_EQ(phone.m_walls[0].x,
                    scenes::LevelTuning::kField.x - 0.5f * scenes::LevelTuning::kWallThickness);
    struct Case {
        int m_width;
        int m_height;
    };
    for (const Case c : {Case{1080, 1920}, Case{1600, 900}, Case{400, 700}, Case{540, 1200},
                         Case{1024, 768}, Case{540, 960}}) {
        SCOPED_TRACE(std::to_string(c.m_width) + " x " + std::to_string(c.m_height));
        engine::Screen::SetSize(c.m_width, c.m_height);
        LoadLevel(1);
        ASSERT_TRUE(TickUntil([] { return Aiming(); }));
        EXPECT_TRUE(Places() == phone);
        ExpectFieldShownWhole();
    }
}

// Beside the field a wide window shows the level's own pictures at their size, mirrored,
// from edge to edge; a phone shows just the one.
TEST_F(SceneFieldShapeTest, AWideWindowShowsTheLevelsPicturesBesideTheField) {
    struct Case {
        int m_width;
        int m_height;
        int m_level;
        size_t m_pictures;  // side by side across the view
    };
    for (const Case c : {Case{1600, 900, 1, 5}, Case{2560, 1080, 4, 5}, Case{1080, 1920, 4, 1},
                         Case{540, 1200, 1, 1}}) {
        SCOPED_TRACE(std::to_string(c.m_width) + " x " + std::to_string(c.m_height));
        engine::Screen::SetSize(c.m_width, c.m_height);
        LoadLevel(c.m_level);
        Tick();
        const engine::Camera& camera = *engine::Camera::Main();
        const engine::Rect view = camera.WorldBounds();
        for (const char* layer : {"Background", "Foreground"}) {
            SCOPED_TRACE(layer);
            engine::GameObject* main = Rt().FindByName(layer);
            const std::string art = main->GetComponent<engine::SpriteRenderer>()->m_sprite->m_path;
            EXPECT_NE(art.find(c.m_level == 1 ? "level_01" : "level_04"), std::string::npos);
            engine::DrawList list;
            for (const engine::SpriteRenderer* picture :
                 main->GetComponentsInChildren<engine::SpriteRenderer>()) {
                picture->Emit(list, camera);
            }
            ASSERT_EQ(list.m_commands.size(), c.m_pictures);
            float left = 1e9f;
            float right = -1e9f;
            for (const engine::DrawCommand& cmd : list.m_commands) {
                EXPECT_EQ(cmd.m_sprite, art);
                // At a phone's scale, not blown up to the window's width.
                EXPECT_LE(cmd.m_dest.width, static_cast<float>(c.m_height) * 9.0f / 16.0f + 1.0f);
                left = std::min(left, cmd.m_dest.x);
                right = std::max(right, cmd.m_dest.x + cmd.m_dest.width);
            }
            EXPECT_LE(left, 0.0f);
            EXPECT_GE(right, static_cast<float>(c.m_width));
        }
        EXPECT_GE(view.width, scenes::LevelTuning::kField.width);
    }
}

// The board stands on the level's ground in every window shape: the ground shown under the
// field rises to the grass row's foot (behind the board, which is drawn over it) and runs on
// to the window's bottom edge.
TEST_F(SceneFieldShapeTest, TheBoardStandsOnItsGroundInEveryWindowShape) {
    struct Case {
        int m_width;
        int m_height;
        int m_level;
    };
    for (const Case c :
         {Case{540, 960, 7}, Case{1080, 1920, 1}, Case{1600, 900, 7}, Case{1920, 1080, 9},
          Case{1024, 768, 1}, Case{540, 1200, 9}, Case{1080, 2400, 7}}) {
        SCOPED_TRACE(std::to_string(c.m_width) + " x " + std::to_string(c.m_height) + " level " +
                     std::to_string(c.m_level));
        engine::Screen::SetSize(c.m_width, c.m_height);
        LoadLevel(c.m_level);
        ASSERT_TRUE(TickUntil([] { return Aiming(); }));
        const engine::Camera& camera = *engine::Camera::Main();
        float foot = 0.0f;  // window pixels down from the top, as drawn
        int grassOrder = 0;
        for (const lf::Grass* grass : Rt().FindObjectsOfType<lf::Grass>()) {
            const auto* art =
                grass->GetGameObject().GetComponentInChildren<engine::SpriteRenderer>();
            ASSERT_NE(art, nullptr);
            grassOrder = art->m_sortingOrder;
            const engine::Vec3 at = grass->GetTransform().Position();
            foot = std::max(
                foot,
                camera.WorldToWindowPoint({at.x, at.y - 0.5f * scenes::LevelTuning::kGrassSize.y})
                    .y);
        }
        ASSERT_GT(foot, 0.0f);
        const auto* ground = Rt().FindByName("Foreground")->GetComponent<engine::SpriteRenderer>();
        EXPECT_LT(ground->m_sortingOrder, grassOrder);
        engine::DrawList list;
        ground->Emit(list, camera);
        ASSERT_EQ(list.m_commands.size(), 1u);
        const engine::Rect drawn = list.m_commands[0].m_dest;
        const float surface = drawn.y + scenes::LevelTuning::Art::kForegroundGround * drawn.width;
        EXPECT_LE(surface, foot);
        // Tucked behind the grass row, not climbing up into the blocks.
        EXPECT_GT(surface, foot - scenes::LevelTuning::kSpacingY * camera.PixelsPerUnit());
        EXPECT_GE(drawn.y + drawn.height, static_cast<float>(c.m_height));
    }
}

// A window that changes shape mid-level refits the view at once, during a move too; the field
// and the board stay put, through a retry too, and the pictures follow the view.
TEST_F(SceneFieldShapeTest, ResizingTheWindowRefitsTheViewAndLeavesTheField) {
    LoadLevel(1);
    ASSERT_TRUE(TickUntil([] { return Aiming(); }));
    const FieldPlaces before = Places();
    engine::Camera& camera = *engine::Camera::Main();
    auto expectFitted = [&](float ortho_) {
        EXPECT_FLOAT_EQ(camera.m_orthographicSize, ortho_);
        ExpectFieldShownWhole();
        const engine::Rect view = camera.WorldBounds();
        const engine::Vec3 front = Rt().FindByName("Foreground")->GetTransform().Position();
        EXPECT_NEAR(front.x, view.x + 0.5f * view.width, 1e-3f);
        EXPECT_LE(front.y, view.y + 1e-3f);
        EXPECT_NEAR(Rt().FindByName("Background")->GetTransform().Position().y,
                    view.y + 0.5f * view.height, 1e-3f);
    };
    ASSERT_FLOAT_EQ(camera.m_orthographicSize, 24.5f);

    engine::Screen::SetSize(540, 1200);
    Tick();
    expectFitted(30.625f);
    EXPECT_TRUE(Places() == before);

    lf::Caribou* caribou = lf::Caribou::FindWaiting();
    const engine::Vec2 at = caribou->GetTransform().Position().XY();
    TapWorld({at.x + 2.0f, at.y - 10.0f});
    ASSERT_TRUE(caribou->m_inPlay);
    engine::Screen::SetSize(1600, 900);
    Tick(5);
    expectFitted(24.5f);
    ASSERT_TRUE(TickUntil([] { return Aiming(); }));

    Press(*HudPart({"TopBar", "Pause"}));
    Press(*Anywhere("PauseMenu", "Restart"));
    ASSERT_TRUE(TickUntil([] { return Aiming(); }));
    expectFitted(24.5f);
    EXPECT_TRUE(Places() == before);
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
