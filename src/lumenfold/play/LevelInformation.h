#pragma once

#include <string>

namespace lf {

// One level's board text and the numbers that drive its play. Shared, read-only data.
class LevelInformation {
public:
    LevelInformation(std::string level_, bool allowRain_, bool startRain_, bool slushRain_,
                     int seed_, int grassNeeded_, int moves_, int rain_, float rainChance_,
                     int howToPlayUnlock_, int track_)
        : m_level(std::move(level_)),
          m_allowRain(allowRain_),
          m_startRain(startRain_),
          m_slushRain(slushRain_),
          m_seed(seed_),
          m_grassNeeded(grassNeeded_),
          m_moves(moves_),
          m_rain(rain_),
          m_rainChance(rainChance_),
          m_howToPlayUnlock(howToPlayUnlock_),
          m_track(track_) {}

    std::string m_level;  // rows joined by "\n", top row first, grass row last
    bool m_allowRain;
    bool m_startRain;
    bool m_slushRain;
    int m_seed;  // 0: none; otherwise the seed of the level's random draws
    int m_grassNeeded;
    int m_moves;
    int m_rain;
    float m_rainChance;
    int m_howToPlayUnlock;
    int m_track;
};

}  // namespace lf
