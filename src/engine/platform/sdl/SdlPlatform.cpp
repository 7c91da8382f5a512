#include "engine/platform/sdl/SdlPlatform.h"

#include <chrono>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/platform/Application.h"
#include "engine/platform/ArtCache.h"
#include "engine/platform/MainLoop.h"
#include "engine/platform/RendererChoice.h"
#include "engine/platform/sdl/SdlDrawer.h"

namespace engine {
namespace {

// A driver that shows nothing is only fine when asked for by name.
bool VideoDriverIsUsable() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) {
        return false;
    }
    if (SDL_strcasecmp(driver, "offscreen") != 0 && SDL_strcasecmp(driver, "dummy") != 0) {
        return true;
    }
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return asked != nullptr && SDL_strcasecmp(asked, driver) == 0;
}

// True when the renderer draws through OpenGL rasterised on the CPU (llvmpipe and the like):
// there, SDL's own software renderer makes the same picture for less work, as it copies
// pixels straight instead of running shaders over them.
bool OnSoftwareGl(SDL_Renderer* renderer_) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || info.name == nullptr ||
        SDL_strncmp(info.name, "opengl", 6) != 0) {
        return false;
    }
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString != nullptr ? getString(kGlRenderer) : nullptr;
    if (name == nullptr) {
        return false;
    }
    const char* text = reinterpret_cast<const char*>(name);
    return SDL_strstr(text, "llvmpipe") != nullptr || SDL_strstr(text, "softpipe") != nullptr ||
           SDL_strstr(text, "Software Rasterizer") != nullptr;
}

// What the renderer choice is true for: the video driver and the display it drives.
std::string DisplayKey() {
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string key = driver != nullptr ? driver : "";
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = SDL_getenv(variable);
        key += std::string(" ") + variable + '=' + (value != nullptr ? value : "");
    }
    const char* display = SDL_GetDisplayName(0);
    key += std::string(" ") + (display != nullptr ? display : "");
    return key;
}

int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

RendererPtr SoftwareRenderer(SDL_Window* window_) {
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "1");
    // Else SDL shows the software picture through a texture of the first accelerated renderer,
    // the very GL on the CPU this avoids: its context, its driver and a full-window upload a
    // frame.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return RendererPtr(SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE));
}

// The renderer for the window: $LUMENFOLD_RENDERER (or SDL's own $SDL_RENDER_DRIVER) names
// one outright; else the first accelerated one, unless it is OpenGL on the CPU. What that
// turned out to be on this display is remembered, so later starts open it at once.
RendererPtr OpenRenderer(SDL_Window* window_) {
    const char* asked = SDL_getenv("LUMENFOLD_RENDERER");
    if (asked != nullptr && *asked != '\0') {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, asked);
    }
    const bool chosen =
        (asked != nullptr && *asked != '\0') || SDL_getenv("SDL_RENDER_DRIVER") != nullptr;
    const RendererChoice memory(RendererChoice::DefaultPath(), DisplayKey());
    const int64_t now = Now();
    RendererPtr renderer;
    if (!chosen && memory.Read(now) == RendererPick::Software) {
        renderer = SoftwareRenderer(window_);
        if (renderer) {
            return renderer;
        }
    }
    renderer.reset(
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (renderer && !chosen) {
        const bool software = OnSoftwareGl(renderer.get());
        memory.Write(software ? RendererPick::Software : RendererPick::Accelerated, now);
        if (software) {
            renderer.reset();
            renderer = SoftwareRenderer(window_);
        }
    }
    if (!renderer) {
        renderer.reset(SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE));
    }
    return renderer;
}

}  // namespace

