#pragma once

#include <string>

namespace lf {

// The player's saved progress, read and written by meaning. Each key's spelling is part of the
// save file players already have, so a key here is never renamed. Everything missing reads as
// 0 or "", which is a new player's progress.
class Progress {
public:
    // The story's levels, 1 to 15; the level after the last one opens endless mode.
    static std::string LevelKey(int level_);
    static bool LevelUnlocked(int level_);
    static void UnlockLevel(int level_);
    // Won at least once (the first win pays more coins).
    static bool LevelWon(int level_);
    static void MarkLevelWon(int level_);
    // Most stars a level was won with, and its fewest launches; 0 before its first win.
    static int StarsOf(int level_);
    static void SetStars(int level_, int stars_);
    static int BestLaunchesOf(int level_);
    static void SetBestLaunches(int level_, int launches_);

    static int Coins();
    static void SetCoins(int coins_);

    // Science articles, by the level that holds them (0 is sold only in the shop).
    static std::string ArticleKey(int article_);
    static bool ArticleFound(int article_);
    static void MarkArticleFound(int article_);

    // How-to-play pages, counted from 1; the count the player starts with.
    static std::string PageKey(int page_);
    static bool PageSeen(int page_);
    static void MarkPageSeen(int page_);
    static int StartingPages();
    static void SetStartingPages(int pages_);
    // The first how-to-play has been shown.
    static bool Welcomed();
    static void MarkWelcomed();

    static constexpr const char* kEndlessKey = "endless";
    static bool EndlessUnlocked();
    static void UnlockEndless();
    // The furthest an endless run got: its year (0 before any) and season.
    static int EndlessYear();
    static int EndlessSeason();
    static void SetEndlessRecord(int year_, int season_);
    // The daily run that counted last: its day ("" before any), year and season reached.
    static std::string DailyDay();
    static int DailyYear();
    static int DailySeason();
    static void SetDailyResult(const std::string& day_, int year_, int season_);

    // The text size the player chose, in percent; 0 before they chose one.
    static int TextSize();
    static void SetTextSize(int percent_);

    static std::string CaribouName();
    static void SetCaribouName(const std::string& name_);
    static constexpr const char* kNameAskedKey = "NameAsked";
    static bool NameAsked();
    static void MarkNameAsked();

    // The player's own levels from the editor, 0 first: a name, a share code and the winning
    // launches of its proof ("" before one).
    static int MadeLevelCount();
    static void SetMadeLevelCount(int count_);
    static std::string MadeLevelName(int index_);
    static std::string MadeLevelCode(int index_);
    static std::string MadeLevelProof(int index_);
    static void SetMadeLevel(int index_, const std::string& name_, const std::string& code_,
                             const std::string& proof_);
    static void ForgetMadeLevel(int index_);

    // The local score table, rank 0 first; HasScores is false before the table was first kept.
    static bool HasScores();
    static std::string ScoreName(int rank_);
    static int Score(int rank_);
    static void SetScore(int rank_, const std::string& name_, int score_);
    // The three letters last entered for a score; HasInitials is false before the first.
    static bool HasInitials();
    static std::string Initial(int place_);
    static void SetInitial(int place_, const std::string& letter_);
};

}  // namespace lf
