#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/EngineStatics.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/PlayerPrefs.h"
#include "lumenfold/config/Globals.h"
#include "lumenfold/play/GameManager.h"
#include "lumenfold/session/GameStatics.h"
#include "lumenfold/session/LevelSession.h"
#include "scenes/LevelScene.h"

// Any map text builds a board (or is refused) in a real scene, which then plays a few ticks.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data_, size_t size_) {
    static const bool ready = [] {
        engine::SetLogCapture(true);  // a refused map says so; the fuzzer needs no stderr
        return true;
    }();
    (void)ready;
    engine::ResetEngineStatics();
    lf::ResetGameStatics();
    lf::UseFreshPrefs();
    {
        auto runtime = std::make_unique<engine::Runtime>();
        lf::Globals::CurrentLevel = 1;
        lf::GameManager& manager = scenes::BuildLevelScene(*runtime, {.m_bare = true});
        runtime->Tick();
        manager.UseMap(std::string(reinterpret_cast<const char*>(data_), size_));
        manager.Begin();
        for (int i = 0; i < 30; ++i) {
            runtime->Tick();
        }
    }
    engine::PlayerPrefs::Close();
    engine::SetLogCapture(true);
    return 0;
}
