/*
 * Resets the static input, random, screen and time state in one call, with the fixed step as the
 * frame duration.
 */
#include "engine/core/EngineStatics.h"

#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"

namespace engine {

void ResetEngineStatics() {
    Input::Reset();
    Random::Reset();
    Screen::Reset();
    Time::SetTickCount(0);
    Time::SetFrameDuration(Time::kFixedDeltaTime);
}

}  // namespace engine
