/*
 * Puts the engine's shared state back to its starting point by calling the resets in turn, then
 * sets the clock to tick 0 and the fixed frame time.
 */
#include "engine/EngineStatics.h"

#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void ResetEngineStatics() {
    Application::Reset();
    Input::Reset();
    ResetUIStatics();
    Random::Reset();
    Screen::Reset();
    Time::SetTickCount(0);
    Time::SetFrameDuration(Time::kFixedDeltaTime);
}

}  // namespace engine
