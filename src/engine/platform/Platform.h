#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/core/AppIdentity.h"

namespace engine {

struct DrawList;

struct PlatformOptions {
    bool m_headless = false;
    // 0 keeps the backend's default: a 540 x 960 window, or the headless Screen size as it is
    // (1080 x 1920 unless something set it).
    int m_width = 0;
    int m_height = 0;
    bool m_fullscreen = false;
    std::string m_title = std::string(AppTitle());
    // The process ends with this backend: the sound driver is left for the exit to take down,
    // as shutting it waits on the driver's own threads (ALSA's sleeps in 100 ms steps).
    bool m_endsWithProcess = false;
};

// The window and its input, or a display-less stand-in with the same drawing.
class Platform {
public:
    static constexpr int kDefaultWindowWidth = 540;
    static constexpr int kDefaultWindowHeight = 960;

    // Null, after one line on stderr, when no window can open (no display, say).
    static std::unique_ptr<Platform> Create(const PlatformOptions& options_);
    // How many threads rasterise the art a frame needs first: 0 (the default) one per core, up
    // to four; 1 all on the drawing thread.
    static void SetRasterThreads(int threads_);
    // Where those threads keep the art between runs (a window keeps it in the user's cache
    // folder); empty keeps none.
    static void SetArtCacheFolder(const std::string& folder_);
    virtual ~Platform();

    virtual bool IsHeadless() const = 0;
    // Feeds Input, focus changes and the drawable size (Screen); false once the player closed
    // the window.
    virtual bool PumpEvents() = 0;
    // Draws the list and presents it. Headless draws only when a screenshot was asked for.
    virtual void Render(const DrawList& list_) = 0;
    // Keeps the next Render's pixels for SaveScreenshot.
    virtual void RequestScreenshot() = 0;
    // Writes the kept frame as PNG; false, with one line of warning, when it cannot.
    virtual bool SaveScreenshot(const std::string& path_) = 0;
    // Monotonic real time.
    virtual double Seconds() const = 0;
    // While on, typed text arrives as Input Text events (input fields).
    virtual void StartTextInput() = 0;
    virtual void StopTextInput() = 0;
    // The system clipboard's text, UTF-8; empty when it holds none (or there is no system).
    virtual std::string ClipboardText() const { return {}; }
};

// What a program runs on: the platform and the device its sound goes to.
struct Backend {
    std::unique_ptr<Platform> m_platform;  // null when no window could open
    std::unique_ptr<AudioDevice> m_audio;  // null when the sound card could not open
};

// The one place a backend is chosen: SDL's window and sound, or the headless platform with its
// recorder.
Backend OpenBackend(const PlatformOptions& options_);

}  // namespace engine
