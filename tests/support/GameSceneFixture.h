#pragma once

#include <functional>
#include <initializer_list>
#include <string>

#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "lumenfold/config/PrefManager.h"
#include "lumenfold/menus/SettingsMenu.h"
#include "scenes/Scenes.h"
#include "support/KeyPress.h"
#include "support/PlayFixture.h"
#include "support/WallClock.h"

namespace testsupport {

// The game's own level scene, loaded by name as the level buttons do, with the UI fed by the
// pointer as in the window. The how-to-play pages count as seen.
class GameSceneTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        scenes::RegisterAll(Rt());
        Rt().AddBeforeTickHook([this] { engine::UpdateUIInput(Rt()); });
        lf::PrefManager::SetInt("FirstTime", 1);
        for (int page = 0; page <= 20; ++page) {
            lf::PrefManager::SetInt(std::string("HowToPlay") + std::to_string(page), 1);
        }
    }
    void TearDown() override {
        engine::ResetUIStatics();
        PlayTest::TearDown();
    }

    // Loads the game scene for level_ as a level button does and leaves its chapter screen.
    void LoadLevel(int level_) {
        lf::Globals::CurrentLevel = level_;
        Rt().LoadSceneNow(Rt().SceneIndex("LF_GameScene"));
        Tick();
        LeaveChapter();
    }

    // Taps the chapter screen as a reader does (the first tap shows the passage whole, the
    // next goes on) until the level begins. The tick after it began is the first of play.
    void LeaveChapter() {
        // On the wash above the card, which takes a tap anywhere.
        const engine::Vec2 middle{engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.95f};
        for (int i = 0; i < 40 && lf::GameManager::CurrentState() == lf::GameState::NOTSTARTED;
             ++i) {
            QueuePointer(engine::InputEvent::Type::PointerDown, middle);
            Tick();
            QueuePointer(engine::InputEvent::Type::PointerUp, middle);
            if (lf::GameManager::CurrentState() != lf::GameState::NOTSTARTED) {
                return;  // the release comes with the next tick
            }
            Tick();
        }
        EXPECT_NE(lf::GameManager::CurrentState(), lf::GameState::NOTSTARTED)
            << "the chapter screen never let go";
    }

    lf::GameManager* Manager() const { return lf::GameManager::Instance; }
    lf::HudView* Hud() const {
        engine::GameObject* o = m_runtime->FindByName("GameCanvas");
        return o != nullptr ? o->GetComponent<lf::HudView>() : nullptr;
    }
    lf::LevelEndFlow* End() const { return Manager() != nullptr ? Manager()->LevelEnd() : nullptr; }

    // A caribou waits at the start and the aimer shows: the player may launch.
    static bool Aiming() {
        return lf::GameManager::CurrentState() == lf::GameState::GAME &&
               lf::Caribou::FindWaiting() != nullptr &&
               engine::Runtime::Instance->FindObjectOfType<lf::CaribouAimer>() != nullptr;
    }

    // Ticks until a server on loopback has answered: headless ticks race ahead of the socket, so
    // the wait is in wall time, not ticks.
    bool TickUntilAnswered(const std::function<bool()>& done_) {
        return TickInWallTimeUntil([this] { Tick(); }, done_);
    }

    bool TickUntil(const std::function<bool()>& done_, int maxTicks_ = 60 * kTicksPerSecond) {
        for (int i = 0; i < maxTicks_; ++i) {
            if (done_()) {
                return true;
            }
            Tick();
        }
        return done_();
    }

    // An object of the HUD by its path under the canvas, found even while hidden.
    engine::GameObject* HudPart(std::initializer_list<const char*> path_) const {
        engine::GameObject* canvas = m_runtime->FindByName("GameCanvas");
        engine::Transform* t = canvas != nullptr ? &canvas->GetTransform() : nullptr;
        bool first = true;
        for (const char* name : path_) {
            engine::Transform* next = t != nullptr ? t->Find(name) : nullptr;
            // The bars and the help sit in the field's column of the canvas.
            if (next == nullptr && first && t != nullptr) {
                engine::Transform* field = t->Find("Field");
                next = field != nullptr ? field->Find(name) : nullptr;
            }
            t = next;
            first = false;
        }
        return t != nullptr ? &t->GetGameObject() : nullptr;
    }

    // An object named name_ below one named parent_, anywhere in the scene or the kept menus.
    engine::GameObject* Anywhere(const std::string& parent_, const std::string& name_) const {
        for (const auto& object : m_runtime->Objects()) {
            if (!object || object->IsBeingDestroyed() || object->Name() != name_) {
                continue;
            }
            for (const engine::Transform* t = object->GetTransform().Parent(); t != nullptr;
                 t = t->Parent()) {
                if (t->GetGameObject().Name() == parent_) {
                    return object.get();
                }
            }
        }
        return nullptr;
    }
    // The shared pause panel the HUD's pause button opens.
    engine::GameObject* PauseMenu() const {
        lf::SettingsMenu* menu = lf::SettingsMenu::Instance;
        return menu != nullptr ? menu->m_pauseMenu.Get() : nullptr;
    }

    static void QueuePointer(engine::InputEvent::Type type_, engine::Vec2 screen_) {
        engine::InputEvent e;
        e.m_type = type_;
        e.m_position = screen_;
        engine::Input::Queue(e);
    }

    // A finger down and up on a screen point, one tick each.
    void Tap(engine::Vec2 screen_) {
        QueuePointer(engine::InputEvent::Type::PointerDown, screen_);
        Tick();
        QueuePointer(engine::InputEvent::Type::PointerUp, screen_);
        Tick();
    }

    // Taps the middle of a control as laid out on the screen.
    void Press(engine::GameObject& control_) {
        const engine::Rect r = control_.GetComponent<engine::RectTransform>()->WindowRect();
        const float height = static_cast<float>(engine::Screen::Height());
        Tap({r.x + r.width * 0.5f, height - (r.y + r.height * 0.5f)});
    }

    // Opens the settings, and on them the Accessibility card, by taps; the named row of that
    // card, or null.
    engine::GameObject* AccessRow(const std::string& name_) {
        if (lf::SettingsMenu::Instance == nullptr) {
            return nullptr;
        }
        lf::SettingsMenu::Instance->ActivateSettings();
        Tick();
        if (engine::GameObject* open = Anywhere("Card", "Access")) {
            Press(*open);
            Tick();
        }
        return Anywhere("AccessMenu", name_);
    }

    // Taps the world point the caribou is to fly at, as a player on the field does.
    void TapWorld(engine::Vec2 world_) { Tap(engine::Camera::Main()->WorldToScreenPoint(world_)); }

    // A key or pad button held for one tick, then let go for one.
    void PressKey(engine::Key key_) {
        QueueKey(key_, true);
        Tick();
        QueueKey(key_, false);
        Tick();
    }
    void PressPad(engine::GamepadButton button_) {
        QueuePadButton(button_, true);
        Tick();
        QueuePadButton(button_, false);
        Tick();
    }

    static void QueueKey(engine::Key key_, bool down_) {
        engine::InputEvent e;
        e.m_type = down_ ? engine::InputEvent::Type::KeyDown : engine::InputEvent::Type::KeyUp;
        e.m_key = key_;
        engine::Input::Queue(e);
    }
};

}  // namespace testsupport
