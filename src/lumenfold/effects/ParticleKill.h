#pragma once

#include "engine/core/Component.h"

namespace lf {

// Removes a one-shot effect once its particle system's cycle is over.
class ParticleKill : public engine::Component {
public:
    void Start() override;
};

}  // namespace lf
