// The play HUD as the game scene builds it: keys, the end panels' buttons.
#include <functional>
#include <string>

#include "engine/render/DrawList.h"
#include "engine/render/WorldPass.h"
#include "engine/ui/UiSystem.h"
#include "lumenfold/play/LevelData.h"
#include "lumenfold/play/ScienceBlock.h"
#include "support/GameSceneFixture.h"

namespace {

using lf::GameState;

class SceneHudTest : public testsupport::GameSceneTest {};

// Escape, gamepad Start, B and Back pause and resume, once a press even with the manager's pause
// button and the HUD's both listening; Return and A are the launch keys of play.
TEST_F(SceneHudTest, ThePauseInputsPauseOnceAndReturnOrADoNot) {
    lf::Globals::CurrentLevel = 1;
    Rt().LoadSceneNow(Rt().SceneIndex("LF_GameScene"));
    Tick();
    // Return reads the chapter and leaves it; the press that begins play does nothing in it.
    for (int i = 0; i < 40 && lf::GameManager::CurrentState() == GameState::NOTSTARTED; ++i) {
        PressKey(engine::Key::Return);
    }
    ASSERT_EQ(lf::GameManager::CurrentState(), GameState::GAME);
    ASSERT_TRUE(TickUntil([] { return Aiming(); }));
    EXPECT_EQ(Manager()->MoveCount(), Manager()->m_moves);
    engine::GameObject* panel = PauseMenu();
    ASSERT_NE(panel, nullptr);

    struct Case {
        const char* m_name;
        std::function<void()> m_press;
    };
    const Case cases[] = {
        {"Escape", [this] { PressKey(engine::Key::Escape); }},
        {"gamepad Start", [this] { PressPad(engine::GamepadButton::Start); }},
        {"gamepad B", [this] { PressPad(engine::GamepadButton::B); }},
        {"gamepad Back", [this] { PressPad(engine::GamepadButton::Back); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_name);
        c.m_press();
        EXPECT_EQ(lf::GameManager::CurrentState(), GameState::PAUSED);
        EXPECT_TRUE(panel->ActiveSelf());
        c.m_press();
        EXPECT_EQ(lf::GameManager::CurrentState(), GameState::GAME);
        EXPECT_FALSE(panel->ActiveSelf());
    }
    // On the pause panel, with nothing highlighted, Return or A plays on and launches nothing.
    for (const bool pad : {false, true}) {
        SCOPED_TRACE(pad ? "gamepad A" : "Return");
        PressKey(engine::Key::Escape);
        ASSERT_EQ(lf::GameManager::CurrentState(), GameState::PAUSED);
        pad ? PressPad(engine::GamepadButton::A) : PressKey(engine::Key::Return);
        EXPECT_EQ(lf::GameManager::CurrentState(), GameState::GAME);
        EXPECT_FALSE(panel->ActiveSelf());
        EXPECT_EQ(Manager()->MoveCount(), Manager()->m_moves);
        EXPECT_TRUE(Aiming());
    }
}

// Every launch key fires the waiting caribou along the aimer and spends a move.
TEST_F(SceneHudTest, SpaceReturnAndGamepadAOrXLaunchAlongTheAimer) {
    struct Case {
        const char* m_name;
        bool m_pad;
        engine::Key m_key;
        engine::GamepadButton m_button;
    };
    const Case cases[] = {
        {"Space", false, engine::Key::Space, {}},
        {"Return", false, engine::Key::Return, {}},
        {"keypad Enter", false, engine::Key::KeypadEnter, {}},
        {"gamepad A", true, {}, engine::GamepadButton::A},
        {"gamepad X", true, {}, engine::GamepadButton::X},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_name);
        LoadLevel(1);
        ASSERT_TRUE(TickUntil([] { return Aiming(); }));
        const engine::Handle<lf::Caribou> caribou = lf::Caribou::FindWaiting();
        c.m_pad ? PressPad(c.m_button) : PressKey(c.m_key);
        ASSERT_NE(caribou.Get(), nullptr);
        EXPECT_TRUE(caribou->m_inPlay);
        EXPECT_EQ(lf::GameManager::CurrentState(), GameState::GAME);
        EXPECT_EQ(Manager()->MoveCount(), Manager()->m_moves - 1);
    }
}

TEST_F(SceneHudTest, WinningTheLastLevelStoresItsUnlockAndRetryOnTheEndingPanelPlaysItAgain) {
    LoadLevel(15);
    ASSERT_TRUE(TickUntil([] { return Aiming(); }));
    lf::GameManager& manager = *Manager();
    for (int i = 0; i < manager.m_grassNeeded; ++i) {
        manager.HitGrass();
    }
    ASSERT_EQ(lf::GameManager::CurrentState(), GameState::WON);
    // The unlock no level button reads.
    EXPECT_EQ(lf::PrefManager::GetInt("level16"), 1);
    Tick(kTicksPerSecond * 2);
    engine::GameObject* ending = HudPart({"EndScreen", "EndingPanel"});
    ASSERT_TRUE(ending->ActiveInHierarchy());
    EXPECT_FALSE(HudPart({"EndScreen", "WinPanel"})->ActiveSelf());
    EXPECT_EQ(End()->m_shownPanel, lf::LevelEndFlow::EndPanel::Ending);

    Press(*HudPart({"EndScreen", "EndingPanel", "Retry"}));
    EXPECT_FALSE(ending->ActiveSelf());
    EXPECT_FALSE(HudPart({"EndScreen"})->ActiveSelf());
    EXPECT_EQ(lf::Globals::CurrentLevel, 15);
    ASSERT_TRUE(TickUntil([] { return Aiming(); }));
    EXPECT_EQ(manager.GrassHits(), 0);
    EXPECT_EQ(manager.MoveCount(), lf::LevelData::LoadLevelInfo(15).m_moves);
    EXPECT_EQ(Hud()->m_moveIcons, manager.MoveCount());
    EXPECT_EQ(Hud()->m_grassIcons, manager.m_grassNeeded);
    EXPECT_TRUE(Hud()->ControlsShown());
}

}  // namespace

