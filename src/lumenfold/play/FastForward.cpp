#include "lumenfold/play/FastForward.h"

#include "engine/core/Input.h"
#include "engine/core/Runtime.h"
#include "lumenfold/play/Ball.h"

namespace lf {

bool FastForward::Held() {
    return On || engine::Input::SecondaryHeld();
}

double FastForward::Speed() {
    if (engine::Runtime::Instance == nullptr || !Held()) {
        return 1.0;
    }
    for (const Ball* ball : engine::Runtime::Instance->FindObjectsOfType<Ball>()) {
        // A caribou whose move has ended (off through the top, say) no longer counts.
        if (ball->m_inPlay && !ball->m_dead && !ball->m_moveEnded) {
            return kSpeed;
        }
    }
    return 1.0;
}

}  // namespace lf
