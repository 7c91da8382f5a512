// The title screen as the menu scene builds it, in the window shapes players use.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"
#include "support/MenuFixture.h"

namespace {

class TitleScreenTest : public testsupport::MenuTest {
protected:
    // Window pixels, top left origin.
    engine::Rect RectOf(const std::string& parent_, const std::string& name_) const {
        const engine::GameObject* o = Find(parent_, name_);
        EXPECT_NE(o, nullptr) << parent_ << "/" << name_;
        return o != nullptr ? o->GetComponent<engine::RectTransform>()->WindowRect()
                            : engine::Rect{};
    }
};

bool Overlap(const engine::Rect& a_, const engine::Rect& b_) {
    return a_.x < b_.x + b_.width && b_.x < a_.x + a_.width && a_.y < b_.y + b_.height &&
           b_.y < a_.y + a_.height;
}

struct Shape {
    int m_width;
    int m_height;
};
constexpr Shape kShapes[] = {{540, 960},   {1080, 1920}, {1600, 900},
                             {1920, 1080}, {1024, 768},  {1080, 2400}};

// The moon and the aurora sit whole in the sky, the moon clear of the title; the sky's
// picture runs from edge to edge with its snowy ground on screen, and the family stands on it.
TEST_F(TitleScreenTest, TheSkyAndGroundFrameTheTitleInEveryShape) {
    for (const Shape s : kShapes) {
        SCOPED_TRACE(std::to_string(s.m_width) + " x " + std::to_string(s.m_height));
        engine::Screen::SetSize(s.m_width, s.m_height);
        LoadMenu();
        const auto w = static_cast<float>(s.m_width);
        const auto h = static_cast<float>(s.m_height);
        const engine::Rect title = RectOf("MainPanel", "Title");
        for (const char* part : {"Moon", "Aurora"}) {
            SCOPED_TRACE(part);
            const engine::Rect r = RectOf("MainPanel", part);
            EXPECT_GE(r.x, 0.0f);
            EXPECT_GE(r.y, 0.0f);
            EXPECT_LE(r.x + r.width, w + 0.5f);
        }
        EXPECT_FALSE(Overlap(RectOf("MainPanel", "Moon"), title));

        const engine::Rect back = RectOf("", "Backdrop");
        EXPECT_LE(back.y, 0.5f);
        // Cropped at the sides at most, never below: the ground shows.
        EXPECT_NEAR(back.y + back.height, h, 0.5f);
        float left = back.x;
        float right = back.x + back.width;
        for (const auto& object : Rt().Objects()) {
            if (object && object->Name() == "BackdropSide") {
                const engine::Rect r = object->GetComponent<engine::RectTransform>()->WindowRect();
                EXPECT_NEAR(r.height, back.height, 0.5f);
                left = std::min(left, r.x);
                right = std::max(right, r.x + r.width);
            }
        }
        EXPECT_LE(left, 0.0f);
        EXPECT_GE(right, w);
        // The snow begins about four fifths of the way down the picture.
        for (const char* member : {"Caribou", "Calf"}) {
            SCOPED_TRACE(member);
            const engine::Rect r = RectOf("MainPanel", member);
            EXPECT_GE(r.y + r.height, back.y + 0.78f * back.height);
            EXPECT_GE(r.x, 0.0f);
            EXPECT_LE(r.x + r.width, w);
        }
    }
}

// The main buttons' icons and labels stand in one column, Play's with the rest.
TEST_F(TitleScreenTest, TheMainButtonsLabelsLineUp) {
    for (const Shape s : {kShapes[0], kShapes[2]}) {
        SCOPED_TRACE(std::to_string(s.m_width) + " x " + std::to_string(s.m_height));
        engine::Screen::SetSize(s.m_width, s.m_height);
        LoadMenu();
        const engine::Rect playLabel = RectOf("Play", "Label");
        const engine::Rect playIcon = RectOf("Play", "Icon");
        for (const char* button : {"EndlessLocked", "Science", "Shop"}) {
            SCOPED_TRACE(button);
            EXPECT_NEAR(RectOf(button, "Label").x, playLabel.x, 0.5f);
            EXPECT_NEAR(RectOf(button, "Icon").x, playIcon.x, 0.5f);
            EXPECT_NEAR(RectOf(button, "Icon").width, playIcon.width, 0.5f);
        }
    }
}

}  // namespace
