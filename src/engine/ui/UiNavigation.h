#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {

class Button;
class GameObject;
class InputField;
class Runtime;
struct DrawList;
struct UiPlacement;

// Marks a panel that holds the keyboard and gamepad focus while it is shown: focus stays
// among its buttons, and the buttons of whatever it covers are out of reach.
class UiModal : public Component {
public:
    // The panel reads the arrows and Return itself (pages that turn): navigation only presses
    // its back button there.
    bool m_ownKeys = false;
};

// Over controls whose screen gives the one button to the game (play, where it launches):
// one-switch scanning passes over them.
class UiScanPasses : public Component {};

// Keyboard and gamepad use of the buttons: arrows or the d-pad move a visible focus to the
// nearest button that way, Return, keypad Enter or A presses it, Escape or B presses the
// back button (Button::m_cancel) of the topmost panel. The focus lives on the topmost
// canvas that has a usable button, inside its last shown UiModal if it has one. It shows
// from the first navigation key and hides again when the pointer is used.
class UiNavigation {
public:
    // One tick of navigation; UpdateUIInput calls it after the pointer. editedField_: the input
    // field that had the keys at the start of the tick; they are its own, but for the Return
    // that ended the edit, which presses the default button of the field's screen.
    static void Update(Runtime& runtime_, const InputField* editedField_ = nullptr);

    // Navigation pressed something this tick: the game should not act on the same key.
    static bool TookInputThisTick() { return s_took; }
    // A control that acted on this tick's keys itself says so, so that play leaves them be.
    static void TakeInput() { s_took = true; }
    static Button* Focused();
    static bool FocusShown() { return s_shown; }
    // Gives the focus to button_ (shown or not, as it was).
    static void Focus(Button* button_);

    // The halo behind the focused button, drawn before its own graphics.
    static void EmitFocus(const GameObject& object_, const UiPlacement& place_, DrawList& list_);
    // How many times its usual width the halo is drawn (thicker for players who need it).
    static float FocusWeight() { return s_weight; }
    static void SetFocusWeight(float weight_) { s_weight = weight_; }

    // One-switch play: the focus steps through the screen's controls by itself, one step
    // every secondsPerStep_, and the one button (Space, Return, A, or a tap anywhere) presses
    // the one highlighted. 0 turns it off.
    static void SetScanStep(float secondsPerStep_) { s_scanStep = secondsPerStep_; }
    static bool Scanning() { return s_scanStep > 0.0f; }
    // The one button went down this tick, or is held down.
    static bool OneButtonDown();
    static bool OneButtonHeld();

    static void Reset();

private:
    static void Scan(Runtime& runtime_);

    static inline Handle<Button> s_focused;
    static inline bool s_shown = false;
    static inline bool s_took = false;
    static inline float s_weight = 1.0f;
    static inline float s_scanStep = 0.0f;
    static inline int64_t s_scanTicks = 0;  // since the highlight last moved
};

}  // namespace engine
