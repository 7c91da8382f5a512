#pragma once

#include "engine/core/Component.h"

namespace lf {

// The launch area: a tap or click fires the waiting caribou toward the pointer.
class LF_StartGame : public engine::Component {
public:
    // Taps this close to the caribou give no direction and are ignored (world units).
    static constexpr float kMinAimDistance = 0.25f;

    void Update() override;
    void Begin();
};

}  // namespace lf
