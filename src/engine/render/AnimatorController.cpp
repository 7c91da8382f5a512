/*
 * Turns chained builder calls into a shared table of states, tracks and transitions, and defines
 * three ready-made tables with it. A call acts on the state or transition added last, so the order
 * of the chain carries meaning. Transitions keep plain state names until Build resolves them to
 * indices, which lets a transition name a state declared further down. A track, flag or condition
 * with nothing to attach to logs a warning and is skipped, and the chain goes on. Build copies out
 * of the builder, so the builder can be extended and built again.
 */
#include "engine/render/AnimatorController.h"

#include "engine/core/Log.h"

namespace engine {

float EaseValue(Ease ease_, float t_) {
    t_ = Clamp01(t_);
    switch (ease_) {
        case Ease::Linear:
            return t_;
        case Ease::InOut:
            return t_ * t_ * (3.0f - 2.0f * t_);
        case Ease::Out:
            return 1.0f - (1.0f - t_) * (1.0f - t_);
        case Ease::Hold:
            return t_ >= 1.0f ? 1.0f : 0.0f;
    }
    return t_;
}

// Searches from the front, so of two states with one name the lower index wins. Build relies on
// this to spot duplicates.
int AnimatorController::FindState(const std::string& name_) const {
    for (size_t i = 0; i < m_states.size(); ++i) {
        if (m_states[i].m_name == name_) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

AnimatorBuilder& AnimatorBuilder::State(std::string name_, float duration_, bool looping_) {
    AnimState state;
    state.m_name = std::move(name_);
    // Written so that NaN fails the comparison and becomes 0, as negative durations do.
    state.m_duration = duration_ > 0.0f ? duration_ : 0.0f;
    // A state of zero length has no cycle to repeat, so the looping flag is dropped for it.
    state.m_looping = looping_ && state.m_duration > 0.0f;
    m_states.push_back(std::move(state));
    return *this;
}

// The pointer leads into the last state's track vector and holds only until another track or state
// is added, so callers fill it in at once.
AnimTrack* AnimatorBuilder::AddTrack(AnimProperty property_, Ease ease_) {
    if (m_states.empty()) {
        LogWarning("Animator: a track was declared before any state; it is ignored");
        return nullptr;
    }
    AnimTrack& track = m_states.back().m_tracks.emplace_back();
    track.m_property = property_;
    track.m_ease = ease_;
    return &track;
}

// Looks at the last state only: PingPong straight after State finds no track, even if an earlier
// state has some.
AnimTrack* AnimatorBuilder::LastTrack(const char* what_) {
    if (m_states.empty() || m_states.back().m_tracks.empty()) {
        LogWarning(std::string("Animator: ") + what_ + " has no track to apply to; it is ignored");
        return nullptr;
    }
    return &m_states.back().m_tracks.back();
}

// Transitions form one list apart from the states, so a State call in between does not change
// which transition a condition joins.
AnimTransition* AnimatorBuilder::LastTransition(const char* what_) {
    if (m_transitions.empty()) {
        LogWarning(std::string("Animator: ") + what_ +
                   " has no transition to apply to; it is ignored");
        return nullptr;
    }
    return &m_transitions.back().m_transition;
}

AnimatorBuilder& AnimatorBuilder::Tint(Color from_, Color to_, Ease ease_) {
    if (AnimTrack* t = AddTrack(AnimProperty::Color, ease_)) {
        t->m_fromColor = from_;
        t->m_toColor = to_;
    }
    return *this;
}

AnimatorBuilder& AnimatorBuilder::Alpha(float from_, float to_, Ease ease_) {
    if (AnimTrack* t = AddTrack(AnimProperty::Alpha, ease_)) {
        // Only the alpha channels are written; the other channels keep their defaults and mean
        // nothing for an Alpha track.
        t->m_fromColor.a = from_;
        t->m_toColor.a = to_;
    }
    return *this;
}

// Passes to_ as a placeholder start, then FromCurrent flags the track Alpha has just added so that
// the start is taken on entering the state.
AnimatorBuilder& AnimatorBuilder::AlphaTo(float to_, Ease ease_) {
    return Alpha(to_, to_, ease_).FromCurrent();
}

AnimatorBuilder& AnimatorBuilder::Scale(float from_, float to_, Ease ease_) {
    return Scale(Vec2{from_, from_}, Vec2{to_, to_}, ease_);
}

AnimatorBuilder& AnimatorBuilder::Scale(Vec2 from_, Vec2 to_, Ease ease_) {
    if (AnimTrack* t = AddTrack(AnimProperty::Scale, ease_)) {
        t->m_from = from_;
        t->m_to = to_;
    }
    return *this;
}

AnimatorBuilder& AnimatorBuilder::Offset(Vec2 from_, Vec2 to_, Ease ease_) {
    if (AnimTrack* t = AddTrack(AnimProperty::Position, ease_)) {
        t->m_from = from_;
        t->m_to = to_;
    }
    return *this;
}

AnimatorBuilder& AnimatorBuilder::FromCurrent() {
    if (AnimTrack* t = LastTrack("FromCurrent")) {
        t->m_fromCurrent = true;
    }
    return *this;
}

AnimatorBuilder& AnimatorBuilder::PingPong() {
    if (AnimTrack* t = LastTrack("PingPong")) {
        t->m_pingPong = true;
    }
    return *this;
}

AnimatorBuilder& AnimatorBuilder::SetsBool(std::string name_, bool value_) {
    if (m_states.empty()) {
        LogWarning("Animator: SetsBool was declared before any state; it is ignored");
    } else {
        m_states.back().m_boolsOnEnter.emplace_back(std::move(name_), value_);
    }
    return *this;
}

AnimatorBuilder& AnimatorBuilder::Transition(std::string from_, std::string to_) {
    // The indices inside the empty AnimTransition keep their defaults until Build fills them in
    // from the two names.
    m_transitions.push_back({std::move(from_), std::move(to_), {}});
    return *this;
}

// Conditions add up: calling this twice makes a transition that needs both bools.
AnimatorBuilder& AnimatorBuilder::WhenBool(std::string name_, bool value_) {
    if (AnimTransition* t = LastTransition("WhenBool")) {
        t->m_conditions.push_back({AnimCondition::Kind::BoolIs, std::move(name_), value_});
    }
    return *this;
}

AnimatorBuilder& AnimatorBuilder::WhenTrigger(std::string name_) {
    if (AnimTransition* t = LastTransition("WhenTrigger")) {
        // The true is filler, as the value is read for BoolIs conditions only.
        t->m_conditions.push_back({AnimCondition::Kind::Trigger, std::move(name_), true});
    }
    return *this;
}

// Sets a flag beside the conditions, so it can be combined with them; alone it leaves the
// condition list empty and the end of the state is enough.
AnimatorBuilder& AnimatorBuilder::AtEnd() {
    if (AnimTransition* t = LastTransition("AtEnd")) {
        t->m_hasExitTime = true;
    }
    return *this;
}

// Stores the name only, so it may come before the state it names. The last call wins.
AnimatorBuilder& AnimatorBuilder::Default(std::string name_) {
    m_default = std::move(name_);
    return *this;
}

AnimatorControllerPtr AnimatorBuilder::Build() const {
    auto controller = std::make_shared<AnimatorController>();
    controller->m_states = m_states;
    for (size_t i = 0; i < m_states.size(); ++i) {
        // A state whose name finds another index has an earlier namesake: with A, B, A, index 2
        // finds 0. The duplicate stays in the table so that indices keep matching m_states, but no
        // name resolves to it.
        if (controller->FindState(m_states[i].m_name) != static_cast<int>(i)) {
            LogWarning("Animator: state '" + m_states[i].m_name +
                       "' is declared twice; the first is used");
        }
    }
    if (!m_default.empty()) {
        const int index = controller->FindState(m_default);
        if (index < 0) {
            LogWarning("Animator: default state '" + m_default +
                       "' is unknown; the first state is used");
        }
        controller->m_defaultState = index < 0 ? 0 : index;
    }
    for (const PendingTransition& p : m_transitions) {
        AnimTransition t = p.m_transition;
        t.m_from =
            p.m_from == "*" ? AnimatorController::kAnyState : controller->FindState(p.m_from);
        t.m_to = controller->FindState(p.m_to);
        // kAnyState and a failed FindState are both -1, so the name itself must be checked to tell
        // "*" from an unknown state.
        if ((t.m_from < 0 && p.m_from != "*") || t.m_to < 0) {
            LogWarning("Animator: transition '" + p.m_from + "' -> '" + p.m_to +
                       "' names an unknown state; it is dropped");
            continue;
        }
        // Appending keeps the declared order, which is also the order of priority when several
        // transitions could be taken.
        controller->m_transitions.push_back(std::move(t));
    }
    return controller;
}

// One state or transition a line reads as a table.
// clang-format off
AnimatorControllerPtr FadeController(float seconds_) {
    // Each fade lists its reversal before AtEnd, so a change of "Fade" on the tick a fade ends
    // wins over coming to rest. A reversal starts from the alpha reached but takes the full
    // seconds_: turned back at 0.4, FadeOut goes from 0.4 to 0. Only the two rest states set
    // "Faded", so it keeps its old value during a fade.
    return AnimatorBuilder()
        .State("Entry")
        .State("Opaque").Alpha(1.0f, 1.0f).SetsBool("Faded", true)
        .State("Transparent").Alpha(0.0f, 0.0f).SetsBool("Faded", false)
        .State("FadeIn", seconds_).AlphaTo(1.0f, Ease::InOut)
        .State("FadeOut", seconds_).AlphaTo(0.0f, Ease::InOut)
        .Transition("Entry", "Opaque").WhenBool("Fade", true)
        .Transition("Entry", "Transparent").WhenBool("Fade", false)
        .Transition("Opaque", "FadeOut").WhenBool("Fade", false)
        .Transition("Transparent", "FadeIn").WhenBool("Fade", true)
        .Transition("FadeIn", "FadeOut").WhenBool("Fade", false)
        .Transition("FadeOut", "FadeIn").WhenBool("Fade", true)
        .Transition("FadeIn", "Opaque").AtEnd()
        .Transition("FadeOut", "Transparent").AtEnd()
        .Build();
}

// A trigger repeated during its own tween stays set until the rest state, where the self
// transition uses it up. Hide takes its starting scale and alpha from what is on screen, so the
// 1.0 given for scale is overridden; Show has fixed starts and begins again at 0.8 and alpha 0
// even when it interrupts Hide.
AnimatorControllerPtr ShowController() {
    // Rest states take repeated triggers too, so a stale one cannot replay later.
    return AnimatorBuilder()
        .State("Idle")
        .State("Show", 0.25f).Scale(0.8f, 1.0f, Ease::Out).Alpha(0.0f, 1.0f, Ease::Out)
        .State("Shown")
        .State("Hide", 0.2f).Scale(1.0f, 0.9f, Ease::InOut).FromCurrent().AlphaTo(0.0f, Ease::InOut)
        .State("Hidden")
        .Transition("Idle", "Show").WhenTrigger("Show")
        .Transition("Hidden", "Show").WhenTrigger("Show")
        .Transition("Hide", "Show").WhenTrigger("Show")
        .Transition("Shown", "Shown").WhenTrigger("Show")
        .Transition("Show", "Hide").WhenTrigger("Hide")
        .Transition("Shown", "Hide").WhenTrigger("Hide")
        .Transition("Idle", "Hide").WhenTrigger("Hide")
        .Transition("Hidden", "Hidden").WhenTrigger("Hide")
        .Transition("Show", "Shown").AtEnd()
        .Transition("Hide", "Hidden").AtEnd()
        .Build();
}

AnimatorControllerPtr GlowController(Color a_, Color b_, float period_) {
    // The negated test catches NaN as well as zero and negatives. Without it State would store a
    // duration of 0 and drop the looping.
    if (!(period_ > 0.0f)) {
        LogWarning("Animator: a glow needs a positive period; 2 s is used");
        period_ = 2.0f;
    }
    // PingPong fits both legs into one cycle, so with a period of 2 s the tint reaches b_ after 1
    // s.
    return AnimatorBuilder()
        .State("Glow", period_, true).Tint(a_, b_, Ease::InOut).PingPong()
        .Build();
}
// clang-format on

}  // namespace engine
