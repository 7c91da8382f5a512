#include "lumenfold/play/FastForward.h"

#include "engine/core/Input.h"
#include "engine/core/Runtime.h"
#include "lumenfold/play/Caribou.h"

namespace lf {

bool FastForward::Held() {
    return On || engine::Input::SecondaryHeld();
}

double FastForward::Speed() {
    if (engine::Runtime::Instance == nullptr || !Held()) {
        return 1.0;
    }
    for (const Caribou* caribou : engine::Runtime::Instance->FindObjectsOfType<Caribou>()) {
        // A caribou whose move has ended (off through the top, say) no longer counts.
        if (caribou->m_inPlay && !caribou->m_dead && !caribou->m_moveEnded) {
            return kSpeed;
        }
    }
    return 1.0;
}

}  // namespace lf
