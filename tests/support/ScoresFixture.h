#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/WebRequest.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "lumenfold/scores/HSController.h"
#include "lumenfold/scores/HighScoreManager.h"
#include "scenes/SceneBasics.h"
#include "support/GameFixture.h"
#include "support/WallClock.h"

namespace testsupport {

// A scene with the game's score manager, built the way every scene of the game
// builds it, and the web client polled on each tick as the app does.
class ScoresTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Rt().AddBeforeTickHook([] { engine::WebRequest::PollAll(); });
        Rt().RegisterScene("LF_Scores", [this] { scenes::AddSceneBasics(Rt(), 1, true); });
    }
    void TearDown() override {
        engine::WebRequest::ShutdownAll();
        EngineTest::TearDown();
    }

    lf::HighScoreManager& LoadManager() {
        Rt().LoadSceneNow(0);
        Tick();
        return *lf::HighScoreManager::Instance;
    }

    // The manager's object or one below it, by name (first found, depth first).
    static engine::GameObject* FindUnder(engine::GameObject& root_, const std::string& name_) {
        if (root_.Name() == name_) {
            return &root_;
        }
        for (engine::Transform* child : root_.GetTransform().Children()) {
            if (engine::GameObject* found = FindUnder(child->GetGameObject(), name_)) {
                return found;
            }
        }
        return nullptr;
    }

    // Presses the scene's own button of that name below the manager.
    void Press(const std::string& name_) {
        engine::GameObject* o = FindUnder(lf::HighScoreManager::Instance->GetGameObject(), name_);
        ASSERT_NE(o, nullptr) << name_;
        engine::Button* button = o->GetComponent<engine::Button>();
        ASSERT_NE(button, nullptr) << name_;
        button->Click();
    }

    // Ticks until done_ holds, at most a few seconds of wall time.
    bool TickUntil(const std::function<bool()>& done_) {
        return TickInWallTimeUntil([this] { Tick(); }, done_);
    }

    static std::string TextOf(const engine::Handle<engine::Text>& text_) {
        return text_ ? text_->GetText() : std::string("<missing>");
    }
};

}  // namespace testsupport
