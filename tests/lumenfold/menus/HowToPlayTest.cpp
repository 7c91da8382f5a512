/*
 * Exercises the how-to-play panel: which pages are unlocked, how taps and keys turn them, and when
 * the counter, the hint and the end control change. Unlocked pages are integers in PrefManager
 * under keys counted from 1, while Page and the static LastPage count from 0, so page 2 belongs to
 * HowToPlay3. Tests that need particular pages store them before calling Panel, which builds and
 * shows a panel and ticks once so it starts on its first page. LastPage and the Globals values are
 * static and outlive a panel, so tests set those they depend on.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiScene.h"
#include "lumenfold/config/Globals.h"
#include "lumenfold/config/PrefManager.h"
#include "lumenfold/effects/PageCount.h"
#include "lumenfold/menus/HowToPlay.h"
#include "scenes/HowToPlayPanel.h"
#include "support/GameFixture.h"

namespace {

using lf::HowToPlay;
using lf::PrefManager;

// The how-to-play panel as the scenes build it, on a canvas of its own and shown.
class HowToPlayTest : public testsupport::UiTest {
protected:
    // The game prefix is set after the base set-up and before a test body stores a preference or
    // builds a panel.
    void SetUp() override {
        UiTest::SetUp();
        lf::Globals::CurrentGame = "LF_";
    }

    // Each call builds another canvas and points both handles at the new one, so a test that calls
    // this repeatedly destroys the old canvas first. The panel is made active before the tick, so
    // the frame runs with it showing.
    HowToPlay& Panel() {
        engine::GameObject& canvas = MakeCanvas();
        m_canvas = &canvas;
        const scenes::HowToPlayPanel panel = scenes::BuildHowToPlayPanel(Rt(), canvas);
        m_panel = panel.m_panel;
        m_panel->SetActive(true);
        Tick();  // Start shows the first page
        return *panel.m_howToPlay;
    }

    // Each step dereferences the result of the one before, so the names here must match those the
    // scene builder gives its objects.
    std::string Counter() const {
        return m_panel->GetTransform()
            .Find("Page")
            ->Find("Footer")
            ->Find("Counter")
            ->Find("Label")
            ->GetGameObject()
            .GetComponent<engine::Text>()
            ->GetText();
    }
    engine::GameObject& Done() const {
        return m_panel->GetTransform().Find("Page")->Find("Footer")->Find("Done")->GetGameObject();
    }
    // Reads the control's own flag, which can be true while the panel around it is hidden.
    bool DoneShown() const { return Done().ActiveSelf(); }
    bool HintShown() const {
        return m_panel->GetTransform().Find("Hint")->Find("Label")->GetGameObject().ActiveSelf();
    }
    std::string Description(const HowToPlay& h_) const { return h_.m_description->GetText(); }

    // The centre of a control in screen pixels, origin at the bottom left.
    static engine::Vec2 Centre(const engine::GameObject& object_) {
        // WindowRect measures y from the top and input from the bottom, so the middle is flipped.
        // On a screen 960 high, a rect at y 100 with height 40 has its middle at 120 from the top
        // and is tapped at 840.
        const engine::Rect r = object_.GetComponent<engine::RectTransform>()->WindowRect();
        return {r.x + r.width * 0.5f,
                static_cast<float>(engine::Screen::Height()) - (r.y + r.height * 0.5f)};
    }
    void TapPage() { Tap(Centre(m_panel->GetTransform().Find("Page")->GetGameObject())); }

    engine::Handle<engine::GameObject> m_panel;
    engine::Handle<engine::GameObject> m_canvas;
};

TEST_F(HowToPlayTest, ThreeStartingPagesTurnByTapsAndWrapWithTheEndControlOnTheLast) {
    lf::Globals::StartingHowToPlays = 3;
    HowToPlay::StartingHowToPlays();
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(PrefManager::GetInt("HowToPlay" + std::to_string(k)), 1);
    }
    // The page after the last starting one stays locked. Three starting pages make index 2 the
    // last.
    EXPECT_EQ(PrefManager::GetInt("HowToPlay4"), 0);
    EXPECT_EQ(PrefManager::GetInt("HowToPlaysUnlocked"), 3);
    EXPECT_EQ(HowToPlay::LastPage, 2);

    HowToPlay& h = Panel();
    // The panel holds six pictures but turns through three pages, so the wrap below follows
    // LastPage and not the number of pictures.
    ASSERT_EQ(h.m_images.size(), 6u);
    const std::string first = Description(h);
    EXPECT_NE(first.find("Aim and launch"), std::string::npos);
    EXPECT_EQ(h.m_image->GetSprite()->m_path, "art/howtoplay/aim.svg");
    EXPECT_EQ(Counter(), "1 of 3");
    EXPECT_FALSE(DoneShown());
    EXPECT_TRUE(HintShown());

    TapPage();
    EXPECT_EQ(Counter(), "2 of 3");
    EXPECT_FALSE(DoneShown());
    EXPECT_TRUE(HintShown());
    TapPage();
    EXPECT_EQ(Counter(), "3 of 3");
    EXPECT_TRUE(DoneShown());
    EXPECT_FALSE(HintShown());  // the end control, not the hint, says what to do here
    // A tap on the last page goes round to the first. The end control stays once it has been
    // reached, and only the hint comes back.
    TapPage();
    EXPECT_EQ(h.Page(), 0);
    EXPECT_EQ(Counter(), "1 of 3");
    EXPECT_EQ(Description(h), first);
    EXPECT_TRUE(DoneShown());  // until the next Reset
    EXPECT_TRUE(HintShown());
    h.Reset();
    EXPECT_FALSE(DoneShown());
}

// m_lastPage counts from 0 and the counter from 1, so a last page of 3 reads "1 of 4" and one of
// -1 reads "0 of 0".
struct ScanCase {
    const char* m_name;
    int m_starting;  // -1: StartingHowToPlays not called
    int m_keys[6];   // stored under HowToPlay1..6
    int m_lastPage;
    const char* m_counter;
    bool m_doneAfterTap;
};

TEST_F(HowToPlayTest, ResetFindsTheHighestPageHoldingExactlyOne) {
    // The end control shows after one tap when that tap lands on the last page. With a last page
    // of 0 or -1 the tap stays on page 0 and shows it at once, while with 3 it only gets to page
    // 1.
    const ScanCase cases[] = {
        {"a key holding 2 is not unlocked", -1, {1, 2, 0, 0, 0, 0}, 0, "1 of 1", true},
        {"a later page counts with gaps before it", -1, {1, 0, 0, 1, 0, 0}, 3, "1 of 4", false},
        {"nothing unlocked keeps the last page at 0", -1, {0, 0, 0, 0, 0, 0}, 0, "1 of 1", true},
        {"no starting pages leave no page", 0, {0, 0, 0, 0, 0, 0}, -1, "0 of 0", true},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.m_name);
        // LastPage survives from the case before. The case with nothing unlocked expects it
        // unchanged, so it must start from 0 here.
        HowToPlay::LastPage = 0;
        for (int k = 0; k < 6; ++k) {
            PrefManager::SetInt("HowToPlay" + std::to_string(k + 1), c.m_keys[k]);
        }
        if (c.m_starting >= 0) {
            lf::Globals::StartingHowToPlays = c.m_starting;
            HowToPlay::StartingHowToPlays();
        }
        HowToPlay& h = Panel();
        EXPECT_EQ(HowToPlay::LastPage, c.m_lastPage);
        EXPECT_EQ(Counter(), c.m_counter);
        EXPECT_EQ(h.Page(), 0);
        // The first page's text shows even when the last page is -1 and the counter reads "0 of
        // 0".
        EXPECT_NE(Description(h).find("Aim and launch"), std::string::npos);
        EXPECT_FALSE(DoneShown());
        h.Tap();
        EXPECT_EQ(h.Page(), c.m_lastPage > 0 ? 1 : 0);
        EXPECT_EQ(DoneShown(), c.m_doneAfterTap);
        // Removes this case's canvas and runs a frame before the next case builds its own.
        Rt().Destroy(*m_canvas);
        Tick();
    }
}

TEST_F(HowToPlayTest, PageCountShowsAtMostItsLastPage) {
    engine::GameObject& o = MakeCanvas();
    o.AddComponent<engine::Text>();
    auto& count = *o.AddComponent<lf::PageCount>();
    // Setting the maximum alone writes no text. The label is first filled by SetPage.
    count.SetMaxPage(3);
    EXPECT_EQ(o.GetComponent<engine::Text>()->GetText(), "");  // not refreshed yet
    // A page past the maximum is held to it, so 5 reads "3 of 3", but there is no lower bound and
    // 0 stays 0.
    const std::pair<int, const char*> cases[] = {
        {1, "1 of 3"}, {3, "3 of 3"}, {5, "3 of 3"}, {0, "0 of 3"}};
    for (const auto& [page, shown] : cases) {
        count.SetPage(page);
        EXPECT_EQ(o.GetComponent<engine::Text>()->GetText(), shown);
    }
}

TEST_F(HowToPlayTest, HowToPlayCheckUnlocksAndShowsANewPageOnce) {
    HowToPlay& h = Panel();
    // The very first check passes even for page 0.
    EXPECT_TRUE(h.HowToPlayCheck(0));
    EXPECT_EQ(PrefManager::GetInt("FirstTime"), 1);
    // The first call stored FirstTime, so page 0 no longer passes on being the first check.
    EXPECT_FALSE(h.HowToPlayCheck(0));

    // Index 2 is stored under HowToPlay3. The check also turns the panel to that page, and asking
    // again returns false and leaves the page where it is.
    EXPECT_TRUE(h.HowToPlayCheck(2));
    EXPECT_EQ(PrefManager::GetInt("HowToPlay3"), 1);
    EXPECT_EQ(h.Page(), 2);
    EXPECT_NE(Description(h).find("Find the grass"), std::string::npos);
    EXPECT_FALSE(h.HowToPlayCheck(2));
    EXPECT_EQ(h.Page(), 2);
}

TEST_F(HowToPlayTest, KeysTurnThePagesAndReturnOnTheEndControlCloses) {
    lf::Globals::StartingHowToPlays = 2;
    HowToPlay::StartingHowToPlays();
    HowToPlay& h = Panel();
    // Key down and key up each get a frame of their own, so every press is complete before the
    // next one starts.
    const auto press = [this](engine::Key key_) {
        engine::InputEvent e;
        e.m_type = engine::InputEvent::Type::KeyDown;
        e.m_key = key_;
        engine::Input::Queue(e);
        Tick();
        e.m_type = engine::InputEvent::Type::KeyUp;
        engine::Input::Queue(e);
        Tick();
    };
    press(engine::Key::Right);
    EXPECT_EQ(h.Page(), 1);
    press(engine::Key::Left);
    EXPECT_EQ(h.Page(), 0);
    press(engine::Key::Left);  // back past the first goes to the last
    EXPECT_EQ(h.Page(), 1);
    // Return closes the panel only through the end control, so the control has to be showing
    // before the key is sent.
    ASSERT_TRUE(DoneShown());
    press(engine::Key::Return);
    EXPECT_FALSE(m_panel->ActiveSelf());  // no settings menu here: the panel hides itself
    // Closing also goes back to the first page, since the panel was on page 1 when Return was
    // pressed.
    EXPECT_EQ(h.Page(), 0);
}

}  // namespace
