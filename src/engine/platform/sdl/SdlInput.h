#pragma once

// Internal to engine/platform: SDL's mouse, touch, keyboard, text and game controller events
// as engine Input events.
#include <string>
#include <unordered_map>

#include "engine/platform/sdl/SdlHandles.h"

namespace engine {

// The clipboard's text, UTF-8; empty when it holds none.
std::string ReadClipboard();

class SdlInput {
public:
    SdlInput() = default;
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;
    ~SdlInput();

    // windowW_/H_ in the window's points, drawW_/H_ in drawable pixels (they differ on
    // high-density screens).
    void Handle(const SDL_Event& event_, int windowW_, int windowH_, int drawW_, int drawH_);

private:
    void OpenController(int deviceIndex_);
    void CloseController(SDL_JoystickID instance_);

    std::unordered_map<SDL_JoystickID, SDL_GameController*> m_controllers;
    SDL_FingerID m_finger = 0;  // the one finger that acts as the pointer
    bool m_fingerDown = false;
};

}  // namespace engine
