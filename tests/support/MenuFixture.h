#pragma once

#include <string>

#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "lumenfold/config/Globals.h"
#include "scenes/Scenes.h"
#include "support/GameFixture.h"
#include "support/KeyPress.h"

namespace testsupport {

// The game's scenes as it registers them, with the UI routed each tick, at the reference size.
class MenuTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::ResetUIStatics();
        engine::Screen::SetSize(1080, 1920);
        Rt().AddBeforeTickHook([this] { engine::UpdateUIInput(Rt()); });
        scenes::RegisterAll(Rt());
    }
    void TearDown() override {
        engine::ResetUIStatics();
        EngineTest::TearDown();
    }

    void LoadMenu() {
        Rt().LoadSceneNow(Rt().SceneIndex("LF_MainMenu"));
        Tick();
    }
    void LoadLevel(int level_) {
        lf::Globals::CurrentLevel = level_;
        Rt().LoadSceneNow(Rt().SceneIndex("LF_GameScene"));
        Tick();
    }

    // The object named name_ with an ancestor named parent_ (any, when empty), shown or not.
    engine::GameObject* Find(const std::string& parent_, const std::string& name_) const {
        for (const auto& object : Rt().Objects()) {
            if (!object || object->IsBeingDestroyed() || object->Name() != name_) {
                continue;
            }
            if (parent_.empty()) {
                return object.get();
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
    engine::Button& ButtonOf(const std::string& parent_, const std::string& name_) const {
        engine::GameObject* o = Find(parent_, name_);
        EXPECT_NE(o, nullptr) << parent_ << "/" << name_;
        return *o->GetComponent<engine::Button>();
    }
    // Presses a control as the player does: it has to be shown and usable.
    void Press(const std::string& parent_, const std::string& name_) {
        engine::Button& button = ButtonOf(parent_, name_);
        EXPECT_TRUE(button.IsInteractable()) << parent_ << "/" << name_;
        button.Click();
        Tick();
    }
    // A key pressed and let go as the window would report it, then a tick.
    void PressKey(engine::Key key_) {
        testsupport::QueueKeyPress(key_);
        Tick();
    }
    void PressPad(engine::GamepadButton button_) {
        for (const bool down : {true, false}) {
            testsupport::QueuePadButton(button_, down);
            Tick();
        }
    }
    bool Shown(const std::string& parent_, const std::string& name_) const {
        const engine::GameObject* o = Find(parent_, name_);
        return o != nullptr && o->ActiveInHierarchy();
    }

    engine::Runtime& Rt() const { return *m_runtime; }
};

}  // namespace testsupport
