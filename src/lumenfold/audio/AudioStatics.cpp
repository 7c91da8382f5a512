/*
 * Clears both manager instance pointers; the manager objects themselves are not destroyed.
 */
#include "lumenfold/audio/AudioStatics.h"

#include "lumenfold/audio/MusicManager.h"
#include "lumenfold/audio/SoundManager.h"

namespace lf {

void ResetAudioStatics() {
    MusicManager::Instance = nullptr;
    SoundManager::Instance = nullptr;
}

}  // namespace lf
