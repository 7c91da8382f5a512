// The menus as the game builds them, used with a mouse wheel and a keyboard: every scrolling
// panel follows the wheel, an article turns a page a key press, and closing a panel opened from
// the settings leaves the focus where it was.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiNavigation.h"
#include "lumenfold/config/PlayOptions.h"
#include "lumenfold/menus/SettingsMenu.h"
#include "lumenfold/shop/ScienceManager.h"
#include "lumenfold/shop/SciencePiece.h"
#include "support/MenuFixture.h"

namespace {

class DesktopInputTest : public testsupport::MenuTest {
protected:
    // The pointer rests over the middle of object_, then the wheel rolls notches_.
    void Wheel(const engine::GameObject& object_, float notches_) {
        const engine::Rect r = engine::RectTransform::PlacementOf(object_).WindowRect();
        engine::InputEvent move;
        move.m_type = engine::InputEvent::Type::PointerMove;
        move.m_position = {r.x + r.width * 0.5f,
                           static_cast<float>(engine::Screen::Height()) - (r.y + r.height * 0.5f)};
        engine::Input::Queue(move);
        engine::InputEvent wheel;
        wheel.m_type = engine::InputEvent::Type::Wheel;
        wheel.m_wheel = notches_;
        engine::Input::Queue(wheel);
        Tick();
    }
    // Down on one tick and up on the next, as a quick press reaches the game.
    void Hit(bool pad_, engine::Key key_, engine::GamepadButton button_) {
        engine::InputEvent e;
        e.m_type = pad_ ? engine::InputEvent::Type::GamepadDown : engine::InputEvent::Type::KeyDown;
        e.m_key = key_;
        e.m_button = button_;
        engine::Input::Queue(e);
        Tick();
        e.m_type = pad_ ? engine::InputEvent::Type::GamepadUp : engine::InputEvent::Type::KeyUp;
        engine::Input::Queue(e);
        Tick();
    }
    // A long article open in the display.
    lf::SciencePiece& OpenLongArticle() {
        std::string& text = lf::ScienceManager::Instance->m_content[2].m_description;
        for (int i = 0; i < 4; ++i) {
            text += "\n\n" + text;
        }
        auto& piece = *Rt().FindObjectOfType<lf::SciencePiece>();
        piece.SetAndDisplay(2);
        Tick();
        return piece;
    }
    engine::GameObject& Scroller(const std::string& parent_, const std::string& name_) {
        engine::GameObject* o = Find(parent_, name_);
        EXPECT_NE(o, nullptr) << parent_ << "/" << name_;
        return *o;
    }
};

TEST_F(DesktopInputTest, TheWheelScrollsTheListsAndTheArticle) {
    struct Case {
        const char* m_name;
        std::function<engine::GameObject&()> m_open;
    };
    const Case cases[] = {
        {"the chapter list",
         [this]() -> engine::GameObject& {
             Press("MainPanel", "Play");
             return Scroller("LevelSelect", "List");
         }},
        {"the science list",
         [this]() -> engine::GameObject& {
             Press("MainPanel", "Science");
             return Scroller("LevelSelect", "List");
         }},
        {"an article",
         [this]() -> engine::GameObject& {
             OpenLongArticle();
             return Scroller("ArticleDisplay", "Text");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_name);
        LoadMenu();
        engine::GameObject& view = c.m_open();
        const engine::ScrollRect& scroll = *view.GetComponent<engine::ScrollRect>();
        ASSERT_FLOAT_EQ(scroll.GetNormalizedPosition(), 1.0f);
        Wheel(view, -1.0f);  // toward the player: further down
        const float once = scroll.GetNormalizedPosition();
        EXPECT_LT(once, 1.0f);
        Wheel(view, -1.0f);
        EXPECT_LT(scroll.GetNormalizedPosition(), once);
        Wheel(view, 50.0f);
        EXPECT_FLOAT_EQ(scroll.GetNormalizedPosition(), 1.0f);
    }
}

TEST_F(DesktopInputTest, TheWheelMovesTheCreditsAlongAndBackToTheirStart) {
    LoadMenu();
    lf::SettingsMenu::Instance->ActivateSettings();
    Tick();
    Press("Card", "Credits");
    engine::GameObject& viewport = Scroller("Credits", "Viewport");
    auto& content = *Find("Credits", "Content")->GetComponent<engine::RectTransform>();
    Tick(30);
    const float start = content.m_anchoredPosition.y - 31.0f * 1.6f;  // where they began
    float before = content.m_anchoredPosition.y;
    Wheel(viewport, -2.0f);
    const float rolled = content.m_anchoredPosition.y - before;
    EXPECT_GT(rolled, 200.0f) << "two notches read on by more than the roll of a few frames";
    before = content.m_anchoredPosition.y;
    Wheel(viewport, 1.0f);
    EXPECT_LT(content.m_anchoredPosition.y, before);
    Wheel(viewport, 20.0f);
    EXPECT_NEAR(content.m_anchoredPosition.y, start, 2.0f) << "never back past the start";
}

// One press of Down, Page Down or the d-pad turns most of a page, with a line of the last one
// still in view; the keys the other way come back, Home and End go to either end.
TEST_F(DesktopInputTest, AnArticleTurnsMostOfAPageAPress) {
    struct Case {
        const char* m_name;
        bool m_pad;
        engine::Key m_down, m_up;
        engine::GamepadButton m_padDown, m_padUp;
    };
    using engine::GamepadButton;
    using engine::Key;
    const Case cases[] = {
        {"Down and Up", false, Key::Down, Key::Up, {}, {}},
        {"Page Down and Page Up", false, Key::PageDown, Key::PageUp, {}, {}},
        {"the d-pad", true, {}, {}, GamepadButton::DPadDown, GamepadButton::DPadUp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_name);
        LoadMenu();
        lf::SciencePiece& piece = OpenLongArticle();
        const engine::ScrollRect& scroll = *piece.m_scroll.Get();
        auto& content = *Find("ArticleDisplay", "Content")->GetComponent<engine::RectTransform>();
        const float view =
            Find("ArticleDisplay", "Text")->GetComponent<engine::RectTransform>()->m_sizeDelta.y;
        const float top = content.m_anchoredPosition.y;
        Hit(c.m_pad, c.m_down, c.m_padDown);
        const float turned = content.m_anchoredPosition.y - top;
        EXPECT_GT(turned, 0.7f * view);
        EXPECT_LT(turned, 0.95f * view);
        Hit(c.m_pad, c.m_down, c.m_padDown);
        EXPECT_NEAR(content.m_anchoredPosition.y - top, 2.0f * turned, 1.0f);
        Hit(c.m_pad, c.m_up, c.m_padUp);
        Hit(c.m_pad, c.m_up, c.m_padUp);
        EXPECT_FLOAT_EQ(scroll.GetNormalizedPosition(), 1.0f);
    }
    Hit(false, Key::End, {});
    EXPECT_FLOAT_EQ(Rt().FindObjectOfType<lf::SciencePiece>()->m_scroll->GetNormalizedPosition(),
                    0.0f);
    Hit(false, Key::Home, {});
    EXPECT_FLOAT_EQ(Rt().FindObjectOfType<lf::SciencePiece>()->m_scroll->GetNormalizedPosition(),
                    1.0f);
}

// Closing the credits or the clear-data question puts the focus back on the button that opened
// it, so the next Return opens it again instead of pressing whatever is at the top.
TEST_F(DesktopInputTest, ClosingAPanelOfTheSettingsGivesTheFocusBackToItsButton) {
    struct Case {
        const char* m_opener;
        const char* m_panel;
    };
    const Case cases[] = {{"Credits", "Credits"}, {"ClearData", "ClearConfirm"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_opener);
        LoadMenu();
        lf::SettingsMenu::Instance->ActivateSettings();
        Tick();
        engine::Button& opener = ButtonOf("Card", c.m_opener);
        engine::UiNavigation::Reset();
        engine::UiNavigation::Focus(&opener);
        PressKey(engine::Key::Down);  // shows the focus where it is
        ASSERT_EQ(engine::UiNavigation::Focused(), &opener);
        const bool guide = lf::PlayOptions::AimGuideShown();
        const auto panelShown = [this, &c] { return Shown("SettingsMenu", c.m_panel); };
        PressKey(engine::Key::Return);
        ASSERT_TRUE(panelShown());
        Tick(30);  // read a while: the focus moves into the panel
        PressKey(engine::Key::Escape);
        ASSERT_FALSE(panelShown());
        Tick();
        EXPECT_EQ(engine::UiNavigation::Focused(), &opener);
        EXPECT_TRUE(engine::UiNavigation::FocusShown());
        PressKey(engine::Key::Return);
        EXPECT_TRUE(panelShown());
        EXPECT_EQ(lf::PlayOptions::AimGuideShown(), guide);
        PressKey(engine::Key::Escape);
        lf::SettingsMenu::Instance->DeactivateSettings();
    }
}

}  // namespace
