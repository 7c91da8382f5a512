#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class Key {
    Space,
    Escape,
    Return,
    KeypadEnter,
    Backspace,
    Delete,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    Tab,
    F,
    PageUp,
    PageDown,
    Count
};
enum class GamepadButton {
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
    Count
};

// What the player pressed last: hints name the controls in hand.
enum class InputDevice { Pointer, Keyboard, Gamepad };

// One thing the player did, queued by the backend and applied at the start of the next tick.
struct InputEvent {
    enum class Type {
        PointerMove,
        PointerDown,
        PointerUp,
        SecondaryDown,
        SecondaryUp,
        KeyDown,
        KeyUp,
        GamepadDown,
        GamepadUp,
        Text,
        Wheel
    };
    Type m_type = Type::PointerMove;
    Vec2 m_position;  // screen pixels, origin bottom left (pointer events)
    Key m_key = Key::Space;
    GamepadButton m_button = GamepadButton::A;
    std::string m_text;    // UTF-8 (Text)
    float m_wheel = 0.0f;  // notches, positive rolled away from the player (Wheel)
};

// What the player is doing, as of this tick. Edges ("Down", "Up") last one tick.
class Input {
public:
    static Vec2 PointerPosition() { return s_pointer; }
    static bool PointerHeld() { return s_pointerHeld; }
    static bool PointerPressedThisTick() { return s_pointerDown; }
    static bool PointerReleasedThisTick() { return s_pointerUp; }
    static bool SecondaryHeld() { return s_secondaryHeld; }
    // Set by a press (pointer, key or gamepad button), not by a drifting mouse; the pointer
    // before anything is pressed.
    static InputDevice LastDevice() { return s_lastDevice; }

    static bool GetKey(Key key_);
    static bool GetKeyDown(Key key_);
    static bool GetGamepadButton(GamepadButton button_);
    static bool GetGamepadButtonDown(GamepadButton button_);
    // The mouse wheel this tick, in notches at the pointer: positive rolled away from the
    // player, which scrolls toward the top.
    static float WheelDelta() { return s_wheel; }
    // Named actions: "Submit" (Return, keypad Enter, gamepad A) and "Cancel" (Escape, gamepad B
    // or Back).
    static bool GetButtonDown(std::string_view action_);
    static const std::string& TypedText() { return s_typed; }

    // The UI took this tick's pointer press; the world should not act on it.
    static bool PointerOverUI() { return s_pointerTakenByUI; }
    static void SetPointerTakenByUI(bool taken_) { s_pointerTakenByUI = taken_; }

    // Backend side: queue what happened; BeginTick applies the queue.
    static void Queue(InputEvent event_) { s_queue.push_back(std::move(event_)); }
    static void BeginTick();
    static void Reset();

private:
    static inline Vec2 s_pointer;
    static inline bool s_pointerHeld = false;
    static inline bool s_pointerDown = false;
    static inline bool s_pointerUp = false;
    static inline bool s_secondaryHeld = false;
    static inline InputDevice s_lastDevice = InputDevice::Pointer;
    static inline bool s_pointerTakenByUI = false;
    static inline float s_wheel = 0.0f;
    static inline bool s_keys[static_cast<int>(Key::Count)] = {};
    static inline bool s_keysDown[static_cast<int>(Key::Count)] = {};
    static inline bool s_pads[static_cast<int>(GamepadButton::Count)] = {};
    static inline bool s_padsDown[static_cast<int>(GamepadButton::Count)] = {};
    static inline std::string s_typed;
    static inline std::vector<InputEvent> s_queue;
};

}  // namespace engine
