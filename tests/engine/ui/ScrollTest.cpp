#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "UiScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Scrollbar;
using engine::ScrollRect;

class ScrollTest : public testsupport::UiTest {
protected:
    // A 40 x 1000 track at the centre (screen y 460..1460) with a handle.
    Scrollbar* MakeScrollbar(GameObject& parent_) {
        GameObject& track = MakeRect(parent_, "track", {0.5f, 0.5f}, {40, 1000});
        track.AddComponent<engine::Image>();
        auto* bar = track.AddComponent<Scrollbar>();
        GameObject& handle = MakeRect(track, "handle", {0.5f, 0.5f}, {0, 0});
        handle.AddComponent<engine::Image>();
        bar->m_handleRect = handle.GetComponent<RectTransform>();
        return bar;
    }
};

struct BarCase {
    Scrollbar::Direction m_direction;
    float m_value;
    float m_size;
    float m_expectValue;
    float m_expectSize;
    float m_handleStart;  // the handle's anchors along the track
    float m_handleEnd;
};

TEST_F(ScrollTest, ScrollbarClampsValueAndSizeAndPlacesTheHandle) {
    using D = Scrollbar::Direction;
    const std::vector<BarCase> cases = {
        {D::BottomToTop, 0.5f, 0.2f, 0.5f, 0.2f, 0.4f, 0.6f},
        {D::BottomToTop, 1.5f, 0.2f, 1.0f, 0.2f, 0.8f, 1.0f},
        {D::BottomToTop, -1.0f, 0.2f, 0.0f, 0.2f, 0.0f, 0.2f},
        {D::BottomToTop, 0.5f, 2.0f, 0.5f, 1.0f, 0.0f, 1.0f},
        {D::BottomToTop, NAN, -0.5f, 0.0f, 0.0f, 0.0f, 0.0f},
        {D::TopToBottom, 0.25f, 0.2f, 0.25f, 0.2f, 0.6f, 0.8f},
        {D::LeftToRight, 0.5f, 0.5f, 0.5f, 0.5f, 0.25f, 0.75f},
    };
    Scrollbar* bar = MakeScrollbar(MakeCanvas());
    RectTransform* handle = bar->m_handleRect.Get();
    for (const BarCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "value " << c.m_value << " size " << c.m_size);
        bar->m_direction = c.m_direction;
        bar->SetSize(c.m_size);
        bar->SetValue(c.m_value);
        EXPECT_FLOAT_EQ(bar->GetValue(), c.m_expectValue);
        EXPECT_FLOAT_EQ(bar->GetSize(), c.m_expectSize);
        const bool vertical = c.m_direction != D::LeftToRight;
        EXPECT_NEAR(vertical ? handle->m_anchorMin.y : handle->m_anchorMin.x, c.m_handleStart,
                    1e-6f);
        EXPECT_NEAR(vertical ? handle->m_anchorMax.y : handle->m_anchorMax.x, c.m_handleEnd, 1e-6f);
    }
}

TEST_F(ScrollTest, ScrollbarHandleFollowsTheDragAndStopsAtTheEnds) {
    Scrollbar* bar = MakeScrollbar(MakeCanvas());
    bar->SetSize(0.2f);
    std::vector<float> changes;
    bar->AddValueChangedAction([&changes](float v_) { changes.push_back(v_); });
    Tick();

    Press({540, 560});  // on the handle (y 460..660), 100 above its bottom
    EXPECT_FLOAT_EQ(bar->GetValue(), 0.0f);
    DragTo({540, 960});
    EXPECT_FLOAT_EQ(bar->GetValue(), 0.5f);  // (500 - 100) / 800 of travel
    DragTo({540, 1900});
    EXPECT_FLOAT_EQ(bar->GetValue(), 1.0f);
    DragTo({540, 1950});  // no change past the end, so no action
    Release({540, 1950});
    EXPECT_EQ(changes, (std::vector<float>{0.5f, 1.0f}));

    bar->SetValue(0.0f);
    Press({540, 1300});  // the track above the handle: its centre jumps there
    EXPECT_FLOAT_EQ(bar->GetValue(), (840.0f - 100.0f) / 800.0f);
    Release({540, 1300});
}

