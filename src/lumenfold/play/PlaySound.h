#pragma once

#include "lumenfold/audio/SoundManager.h"

namespace lf {

// Plays a named slot the way every play sound is played; silent when the scene has no
// sound manager (headless runs, tests).
inline void PlayGameSound(SoundManager::Sound SoundManager::*slot_) {
    if (SoundManager::Instance != nullptr) {
        SoundManager::Instance->PlaySound(SoundManager::Instance->*slot_, true, 1.0f);
    }
}

}  // namespace lf
