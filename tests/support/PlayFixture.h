#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "lumenfold/config/Globals.h"
#include "lumenfold/play/Ball.h"
#include "lumenfold/play/BallAimer.h"
#include "lumenfold/play/Brick.h"
#include "lumenfold/play/FieldMarkers.h"
#include "lumenfold/play/Grass.h"
#include "lumenfold/play/LF_GameCanvas.h"
#include "lumenfold/play/LF_GameManager.h"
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
    lf::LF_GameManager& Scene(int level_ = 1) {
        lf::Globals::CurrentLevel = level_;
        const scenes::PlayParts play = scenes::BuildLevelScene(Rt(), {.m_bare = true});
        lf::LF_GameManager& manager = *play.m_manager;
        m_aimer = play.m_aimer;
        Tick();
        return manager;
    }

    // A board from map text with the given counters, started and ready to aim.
    lf::LF_GameManager& Board(const std::string& map_, int moves_ = 3, int grass_ = 1) {
        lf::LF_GameManager& manager = Scene(1);
        manager.UseMap(map_);
        manager.m_moves = moves_;
        manager.m_grassNeeded = grass_;
        manager.Begin();
        return manager;
    }

    lf::Brick* BrickAt(int row_, int column_) {
        engine::GameObject* o =
            Rt().FindByName("Brick" + std::to_string(row_) + "," + std::to_string(column_));
        return o != nullptr ? o->GetComponent<lf::Brick>() : nullptr;
    }

    lf::Ball* CurrentBall(lf::LF_GameManager& manager_) {
        engine::GameObject* o = manager_.m_cloneBall.Get();
        return o != nullptr ? o->GetComponent<lf::Ball>() : nullptr;
    }

    // Held from the build: hidden between moves, it is not found by a search.
    lf::BallAimer& Aimer() { return *m_aimer.Get(); }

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
    engine::Handle<lf::BallAimer> m_aimer;
};

}  // namespace testsupport
