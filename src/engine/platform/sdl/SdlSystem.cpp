#include "engine/platform/sdl/SdlSystem.h"

#include <SDL.h>

namespace engine {

const char* SystemPlatformName() {
    return SDL_GetPlatform();
}

bool SystemOpenURL(const std::string& url_, std::string& error_) {
    if (SDL_OpenURL(url_.c_str()) != 0) {
        error_ = SDL_GetError();
        return false;
    }
    return true;
}

}  // namespace engine
