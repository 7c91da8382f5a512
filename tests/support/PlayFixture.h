#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "lumenfold/config/Globals.h"
#include "lumenfold/play/Block.h"
#include "lumenfold/play/Caribou.h"
#include "lumenfold/play/CaribouAimer.h"
#include "lumenfold/play/FieldMarkers.h"
#include "lumenfold/play/GameManager.h"
#include "lumenfold/play/Grass.h"
#include "lumenfold/play/HudView.h"
#include "lumenfold/play/LevelEndFlow.h"
#include "lumenfold/play/PlayStatics.h"
#include "scenes/LevelScene.h"
#include "support/AudioFixture.h"

namespace testsupport {

// A headless level scene with sounds recorded, built from a map text or a level record.
class PlayTest : public testsupport::AudioGameTest {
protected:
    void SetUp() override {
        AudioGameTest::SetUp();
        lf::ResetPlayStatics();
        lf::Globals::CurrentGame = "LF_";
        AddSounds();
    }
    void TearDown() override {
        AudioGameTest::TearDown();
        lf::ResetPlayStatics();
    }

    // The scene of a level; the first tick runs the manager's first frame.
    lf::GameManager& Scene(int level_ = 1) {
        lf::Globals::CurrentLevel = level_;
        const scenes::PlayParts play = scenes::BuildLevelScene(Rt(), {.m_bare = true});
        lf::GameManager& manager = *play.m_manager;
        m_aimer = play.m_aimer;
        Tick();
        return manager;
    }

    // A board from map text with the given counters, started and ready to aim.
    lf::GameManager& Board(const std::string& map_, int moves_ = 3, int grass_ = 1) {
        lf::GameManager& manager = Scene(1);
        manager.UseMap(map_);
        manager.m_moves = moves_;
        manager.m_grassNeeded = grass_;
        manager.Begin();
        return manager;
    }

    lf::Block* BlockAt(int row_, int column_) {
        engine::GameObject* o =
            Rt().FindByName("Brick" + std::to_string(row_) + "," + std::to_string(column_));
        return o != nullptr ? o->GetComponent<lf::Block>() : nullptr;
    }

    lf::Caribou* CurrentCaribou(lf::GameManager& manager_) {
        engine::GameObject* o = manager_.m_cloneCaribou.Get();
        return o != nullptr ? o->GetComponent<lf::Caribou>() : nullptr;
    }

    // Held from the build: hidden between moves, it is not found by a search.
    lf::CaribouAimer& Aimer() { return *m_aimer.Get(); }

    // The caribou launched by the aimer, then let through one tick.
    void Launch() { Aimer().Fire(); }

    int PlayedCount(const std::string& clip_) const {
        int n = 0;
        for (const auto& record : Played()) {
            n += record.m_clip == clip_ ? 1 : 0;
        }
        return n;
    }

    static constexpr int kTicksPerSecond = engine::Time::kTicksPerSecond;
    engine::Handle<lf::CaribouAimer> m_aimer;
};

}  // namespace testsupport
