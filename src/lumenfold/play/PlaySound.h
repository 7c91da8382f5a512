#pragma once

#include <functional>

namespace lf {

// What the field sounds like, by what happened. The rules name the moment; the sound layer
// hooks in and plays it, so the rules need no sound manager.
enum class FieldSound {
    Crunch,
    StoneHit,
    SnowHit,
    IceBreak,
    SlushHit,
    IceHit,
    Avalanche,
    HeavyRain,
    Rain,
    ArticleFound
};

struct FieldSounds {
    // Set by the sound manager when it starts; unset in headless runs and tests, which stay silent.
    static inline std::function<void(FieldSound)> Play;
};

inline void PlayFieldSound(FieldSound sound_) {
    if (FieldSounds::Play) {
        FieldSounds::Play(sound_);
    }
}

}  // namespace lf
