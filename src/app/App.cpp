#include "app/App.h"

#include <cstdio>
#include <string>

#include "app/Options.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/WebRequest.h"
#include "scenes/Scenes.h"

namespace app {
namespace {
int RunHeadless(const Options& options_) {
    if (options_.m_width > 0) {
        engine::Screen::SetSize(options_.m_width, options_.m_height);
    }
    engine::Runtime runtime;
    runtime.AddBeforeTickHook([] { engine::WebRequest::PollAll(); });
    runtime.AddAfterTickHook([] { engine::PlayerPrefs::Save(); });
    scenes::RegisterAll(runtime);
    runtime.LoadSceneNow(0);
    const int frames = options_.m_frames >= 0 ? options_.m_frames : kDefaultHeadlessFrames;
    for (int i = 0; i < frames; ++i) {
        runtime.Tick();
    }
    return 0;
}
}  // namespace

int Run(int argc_, const char* const* argv_) {
    Options options;
    std::string error;
    if (!ParseOptions(argc_, argv_, options, error)) {
        std::fprintf(stderr, "lumenfold: %s\n%s", error.c_str(), UsageText());
        return 2;
    }
    if (options.m_help) {
        std::fputs(UsageText(), stdout);
        return 0;
    }
    engine::PlayerPrefs::Open(options.m_prefsPath);
    const int status = RunHeadless(options);
    engine::WebRequest::ShutdownAll();
    engine::PlayerPrefs::Close();
    return status;
}

}  // namespace app
