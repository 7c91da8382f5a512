#include "app/App.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "app/Options.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/SdlAudio.h"
#include "engine/platform/WebRequest.h"
#include "engine/render/DrawList.h"
#include "engine/render/WorldPass.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiSystem.h"
#include "scenes/Scenes.h"

namespace app {
namespace {

// Longest stretch of real time one frame may catch up on, so a stall (a
// dragged window, a debugger) does not turn into a burst of ticks.
constexpr double kMaxCatchUpSeconds = 0.25;

class Game {
public:
    Game(const Options& options_, engine::Platform& platform_) : m_options(options_), m_platform(platform_) {
        m_runtime.AddBeforeTickHook([] { engine::WebRequest::PollAll(); });
        m_runtime.AddBeforeTickHook([this] { engine::UpdateUIInput(m_runtime); });
        m_runtime.AddAfterTickHook([] { engine::PlayerPrefs::Save(); });
        engine::InputField::TextInputHook = [this](bool on_) {
            if (on_) {
                m_platform.StartTextInput();
            } else {
                m_platform.StopTextInput();
            }
        };
        scenes::RegisterAll(m_runtime);
        m_runtime.LoadSceneNow(0);
    }

    ~Game() { engine::InputField::TextInputHook = nullptr; }

    int Run() {
        if (m_platform.IsHeadless()) {
            const int frames = m_options.m_frames >= 0 ? m_options.m_frames : kDefaultHeadlessFrames;
            for (int i = 0; i < frames && !engine::Application::QuitRequested(); ++i) {
                m_platform.PumpEvents();
                m_runtime.Tick();
            }
            return Finish();
        }
        double last = m_platform.Seconds();
        double pending = 0.0;
        int ticks = 0;
        while (m_platform.PumpEvents() && !engine::Application::QuitRequested()) {
            const double now = m_platform.Seconds();
            const double elapsed = std::min(now - last, kMaxCatchUpSeconds);
            last = now;
            engine::Time::SetFrameDuration(static_cast<float>(elapsed));
            pending += elapsed;
            while (pending >= engine::Time::kFixedDeltaTime) {
                pending -= engine::Time::kFixedDeltaTime;
                m_runtime.Tick();
                if (m_options.m_frames >= 0 && ++ticks >= m_options.m_frames) {
                    return Finish();
                }
            }
            Draw();
        }
        return 0;
    }

private:
    void Draw() {
        m_list.Clear();
        engine::EmitWorld(m_runtime, m_list);
        engine::EmitUI(m_runtime, m_list);
        m_platform.Render(m_list);
    }

    int Finish() {
        if (m_options.m_screenshotPath.empty()) {
            return 0;
        }
        m_platform.RequestScreenshot();
        Draw();
        return m_platform.SaveScreenshot(m_options.m_screenshotPath) ? 0 : 1;
    }

    const Options& m_options;
    engine::Platform& m_platform;
    engine::Runtime m_runtime;
    engine::DrawList m_list;
};

int RunGame(const Options& options_) {
    engine::PlatformOptions platformOptions;
    platformOptions.m_headless = options_.m_headless;
    platformOptions.m_fullscreen = options_.m_fullscreen;
    if (options_.m_width > 0) {
        platformOptions.m_width = options_.m_width;
        platformOptions.m_height = options_.m_height;
    }
    std::unique_ptr<engine::Platform> platform = engine::Platform::Create(platformOptions);
    if (!platform) {
        std::fprintf(stderr, "lumenfold: no window could be opened here; to run without one: "
                             "lumenfold --headless --frames 600\n");
        return 1;
    }
    std::unique_ptr<engine::SdlAudio> audio;
    if (!platform->IsHeadless()) {
        audio = engine::SdlAudio::Open();
        if (audio) {
            engine::AudioDevice::SetCurrent(audio.get());
        }
    }
    int status = 0;
    {
        Game game(options_, *platform);
        status = game.Run();
    }
    engine::AudioDevice::SetCurrent(nullptr);
    return status;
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
    const int status = RunGame(options);
    engine::WebRequest::ShutdownAll();
    engine::PlayerPrefs::Close();
    return status;
}

}  // namespace app
