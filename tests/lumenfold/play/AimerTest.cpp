/*
 * Checks the swinging aimer and the launch it gives: how far it turns, when it stands still, what
 * a launch costs, and when a flight may be hurried. Each test sets up a small board and reads the
 * aimer, the caribou, the move count or the speed. Launches come from a direct Fire, from the
 * Launch helper or from a queued input event, which needs a Tick to act.
 */
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "support/PlayFixture.h"

namespace {

class AimerTest : public testsupport::PlayTest {};

TEST_F(AimerTest, SwingsWithinTheArcAndFlipsAtEachEnd) {
    Board("0\nx");
    lf::CaribouAimer& aimer = Aimer();
    // The turn of a single tick. The aimer may pass 60 degrees by this much before it flips, and
    // it must come at least this close to it.
    const float oneTick = aimer.m_rotateSpeed * engine::Time::DeltaTime();
    float lowest = 0.0f, highest = 0.0f;
    int flips = 0;
    bool left = aimer.m_left;
    for (int i = 0; i < 6 * kTicksPerSecond; ++i) {
        Tick();
        const float degrees = aimer.GetTransform().EulerZ();
        lowest = std::min(lowest, degrees);
        highest = std::max(highest, degrees);
        flips += aimer.m_left != left ? 1 : 0;
        left = aimer.m_left;
    }
    EXPECT_GE(flips, 3);
    EXPECT_GT(highest, 60.0f - oneTick);
    EXPECT_LT(highest, 60.0f + oneTick + 1e-3f);
    EXPECT_LT(lowest, -60.0f + oneTick);
    EXPECT_GT(lowest, -60.0f - oneTick - 1e-3f);
}

TEST_F(AimerTest, StandsStillOutsidePlayAndSwingsOnAfter) {
    Board("0\nx");
    lf::CaribouAimer& aimer = Aimer();
    Tick(10);
    const float held = aimer.GetTransform().EulerZ();
    lf::GameManager::Instance->SetPaused(true);
    Tick(10);
    // Exact equality holds because a paused aimer is not turned at all.
    EXPECT_EQ(aimer.GetTransform().EulerZ(), held);
    lf::GameManager::Instance->SetPaused(false);
    Tick();
    EXPECT_NE(aimer.GetTransform().EulerZ(), held);
}

TEST_F(AimerTest, FireLaunchesOnceAndOnlyWhileShown) {
    lf::GameManager& manager = Board("0\nx", 3);
    lf::Caribou& caribou = *CurrentCaribou(manager);
    lf::CaribouAimer& aimer = Aimer();
    aimer.GetGameObject().SetActive(false);
    // Fire itself has to refuse while the aimer is hidden, so the caribou stays and all 3 moves
    // are left.
    aimer.Fire();
    EXPECT_FALSE(caribou.m_inPlay);
    EXPECT_EQ(manager.MoveCount(), 3);

    aimer.GetGameObject().SetActive(true);
    aimer.Fire();
    EXPECT_TRUE(caribou.m_inPlay);
    EXPECT_EQ(manager.MoveCount(), 2);
    EXPECT_FALSE(aimer.GetGameObject().ActiveSelf());

    // The launch hid the aimer. It is shown again by hand so that only the flying caribou can stop
    // this Fire, not the rule tested above.
    aimer.GetGameObject().SetActive(true);
    aimer.Fire();  // already flying
    EXPECT_EQ(manager.MoveCount(), 2);
}

}  // namespace

namespace {

TEST_F(AimerTest, SpaceAndTheGamepadLaunchAlongTheAimer) {
    for (const bool pad : {false, true}) {
        SCOPED_TRACE(pad ? "gamepad X" : "Space");
        // Gives each pass a new board with 3 moves. The framework calls SetUp before the test body
        // and TearDown after it, so the calls stay paired.
        TearDown();
        SetUp();
        lf::GameManager& manager = Board("0\nx", 3);
        lf::Caribou& caribou = *CurrentCaribou(manager);
        engine::InputEvent press;
        press.m_type =
            pad ? engine::InputEvent::Type::GamepadDown : engine::InputEvent::Type::KeyDown;
        press.m_key = engine::Key::Space;
        press.m_button = engine::GamepadButton::X;
        engine::Input::Queue(press);
        Tick();
        EXPECT_TRUE(caribou.m_inPlay);
        EXPECT_EQ(manager.MoveCount(), 2);
    }
}

}  // namespace

#include "lumenfold/play/FastForward.h"

namespace {

TEST_F(AimerTest, FastForwardHurriesOnlyAFlyingCaribou) {
    struct Case {
        const char* m_name;
        engine::InputEvent::Type m_press;
        bool m_launch;
        double m_speed;
    };
    // Speeding up needs both a flight and a held input. The last two cases each take one of these
    // away; a pointer move holds nothing, even with the key field set to F.
    const Case cases[] = {
        {"F while flying", engine::InputEvent::Type::KeyDown, true, lf::FastForward::kSpeed},
        {"right mouse while flying", engine::InputEvent::Type::SecondaryDown, true,
         lf::FastForward::kSpeed},
        {"F while waiting", engine::InputEvent::Type::KeyDown, false, 1.0},
        {"nothing held while flying", engine::InputEvent::Type::PointerMove, true, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_name);
        TearDown();
        SetUp();
        Board("0\n0\nx", 3);
        if (c.m_launch) {
            Launch();
        }
        engine::InputEvent press;
        press.m_type = c.m_press;
        press.m_key = engine::Key::F;
        engine::Input::Queue(press);
        Tick();
        EXPECT_EQ(lf::FastForward::Speed(), c.m_speed);
    }
}

}  // namespace
