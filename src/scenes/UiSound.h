#pragma once

#include "lumenfold/audio/SoundManager.h"

namespace scenes {

// Plays one of the kept sound manager's slots, if there is a sound manager.
inline void PlayUiSound(lf::SoundManager::Sound lf::SoundManager::*slot_) {
    if (lf::SoundManager* sounds = lf::SoundManager::Instance) {
        sounds->PlaySound(sounds->*slot_, true, 1.0f);
    }
}

}  // namespace scenes
