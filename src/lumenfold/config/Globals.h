#pragma once

#include <string>

namespace lf {

// Game-wide state that outlives a scene, and constants. Save keys live in Progress.
class Globals {
public:
    // Prefix of every preference key and of the scene names; empty until a GameSet selects the app.
    static inline std::string CurrentGame;
    static inline int CurrentLevel = 0;
    static inline int CurrentScore = 0;
    static inline int StartingHowToPlays = 0;

    static constexpr int ScoreCount = 10;
    static constexpr int MaxHeight = 15;
    static constexpr int StartYear = 1999;
    static constexpr int HowToPlayCount = 6;
    // Screen height / 8 in whole pixels, taken the first time it is asked for.
    static float BottomEdge();

    // Back to the values of a fresh start (between tests).
    static void ResetStatics();

private:
    static inline bool s_bottomEdgeTaken = false;
    static inline float s_bottomEdge = 0.0f;
};

}  // namespace lf
