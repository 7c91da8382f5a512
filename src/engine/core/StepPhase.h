#pragma once

namespace engine {

// The part of the tick between Start and Update that core runs without knowing what it is:
// the physics step and the contacts it collected. engine/physics makes the one phase there is
// the first time Runtime::Physics() is asked for.
class StepPhase {
public:
    virtual ~StepPhase() = default;
    virtual void RunStep(float dt_) = 0;
};

}  // namespace engine
