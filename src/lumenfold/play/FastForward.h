#pragma once

#include "engine/core/Handle.h"

namespace engine {
class Button;
}

namespace lf {

// Players expect to hurry a long bounce along: while a caribou flies, holding the
// HUD's control, the F key or the right mouse button runs the game faster. Only the
// pace of real time changes, never the ticks, so replays stay exact.
class FastForward {
public:
    static constexpr double kSpeed = 3.0;

    static inline engine::Handle<engine::Button> Control;  // the HUD's hold-to-hurry button

    // The player is asking for it now.
    static bool Held();
    // Ticks per tick of real time: kSpeed while a caribou flies and it is held, else 1.
    static double Speed();
};

}  // namespace lf
