#pragma once

#include <string>

#include "engine/core/Math.h"

namespace lf {

// Game-wide state that outlives a scene, the preference key names and constants.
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
    static constexpr const char* Money = "Money";
    static constexpr const char* HighScore = "HighScore";
    static constexpr const char* HighScoreName = "HighScoreName";
    static constexpr const char* HighScoreInitial = "Initial";
    static constexpr const char* Season = "season";
    static constexpr const char* Year = "year";

    // Shared with the maker's other apps; this game keeps them but never reads them.
    static constexpr const char* ShowShop = "ShowShop";
    static constexpr const char* SeenCredits = "seencredits";
    static constexpr const char* Summer = "Summer";
    static constexpr const char* HasPlayed = "HasPlayed";
    static constexpr const char* ShopPrompt = "ShopPrompt";
    static constexpr const char* HighScoreUnlock = "highscoreunlock";
    static constexpr const char* Played = "played";
    static constexpr const char* Scientist = "scientist";
    static constexpr const char* Vacuum = "vacuum";
    static constexpr const char* Blizzard = "blizzard";
    static constexpr const char* SolarPanel = "solarpanel";
    static inline bool SummerMode = false;
    static inline bool SillyMode = false;
    static inline bool FirstStart = true;
    static inline bool FirstEpilogue = true;
    static constexpr engine::Color SummerColor{107.0f / 255.0f, 61.0f / 255.0f, 61.0f / 255.0f,
                                               1.0f};
    static constexpr engine::Color WinterColor{41.0f / 255.0f, 239.0f / 255.0f, 255.0f / 255.0f,
                                               1.0f};
    static constexpr int RowLength = 7;
    static constexpr int ScoreThreshold = 10;
    static constexpr float GridSpacing = 0.88f;
    static constexpr float AtmosphereLength = 3000.0f;
    static constexpr float KilometersInAtmosphere = 85.0f;
    static constexpr float Kilometer = AtmosphereLength / KilometersInAtmosphere;
    static constexpr float EndGoal = 50.0f;
    static constexpr const char* Km = " Km";

    // Back to the values of a fresh start (between tests).
    static void ResetStatics();

private:
    static inline bool s_bottomEdgeTaken = false;
    static inline float s_bottomEdge = 0.0f;
};

}  // namespace lf
