/*
 * Chooses between the headless and the SDL backend. OpenBackend creates the platform first, then
 * picks the audio that goes with it; the static setters pass their values on to SdlDrawer.
 */
#include "engine/platform/Platform.h"

#include "engine/platform/headless/HeadlessAudio.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/sdl/SdlAudio.h"
#include "engine/platform/sdl/SdlDrawer.h"
#include "engine/platform/sdl/SdlFrameCapture.h"
#include "engine/platform/sdl/SdlPlatform.h"

namespace engine {

Platform::~Platform() = default;

void Platform::SetRasterThreads(int threads_) {
    SdlDrawer::SetRasterThreads(threads_);
}

void Platform::SetArtCacheFolder(const std::string& folder_) {
    SdlDrawer::SetArtCacheFolder(folder_);
}

std::unique_ptr<Platform> Platform::Create(const PlatformOptions& options_) {
    // The headless platform is handed its frame capture here, so the drawing code is chosen in
    // this one place.
    if (options_.m_headless) {
        // Screenshots are drawn as the window draws them.
        return std::make_unique<HeadlessPlatform>(options_, std::make_unique<SdlFrameCapture>());
    }
    return SdlPlatform::Open(options_);
}

Backend OpenBackend(const PlatformOptions& options_) {
    Backend backend;
    backend.m_platform = Platform::Create(options_);
    // Without a platform no audio is opened, so callers must test m_platform before using the
    // backend.
    if (!backend.m_platform) {
        return backend;
    }
    if (backend.m_platform->IsHeadless()) {
        backend.m_audio = std::make_unique<HeadlessAudio>();
    } else {
        // The first frame never waits for the sound card.
        backend.m_audio = SdlAudio::OpenInBackground(options_.m_endsWithProcess);
    }
    return backend;
}

}  // namespace engine