std::unique_ptr<Platform> SdlPlatform::Open(const PlatformOptions& options_) {
    // Touches come as finger events, and the mouse should not pretend to be a finger.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        LogWarning(std::string("cannot open a window (") + SDL_GetError() +
                   "); run with --headless to play without one");
        return nullptr;
    }
    // With no display SDL falls back to drivers that draw nowhere; a player would see nothing.
    if (!VideoDriverIsUsable()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        LogWarning(
            "cannot open a window: no display was found; run with --headless to play without one");
        return nullptr;
    }
    std::unique_ptr<SdlPlatform> platform(new SdlPlatform());
    platform->m_controllersReady = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;

    const int width = options_.m_width > 0 ? options_.m_width : kDefaultWindowWidth;
    const int height = options_.m_height > 0 ? options_.m_height : kDefaultWindowHeight;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.m_fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    // A page draws with WebGL and nothing else: its window is made for it at once, not made
    // again by the renderer.
    if (SDL_strcasecmp(SDL_GetCurrentVideoDriver(), "emscripten") == 0) {
        flags |= SDL_WINDOW_OPENGL;
    }
    platform->m_window.reset(SDL_CreateWindow(options_.m_title.c_str(), SDL_WINDOWPOS_CENTERED,
                                              SDL_WINDOWPOS_CENTERED, width, height, flags));
    if (!platform->m_window) {
        LogWarning(std::string("cannot open a window (") + SDL_GetError() +
                   "); run with --headless to play without one");
        return nullptr;
    }
    RendererPtr renderer = OpenRenderer(platform->m_window.get());
    if (!renderer) {
        LogWarning(std::string("cannot draw in the window (") + SDL_GetError() +
                   "); run with --headless to play without one");
        return nullptr;
    }
    platform->m_backend.Attach(std::move(renderer));
    // A window shows the same screens run after run; their art need not be rasterised each time.
    SdlDrawer::SetArtCacheFolder(ArtCache::DefaultFolder());
    platform->m_input = std::make_unique<SdlInput>();
    // Desktop SDL starts with text input on; only an input field should turn it on.
    SDL_StopTextInput();
    platform->UpdateScreenSize();
    Application::SetOpensURLs(true);
    return platform;
}

SdlPlatform::~SdlPlatform() {
    Application::SetOpensURLs(false);
    m_input.reset();
    m_backend.Detach();
    m_window.reset();
    if (m_controllersReady) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlPlatform::UpdateScreenSize() {
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(m_backend.Renderer(), &w, &h) == 0 && w > 0 && h > 0 &&
        (w != Screen::Width() || h != Screen::Height())) {
        Screen::SetSize(w, h);
    }
}

void SdlPlatform::SetFocus(bool focused_) {
    if (focused_ == m_focused) {
        return;
    }
    m_focused = focused_;
    if (Runtime::Instance != nullptr) {
        Runtime::Instance->BroadcastFocus(focused_);
    }
}

bool SdlPlatform::PumpEvents() {
    int windowW = 0;
    int windowH = 0;
    SDL_GetWindowSize(m_window.get(), &windowW, &windowH);
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_QUIT:
                m_closed = true;
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    SetFocus(true);
                } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    SetFocus(false);
                } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    SDL_GetWindowSize(m_window.get(), &windowW, &windowH);
                    UpdateScreenSize();
                } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                           event.window.event == SDL_WINDOWEVENT_RESTORED ||
                           event.window.event == SDL_WINDOWEVENT_SHOWN) {
                    m_backend.InvalidateFrame();
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                SetFocus(false);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                SetFocus(true);
                break;
            default:
                m_input->Handle(event, windowW, windowH, Screen::Width(), Screen::Height());
                break;
        }
    }
    return !m_closed;
}

std::string SdlPlatform::ClipboardText() const {
    return ReadClipboard();
}

double SdlPlatform::Seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
}

void SdlPlatform::Render(const DrawList& list_) {
    UpdateScreenSize();
    const Uint64 now = SDL_GetTicks64();
    if (m_backend.DrawFrame(list_)) {
        SDL_RenderPresent(m_backend.Renderer());
        m_lastPresent = now;
        FrameDrawn(true);
        return;
    }
    FrameDrawn(false);
    if (FramesArePaced()) {
        return;
    }
    // Nothing changed: the shown picture stands, and the loop waits out the frame that a
    // present would have waited for.
    const Uint64 since = now - m_lastPresent;
    if (since < kFrameMilliseconds) {
        SDL_Delay(static_cast<Uint32>(kFrameMilliseconds - since));
    }
    m_lastPresent = SDL_GetTicks64();
}

}  // namespace engine
