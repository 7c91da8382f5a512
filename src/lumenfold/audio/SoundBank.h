#pragma once

#include "engine/audio/AudioClip.h"
#include "lumenfold/config/MusicIds.h"
#include "lumenfold/config/Season.h"

namespace lf {

// The game's sound effects and music, synthesised at start-up (44.1 kHz; effects mono around
// -12 dBFS RMS, music stereo about 6 dB quieter, every peak under -1 dBFS).

// The 24 sound slots, in this order.
enum class SoundId {
    Button,
    Purchase,
    Fail,
    Tick,
    Crunch,
    Woosh,
    Error,
    Fox,
    Squeak,
    Squeak2,
    Balloon,
    Damage,
    Pickup,
    Avalanche,
    Rain,
    HeavyRain,
    StoneHit,
    SnowHit,
    IceHit,
    IceBreak,
    SlushHit,
    Sizzle,
    Churchbell,
    Dingding,
    Count
};

const char* SoundName(SoundId id_);
engine::AudioClipPtr MakeSound(SoundId id_);

// Track numbers are fixed: the game plays 3 on a win and 4 on a loss.

const char* MusicName(MusicId id_);
engine::AudioClipPtr MakeMusic(MusicId id_);
// The lose phrase plays once and dies away; everything else loops seamlessly.
bool MusicLoops(MusicId id_);

}  // namespace lf
