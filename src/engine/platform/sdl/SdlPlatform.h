/*
 * Runs the game in an SDL window. PumpEvents hands mouse, touch, key and controller events to the
 * input and turns false once the window is closed. Render presents only when the backend drew a
 * frame and may otherwise sleep out the rest of it. The destructor lets go of input, backend and
 * window in that order, before SDL's subsystems quit.
 */
#pragma once

// Internal to engine/platform: the real window.
#include <chrono>
#include <memory>

#include "engine/platform/Platform.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "engine/platform/sdl/SdlInput.h"

namespace engine {

class SdlPlatform final : public Platform {
public:
    // Null, after one warning line, when SDL cannot open a window.
    static std::unique_ptr<Platform> Open(const PlatformOptions& options_);
    ~SdlPlatform() override;

    bool IsHeadless() const override { return false; }
    bool PumpEvents() override;
    void Render(const DrawList& list_) override;
    void RequestScreenshot() override { m_backend.RequestScreenshot(); }
    bool SaveScreenshot(const std::string& path_) override {
        return m_backend.SaveScreenshot(path_);
    }
    double Seconds() const override;
    void StartTextInput() override { SDL_StartTextInput(); }
    void StopTextInput() override { SDL_StopTextInput(); }
    std::string ClipboardText() const override;

private:
    SdlPlatform() : m_start(std::chrono::steady_clock::now()) {}
    void UpdateScreenSize();
    void SetFocus(bool focused_);

    SdlBackend m_backend;
    WindowPtr m_window;
    std::unique_ptr<SdlInput> m_input;
    bool m_controllersReady = false;
    // SetFocus ignores a value equal to this one, so a first focus-gained event broadcasts
    // nothing.
    bool m_focused = true;
    static constexpr Uint64 kFrameMilliseconds = 16;
    Uint64 m_lastPresent = 0;
    bool m_closed = false;
    std::chrono::steady_clock::time_point m_start;
};

}  // namespace engine
