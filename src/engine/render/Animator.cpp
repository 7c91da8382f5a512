/*
 * Plays a controller's states, which tint, scale and move the object. Each Update moves the
 * state's time on, writes its tracks, reports a finished state to the hook and looks for a
 * transition, starting again from the tracks when one is taken. Bools and triggers steer the
 * transitions. Scale and position are written as a factor and an offset over a rest value, so the
 * game can still set the transform itself.
 */
#include "engine/render/Animator.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Tintable.h"

namespace engine {
namespace {
// Float ticks add up to a hair under a round duration; this keeps a 0.25 s
// state ending on its 15th tick rather than the 16th.
constexpr float kTimeEpsilon = 1e-4f;
// Chains of instant states settle in one Update, but a cycle cannot hang it.
constexpr int kMaxHops = 8;

Vec2 LerpVec(Vec2 a_, Vec2 b_, float t_) {
    return {Lerp(a_.x, b_.x, t_), Lerp(a_.y, b_.y, t_)};
}
}  // namespace

void Animator::SetController(AnimatorControllerPtr controller_) {
    if (controller_ == m_controller) {
        return;
    }
    m_controller = std::move(controller_);
    // The next Update enters the new controller's default state. Bools and triggers are kept.
    m_state = -1;
    m_playedNow = false;
    ++m_generation;
}

bool Animator::GetBool(const std::string& name_) const {
    auto it = m_bools.find(name_);
    return it != m_bools.end() && it->second;
}

bool Animator::Play(const std::string& state_) {
    const int index = m_controller ? m_controller->FindState(state_) : -1;
    if (index < 0) {
        LogWarning("Animator on '" + GetGameObject().Name() + "': no state '" + state_ +
                   "' to play");
        return false;
    }
    EnterState(index);
    // Set after EnterState, which clears it.
    m_playedNow = true;
    return true;
}

const std::string& Animator::CurrentState() const {
    static const std::string none;
    return m_state >= 0 ? State().m_name : none;
}

float Animator::NormalizedTime() const {
    if (m_state < 0) {
        return 0.0f;
    }
    const AnimState& s = State();
    // An instant state would divide by zero, so it counts as finished, as does one that has ended.
    if (s.m_duration <= 0.0f || m_ended) {
        return 1.0f;
    }
    return Clamp01(m_time / s.m_duration);
}

void Animator::Update() {
    if (!m_controller || m_controller->m_states.empty()) {
        return;
    }
    if (m_state < 0) {
        const int count = static_cast<int>(m_controller->m_states.size());
        const int entry = m_controller->m_defaultState;
        EnterState(entry >= 0 && entry < count ? entry : 0);
    } else if (m_playedNow) {
        m_playedNow = false;  // the state shows its start before time moves on
    } else {
        Advance(Time::DeltaTime());
    }
    for (int hop = 0; hop < kMaxHops; ++hop) {
        // Tracks go before the hook and the transition: the hook then sees the finished state's
        // last values, and EnterState takes its starting colour from them.
        ApplyTracks();
        if (m_finishPending) {
            // Cleared before the hook, as a Play in it may enter an instant state and raise the
            // flag again.
            m_finishPending = false;
            if (m_onStateFinished) {
                // Copies: the hook may swap the controller or the hook itself.
                const StateFinishedHandler handler = m_onStateFinished;
                const std::string name = State().m_name;
                // Comparing states would miss a hook that replays the same one; the counter moves
                // on every entry and controller swap. The new state is then left to the next
                // Update.
                const uint64_t generation = m_generation;
                handler(name);
                if (generation != m_generation || m_state < 0) {
                    return;
                }
            }
        }
        const int next = PickTransition();
        if (next < 0) {
            return;
        }
        EnterState(next);
    }
}

// Needs a controller and a valid m_state; neither is checked here.
const AnimState& Animator::State() const {
    return m_controller->m_states[static_cast<size_t>(m_state)];
}

void Animator::EnterState(int index_) {
    m_state = index_;
    m_time = 0.0f;
    m_cycles = 0;
    m_ended = false;
    m_finishPending = false;
    m_playedNow = false;
    ++m_generation;
    const AnimState& s = State();
    // An instant state is over as it starts. Advance relies on this, as its loop needs a duration
    // above 0 to end.
    if (s.m_duration <= 0.0f) {
        m_ended = true;
        m_finishPending = true;
    }
    const std::vector<Tintable*> targets = Targets();
    m_enterColor = targets.empty() ? Color::White() : targets.front()->GetColor();
    m_enterScale = m_scaleFactor;
    m_enterOffset = m_offset;
    for (const auto& [name, value] : s.m_boolsOnEnter) {
        m_bools[name] = value;
    }
}

void Animator::Advance(float dt_) {
    const AnimState& s = State();
    if (m_ended) {
        return;
    }
    m_time += dt_;
    if (s.m_looping) {
        // One long tick can finish several cycles: at duration 0.25, a time of 0.6 drops to 0.35
        // and then 0.1, counting two cycles but raising one finish.
        while (m_time >= s.m_duration - kTimeEpsilon) {
            m_time -= s.m_duration;
            ++m_cycles;
            m_finishPending = true;
        }
        // The epsilon can end a cycle early: 0.24995 less 0.25 is just under 0.
        m_time = m_time < 0.0f ? 0.0f : m_time;
    } else if (m_time >= s.m_duration - kTimeEpsilon) {
        m_time = s.m_duration;
        m_ended = true;
        m_finishPending = true;
    }
}

bool Animator::ExitTimeReached() const {
    // Once a loop has finished its first cycle this holds for the rest of its stay, not just at
    // each cycle's end.
    return m_ended || m_cycles > 0;
}

int Animator::PickTransition() {
    // The first match in list order wins. One with no conditions holds at once, or at its exit
    // time if it has one.
    for (const AnimTransition& t : m_controller->m_transitions) {
        // An any-state transition into the current state is passed over, or it would restart that
        // state for as long as its conditions hold.
        const bool fromHere =
            t.m_from == m_state || (t.m_from == AnimatorController::kAnyState && t.m_to != m_state);
        if (!fromHere || (t.m_hasExitTime && !ExitTimeReached())) {
            continue;
        }
        bool holds = true;
        for (const AnimCondition& c : t.m_conditions) {
            holds = c.m_kind == AnimCondition::Kind::Trigger ? IsTriggerSet(c.m_parameter)
                                                             : GetBool(c.m_parameter) == c.m_value;
            if (!holds) {
                break;
            }
        }
        if (!holds) {
            continue;
        }
        // Triggers are used up only when the whole transition is taken, so a half-met one does not
        // lose them.
        for (const AnimCondition& c : t.m_conditions) {
            if (c.m_kind == AnimCondition::Kind::Trigger) {
                m_triggers.erase(c.m_parameter);
            }
        }
        return t.m_to;
    }
    return -1;
}

std::vector<Tintable*> Animator::Targets() const {
    if (m_includeChildren) {
        return GetGameObject().GetComponentsInChildren<Tintable>();
    }
    std::vector<Tintable*> out;
    for (const auto& c : GetGameObject().Components()) {
        if (auto* t = dynamic_cast<Tintable*>(c.get()); t != nullptr && !c->IsBeingDestroyed()) {
            out.push_back(t);
        }
    }
    return out;
}

void Animator::ApplyTracks() {
    const AnimState& s = State();
    if (s.m_tracks.empty()) {
        return;
    }
    const float normalized = NormalizedTime();
    std::vector<Tintable*> targets;
    bool targetsFound = false;
    // Tracks apply in list order: an Alpha track after a Color track replaces its alpha, while the
    // other way round Color overwrites it.
    for (const AnimTrack& track : s.m_tracks) {
        // Ping-pong goes out and back: before easing, 0, 0.25, 0.5, 0.75 and 1 become 0, 0.5, 1,
        // 0.5 and 0.
        const float t = track.m_pingPong ? 1.0f - std::fabs(2.0f * normalized - 1.0f) : normalized;
        const float e = EaseValue(track.m_ease, t);
        const bool tints =
            track.m_property == AnimProperty::Color || track.m_property == AnimProperty::Alpha;
        if (tints && !targetsFound) {
            targets = Targets();
            targetsFound = true;
        }
        switch (track.m_property) {
            case AnimProperty::Color: {
                const Color c = Color::Lerp(track.m_fromCurrent ? m_enterColor : track.m_fromColor,
                                            track.m_toColor, e);
                for (Tintable* target : targets) {
                    target->SetColor(c);
                }
                break;
            }
            case AnimProperty::Alpha: {
                const float from = track.m_fromCurrent ? m_enterColor.a : track.m_fromColor.a;
                const float a = Lerp(from, track.m_toColor.a, e);
                for (Tintable* target : targets) {
                    Color c = target->GetColor();
                    c.a = a;
                    target->SetColor(c);
                }
                break;
            }
            case AnimProperty::Scale:
                ApplyScale(
                    LerpVec(track.m_fromCurrent ? m_enterScale : track.m_from, track.m_to, e));
                break;
            case AnimProperty::Position:
                ApplyOffset(
                    LerpVec(track.m_fromCurrent ? m_enterOffset : track.m_from, track.m_to, e));
                break;
        }
    }
}

void Animator::ApplyScale(Vec2 factor_) {
    Transform& transform = GetTransform();
    const Vec3 current = transform.LocalScale();
    // Only a scale the game set itself since our last write is its new rest scale;
    // re-deriving it every tick would let rounding creep in.
    if (!m_wroteScale || !(current == m_writtenScale)) {
        // Runs before m_scaleFactor changes, as the old factor is divided out: a scale of 3 under
        // a factor of 0.5 gives a rest of 6. A factor of 0 cannot be divided out, so the old rest
        // stays.
        m_restScale.x = m_scaleFactor.x != 0.0f ? current.x / m_scaleFactor.x : m_restScale.x;
        m_restScale.y = m_scaleFactor.y != 0.0f ? current.y / m_scaleFactor.y : m_restScale.y;
        m_restScale.z = current.z;
    }
    m_scaleFactor = factor_;
    m_writtenScale = {m_restScale.x * factor_.x, m_restScale.y * factor_.y, m_restScale.z};
    m_wroteScale = true;
    transform.SetLocalScale(m_writtenScale);
}

void Animator::ApplyOffset(Vec2 offset_) {
    Transform& transform = GetTransform();
    const Vec3 current = transform.LocalPosition();
    if (!m_wrotePosition || !(current == m_writtenPosition)) {
        // The old offset is taken out of a position the game set: 20 with an offset of 3 gives a
        // rest of 17, and a new offset of 5 then writes 22.
        m_restPosition = {current.x - m_offset.x, current.y - m_offset.y, current.z};
    }
    m_offset = offset_;
    m_writtenPosition = {m_restPosition.x + offset_.x, m_restPosition.y + offset_.y,
                         m_restPosition.z};
    m_wrotePosition = true;
    transform.SetLocalPosition(m_writtenPosition);
}

}  // namespace engine
