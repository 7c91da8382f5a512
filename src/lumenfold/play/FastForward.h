#pragma once

#include "engine/core/Handle.h"

namespace engine {
class Button;
}

namespace lf {

// Players expect to hurry a long bounce along: switched on by the HUD's button or the F key
// (and held on by the right mouse button), the game runs faster while a caribou flies. It
// stays on from move to move until switched off. Only the pace of real time changes, never
// the ticks, so replays stay exact.
class FastForward {
public:
    static constexpr double kSpeed = 3.0;

    static inline engine::Handle<engine::Button> Control;  // the HUD's switch
    static inline bool On = false;

    static void Toggle() { On = !On; }
    // The player is asking for it now: switched on, or the right mouse button held.
    static bool Held();
    // Ticks per tick of real time: kSpeed while a caribou flies and it is asked for, else 1.
    static double Speed();
};

}  // namespace lf
