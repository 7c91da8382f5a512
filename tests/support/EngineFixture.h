#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/EngineStatics.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/PlayerPrefs.h"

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
        std::string pattern =
            (std::filesystem::temp_directory_path() / "lumenfold-test-XXXXXX").string();
        m_tempDir = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
        engine::PlayerPrefs::Open(PrefsPath());
        m_runtime = std::make_unique<engine::Runtime>();
        m_runtime->AddAfterTickHook([] { engine::PlayerPrefs::Save(); });
    }

    void TearDown() override {
        m_runtime.reset();
        engine::PlayerPrefs::Close();
        engine::SetLogCapture(false);
        ResetExtraStatics();
        if (!m_tempDir.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(m_tempDir, ignored);
        }
    }

    std::string PrefsPath() const { return m_tempDir + "/prefs.sqlite"; }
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

    std::string m_tempDir;
    std::unique_ptr<engine::Runtime> m_runtime;
};

}  // namespace testsupport
