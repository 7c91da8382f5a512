#include "engine/platform/Platform.h"

#include "engine/platform/sdl/HeadlessPlatform.h"
#include "engine/platform/sdl/SdlPlatform.h"

namespace engine {

Platform::~Platform() = default;

std::unique_ptr<Platform> Platform::Create(const PlatformOptions& options_) {
    if (options_.m_headless) {
        return std::make_unique<HeadlessPlatform>(options_);
    }
    return SdlPlatform::Open(options_);
}

}  // namespace engine
