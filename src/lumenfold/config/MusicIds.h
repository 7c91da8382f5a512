#pragma once

#include "lumenfold/config/Season.h"

namespace lf {

// The game's music tracks; a level record's track is one of these numbers.
enum class MusicId { Menu, LevelSpring, LevelSummer, Win, Lose, LevelWinter, LevelAutumn, Count };

// Each season has its own level track; the story levels' records name the same ones.
inline MusicId SeasonMusic(Season season_) {
    switch (season_) {
        case Season::Spring:
            return MusicId::LevelSpring;
        case Season::Summer:
            return MusicId::LevelSummer;
        case Season::Fall:
            return MusicId::LevelAutumn;
        case Season::Winter:
            return MusicId::LevelWinter;
    }
    return MusicId::LevelSpring;
}

}  // namespace lf
