#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "lumenfold/play/GameManager.h"

namespace lf {

// The launch area: press in the field below the waiting caribou, drag to aim, let go to
// launch toward the pointer. Dragging off the area holds the launch back, and letting go
// there cancels it, as a button's click is cancelled by sliding off it.
class LaunchArea : public engine::Component {
public:
    void Update() override;
    void OnDisable() override;
    // Launches the waiting caribou toward the pointer now, wherever it is.
    void Begin();

    // A press is being dragged: the launch goes where the pointer is when it lets go.
    bool Aiming() const { return m_aiming; }
    // The dragged pointer is over the area, so letting go there launches.
    bool AimArmed() const { return m_aiming && m_armed; }
    engine::Vec2 AimTarget() const { return m_target; }

    // Whether a world point lies in the area for a caribou waiting at from_: inside the view
    // and below the caribou, where a launch can go down into the board.
    static bool InArea(engine::Vec2 point_, engine::Vec2 from_);

private:
    void Follow();

    bool m_aiming = false;
    bool m_armed = false;
    engine::Vec2 m_target;
};

}  // namespace lf
