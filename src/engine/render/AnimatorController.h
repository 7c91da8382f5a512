#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Hold keeps the start value until the end, then takes the end value.
enum class Ease { Linear, InOut, Out, Hold };
float EaseValue(Ease ease_, float t_);

enum class AnimProperty {
    Color,     // every channel of the tint
    Alpha,     // only the alpha of the tint; the colour stays the object's own
    Scale,     // a factor on the local scale the object rests at
    Position,  // an offset added to the local position the object rests at
};

// One property tweened over its state's normalised time.
struct AnimTrack {
    AnimProperty m_property = AnimProperty::Alpha;
    Ease m_ease = Ease::Linear;
    Color m_fromColor;  // Color and Alpha (alpha in .a)
    Color m_toColor;
    Vec2 m_from;  // Scale and Position
    Vec2 m_to;
    bool m_fromCurrent = false;  // start from the value found on entering the state
    bool m_pingPong = false;     // there and back within one cycle
};

struct AnimCondition {
    enum class Kind { BoolIs, Trigger };
    Kind m_kind = Kind::BoolIs;
    std::string m_parameter;
    bool m_value = true;  // BoolIs only
};

struct AnimTransition {
    int m_from = -1;  // kAnyState: checked in every state but its own target
    int m_to = 0;
    std::vector<AnimCondition> m_conditions;  // all must hold
    bool m_hasExitTime = false;               // only once the state has run its duration
};

struct AnimState {
    std::string m_name;
    float m_duration = 0.0f;  // seconds; 0 ends at once
    bool m_looping = false;
    std::vector<AnimTrack> m_tracks;
    // Bools the animator sets on entering, so the game can read where it rests.
    std::vector<std::pair<std::string, bool>> m_boolsOnEnter;
};

// States and transitions, shared read-only by every animator that uses them.
// Transitions are checked in order; the first whose conditions hold is taken.
struct AnimatorController {
    static constexpr int kAnyState = -1;

    std::vector<AnimState> m_states;
    std::vector<AnimTransition> m_transitions;
    int m_defaultState = 0;

    int FindState(const std::string& name_) const;  // -1 when unknown
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

// Terse controller definitions. Tracks, FromCurrent, PingPong and SetsBool
// apply to the last State; When* and AtEnd to the last Transition. The first
// state is the default unless Default names another.
class AnimatorBuilder {
public:
    AnimatorBuilder& State(std::string name_, float duration_ = 0.0f, bool looping_ = false);
    AnimatorBuilder& Tint(Color from_, Color to_, Ease ease_ = Ease::Linear);
    AnimatorBuilder& Alpha(float from_, float to_, Ease ease_ = Ease::Linear);
    AnimatorBuilder& AlphaTo(float to_, Ease ease_ = Ease::Linear);
    AnimatorBuilder& Scale(float from_, float to_, Ease ease_ = Ease::Linear);
    AnimatorBuilder& Scale(Vec2 from_, Vec2 to_, Ease ease_ = Ease::Linear);
    AnimatorBuilder& Offset(Vec2 from_, Vec2 to_, Ease ease_ = Ease::Linear);
    AnimatorBuilder& FromCurrent();
    AnimatorBuilder& PingPong();
    AnimatorBuilder& SetsBool(std::string name_, bool value_);

    // "*" as from_ means any state.
    AnimatorBuilder& Transition(std::string from_, std::string to_);
    AnimatorBuilder& WhenBool(std::string name_, bool value_);
    AnimatorBuilder& WhenTrigger(std::string name_);
    AnimatorBuilder& AtEnd();

    AnimatorBuilder& Default(std::string name_);
    // Transitions naming unknown states are dropped with a warning.
    AnimatorControllerPtr Build() const;

private:
    struct PendingTransition {
        std::string m_from;
        std::string m_to;
        AnimTransition m_transition;
    };
    AnimTrack* AddTrack(AnimProperty property_, Ease ease_);
    AnimTrack* LastTrack(const char* what_);
    AnimTransition* LastTransition(const char* what_);

    std::vector<AnimState> m_states;
    std::vector<PendingTransition> m_transitions;
    std::string m_default;
};

// "Fade" true fades the alpha in to opaque, false out to transparent, from
// wherever it is. The first update snaps to the rest state "Fade" names.
// "Faded" is set by the animator to where it last came to rest, so it equals
// "Fade" once a fade has settled. States: Entry, Opaque, FadeIn, FadeOut, Transparent.
AnimatorControllerPtr FadeController(float seconds_);
// Trigger "Show" pops in (scale 0.8 to 1, alpha 0 to 1, 0.25 s); trigger
// "Hide" shrinks and fades out (0.2 s). States: Idle, Show, Shown, Hide, Hidden.
AnimatorControllerPtr ShowController();
// Tint eases from a_ to b_ and back once per period_, for ever. State: Glow.
AnimatorControllerPtr GlowController(Color a_, Color b_, float period_);

}  // namespace engine
