#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/AnimatorController.h"

namespace engine {

class Tintable;

// Runs an AnimatorController on its object. Colour tracks drive every
// Tintable component of the object (and of its active children when
// m_includeChildren is set); "from current" colours are read from the first.
// Scale tracks multiply the local scale and position tracks add to the local
// position, so the game may still move or resize the object between states.
// A trigger stays set until a transition uses it or it is reset.
class Animator : public Component {
public:
    using StateFinishedHandler = std::function<void(const std::string& state_)>;

    bool m_includeChildren = false;
    // Told when a state runs out its duration: once for a state that does not
    // loop, once per cycle for one that does.
    StateFinishedHandler m_onStateFinished;

    // A different controller starts over in its default state on the next Update;
    // handing over the one already running changes nothing.
    void SetController(AnimatorControllerPtr controller_);
    const AnimatorControllerPtr& Controller() const { return m_controller; }

    void SetBool(const std::string& name_, bool value_) { m_bools[name_] = value_; }
    bool GetBool(const std::string& name_) const;  // false when never set
    void SetTrigger(const std::string& name_) { m_triggers.insert(name_); }
    void ResetTrigger(const std::string& name_) { m_triggers.erase(name_); }
    bool IsTriggerSet(const std::string& name_) const { return m_triggers.count(name_) > 0; }

    // Jumps to a state now, from its start; false (and a warning) when unknown.
    bool Play(const std::string& state_);
    // Empty before the first Update and without a controller.
    const std::string& CurrentState() const;
    bool IsInState(const std::string& state_) const { return CurrentState() == state_; }
    // 0 to 1 through the current state (the current cycle when it loops).
    float NormalizedTime() const;

    void Update() override;

private:
    const AnimState& State() const;
    void EnterState(int index_);
    void Advance(float dt_);
    void ApplyTracks();
    void ApplyScale(Vec2 factor_);
    void ApplyOffset(Vec2 offset_);
    int PickTransition();
    bool ExitTimeReached() const;
    std::vector<Tintable*> Targets() const;

    AnimatorControllerPtr m_controller;
    std::unordered_map<std::string, bool> m_bools;
    std::unordered_set<std::string> m_triggers;

    int m_state = -1;
    float m_time = 0.0f;  // seconds into the state (the current cycle when it loops)
    int m_cycles = 0;     // cycles a looping state has completed
    bool m_ended = false;
    bool m_finishPending = false;
    bool m_playedNow = false;   // Play entered a state this tick; its start shows first
    uint64_t m_generation = 0;  // bumped on every state change, to notice hooks that move us

    // What "from current" tracks start from, captured on entering the state.
    Color m_enterColor;
    Vec2 m_enterScale{1.0f, 1.0f};
    Vec2 m_enterOffset;

    // The animator's factor and offset on top of the object's own scale and
    // position, and what it last wrote, to tell the game's own changes apart.
    Vec2 m_scaleFactor{1.0f, 1.0f};
    Vec3 m_restScale{1.0f, 1.0f, 1.0f};
    Vec3 m_writtenScale;
    bool m_wroteScale = false;
    Vec2 m_offset;
    Vec3 m_restPosition;
    Vec3 m_writtenPosition;
    bool m_wrotePosition = false;
};

}  // namespace engine
