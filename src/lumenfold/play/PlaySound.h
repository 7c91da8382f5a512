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
    // Set by the play screen's caption strip, which shows the sound as words when asked to.
    static inline std::function<void(FieldSound)> Caption;
};

inline void PlayFieldSound(FieldSound sound_) {
    if (FieldSounds::Play) {
        FieldSounds::Play(sound_);
    }
    if (FieldSounds::Caption) {
        FieldSounds::Caption(sound_);
    }
}

}  // namespace lf
