#pragma once

#include <string>

namespace lf {

// Game-wide state that outlives a scene, and constants. The key names here are spelled for
// Progress, which reads and writes them; code outside it names them only until it uses Progress.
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

    static constexpr const char* LevelPref = "level";
    static constexpr const char* SciencePref = "science";
    static constexpr const char* HowToPlayPref = "HowToPlay";
    static constexpr const char* HowToPlaysUnlocked = "HowToPlaysUnlocked";
    static constexpr const char* FirstTime = "FirstTime";
    static constexpr const char* HighScore = "HighScore";
    static constexpr const char* HighScoreName = "HighScoreName";
    static constexpr const char* Season = "season";
    static constexpr const char* Year = "year";

    // Back to the values of a fresh start (between tests).
    static void ResetStatics();

private:
    static inline bool s_bottomEdgeTaken = false;
    static inline float s_bottomEdge = 0.0f;
};

}  // namespace lf
