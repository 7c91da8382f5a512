#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/EngineStatics.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/PlayerPrefs.h"
#include "lumenfold/config/GameStatics.h"

namespace testsupport {

// A fresh runtime, fresh statics and a preference store in a temporary
// folder of its own for every test.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetEngineStatics();
        lf::ResetGameStatics();
        std::string pattern = (std::filesystem::temp_directory_path() / "lumenfold-test-XXXXXX").string();
        m_tempDir = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
        engine::PlayerPrefs::Open(PrefsPath());
        m_runtime = std::make_unique<engine::Runtime>();
        m_runtime->AddAfterTickHook([] { engine::PlayerPrefs::Save(); });
    }

    void TearDown() override {
        m_runtime.reset();
        engine::PlayerPrefs::Close();
        engine::SetLogCapture(false);
        lf::ResetGameStatics();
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

    std::string m_tempDir;
    std::unique_ptr<engine::Runtime> m_runtime;
};

}  // namespace testsupport
