/*
 * Drives the button focus with keys and gamepad and checks where it lands, what it clicks and when
 * it is shown. Events go into the input queue, a tick acts on them, and the tests read the focused
 * button's name or the clicks recorded in order. The focus starts hidden, so the first arrow only
 * reveals it and the next one moves it. A pointer tap or the closing of the focused panel hides it
 * again. A press and its release take separate ticks, which KeyTick and Pad run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiNavigation.h"

namespace {

using engine::UiNavigation;

class UiNavigationTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        engine::Screen::SetSize(1080, 1920);
    }

    engine::Button& MakeButton(engine::GameObject& parent_, const std::string& name_,
                               engine::Vec2 position_) {
        engine::GameObject& o = MakeRect(parent_, name_, {0.5f, 0.5f}, {300.0f, 120.0f}, position_);
        o.AddComponent<engine::Image>();
        auto& button = *o.AddComponent<engine::Button>();
        // A list rather than a count per name, so the tests can check order as well as number.
        button.AddClickAction([this, name_] { m_clicks.push_back(name_); });
        return button;
    }
    static void Key(engine::Key key_) {
        engine::InputEvent e;
        e.m_type = engine::InputEvent::Type::KeyDown;
        e.m_key = key_;
        engine::Input::Queue(e);
        e.m_type = engine::InputEvent::Type::KeyUp;
        engine::Input::Queue(e);
        // The release lands on the next tick, as a real key's does.
    }
    // The first tick handles the press and the second the release, so the next call starts with
    // the key up.
    void KeyTick(engine::Key key_) {
        Key(key_);
        Tick();
        Tick();
    }
    void Pad(engine::GamepadButton button_) {
        engine::InputEvent e;
        e.m_type = engine::InputEvent::Type::GamepadDown;
        e.m_button = button_;
        engine::Input::Queue(e);
        Tick();
        e.m_type = engine::InputEvent::Type::GamepadUp;
        engine::Input::Queue(e);
        Tick();
    }
    // Empty when nothing is focused, so a missing focus fails as a plain string mismatch instead
    // of a null read.
    std::string FocusName() const {
        const engine::Button* b = UiNavigation::Focused();
        return b != nullptr ? b->GetGameObject().Name() : "";
    }

    std::vector<std::string> m_clicks;
};

// A column, with one button beside the middle one.
TEST_F(UiNavigationTest, ArrowsShowThenMoveTheFocusAndReturnPresses) {
    engine::GameObject& canvas = MakeCanvas();
    MakeButton(canvas, "Top", {0.0f, 300.0f});
    MakeButton(canvas, "Middle", {0.0f, 0.0f});
    MakeButton(canvas, "Side", {400.0f, 20.0f});
    MakeButton(canvas, "Bottom", {0.0f, -300.0f});
    Tick();
    EXPECT_FALSE(UiNavigation::FocusShown());

    KeyTick(engine::Key::Down);  // the first press only shows where the focus is
    EXPECT_TRUE(UiNavigation::FocusShown());
    EXPECT_EQ(FocusName(), "Top");
    KeyTick(engine::Key::Down);
    EXPECT_EQ(FocusName(), "Middle");
    KeyTick(engine::Key::Right);
    EXPECT_EQ(FocusName(), "Side");
    KeyTick(engine::Key::Right);
    EXPECT_EQ(FocusName(), "Side") << "nothing further that way";
    Pad(engine::GamepadButton::DPadLeft);
    Pad(engine::GamepadButton::DPadDown);
    EXPECT_EQ(FocusName(), "Bottom");
    KeyTick(engine::Key::Return);
    Pad(engine::GamepadButton::A);
    EXPECT_EQ(m_clicks, (std::vector<std::string>{"Bottom", "Bottom"}));

    // The halo is drawn under the focused button, and goes with the pointer.
    const size_t withHalo = Draw().m_commands.size();
    Tap({10.0f, 10.0f});
    EXPECT_FALSE(UiNavigation::FocusShown());
    // The halo is two commands, so hiding it takes exactly that many off the count.
    EXPECT_EQ(Draw().m_commands.size(), withHalo - 2);
    KeyTick(engine::Key::Return);
    EXPECT_EQ(m_clicks.size(), 2u) << "Return presses nothing while the focus is hidden";
}

TEST_F(UiNavigationTest, FocusSkipsWhatCannotBeUsedAndStaysInTheTopPanel) {
    engine::GameObject& canvas = MakeCanvas();
    MakeButton(canvas, "Under", {0.0f, 300.0f});
    MakeButton(canvas, "Locked", {0.0f, 0.0f}).SetInteractable(false);
    engine::GameObject& modal = MakeRect(canvas, "Dialog", {0.5f, 0.5f}, {800.0f, 600.0f});
    modal.AddComponent<engine::UiModal>();
    // 400 below the panel's centre, past its half height of 300: a button belongs to the panel by
    // its parent, not by lying inside the rect.
    MakeButton(modal, "Yes", {-200.0f, -400.0f});
    engine::Button& no = MakeButton(modal, "No", {200.0f, -400.0f});
    no.m_cancel = true;
    Tick();
    KeyTick(engine::Key::Up);
    EXPECT_EQ(FocusName(), "Yes");
    KeyTick(engine::Key::Up);
    EXPECT_EQ(FocusName(), "Yes") << "the panel below is out of reach";
    KeyTick(engine::Key::Tab);
    EXPECT_EQ(FocusName(), "No");

    // Escape and B both click the button marked m_cancel, once each.
    KeyTick(engine::Key::Escape);
    Pad(engine::GamepadButton::B);
    EXPECT_EQ(m_clicks, (std::vector<std::string>{"No", "No"}));

    // Closing the panel leaves the screen below without a highlight until the next arrow.
    modal.SetActive(false);
    Tick();
    EXPECT_FALSE(UiNavigation::FocusShown());
    KeyTick(engine::Key::Down);
    EXPECT_EQ(FocusName(), "Under");
    // A panel opening over the focus takes it, at its chosen first button.
    no.m_firstFocus = true;
    modal.SetActive(true);
    Tick();
    // Without m_firstFocus this panel began at Yes, so landing on No shows that the mark decided.
    EXPECT_EQ(FocusName(), "No");
}

TEST_F(UiNavigationTest, TheTopCanvasWithButtonsHasTheFocusAndCancelIsLeftWhenNoneTakesIt) {
    engine::GameObject& low = MakeCanvas(0);
    MakeButton(low, "Low", {0.0f, 0.0f});
    engine::GameObject& high = MakeCanvas(5);
    // This canvas sorts above the other but holds no button, so the focus has to fall through to
    // Low.
    MakeRect(high, "Decoration", {0.5f, 0.5f}, {100.0f, 100.0f}).AddComponent<engine::Image>();
    Tick();
    KeyTick(engine::Key::Down);
    EXPECT_EQ(FocusName(), "Low");
    // Key with a single tick, not KeyTick: the flag is about the latest tick, which must be the
    // one with the press.
    Key(engine::Key::Escape);
    Tick();
    EXPECT_FALSE(UiNavigation::TookInputThisTick()) << "no back button here: the game decides";
    // Lets the release of Escape through before Return is pressed.
    Tick();
    Key(engine::Key::Return);
    Tick();
    EXPECT_TRUE(UiNavigation::TookInputThisTick());
}

TEST_F(UiNavigationTest, MovingTheFocusScrollsItsListIntoView) {
    engine::GameObject& canvas = MakeCanvas();
    engine::GameObject& viewport = MakeRect(canvas, "List", {0.5f, 0.5f}, {600.0f, 500.0f});
    auto& scroll = *viewport.AddComponent<engine::ScrollRect>();
    // Built by hand because it stretches: anchors from 0 to 1 across with no extra width make it
    // as wide as the viewport, and the top pivot hangs it from the upper edge.
    engine::GameObject& content = Rt().CreateObject("Content");
    content.GetTransform().SetParent(&viewport.GetTransform(), false);
    auto& rect = *content.AddComponent<engine::RectTransform>();
    rect.m_anchorMin = {0.0f, 1.0f};
    rect.m_anchorMax = {1.0f, 1.0f};
    rect.m_pivot = {0.5f, 1.0f};
    rect.m_sizeDelta = {0.0f, 1500.0f};
    scroll.m_content = &rect;
    for (int i = 0; i < 10; ++i) {
        // The centres start 75 down and lie 150 apart, so Item9 is centred 1425 down and ends at
        // 1485, inside the 1500 of content.
        engine::GameObject& o =
            MakeRect(content, "Item" + std::to_string(i), {0.5f, 1.0f}, {500.0f, 120.0f},
                     {0.0f, -75.0f - 150.0f * static_cast<float>(i)});
        o.AddComponent<engine::Image>();
        o.AddComponent<engine::Button>();
    }
    Tick();
    EXPECT_FLOAT_EQ(scroll.GetNormalizedPosition(), 1.0f);
    KeyTick(engine::Key::Down);
    // The key before the loop only showed the focus on the first item, so nine more reach the
    // tenth.
    for (int i = 0; i < 9; ++i) {
        KeyTick(engine::Key::Down);
    }
    EXPECT_EQ(FocusName(), "Item9");
    // Showing Item9 whole needs 1485 - 500 = 985 of the 1000 units of travel, which leaves a
    // position of at most 1 - 0.985 = 0.015.
    EXPECT_LT(scroll.GetNormalizedPosition(), 0.05f);
    const engine::Rect view = viewport.GetComponent<engine::RectTransform>()->WindowRect();
    const engine::Rect item = UiNavigation::Focused()
                                  ->GetGameObject()
                                  .GetComponent<engine::RectTransform>()
                                  ->WindowRect();
    EXPECT_LE(item.y + item.height, view.y + view.height + 0.5f);
}

}  // namespace
