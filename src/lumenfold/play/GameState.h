/*
 * Gives the level's phase and its weather fixed numeric values that the play code compares and
 * switches on.
 */
#pragma once

#include <cstdint>

namespace lf {

enum class GameState : int32_t {
    NOTSTARTED = 0,
    GAME = 1,
    PAUSED = 2,
    LOST = 3,
    WON = 4,
    MARROW = 5
};

enum class Weather : int32_t {
    None = 0,
    Snow = 1,
    Slush = 2,
    Rain = 3,
    Avalanche = 4,
    HeavySnow = 5
};

}  // namespace lf
