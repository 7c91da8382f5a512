/*
 * Passes a sound name on to the sound manager, or does nothing without one.
 */
#include "lumenfold/audio/ButtonSFX.h"

#include "lumenfold/audio/SoundManager.h"

namespace lf {

void ButtonSFX::PlaySound(const std::string& sound_) {
    if (SoundManager::Instance != nullptr) {
        SoundManager::Instance->FindSound(sound_);
    }
}

}  // namespace lf
