/*
 * Checks how the camera's orthographic size follows from the screen's shape. A case sets the
 * screen size first and then instantiates a camera from a template, because the fit runs at
 * creation and reads both the screen and the fields the template has just set. A listed width to
 * height ratio takes its size from the table; an unlisted one keeps the camera's own size or is
 * fitted to the board, depending on the fit width. The last test adds the collision edges and
 * checks that they measure the fitted view.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Template.h"
#include "engine/render/Camera.h"
#include "lumenfold/effects/AspectTable.h"
#include "lumenfold/effects/AspectZoom.h"
#include "lumenfold/effects/LF_AspectZoom.h"
#include "lumenfold/play/CollisionEdges.h"
#include "support/GameFixture.h"

namespace {

using lf::OrthoSize;

class AspectZoomTest : public testsupport::EngineTest {
protected:
    // The camera as a scene builds it: fields set before the fit runs at creation.
    engine::Camera& MakeCamera(int width_, int height_, std::vector<OrthoSize> sizes_,
                               bool fitUnlisted_ = true) {
        engine::Screen::SetSize(width_, height_);
        engine::Template camera{"Main Camera", [&](engine::GameObject& root_) {
                                    // None of the exact-ratio cases lists a size of 7, so reading
                                    // 7 back there means that the fit left the camera alone.
                                    root_.AddComponent<engine::Camera>()->m_orthographicSize = 7.0f;
                                    auto* zoom = root_.AddComponent<lf::AspectZoom>();
                                    zoom->m_sizes = sizes_;
                                    // A fit width of zero turns off the fallback for unlisted
                                    // shapes, so the table alone decides.
                                    if (!fitUnlisted_) {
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
    // 1080 / 1920 is exactly 0.5625 as a float, but 640 / 960 has no exact form, so that case
    // shows that the rounded quotient still meets its entry.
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
        EXPECT_FLOAT_EQ(MakeCamera(c.m_width, c.m_height, c.m_sizes, false).m_orthographicSize,
                        c.m_expected);
    }
}

TEST_F(AspectZoomTest, EveryScreenShowsTheWholeBoard) {
    struct Case {
        int m_width;
        int m_height;
        float m_expected;  // half height in world units
    };
    // Listed shapes read the table; the others are fitted to the board.
    const Case cases[] = {
        {1080, 1920, 24.5f}, {540, 960, 24.5f},     {720, 1280, 24.5f},   {640, 960, 20.7f},
        {1536, 2048, 18.4f}, {1080, 2340, 29.8f},   {1600, 2560, 22.0f},  {1920, 1080, 18.4f},
        {1024, 768, 18.4f},  {1170, 2532, 29.756f}, {600, 1000, 22.917f}, {1280, 800, 18.4f},
        {500, 1000, 27.5f},  {1000, 1000, 18.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.m_width) + " x " + std::to_string(c.m_height));
        const engine::Camera& camera = MakeCamera(c.m_width, c.m_height, lf::LevelAspectTable());
        EXPECT_NEAR(camera.m_orthographicSize, c.m_expected, 1e-3f);
        const engine::Rect view = camera.WorldBounds();
        // The small slack absorbs float rounding where the fit lands exactly on the board's edge.
        EXPECT_GE(view.width, lf::kLevelFitWidth - 1e-4f);
        EXPECT_GE(view.height, lf::kLevelFitHeight - 1e-4f);
        // Within one rounding step of the fit, so crossing a listed ratio never jumps.
        EXPECT_LT(
            camera.m_orthographicSize,
            lf::FitOrthoSize(camera.Aspect(), lf::kLevelFitWidth, lf::kLevelFitHeight) + 0.1f);
    }
}

TEST_F(AspectZoomTest, TheLevelCameraBuildsItsWallsAroundTheFittedView) {
    engine::Screen::SetSize(1080, 1920);
    engine::Template camera{"Main Camera", [](engine::GameObject& root_) {
                                root_.AddComponent<engine::Camera>();
                                // The edges are added ahead of the zoom and must still measure the
                                // view after the fit, so the result cannot come from the order of
                                // the components.
                                root_.AddComponent<lf::CollisionEdges>();
                                root_.AddComponent<lf::LF_AspectZoom>()->m_sizes =
                                    lf::LevelAspectTable();
                            }};
    const auto* edges = Rt().Instantiate(camera).GetComponent<lf::CollisionEdges>();
    EXPECT_NEAR(edges->screenSize.y, 24.5f, 1e-4f);
    // Half the width is half the height times the aspect: 24.5 * 0.5625 = 13.78125.
    EXPECT_NEAR(edges->screenSize.x, 24.5f * 0.5625f, 1e-4f);
}

}  // namespace
