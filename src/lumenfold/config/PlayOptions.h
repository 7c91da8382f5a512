#pragma once

#include <string>

namespace lf {

// The player's own choices about how play looks and helps, kept in the preference store. Each
// reads 0 when missing, so a new player gets the guide, the motion and the first hint.
class PlayOptions {
public:
    static constexpr const char* AimGuideOff = "AimGuideOff";
    static constexpr const char* ReducedMotion = "ReducedMotion";
    static constexpr const char* HighContrastOn = "HighContrast";
    static constexpr const char* LaunchHintSeen = "LaunchHintSeen";
    static constexpr const char* OneSwitchOn = "OneSwitch";
    static constexpr const char* ScanSpeedKey = "ScanSpeed";
    static constexpr const char* CaptionsOn = "Captions";
    static constexpr const char* BestLaunches = "bestlaunches";  // followed by the level
    // Stars for a win: three at par or better, two up to this many launches over, else one.
    static constexpr int kTwoStarsOver = 2;

    static bool AimGuideShown();
    static void SetAimGuideShown(bool shown_);
    static bool MotionReduced();
    static void SetMotionReduced(bool reduced_);
    static bool HighContrast();
    static void SetHighContrast(bool on_);
    // The sizes a player can choose for every text, in percent, smallest first.
    static constexpr int kTextSizes[] = {100, 125, 150};
    // The chosen one; until the player chooses, the system's wish rounded down to a choice.
    static int TextSize();
    static void SetTextSize(int percent_);
    // The one after the current, round again after the largest.
    static int NextTextSize();
    // Every screen by one button: a highlight steps through the controls by itself.
    static bool OneSwitch();
    static void SetOneSwitch(bool on_);
    // How fast it steps, as stored (0 normal, 1 slow, 2 fast), and in seconds a step.
    enum class ScanSpeed { Normal = 0, Slow = 1, Fast = 2 };
    static ScanSpeed ScanSpeedOf();
    static void SetScanSpeed(ScanSpeed speed_);
    static float ScanSeconds();
    // Short lines for the sounds that tell what happened in play.
    static bool Captions();
    static void SetCaptions(bool on_);
    static bool LaunchHintDone();
    static void SetLaunchHintDone();

    // Fewest launches a level was won in, 0 before its first win.
    static int BestFor(int level_);
    // Keeps launches_ when it beats the stored best; true when it did (or was the first win).
    static bool RecordWin(int level_, int launches_);

    // From data/levels.toml: the par to beat (0 when unknown) and the season of the lose line
    // ("winter" when unknown).
    static int ParFor(int level_);
    // The level's own line for its win panel; empty when it has none.
    static std::string WinLineOf(int level_);

    // Stars a win in launches_ earns against the level's par; 0 when the level has no par.
    static int StarsFor(int level_, int launches_);
    // Most stars a level was won with, 0 before.
    static int StarsOf(int level_);
    // Keeps stars_ when it beats the stored figure.
    static void RecordStars(int level_, int stars_);
    static std::string SeasonOf(int level_);
};

}  // namespace lf
