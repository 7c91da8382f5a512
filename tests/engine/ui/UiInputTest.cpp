/*
 * Checks how pointer events turn into button clicks, into a claim that the UI holds the pointer,
 * and into the look of a button. The buttons made here count their clicks by name in m_clicks.
 * Events are routed in the tick after they are queued: the press decides what the gesture belongs
 * to, and the release clicks only when it ends on that same button. The tests therefore press,
 * release and tick in a set order and read the results in between.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "UiScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {

using engine::Button;
using engine::GameObject;
using engine::Input;
using engine::Vec2;

class UiInputTest : public testsupport::UiTest {
protected:
    Button* MakeButton(GameObject& parent_, const std::string& name_, Vec2 position_) {
        GameObject& o = MakeRect(parent_, name_, {0.5f, 0.5f}, {200, 100}, position_);
        o.AddComponent<engine::Image>();
        auto* button = o.AddComponent<Button>();
        // The count goes up only when an action runs, so a button that was never clicked has no
        // entry in the map.
        button->AddClickAction([this, name_] { ++m_clicks[name_]; });
        return button;
    }

    // At 1080 x 1920 a reference unit is a pixel, so the rects below read as screen pixels.
    void BuildScene() {
        // Made first but sorted above the other canvas.
        GameObject& high = MakeCanvas(1);
        // Overlaps "under" at x 340..440, so a press at x 390 tests the order of the canvases.
        MakeButton(high, "top", {-200, 0});  // x 240..440, y 910..1010

        GameObject& low = MakeCanvas(0);
        GameObject& panel = MakeRect(low, "panel", {0.5f, 0.5f}, {600, 600});  // x 240..840
        panel.AddComponent<engine::Image>();
        MakeButton(panel, "under", {-100, 0});  // x 340..540
        // Shares x 440..540 with "under", so a press at x 490 hits both.
        MakeButton(panel, "over", {0, 0});      // x 440..640, later so on top
        MakeButton(panel, "disabled", {0, 200})->SetInteractable(false);  // y 1110..1210
        Tick();
    }

    std::map<std::string, int> m_clicks;
};

struct Gesture {
    const char* m_name;
    Vec2 m_press;
    Vec2 m_release;
    const char* m_clicked;  // "" for no click
    bool m_taken;           // the world must ignore this gesture
};

TEST_F(UiInputTest, GesturesGoToTheTopmostControlOrBlockOrReachTheWorld) {
    const std::vector<Gesture> gestures = {
        {"higher canvas wins over a later one", {390, 960}, {390, 960}, "top", true},
        {"later sibling wins in a canvas", {490, 960}, {490, 960}, "over", true},
        {"disabled button takes no click", {540, 1160}, {540, 1160}, "", true},
        {"a panel blocks the world", {300, 700}, {300, 700}, "", true},
        {"empty space reaches the world", {100, 100}, {100, 100}, "", false},
        {"released off the button", {490, 960}, {490, 1500}, "", true},
        {"released on another button", {490, 960}, {390, 960}, "", true},
        {"pressed on the world, released on a button", {100, 100}, {490, 960}, "", false},
    };
    BuildScene();
    for (const Gesture& g : gestures) {
        SCOPED_TRACE(g.m_name);
        // A leftover count would fail the whole-map comparison of the next gesture.
        m_clicks.clear();
        Press(g.m_press);
        EXPECT_EQ(Input::PointerOverUI(), g.m_taken);
        Release(g.m_release);
        // The release tick still reports who took the press, even when the finger lifts elsewhere;
        // the tick after it clears the claim.
        EXPECT_EQ(Input::PointerOverUI(), g.m_taken);
        std::map<std::string, int> expected;
        if (*g.m_clicked != '\0') {
            expected[g.m_clicked] = 1;
        }
        // Comparing the whole map also catches a click on a button that should have had none.
        EXPECT_EQ(m_clicks, expected);
        Tick();
        EXPECT_FALSE(Input::PointerOverUI());
    }
}

TEST_F(UiInputTest, PressAndReleaseInOneTickIsAClick) {
    BuildScene();
    // Both events wait in the queue for the same tick, so no tick ends with the pointer held on
    // the button.
    Queue(engine::InputEvent::Type::PointerDown, {490, 960});
    Queue(engine::InputEvent::Type::PointerUp, {490, 960});
    Tick();
    EXPECT_EQ(m_clicks["over"], 1);
    EXPECT_TRUE(Input::PointerOverUI());
}

TEST_F(UiInputTest, ClickRunsActionsOnlyWhileInteractable) {
    GameObject& canvas = MakeCanvas();
    Button* button = MakeButton(canvas, "b", {});
    button->Click();
    button->SetInteractable(false);
    button->Click();
    // Deactivated first and then made interactable again, so the third click is refused for the
    // inactive object alone.
    button->GetGameObject().SetActive(false);
    button->SetInteractable(true);
    button->Click();
    EXPECT_EQ(m_clicks["b"], 1);
}

TEST_F(UiInputTest, ButtonShowsPressedAndDisabledStates) {
    GameObject& canvas = MakeCanvas();
    Button* button = MakeButton(canvas, "b", {});
    GameObject& label = MakeRect(button->GetGameObject(), "label", {0.5f, 0.5f}, {200, 100});
    auto* text = label.AddComponent<engine::Text>();
    auto* image = button->GetGameObject().GetComponent<engine::Image>();
    auto* rect = button->GetGameObject().GetComponent<engine::RectTransform>();
    Tick();
    EXPECT_EQ(image->m_tint, engine::Color::White());

    Press({540, 960});
    Tick(10);  // past the tint's ease
    EXPECT_LT(image->m_tint.r, 0.9f);
    EXPECT_EQ(image->m_tint.a, 1.0f);
    EXPECT_LT(rect->m_feedbackScale, 1.0f);
    EXPECT_EQ(text->m_tint, engine::Color::White());  // the label is not darkened

    DragTo({540, 1500});  // off the button: it lets go of the pressed look
    Tick(10);
    EXPECT_EQ(image->m_tint, engine::Color::White());
    EXPECT_EQ(rect->m_feedbackScale, 1.0f);
    Release({540, 1500});

    button->SetInteractable(false);
    Tick(10);
    EXPECT_LT(image->m_tint.a, 1.0f);
    EXPECT_GT(image->m_grey, 0.0f);
    EXPECT_EQ(text->m_tint.a, image->m_tint.a);  // the label fades with it
    EXPECT_GT(text->m_grey, 0.0f);
    // Red 38 and blue 218 start 180 levels apart; once greyed they must lie within 0.02 of each
    // other on the 0 to 1 scale.
    const engine::Color drawn = image->DrawColor(engine::Color::FromBytes(0x26, 0xC6, 0xDA));
    EXPECT_NEAR(drawn.r, drawn.b, 0.02f);  // greyed: no hue left
}

}  // namespace