namespace {

class ScenePauseTest : public testsupport::GameSceneTest {};

// What the window would draw, as the game's loop builds it.
engine::DrawList Frame() {
    engine::DrawList list;
    engine::EmitWorld(*engine::Runtime::Instance, list);
    engine::EmitUI(*engine::Runtime::Instance, list);
    return list;
}

// A paused level holds still (the science block's glow too), so the window draws it once and
// then skips its frames.
TEST_F(ScenePauseTest, APausedLevelDrawsTheSameFrameTickAfterTick) {
    LoadLevel(1);  // level 1 has a glowing science block
    ASSERT_TRUE(TickUntil([] { return Aiming(); }));
    ASSERT_FALSE(Rt().FindObjectsOfType<lf::ScienceBlock>().empty());
    Press(*HudPart({"TopBar", "Pause"}));
    ASSERT_EQ(lf::GameManager::CurrentState(), lf::GameState::PAUSED);
    Tick(kTicksPerSecond);  // the panel's entrance has played
    const engine::DrawList still = Frame();
    for (int i = 0; i < 2 * kTicksPerSecond; ++i) {
        Tick();
        ASSERT_TRUE(Frame().m_commands == still.m_commands) << "tick " << i << " of the pause";
    }
    // Play moves again: the aimer swings and the glow pulses.
    Press(*Anywhere("PauseMenu", "Resume"));
    ASSERT_EQ(lf::GameManager::CurrentState(), lf::GameState::GAME);
    const engine::DrawList resumed = Frame();
    Tick(10);
    EXPECT_FALSE(Frame().m_commands == resumed.m_commands);
}

}  // namespace
