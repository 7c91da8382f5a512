#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/EngineStatics.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/PlayerPrefs.h"
#include "support/TempDir.h"

namespace testsupport {

// What the layers above the engine reset around every test as well (the game fixture adds its
// statics here); the engine's own tests have none.
inline std::vector<void (*)()>& ExtraStaticResets() {
    static std::vector<void (*)()> resets;
    return resets;
}

// A fresh runtime, fresh statics and a preference store in a temporary
// folder of its own for every test.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetEngineStatics();
        ResetExtraStatics();
        // Fresh on every SetUp: some tests tear down and set up again within one case.
        m_tempDir.emplace();
        engine::PlayerPrefs::Open(PrefsPath());
        m_runtime = std::make_unique<engine::Runtime>();
        m_runtime->AddAfterTickHook([] { engine::PlayerPrefs::Save(); });
    }

    void TearDown() override {
        m_runtime.reset();
        engine::PlayerPrefs::Close();
        engine::SetLogCapture(false);
        ResetExtraStatics();
        m_tempDir.reset();
    }

    // A folder of the test's own, removed after it.
    std::string TempPath() const { return m_tempDir->Path().string(); }
    std::string PrefsPath() const { return m_tempDir->File("prefs.sqlite"); }
    engine::Runtime& Rt() { return *m_runtime; }
    void Tick(int count_ = 1) {
        for (int i = 0; i < count_; ++i) {
            m_runtime->Tick();
        }
    }

    static void ResetExtraStatics() {
        for (void (*reset)() : ExtraStaticResets()) {
            reset();
        }
    }

    std::optional<TempDir> m_tempDir;
    std::unique_ptr<engine::Runtime> m_runtime;
};

}  // namespace testsupport
