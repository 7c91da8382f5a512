/*
 * Turns a held key or button into a pace factor for the game.
 */
#include "lumenfold/play/FastForward.h"

#include "engine/core/Input.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "lumenfold/play/Ball.h"

namespace lf {

bool FastForward::Held() {
    const engine::Button* control = Control.Get();
    return engine::Input::GetKey(engine::Key::F) || engine::Input::SecondaryHeld() ||
           (control != nullptr && control->IsPressed());
}

double FastForward::Speed() {
    // Input is tested before the balls, so the object search is skipped while nothing is held.
    if (engine::Runtime::Instance == nullptr || !Held()) {
        return 1.0;
    }
    for (const Ball* ball : engine::Runtime::Instance->FindObjectsOfType<Ball>()) {
        // One flying ball is enough.
        if (ball->m_inPlay && !ball->m_dead) {
            return kSpeed;
        }
    }
    return 1.0;
}

}  // namespace lf
