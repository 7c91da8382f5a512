#pragma once

#include "engine/core/Input.h"

namespace testsupport {

// A key pressed and let go within one tick, as a quick tap on a keyboard reaches the game.
inline void QueueKeyPress(engine::Key key_) {
    engine::InputEvent down;
    down.m_type = engine::InputEvent::Type::KeyDown;
    down.m_key = key_;
    engine::Input::Queue(down);
    engine::InputEvent up = down;
    up.m_type = engine::InputEvent::Type::KeyUp;
    engine::Input::Queue(up);
}

// A gamepad button going down or up, as the pad reports it.
inline void QueuePadButton(engine::GamepadButton button_, bool down_) {
    engine::InputEvent e;
    e.m_type = down_ ? engine::InputEvent::Type::GamepadDown : engine::InputEvent::Type::GamepadUp;
    e.m_button = button_;
    engine::Input::Queue(e);
}

}  // namespace testsupport
