#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "UiScene.h"

namespace {

using engine::Rect;
using engine::RectTransform;
using engine::Screen;
using engine::Vec2;

std::string Str(const Rect& r_) {
    std::ostringstream os;
    os << "(" << r_.x << ", " << r_.y << ", " << r_.width << ", " << r_.height << ")";
    return os.str();
}

void ExpectRectNear(const Rect& actual_, const Rect& expected_) {
    constexpr float kTol = 0.01f;
    EXPECT_NEAR(actual_.x, expected_.x, kTol) << Str(actual_);
    EXPECT_NEAR(actual_.y, expected_.y, kTol) << Str(actual_);
    EXPECT_NEAR(actual_.width, expected_.width, kTol) << Str(actual_);
    EXPECT_NEAR(actual_.height, expected_.height, kTol) << Str(actual_);
}

struct Shape {
    int m_width;
    int m_height;
    // Window rects (top-left origin) of: a centred 200 x 100 box; a 100 x 50 box
    // pinned 20 in and 30 down from the top right corner; a stretch inset by
    // 10 left, 20 bottom, 30 right, 40 top.
    Rect m_centred;
    Rect m_corner;
    Rect m_stretched;
};

class RectTransformTest : public testsupport::UiTest {};

TEST_F(RectTransformTest, AnchorsFollowTheRealWindowEdgesAtEveryShape) {
    const std::vector<Shape> shapes = {
        // The reference itself and half of it: same layout, scaled.
        {1080, 1920, {440, 910, 200, 100}, {960, 30, 100, 50}, {10, 40, 1040, 1860}},
        {540, 960, {220, 455, 100, 50}, {480, 15, 50, 25}, {5, 20, 520, 930}},
        // A 3:4 tablet: height decides the scale (16/15), the canvas is 1440 wide.
        {1536,
         2048,
         {661.333f, 970.667f, 213.333f, 106.667f},
         {1408, 32, 106.667f, 53.333f},
         {10.667f, 42.667f, 1493.333f, 1984}},
        // Landscape: scale 0.5625, a 3413-unit wide canvas; nothing is cut off.
        {1920,
         1080,
         {903.75f, 511.875f, 112.5f, 56.25f},
         {1852.5f, 16.875f, 56.25f, 28.125f},
         {5.625f, 22.5f, 1897.5f, 1046.25f}},
    };
    engine::GameObject& canvas = MakeCanvas();
    RectTransform* centred =
        MakeRect(canvas, "centred", {0.5f, 0.5f}, {200, 100}).GetComponent<RectTransform>();
    RectTransform* corner =
        MakeRect(canvas, "corner", {1, 1}, {100, 50}, {-20, -30}).GetComponent<RectTransform>();
    corner->m_pivot = {1, 1};
    RectTransform* stretched =
        MakeRect(canvas, "stretch", {0, 0}, {0, 0}).GetComponent<RectTransform>();
    stretched->Stretch(10, 20, 30, 40);

    for (const Shape& shape : shapes) {
        SCOPED_TRACE(testing::Message() << shape.m_width << " x " << shape.m_height);
        Screen::SetSize(shape.m_width, shape.m_height);
        ExpectRectNear(centred->WindowRect(), shape.m_centred);
        ExpectRectNear(corner->WindowRect(), shape.m_corner);
        ExpectRectNear(stretched->WindowRect(), shape.m_stretched);
    }
}

TEST_F(RectTransformTest, TransformScaleShrinksTheSubtreeAboutThePivot) {
    engine::GameObject& canvas = MakeCanvas();
    engine::GameObject& panel = MakeRect(canvas, "panel", {0.5f, 0.5f}, {400, 200});
    auto* panelRect = panel.GetComponent<RectTransform>();
    auto* child = MakeRect(panel, "child", {0, 0}, {0, 0}).GetComponent<RectTransform>();
    child->Stretch(0, 0, 200, 100);  // the bottom-left quarter of the panel

    panel.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    ExpectRectNear(panelRect->WindowRect(), {440, 910, 200, 100});
    ExpectRectNear(child->WindowRect(), {440, 960, 100, 50});
    // Layout itself is unscaled, so children keep laying out against the full panel.
    ExpectRectNear(child->LayoutRect(), {340, 860, 200, 100});

    // Same rect, pivot at its bottom-left corner: now it shrinks toward that corner.
    panelRect->m_pivot = {0, 0};
    panelRect->m_anchoredPosition = {-200, -100};
    ExpectRectNear(panelRect->WindowRect(), {340, 960, 200, 100});
    ExpectRectNear(child->WindowRect(), {340, 1010, 100, 50});

    // The Transform's position moves UI too, as animations expect.
    panel.GetTransform().SetLocalPosition({10, 20, 0});
    ExpectRectNear(panelRect->WindowRect(), {350, 940, 200, 100});
}

}  // namespace
