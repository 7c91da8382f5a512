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

bool SystemShowMessage(const std::string& title_, const std::string& text_, std::string& error_) {
    // With video started the box comes from the display the game would use; without it SDL
    // tries helper programs that may not be installed.
    const bool video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    const bool shown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title_.c_str(),
                                                text_.c_str(), nullptr) == 0;
    if (!shown) {
        error_ = SDL_GetError();
    }
    if (video) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    return shown;
}

bool SystemSetClipboard(const std::string& text_, std::string& error_) {
    if (SDL_SetClipboardText(text_.c_str()) != 0) {
        error_ = SDL_GetError();
        return false;
    }
    return true;
}

}  // namespace engine
