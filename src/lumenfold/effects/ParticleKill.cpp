#include "lumenfold/effects/ParticleKill.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/ParticleSystem.h"

namespace lf {

void ParticleKill::Start() {
    float seconds = 0.0f;
    if (const auto* particles = GetGameObject().GetComponent<engine::ParticleSystem>()) {
        seconds = particles->Duration();
    } else {
        // Removed at once anyway, so a broken effect cannot pile up copies.
        engine::LogWarning("ParticleKill: '" + GetGameObject().Name() +
                           "' has no particle system; removed at once");
    }
    engine::Runtime::Instance->Destroy(GetGameObject(), seconds);
}

}  // namespace lf
