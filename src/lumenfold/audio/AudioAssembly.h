#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"

namespace lf {

class SoundManager;

// The game's clips are synthesised on first use and shared by every later scene.
void FillSoundSlots(SoundManager& manager_);
// Indexed by MusicId, so track numbers match the level records.
std::vector<engine::AudioClipPtr> MakeMusicTracks();

}  // namespace lf
