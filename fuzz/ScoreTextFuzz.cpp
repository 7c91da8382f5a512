#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"
#include "lumenfold/scores/HighScoreManager.h"

// Whatever a score server answers, the world table reads what it can and never more than ten rows.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data_, size_t size_) {
    // Never torn down: the engine's own statics may go first at exit.
    static engine::Runtime& runtime = *new engine::Runtime();
    static lf::HighScoreManager& manager = []() -> lf::HighScoreManager& {
        auto& m = *runtime.CreateObject("HighScoreManager").AddComponent<lf::HighScoreManager>();
        m.m_scoreNumber = runtime.CreateObject("ranks").AddComponent<engine::Text>();
        m.m_localName = runtime.CreateObject("names").AddComponent<engine::Text>();
        m.m_localScore = runtime.CreateObject("scores").AddComponent<engine::Text>();
        return m;
    }();
    manager.ShowGlobalHighScores(std::string(reinterpret_cast<const char*>(data_), size_));
    const std::string& names = manager.m_localName->GetText();
    if (std::count(names.begin(), names.end(), '\n') > 10) {
        __builtin_trap();
    }
    return 0;
}
