/*
 * Checks the draw commands the world pass emits for sprites: where they land on screen, in what
 * order, which ones are left out, and the clear colour. The fixture holds one camera; a test adds
 * sprites with AddSprite, changes them, then calls Emit, which runs the pass over the runtime into
 * a fresh list. The assertions read that list, so no pixels are involved. Changes to a sprite must
 * come before Emit, because the list is a snapshot of the scene at that call.
 */
#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/WorldPass.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

// The default screen is 1080 x 1920 and the camera shows 10 units of height: 192 px per unit,
// world origin at window (540, 960).
class SpriteRendererTest : public testsupport::EngineTest {
protected:
    // The base set-up goes first because the camera is then created through Rt().
    void SetUp() override {
        EngineTest::SetUp();
        m_camera = Rt().CreateObject("camera").AddComponent<Camera>();
        m_camera->m_backgroundColor = Color::FromBytes(10, 20, 30);
    }

    // The path serves as both object name and sprite path, and the pass copies it into the
    // command, so a test can tell from m_sprite which object a command came from.
    SpriteRenderer& AddSprite(const std::string& path_, Vec2 size_ = {1, 1},
                              Vec2 pivot_ = {0.5f, 0.5f}) {
        auto* renderer = Rt().CreateObject(path_).AddComponent<SpriteRenderer>();
        renderer->m_sprite = MakeSprite(path_, size_, pivot_);
        return *renderer;
    }

    DrawList Emit() {
        DrawList list;
        EmitWorld(Rt(), list);
        return list;
    }

    Camera* m_camera = nullptr;
};

// Inputs run from m_size to m_flipX, expected results from m_dest to m_flipped. m_dest is the
// unrotated rectangle in window pixels and m_rotation turns it about its own centre. In "bottom
// pivot turned" the centre swings from half a unit above the pivot to half a unit left of it,
// window (444, 960), which gives a corner of (348, 864).
struct PlacementCase {
    const char* m_name;
    Vec2 m_size;
    Vec2 m_pivot;
    Vec3 m_position;
    Vec3 m_scale;
    float m_degrees;
    bool m_flipX;
    Rect m_dest;
    float m_rotation;
    bool m_flipped;
};