class ScrollRectTest : public ScrollTest {
protected:
    void SetUp() override {
        ScrollTest::SetUp();
        GameObject& canvas = MakeCanvas();
        // Viewport y 760..1160 in screen pixels; the content is 800 taller.
        GameObject& view = MakeRect(canvas, "view", {0.5f, 0.5f}, {600, 400});
        view.AddComponent<engine::Image>();
        m_scroll = view.AddComponent<ScrollRect>();
        GameObject& content = MakeRect(view, "content", {0.5f, 1.0f}, {600, 1200});
        m_content = content.GetComponent<RectTransform>();
        m_content->m_pivot = {0.5f, 1.0f};
        m_bar = MakeScrollbar(canvas);
        m_bar->GetGameObject().GetComponent<RectTransform>()->m_anchoredPosition = {400, 0};
        m_scroll->m_content = m_content;
        m_scroll->m_verticalScrollbar = m_bar;
        Tick();
    }

    float ContentTop() const {
        const engine::Rect r = m_content->CanvasRect();
        return r.y + r.height;
    }

    ScrollRect* m_scroll = nullptr;
    RectTransform* m_content = nullptr;
    Scrollbar* m_bar = nullptr;
};

TEST_F(ScrollRectTest, PositionPlacesTheContentAndDrivesTheScrollbar) {
    EXPECT_FLOAT_EQ(ContentTop(), 1160.0f);  // 1: the top shows
    EXPECT_NEAR(m_bar->GetSize(), 400.0f / 1200.0f, 1e-6f);
    EXPECT_FLOAT_EQ(m_bar->GetValue(), 1.0f);

    m_scroll->SetNormalizedPosition(0.0f);
    EXPECT_FLOAT_EQ(ContentTop(), 1960.0f);  // its bottom at the viewport's bottom
    EXPECT_FLOAT_EQ(m_bar->GetValue(), 0.0f);
    m_scroll->SetNormalizedPosition(2.0f);
    EXPECT_FLOAT_EQ(m_scroll->GetNormalizedPosition(), 1.0f);

    m_bar->SetValue(0.25f);  // as if the player dragged the scrollbar
    Tick();
    EXPECT_FLOAT_EQ(m_scroll->GetNormalizedPosition(), 0.25f);
    EXPECT_FLOAT_EQ(ContentTop(), 1160.0f + 0.75f * 800.0f);
}

TEST_F(ScrollRectTest, DraggingScrollsEvenWhenItStartsOnAButtonInside) {
    GameObject& row =
        MakeRect(m_content->GetGameObject(), "row", {0.5f, 1.0f}, {600, 100}, {0, -50});
    row.AddComponent<engine::Image>();
    int clicks = 0;
    row.AddComponent<engine::Button>()->AddClickAction([&clicks] { ++clicks; });
    Tick();

    Press({540, 1110});   // on the row at the top of the view
    DragTo({540, 1120});  // a jitter below the threshold is still a tap
    Release({540, 1120});
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(m_scroll->GetNormalizedPosition(), 1.0f);

    Press({540, 1110});
    DragTo({540, 1310});  // the finger moves 200 up: the content follows
    EXPECT_NEAR(m_scroll->GetNormalizedPosition(), 1.0f - 200.0f / 800.0f, 1e-5f);
    Release({540, 1310});
    EXPECT_EQ(clicks, 1);

    // A row scrolled out of the viewport cannot be pressed past its edge.
    m_scroll->SetNormalizedPosition(1.0f - 100.0f / 800.0f);  // the row now spans y 1160..1260
    Tap({540, 1200});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
