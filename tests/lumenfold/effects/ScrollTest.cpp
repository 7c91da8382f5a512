/*
 * Checks two small UI helpers: one moves a panel up by a fixed amount each tick and starts over at
 * a limit, the other puts a scrollbar back when its object is shown. Both react to their object
 * being switched on or off, so the tests use SetActive as well as Tick.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "lumenfold/effects/AutoScroll.h"
#include "lumenfold/effects/ScrollBarReset.h"
#include "support/GameFixture.h"

namespace {

class AutoScrollTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::GameObject& panel = Rt().CreateObject("Credits");
        m_rect = panel.AddComponent<engine::RectTransform>();
        m_scroll = panel.AddComponent<lf::AutoScroll>();
        m_scroll->m_scrollSpeed = 2.0f;
        m_scroll->m_maxHeight = 100.0f;
    }

    float Height() const { return m_rect->m_anchoredPosition.y; }

    engine::RectTransform* m_rect = nullptr;
    lf::AutoScroll* m_scroll = nullptr;
};

TEST_F(AutoScrollTest, ReachesTheTopThenStartsOver) {
    // 50 ticks at 2 each reach the limit of 100, which is held for that tick; the next one returns
    // to the start and does not go on to 102.
    Tick(50);
    EXPECT_FLOAT_EQ(Height(), 100.0f);
    Tick();
    EXPECT_FLOAT_EQ(Height(), 0.0f);
    Tick();
    EXPECT_FLOAT_EQ(Height(), 2.0f);
}

TEST_F(AutoScrollTest, HidingRewindsAndShowingRecordsANewStart) {
    Tick(10);
    m_scroll->GetGameObject().SetActive(false);
    EXPECT_FLOAT_EQ(Height(), 0.0f);

    // Moved while hidden, so showing takes this as the new start: 40 + 30 * 2 = 100, and the tick
    // after that returns to 40.
    m_rect->m_anchoredPosition = {5.0f, 40.0f};
    m_scroll->GetGameObject().SetActive(true);
    Tick(30);
    EXPECT_FLOAT_EQ(Height(), 100.0f);
    Tick();
    EXPECT_FLOAT_EQ(Height(), 40.0f);
    EXPECT_FLOAT_EQ(m_rect->m_anchoredPosition.x, 5.0f);
}

class ScrollBarResetTest : public testsupport::EngineTest {};

TEST_F(ScrollBarResetTest, EveryShowingPutsTheBarBackAtTheTop) {
    engine::GameObject& bar = Rt().CreateObject("Bar");
    auto* scrollbar = bar.AddComponent<engine::Scrollbar>();
    scrollbar->m_size = 0.3f;
    scrollbar->m_value = 0.2f;
    // Adding the component to an active object already counts as a showing, so the values set
    // above are replaced at once.
    auto* reset = bar.AddComponent<lf::ScrollBarReset>();
    EXPECT_FLOAT_EQ(scrollbar->GetSize(), 1.0f);
    EXPECT_FLOAT_EQ(scrollbar->GetValue(), 1.0f);

    scrollbar->SetValue(0.4f);
    scrollbar->SetSize(0.5f);
    bar.SetActive(false);
    bar.SetActive(true);
    EXPECT_FLOAT_EQ(scrollbar->GetSize(), 1.0f);
    EXPECT_FLOAT_EQ(scrollbar->GetValue(), 1.0f);

    scrollbar->SetValue(0.0f);
    // Reset also works on a bar that stays visible.
    reset->Reset();
    EXPECT_FLOAT_EQ(scrollbar->GetValue(), 1.0f);
}

}  // namespace