// World y points up and window y down. For "scaled and moved", the centre (1, 2) lands at (540 +
// 192, 960 - 384) = (732, 576); the size is 384 x 96, so the top left corner is (540, 528).
TEST_F(SpriteRendererTest, PlacesSizesTurnsAndFlipsThroughTheCamera) {
    // clang-format off
    const PlacementCase cases[] = {
        // name                   size    pivot         position scale         deg    flipX
        //                        expected dest            rotation flipped
        {"centred",               {1, 1}, {0.5f, 0.5f}, {0, 0}, {1, 1, 1},    0,  false,
                                  {444, 864, 192, 192},    0,    false},
        {"scaled and moved",      {1, 1}, {0.5f, 0.5f}, {1, 2}, {2, 0.5f, 1}, 0,  false,
                                  {540, 528, 384, 96},     0,    false},
        {"sprite size",           {2, 1}, {0.5f, 0.5f}, {0, 0}, {1, 1, 1},    0,  false,
                                  {348, 864, 384, 192},    0,    false},
        // Counter-clockwise in the world turns clockwise-negative on screen.
        {"turned",                {1, 1}, {0.5f, 0.5f}, {0, 0}, {1, 1, 1},    30, false,
                                  {444, 864, 192, 192},    -30,  false},
        {"bottom pivot",          {1, 1}, {0.5f, 0.0f}, {0, 0}, {1, 1, 1},    0,  false,
                                  {444, 768, 192, 192},    0,    false},
        // The pivot stays put while the picture swings round it.
        {"bottom pivot turned",   {1, 1}, {0.5f, 0.0f}, {0, 0}, {1, 1, 1},    90, false,
                                  {348, 864, 192, 192},    -90,  false},
        // Flipping mirrors about the pivot.
        {"left pivot flipped",    {1, 1}, {0.0f, 0.5f}, {0, 0}, {1, 1, 1},    0,  true,
                                  {348, 864, 192, 192},    0,    true},
        {"mirrored by scale",     {1, 1}, {0.5f, 0.5f}, {0, 0}, {-1, 1, 1},   0,  false,
                                  {444, 864, 192, 192},    0,    true},
        {"flip undone by scale",  {1, 1}, {0.5f, 0.5f}, {0, 0}, {-1, 1, 1},   0,  true,
                                  {444, 864, 192, 192},    0,    false},
        {"upside down by scale",  {1, 1}, {0.5f, 0.5f}, {0, 0}, {1, -1, 1},   0,  false,
                                  {444, 864, 192, 192},    -180, true},
    };
    // clang-format on
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.m_name);
        SpriteRenderer& sprite = AddSprite("art/test.svg", c.m_size, c.m_pivot);
        Transform& t = sprite.GetTransform();
        t.SetPosition(c.m_position);
        t.SetLocalScale(c.m_scale);
        t.SetEulerZ(c.m_degrees);
        sprite.m_flipX = c.m_flipX;
        sprite.m_color = Color::FromBytes(200, 100, 50, 128);

        const DrawList list = Emit();
        ASSERT_EQ(list.m_commands.size(), 1u);
        const DrawCommand& cmd = list.m_commands[0];
        EXPECT_EQ(cmd.m_kind, DrawCommand::Kind::Sprite);
        EXPECT_EQ(cmd.m_sprite, "art/test.svg");
        EXPECT_NEAR(cmd.m_dest.x, c.m_dest.x, 0.01f);
        EXPECT_NEAR(cmd.m_dest.y, c.m_dest.y, 0.01f);
        EXPECT_NEAR(cmd.m_dest.width, c.m_dest.width, 0.01f);
        EXPECT_NEAR(cmd.m_dest.height, c.m_dest.height, 0.01f);
        EXPECT_NEAR(cmd.m_rotation, c.m_rotation, 0.01f);
        // A negative x scale and m_flipX cancel each other. A negative y scale has no flag of its
        // own here: it comes out as a horizontal flip plus a half turn, which gives the same
        // picture.
        EXPECT_EQ(cmd.m_flipX, c.m_flipped);
        EXPECT_EQ(cmd.m_color, sprite.GetColor());
        // Removed at once so that the next row again finds exactly one command in the list.
        Rt().DestroyImmediate(sprite.GetGameObject());
    }
}

// "middle" keeps the default order, which has to sort between -1 and 2. The two sprites of order 2
// tie, so the one created first is drawn first and ends up underneath.
TEST_F(SpriteRendererTest, WorldPassSortsByOrderThenCreationAndSkipsWhatIsOff) {
    AddSprite("late").m_sortingOrder = 2;
    AddSprite("back").m_sortingOrder = -1;
    AddSprite("late too").m_sortingOrder = 2;
    // Three separate ways to be skipped: the component is off, its object is inactive, or it has
    // no sprite to draw.
    AddSprite("disabled").SetEnabled(false);
    AddSprite("inactive").GetGameObject().SetActive(false);
    AddSprite("no sprite").m_sprite = nullptr;
    AddSprite("middle");

    const DrawList list = Emit();
    std::vector<std::string> order;
    for (const DrawCommand& cmd : list.m_commands) {
        order.push_back(cmd.m_sprite);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"back", "middle", "late", "late too"}));
    EXPECT_EQ(list.m_clearColor, m_camera->m_backgroundColor);
}

TEST_F(SpriteRendererTest, NothingIsDrawnWithoutACamera) {
    AddSprite("art/test.svg");
    Rt().DestroyImmediate(m_camera->GetGameObject());
    DrawList list;
    // A marker colour set beforehand shows that the pass leaves the clear colour untouched when
    // there is no camera, rather than writing some default.
    list.m_clearColor = Color::White();
    EmitWorld(Rt(), list);
    EXPECT_TRUE(list.m_commands.empty());
    EXPECT_EQ(list.m_clearColor, Color::White());
}

}  // namespace
}  // namespace engine
