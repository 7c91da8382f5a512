#pragma once

namespace lf {

enum class Season { Spring = 0, Summer = 1, Fall = 2, Winter = 3 };
inline constexpr int kSeasonCount = 4;

// The kinds of family member.
enum class FamilyMember { Player = 0, Baby = 1, Mate = 2 };

// The chance of each hard block kind on one endless board; what is left up to 1 is snow.
struct SeasonOdds {
    float m_stoneChance = 0.0f;
    float m_slushChance = 0.0f;
    float m_iceChance = 0.0f;
    float m_crackedChance = 0.0f;
};

}  // namespace lf
