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

}  // namespace testsupport
