#pragma once

#include "engine/core/Component.h"

namespace lf {

// Holds a looping animation (a breath, a glow) at its first pose while the player asks for calm
// motion, and lets it run again as soon as they don't.
class HoldStillWhenCalm : public engine::Component {
public:
    void Update() override;
};

}  // namespace lf
