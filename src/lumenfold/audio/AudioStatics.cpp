/*
 * Nulls the static audio entry points, so a later case cannot reach an earlier one's managers.
 */
#include "lumenfold/audio/AudioStatics.h"

#include "lumenfold/audio/MusicManager.h"
#include "lumenfold/audio/SoundManager.h"
#include "lumenfold/play/PlaySound.h"

namespace lf {

void ResetAudioStatics() {
    MusicManager::Instance = nullptr;
    SoundManager::Instance = nullptr;
    FieldSounds::Play = nullptr;
}

}  // namespace lf
