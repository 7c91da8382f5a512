/*
 * Runs an Animator at 60 ticks a second and checks the state it reaches and the tint, scale and
 * position it writes. A test hands over a controller, sets bools or triggers and then calls Tick,
 * since parameters take effect in the next update. The tick that enters a timed state shows its
 * start, so a 0.5 second state needs one tick to enter and 30 more to end. A callback logs
 * finished states by name, which tells a completed state from an interrupted one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Animator.h"
#include "engine/render/Tintable.h"
#include "support/EngineFixture.h"

namespace {

using engine::AnimatorBuilder;
using engine::Color;
using engine::Ease;
using engine::GameObject;

// Stands in for anything with a tint. It is never handed to the animator, so a changed m_color
// shows that the animator found it through Tintable.
class Swatch : public engine::Component, public engine::Tintable {
public:
    Color m_color = Color::White();
    Color GetColor() const override { return m_color; }
    void SetColor(Color color_) override { m_color = color_; }
};

class AnimatorTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_object = &Rt().CreateObject("panel");
        m_swatch = m_object->AddComponent<Swatch>();
        m_animator = m_object->AddComponent<engine::Animator>();
        m_animator->m_onStateFinished = [this](const std::string& state_) {
            m_finished.push_back(state_);
        };
    }
    int FinishedCount(const std::string& state_) const {
        int n = 0;
        for (const auto& s : m_finished) {
            n += s == state_ ? 1 : 0;
        }
        return n;
    }

    GameObject* m_object = nullptr;
    Swatch* m_swatch = nullptr;
    engine::Animator* m_animator = nullptr;
    std::vector<std::string> m_finished;
};

TEST_F(AnimatorTest, BoolAndTriggerTransitionsWaitForExitTime) {
    // The animator starts in A, the first state added. AtEnd applies to B to C alone, so the other
    // two transitions fire as soon as their condition holds.
    m_animator->SetController(AnimatorBuilder()
                                  .State("A")
                                  .State("B", 0.5f)
                                  .State("C")
                                  .Transition("A", "B")
                                  .WhenBool("Go", true)
                                  .Transition("B", "C")
                                  .WhenTrigger("Jump")
                                  .AtEnd()
                                  .Transition("C", "A")
                                  .WhenTrigger("Back")
                                  .Build());
    Tick(3);
    EXPECT_EQ(m_animator->CurrentState(), "A");

    m_animator->SetBool("Go", true);
    Tick();
    ASSERT_EQ(m_animator->CurrentState(), "B");

    // Set early, the trigger waits for the end of B (30 ticks).
    m_animator->SetTrigger("Jump");
    Tick(29);
    EXPECT_EQ(m_animator->CurrentState(), "B");
    EXPECT_TRUE(m_animator->IsTriggerSet("Jump"));
    Tick();
    EXPECT_EQ(m_animator->CurrentState(), "C");
    EXPECT_FALSE(m_animator->IsTriggerSet("Jump"));

    // Go has to drop before the return to A: left true, it would carry the animator on from A to B
    // in the same update.
    m_animator->SetBool("Go", false);
    m_animator->SetTrigger("Back");
    m_animator->ResetTrigger("Back");
    Tick();
    EXPECT_EQ(m_animator->CurrentState(), "C");
    m_animator->SetTrigger("Back");
    Tick();
    EXPECT_EQ(m_animator->CurrentState(), "A");
}

TEST_F(AnimatorTest, ATriggerIsConsumedByOneTransitionOnly) {
    // Instant states hop within one Update: a trigger left set would bounce back.
    m_animator->SetController(AnimatorBuilder()
                                  .State("A")
                                  .State("B")
                                  .Transition("A", "B")
                                  .WhenTrigger("Flip")
                                  .Transition("B", "A")
                                  .WhenTrigger("Flip")
                                  .Build());
    Tick();
    m_animator->SetTrigger("Flip");
    Tick(5);
    EXPECT_EQ(m_animator->CurrentState(), "B");
    EXPECT_FALSE(m_animator->IsTriggerSet("Flip"));
}

TEST_F(AnimatorTest, AnAnyStateTransitionDoesNotRestartItsOwnTarget) {
    m_animator->SetController(AnimatorBuilder()
                                  .State("Calm")
                                  .State("Startled", 0.5f)
                                  .Transition("*", "Startled")
                                  .WhenBool("Scared", true)
                                  .Build());
    Tick();
    m_animator->SetBool("Scared", true);
    // Scared stays true, so the any-state condition holds on all these ticks. One tick enters
    // Startled and 15 advance it, 15/30 = 0.5; a restart on each tick would leave the time at 0.
    Tick(16);
    EXPECT_EQ(m_animator->CurrentState(), "Startled");
    EXPECT_NEAR(m_animator->NormalizedTime(), 0.5f, 1e-4f);
}

TEST_F(AnimatorTest, FadeReachesFullAlphaInItsTimeAndReportsOnce) {
    m_swatch->m_color = {0.2f, 0.4f, 0.6f, 1.0f};
    m_animator->SetController(engine::FadeController(0.25f));
    m_animator->SetBool("Fade", false);
    Tick();
    EXPECT_EQ(m_animator->CurrentState(), "Transparent");
    EXPECT_FLOAT_EQ(m_swatch->m_color.a, 0.0f);
    EXPECT_FALSE(m_animator->GetBool("Faded"));

    m_animator->SetBool("Fade", true);
    Tick();  // enters FadeIn at its start
    // A 0.25 second fade is 15 ticks, so this stops at 14/15, one step short of full alpha.
    Tick(14);
    EXPECT_LT(m_swatch->m_color.a, 1.0f);
    EXPECT_GT(m_swatch->m_color.a, 0.9f);
    EXPECT_FALSE(m_animator->GetBool("Faded"));
    // The last step, the move to Opaque and the Faded flag all land in one tick, so code waiting
    // on Faded sees full alpha.
    Tick();
    EXPECT_FLOAT_EQ(m_swatch->m_color.a, 1.0f);
    EXPECT_EQ(m_animator->CurrentState(), "Opaque");
    EXPECT_TRUE(m_animator->GetBool("Faded"));
    Tick(30);
    EXPECT_EQ(FinishedCount("FadeIn"), 1);
    EXPECT_EQ(FinishedCount("FadeOut"), 0);
    // Only the alpha moves; the tint is the object's own.
    EXPECT_FLOAT_EQ(m_swatch->m_color.r, 0.2f);
    EXPECT_FLOAT_EQ(m_swatch->m_color.b, 0.6f);
}

TEST_F(AnimatorTest, ReversingAFadeMidwayStartsFromTheCurrentAlpha) {
    m_animator->SetController(engine::FadeController(0.25f));
    Tick();  // "Fade" unset: rests transparent
    m_animator->SetBool("Fade", true);
    // One tick enters FadeIn and seven advance it, which puts the fade at 7/15.
    Tick(8);
    const float midway = m_swatch->m_color.a;
    ASSERT_GT(midway, 0.2f);
    ASSERT_LT(midway, 0.8f);
    m_animator->SetBool("Fade", false);
    Tick();
    // The fade in took its eighth step, then the fade out set off from there.
    EXPECT_EQ(m_animator->CurrentState(), "FadeOut");
    EXPECT_NEAR(m_swatch->m_color.a, engine::EaseValue(Ease::InOut, 8.0f / 15.0f), 1e-4f);
    // The fade out is over within 15 ticks of setting off. The cut-off FadeIn does not count as
    // finished, so code waiting for its end is not called.
    Tick(15);
    EXPECT_FLOAT_EQ(m_swatch->m_color.a, 0.0f);
    EXPECT_EQ(FinishedCount("FadeIn"), 0);
    EXPECT_EQ(FinishedCount("FadeOut"), 1);
}

TEST_F(AnimatorTest, ScaleAndOffsetTweensFollowTheirEasingOnTheRestPose) {
    struct Case {
        Ease m_ease;
        float m_midFactor;
    };
    // m_midFactor is the scale halfway through the tween from 0.8 to 1.0. Out has covered 0.75 of
    // the way by then, 0.8 + 0.2 * 0.75 = 0.95, while Hold keeps the start value until the state
    // ends.
    const std::vector<Case> cases = {
        {Ease::Linear, 0.9f}, {Ease::Out, 0.95f}, {Ease::InOut, 0.9f}, {Ease::Hold, 0.8f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.m_ease));
        GameObject& o = Rt().CreateObject("pop");
        o.GetTransform().SetLocalScale({2.0f, 2.0f, 1.0f});
        o.GetTransform().SetLocalPosition({3.0f, 4.0f, 0.0f});
        auto* animator = o.AddComponent<engine::Animator>();
        animator->SetController(AnimatorBuilder()
                                    .State("Pop", 0.5f)
                                    .Scale(0.8f, 1.0f, c.m_ease)
                                    .Offset({0.0f, 0.0f}, {0.0f, 1.0f}, c.m_ease)
                                    .Build());
        Tick();
        EXPECT_FLOAT_EQ(o.GetTransform().LocalScale().x, 1.6f);
        Tick(15);
        EXPECT_NEAR(animator->NormalizedTime(), 0.5f, 1e-5f);
        EXPECT_NEAR(o.GetTransform().LocalScale().x, 2.0f * c.m_midFactor, 1e-4f);
        EXPECT_NEAR(o.GetTransform().LocalScale().y, 2.0f * c.m_midFactor, 1e-4f);
        EXPECT_FLOAT_EQ(o.GetTransform().LocalScale().z, 1.0f);
        // Subtracting 0.8 and multiplying by 5 turns the factor back into the eased fraction,
        // which is also the offset, since that runs from 0 to 1. Ease::Out gives 0.15 * 5 = 0.75,
        // so y is 4.75.
        EXPECT_NEAR(o.GetTransform().LocalPosition().y, 4.0f + (c.m_midFactor - 0.8f) * 5.0f,
                    1e-4f);
        // The game moves the object mid-tween: the offset rides on the new place.
        o.GetTransform().SetLocalPosition({3.0f, 10.0f, 0.0f});
        Tick(15);
        EXPECT_FLOAT_EQ(o.GetTransform().LocalScale().x, 2.0f);
        // The position set mid-tween is taken to contain the offset so far, so just the rest is
        // added: for Ease::Out 10 + 1 - 0.75 = 10.25, and for Hold the whole unit, 11.
        EXPECT_NEAR(o.GetTransform().LocalPosition().y,
                    10.0f + 1.0f - (c.m_midFactor - 0.8f) * 5.0f, 1e-4f);
        Rt().DestroyImmediate(o);
    }
}

TEST_F(AnimatorTest, ShowPopsInAndARepeatedTriggerDoesNotReplayLater) {
    m_animator->SetController(engine::ShowController());
    m_animator->SetTrigger("Show");
    Tick();
    EXPECT_EQ(m_animator->CurrentState(), "Show");
    EXPECT_FLOAT_EQ(m_object->GetTransform().LocalScale().x, 0.8f);
    EXPECT_FLOAT_EQ(m_swatch->m_color.a, 0.0f);
    // Triggered again while Show is already playing. If this one were kept, it could fire after
    // Hide and pop the panel back in.
    m_animator->SetTrigger("Show");
    Tick(15);
    EXPECT_EQ(m_animator->CurrentState(), "Shown");
    EXPECT_FLOAT_EQ(m_object->GetTransform().LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(m_swatch->m_color.a, 1.0f);

    m_animator->SetTrigger("Hide");
    Tick(13);
    EXPECT_EQ(m_animator->CurrentState(), "Hidden");
    EXPECT_FLOAT_EQ(m_swatch->m_color.a, 0.0f);
    Tick(5);
    EXPECT_EQ(m_animator->CurrentState(), "Hidden");
}

TEST_F(AnimatorTest, GlowLoopsAndSwappingControllersStartsOverInTheDefaultState) {
    const Color a{0.2f, 0.2f, 0.2f, 1.0f};
    const Color b{1.0f, 0.8f, 0.4f, 1.0f};
    const auto glow = engine::GlowController(a, b, 1.0f);
    m_animator->SetController(glow);
    Tick();
    EXPECT_EQ(m_swatch->m_color, a);
    // The one-second period covers both ways, a to b in 30 ticks and back in 30, and each
    // completed loop reports Glow as finished.
    Tick(30);
    EXPECT_NEAR(m_swatch->m_color.g, b.g, 1e-4f);
    Tick(30);
    EXPECT_NEAR(m_swatch->m_color.g, a.g, 1e-4f);
    EXPECT_EQ(FinishedCount("Glow"), 1);
    Tick(60);
    EXPECT_EQ(FinishedCount("Glow"), 2);

    m_animator->SetController(engine::ShowController());
    Tick();
    EXPECT_EQ(m_animator->CurrentState(), "Idle");
    m_animator->SetTrigger("Show");
    Tick(5);
    EXPECT_EQ(m_animator->CurrentState(), "Show");

    m_animator->SetController(glow);
    Tick(10);
    EXPECT_EQ(m_animator->CurrentState(), "Glow");
    // Handing over the controller already running keeps its place.
    const float before = m_animator->NormalizedTime();
    // A restart would put the next tick back at 0, while carrying on takes the time from 9/60 to
    // 10/60.
    m_animator->SetController(glow);
    Tick();
    EXPECT_GT(m_animator->NormalizedTime(), before);
}

TEST_F(AnimatorTest, TransitionsToUnknownStatesAreDroppedWithAWarning) {
    engine::SetLogCapture(true);
    // Capture is already on because the warning is logged while Build runs, not when the animator
    // would take the transition.
    const auto controller =
        AnimatorBuilder().State("A").Transition("A", "Nowhere").WhenBool("Go", true).Build();
    EXPECT_TRUE(controller->m_transitions.empty());
    EXPECT_NE(engine::CapturedLog().find("Nowhere"), std::string::npos);
    // No controller was set in this test, and Play answers false instead of failing.
    EXPECT_FALSE(m_animator->Play("Missing"));
}

}  // namespace
