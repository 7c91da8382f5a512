/*
 * Turns the backend's queued events into the state the getters read. BeginTick clears what lasts
 * one tick, then replays the queue in arrival order over the held state, which carries on from
 * tick to tick. Events queued later wait for the next BeginTick, so key and button answers stay
 * the same throughout a tick.
 */
#include "engine/core/Input.h"

#include <algorithm>
#include <iterator>

namespace engine {

bool Input::GetKey(Key key_) {
    return s_keys[static_cast<int>(key_)];
}
bool Input::GetKeyDown(Key key_) {
    return s_keysDown[static_cast<int>(key_)];
}
bool Input::GetGamepadButton(GamepadButton button_) {
    return s_pads[static_cast<int>(button_)];
}
bool Input::GetGamepadButtonDown(GamepadButton button_) {
    return s_padsDown[static_cast<int>(button_)];
}

// The name must match exactly, case included; an unknown action reads as not pressed and nothing
// is logged.
bool Input::GetButtonDown(std::string_view action_) {
    if (action_ == "Submit") {
        return GetKeyDown(Key::Return) || GetKeyDown(Key::KeypadEnter) ||
               GetGamepadButtonDown(GamepadButton::A);
    }
    if (action_ == "Cancel") {
        return GetKeyDown(Key::Escape) || GetGamepadButtonDown(GamepadButton::B) ||
               GetGamepadButtonDown(GamepadButton::Back);
    }
    return false;
}

// A press and a release queued for the same tick leave both edges set and the held flag false, so
// a quick tap still shows through the edges.
void Input::BeginTick() {
    s_pointerDown = s_pointerUp = false;
    s_pointerTakenByUI = false;
    s_wheel = 0.0f;
    std::fill(std::begin(s_keysDown), std::end(s_keysDown), false);
    std::fill(std::begin(s_padsDown), std::end(s_padsDown), false);
    s_typed.clear();
    for (const InputEvent& e : s_queue) {
        switch (e.m_type) {
            case InputEvent::Type::PointerMove:
                s_pointer = e.m_position;
                break;
            case InputEvent::Type::PointerDown:
                s_pointer = e.m_position;
                s_pointerHeld = true;
                s_pointerDown = true;
                s_lastDevice = InputDevice::Pointer;
                break;
            case InputEvent::Type::PointerUp:
                s_pointer = e.m_position;
                s_pointerHeld = false;
                s_pointerUp = true;
                break;
            case InputEvent::Type::SecondaryDown:
                s_secondaryHeld = true;
                s_lastDevice = InputDevice::Pointer;
                break;
            case InputEvent::Type::SecondaryUp:
                s_secondaryHeld = false;
                break;
            case InputEvent::Type::KeyDown:
                // Only a change from up to down makes an edge, so a repeated KeyDown for a held
                // key adds none.
                if (!s_keys[static_cast<int>(e.m_key)]) {
                    s_keysDown[static_cast<int>(e.m_key)] = true;
                }
                s_keys[static_cast<int>(e.m_key)] = true;
                s_lastDevice = InputDevice::Keyboard;
                break;
            case InputEvent::Type::KeyUp:
                s_keys[static_cast<int>(e.m_key)] = false;
                break;
            case InputEvent::Type::GamepadDown:
                s_padsDown[static_cast<int>(e.m_button)] = true;
                s_pads[static_cast<int>(e.m_button)] = true;
                s_lastDevice = InputDevice::Gamepad;
                break;
            case InputEvent::Type::GamepadUp:
                s_pads[static_cast<int>(e.m_button)] = false;
                break;
            case InputEvent::Type::Text:
                s_typed += e.m_text;
                break;
            case InputEvent::Type::Wheel:
                // Notches add up within the tick: events of 1 and -0.5 read as 0.5.
                s_wheel += e.m_wheel;
                break;
        }
    }
    s_queue.clear();
}

void Input::Reset() {
    // The queue must be empty before the BeginTick below, which would otherwise apply old events
    // to the cleared state; that call also clears the edges, wheel and typed text.
    s_queue.clear();
    s_pointer = {};
    s_pointerHeld = s_secondaryHeld = false;
    s_lastDevice = InputDevice::Pointer;
    std::fill(std::begin(s_keys), std::end(s_keys), false);
    std::fill(std::begin(s_pads), std::end(s_pads), false);
    BeginTick();
}

}  // namespace engine
