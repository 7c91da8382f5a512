#include "lumenfold/effects/CalmMotion.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "lumenfold/config/PlayOptions.h"

namespace lf {

void HoldStillWhenCalm::Update() {
    if (!PlayOptions::MotionReduced()) {
        return;
    }
    engine::Animator* animator = GetGameObject().GetComponent<engine::Animator>();
    if (animator == nullptr || animator->CurrentState().empty()) {
        return;
    }
    // Replaying the state every tick keeps its start on screen, whichever runs first.
    const std::string state = animator->CurrentState();
    animator->Play(state);
}

}  // namespace lf
