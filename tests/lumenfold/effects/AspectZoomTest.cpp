/*
 * Checks the orthographic size, half the visible height, that a camera gets for a given screen
 * shape. A table entry applies when its ratio of width to height equals the screen's; other shapes
 * are fitted around a field of fixed size unless that fit is switched off. Cameras are
 * instantiated from templates, because the size is worked out at creation from the screen size set
 * just before. The last test checks that the collision walls follow the field and not the view.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Template.h"
#include "engine/render/Camera.h"
#include "lumenfold/effects/AspectTable.h"
#include "lumenfold/effects/AspectZoom.h"
#include "lumenfold/play/CollisionEdges.h"
#include "lumenfold/play/LF_AspectZoom.h"
#include "support/GameFixture.h"

namespace {

using lf::OrthoSize;

class AspectZoomTest : public testsupport::EngineTest {
protected:
    // The camera as a scene builds it: fields set before the fit runs at creation.
    engine::Camera& MakeCamera(int width_, int height_, std::vector<OrthoSize> sizes_,
                               bool fitUnlisted_ = true) {
        // Must come before Instantiate, as the zoom reads the screen when it is created.
        engine::Screen::SetSize(width_, height_);
        engine::Template camera{"Main Camera", [&](engine::GameObject& root_) {
                                    // 7 is the size left in place when neither the table nor the
                                    // fit applies, so the tests can recognise an untouched camera.
                                    root_.AddComponent<engine::Camera>()->m_orthographicSize = 7.0f;
                                    auto* zoom = root_.AddComponent<lf::AspectZoom>();
                                    zoom->m_sizes = sizes_;
                                    if (!fitUnlisted_) {
                                        // A width of zero turns the fit off, leaving the table as
                                        // the only thing that can change the size.
                                        zoom->m_fitWidth = 0.0f;
                                    }
                                }};
        return *Rt().Instantiate(camera).GetComponent<engine::Camera>();
    }
};

TEST_F(AspectZoomTest, ExactRatiosPickTheirEntryAndTheLastMatchWins) {
    struct Case {
        const char* m_name;
        int m_width;
        int m_height;
        std::vector<OrthoSize> m_sizes;
        float m_expected;
    };
    const Case cases[] = {
        {"9:16 phone", 1080, 1920, {{0.5625f, 5.0f}}, 5.0f},
        {"1:2 phone keeps its size", 1080, 2160, {{0.5625f, 5.0f}}, 7.0f},
        {"later duplicate decides",
         1080,
         1920,
         {{0.5625f, 5.0f}, {0.75f, 9.0f}, {0.5625f, 6.0f}},
         6.0f},
        {"2:3 as the nearest float", 640, 960, {{0.6666667f, 8.0f}}, 8.0f},
        {"no entries", 1080, 1920, {}, 7.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_name);
        // Ratios are width over height: 1080 / 1920 is 0.5625 and finds its entry, while 1080 /
        // 2160 is 0.5 and keeps 7. With 0.5625 listed twice, the later 6 replaces the earlier 5.
        EXPECT_FLOAT_EQ(MakeCamera(c.m_width, c.m_height, c.m_sizes, false).m_orthographicSize,
                        c.m_expected);
    }
}

TEST_F(AspectZoomTest, EveryScreenShowsTheWholeField) {
    struct Case {
        int m_width;
        int m_height;
        float m_expected;  // half height in world units
    };
    // The phone shape the field is laid out for reads the table; the others are fitted around
    // the field, with scenery beyond it on the longer side.
    const Case cases[] = {
        {1080, 1920, 24.5f}, {540, 960, 24.5f},     {720, 1280, 24.5f},    {640, 960, 24.5f},
        {1536, 2048, 24.5f}, {1080, 2340, 29.859f}, {1600, 2560, 24.5f},   {1920, 1080, 24.5f},
        {1600, 900, 24.5f},  {1024, 768, 24.5f},    {1170, 2532, 29.824f}, {600, 1000, 24.5f},
        {400, 700, 24.5f},   {540, 1200, 30.625f},  {500, 1000, 27.5625f}, {1000, 1000, 24.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.m_width) + " x " + std::to_string(c.m_height));
        const engine::Camera& camera = MakeCamera(c.m_width, c.m_height, lf::LevelAspectTable());
        // The expected sizes are the larger of 24.5 and 13.78125 * height / width, half the
        // field's height and half its width scaled to the screen. For 500 x 1000 that is 27.5625;
        // for 400 x 700 the width needs only about 24.12, so 24.5 holds. The tolerance allows for
        // values written to three decimals.
        EXPECT_NEAR(camera.m_orthographicSize, c.m_expected, 1e-3f);
        const engine::Rect view = camera.WorldBounds();
        // Whichever side decided the size, the view must cover the field in both directions, apart
        // from rounding.
        EXPECT_GE(view.width, lf::kLevelFitWidth - 1e-4f);
        EXPECT_GE(view.height, lf::kLevelFitHeight - 1e-4f);
    }
}

// The level camera builds its walls around the field it is given, not around its view.
TEST_F(AspectZoomTest, TheLevelCameraBuildsItsWallsAroundItsField) {
    for (const auto& [width, height] : {std::pair{1080, 1920}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(width);
        engine::Screen::SetSize(width, height);
        engine::Template camera{"Main Camera", [](engine::GameObject& root_) {
                                    root_.AddComponent<engine::Camera>();
                                    // Position, then size: the field is centred on the origin, so
                                    // its half extents are 27.5625 / 2 = 13.78125 and 49 / 2 =
                                    // 24.5, the values expected below.
                                    root_.AddComponent<lf::CollisionEdges>()->m_field = {
                                        -13.78125f, -24.5f, 27.5625f, 49.0f};
                                    root_.AddComponent<lf::LF_AspectZoom>()->m_sizes =
                                        lf::LevelAspectTable();
                                }};
        engine::GameObject& object = Rt().Instantiate(camera);
        const auto* edges = object.GetComponent<lf::CollisionEdges>();
        EXPECT_FLOAT_EQ(object.GetComponent<engine::Camera>()->m_orthographicSize, 24.5f);
        EXPECT_FLOAT_EQ(edges->screenSize.y, 24.5f);
        // On the 1920 x 1080 screen the view reaches about 43.56 to each side, yet the walls stay
        // at 13.78125.
        EXPECT_FLOAT_EQ(edges->screenSize.x, 13.78125f);
        // Removes this camera and its walls before the next screen shape builds its own.
        Rt().DestroyImmediate(object);
    }
}

}  // namespace
