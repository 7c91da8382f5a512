/*
 * Maps each piece of saved progress to a preference key and passes it to PrefManager, keeping no
 * copy of its own. Numbered families such as levels, articles, scores and made levels append the
 * number to a fixed word, while single values use the word alone. A flag is stored as 1 and reads
 * as 0 when absent, so a new player needs no set-up. Setters overwrite with what they are given:
 * range checks and comparison with an earlier best belong to the caller.
 */
#include "lumenfold/config/Progress.h"

#include "lumenfold/config/PlayOptions.h"
#include "lumenfold/config/PrefManager.h"

namespace lf {
namespace {

// The spellings on disk.
constexpr const char* kLevel = "level";
constexpr const char* kWon = "won";
constexpr const char* kStars = "stars";
// Taken from PlayOptions so that both use one spelling; changing it there would also move this key
// in the saves.
constexpr const char* kBestLaunches = PlayOptions::BestLaunches;
constexpr const char* kMoney = "Money";
constexpr const char* kScience = "science";
constexpr const char* kPage = "HowToPlay";
constexpr const char* kStartingPages = "HowToPlaysUnlocked";
constexpr const char* kFirstTime = "FirstTime";
constexpr const char* kYear = "year";
constexpr const char* kSeason = "season";
constexpr const char* kDailyDay = "DailyDay";
constexpr const char* kDailyYear = "DailyYear";
constexpr const char* kDailySeason = "DailySeason";
constexpr const char* kCaribouName = "CaribouName";
constexpr const char* kTextSize = "TextSize";
constexpr const char* kScore = "HighScore";
constexpr const char* kScoreName = "HighScoreName";
constexpr const char* kInitial = "Initial";
constexpr const char* kMadeCount = "MadeLevels";
constexpr const char* kMadeName = "MadeName";
constexpr const char* kMadeCode = "MadeCode";
constexpr const char* kMadeProof = "MadeProof";

// Joins word and number with no separator or padding: "stars" and 12 give "stars12". A word must
// not end in a digit, or two families could meet on one key.
std::string Numbered(const char* key_, int number_) {
    return std::string(key_) + std::to_string(number_);
}

// Any number but 0 counts as set, and a key never written reads as 0.
bool IsSet(const std::string& key_) {
    return PrefManager::GetInt(key_) != 0;
}

// The first initial has no number; the second and third are "Initial1" and "Initial2".
std::string InitialKey(int place_) {
    return place_ == 0 ? std::string(kInitial) : Numbered(kInitial, place_);
}

}  // namespace

// The bare key, "level3" for level 3. PrefManager adds the app's prefix, so it must not be added
// here.
std::string Progress::LevelKey(int level_) {
    return Numbered(kLevel, level_);
}
bool Progress::LevelUnlocked(int level_) {
    return IsSet(LevelKey(level_));
}
void Progress::UnlockLevel(int level_) {
    PrefManager::SetInt(LevelKey(level_), 1);
}
bool Progress::LevelWon(int level_) {
    return IsSet(Numbered(kWon, level_));
}
// Writes only this flag; the stars and fewest launches have their own keys and are set separately.
void Progress::MarkLevelWon(int level_) {
    PrefManager::SetInt(Numbered(kWon, level_), 1);
}
int Progress::StarsOf(int level_) {
    return PrefManager::GetInt(Numbered(kStars, level_));
}
// Does not compare: after 3 stars, a call with 2 leaves 2, so the caller reads StarsOf first to
// keep the best.
void Progress::SetStars(int level_, int stars_) {
    PrefManager::SetInt(Numbered(kStars, level_), stars_);
}
int Progress::BestLaunchesOf(int level_) {
    return PrefManager::GetInt(Numbered(kBestLaunches, level_));
}
// Fewer is better but 0 means no win yet, so a caller that compares must treat 0 as no record, or
// no count could beat it.
void Progress::SetBestLaunches(int level_, int launches_) {
    PrefManager::SetInt(Numbered(kBestLaunches, level_), launches_);
}

int Progress::Coins() {
    return PrefManager::GetInt(kMoney);
}
// Takes the new total, not an amount to add: going from 30 coins to 45 needs 45.
void Progress::SetCoins(int coins_) {
    PrefManager::SetInt(kMoney, coins_);
}

std::string Progress::ArticleKey(int article_) {
    return Numbered(kScience, article_);
}
bool Progress::ArticleFound(int article_) {
    return IsSet(ArticleKey(article_));
}
void Progress::MarkArticleFound(int article_) {
    PrefManager::SetInt(ArticleKey(article_), 1);
}

std::string Progress::PageKey(int page_) {
    return Numbered(kPage, page_);
}
bool Progress::PageSeen(int page_) {
    return IsSet(PageKey(page_));
}
void Progress::MarkPageSeen(int page_) {
    PrefManager::SetInt(PageKey(page_), 1);
}
int Progress::StartingPages() {
    return PrefManager::GetInt(kStartingPages);
}
void Progress::SetStartingPages(int pages_) {
    PrefManager::SetInt(kStartingPages, pages_);
}
bool Progress::Welcomed() {
    return IsSet(kFirstTime);
}
void Progress::MarkWelcomed() {
    PrefManager::SetInt(kFirstTime, 1);
}

bool Progress::EndlessUnlocked() {
    return IsSet(kEndlessKey);
}
void Progress::UnlockEndless() {
    PrefManager::SetInt(kEndlessKey, 1);
}
int Progress::EndlessYear() {
    return PrefManager::GetInt(kYear);
}
int Progress::EndlessSeason() {
    return PrefManager::GetInt(kSeason);
}
// One record split over two keys, so both are written together; otherwise the year of one run
// could be read with the season of another.
void Progress::SetEndlessRecord(int year_, int season_) {
    PrefManager::SetInt(kYear, year_);
    PrefManager::SetInt(kSeason, season_);
}

std::string Progress::DailyDay() {
    return PrefManager::GetString(kDailyDay);
}
int Progress::DailyYear() {
    return PrefManager::GetInt(kDailyYear);
}
int Progress::DailySeason() {
    return PrefManager::GetInt(kDailySeason);
}
// The three values describe one run and replace the previous one, so no history of days is kept.
void Progress::SetDailyResult(const std::string& day_, int year_, int season_) {
    PrefManager::SetString(kDailyDay, day_);
    PrefManager::SetInt(kDailyYear, year_);
    PrefManager::SetInt(kDailySeason, season_);
}

int Progress::TextSize() {
    return PrefManager::GetInt(kTextSize);
}
void Progress::SetTextSize(int percent_) {
    PrefManager::SetInt(kTextSize, percent_);
}

std::string Progress::CaribouName() {
    return PrefManager::GetString(kCaribouName);
}
void Progress::SetCaribouName(const std::string& name_) {
    PrefManager::SetString(kCaribouName, name_);
}
// Tests for exactly 1, where IsSet takes any number but 0; MarkNameAsked writes 1.
bool Progress::NameAsked() {
    return PrefManager::GetInt(kNameAskedKey) == 1;
}
void Progress::MarkNameAsked() {
    PrefManager::SetInt(kNameAskedKey, 1);
}

// Looks for the key and not its value, so a table whose first name is "" still counts as kept.
// Rank 0 must be written for the table to be noticed.
bool Progress::HasScores() {
    return PrefManager::HasKey(Numbered(kScoreName, 0));
}
std::string Progress::ScoreName(int rank_) {
    return PrefManager::GetString(Numbered(kScoreName, rank_));
}
int Progress::Score(int rank_) {
    return PrefManager::GetInt(Numbered(kScore, rank_));
}
// The rank is part of both keys, so putting a score in the middle means the caller rewrites the
// ranks below it.
void Progress::SetScore(int rank_, const std::string& name_, int score_) {
    PrefManager::SetString(Numbered(kScoreName, rank_), name_);
    PrefManager::SetInt(Numbered(kScore, rank_), score_);
}
// Only the first letter's key is checked, so place 0 has to be among those written.
bool Progress::HasInitials() {
    return PrefManager::HasKey(kInitial);
}
std::string Progress::Initial(int place_) {
    return PrefManager::GetString(InitialKey(place_));
}
void Progress::SetInitial(int place_, const std::string& letter_) {
    PrefManager::SetString(InitialKey(place_), letter_);
}

int Progress::MadeLevelCount() {
    return PrefManager::GetInt(kMadeCount);
}
// Changes no entries. MadeLevels raises the count after writing a new entry and lowers it after
// clearing the last.
void Progress::SetMadeLevelCount(int count_) {
    PrefManager::SetInt(kMadeCount, count_);
}
std::string Progress::MadeLevelName(int index_) {
    return PrefManager::GetString(Numbered(kMadeName, index_));
}
std::string Progress::MadeLevelCode(int index_) {
    return PrefManager::GetString(Numbered(kMadeCode, index_));
}
std::string Progress::MadeLevelProof(int index_) {
    return PrefManager::GetString(Numbered(kMadeProof, index_));
}
// Index 2 is kept as "MadeName2", "MadeCode2" and "MadeProof2". An empty proof is written too, so
// an older proof at this index cannot stay beside a new code.
void Progress::SetMadeLevel(int index_, const std::string& name_, const std::string& code_,
                            const std::string& proof_) {
    PrefManager::SetString(Numbered(kMadeName, index_), name_);
    PrefManager::SetString(Numbered(kMadeCode, index_), code_);
    PrefManager::SetString(Numbered(kMadeProof, index_), proof_);
}
// Clears one entry without moving the later ones or lowering the count; MadeLevels::Delete does
// both around this call.
void Progress::ForgetMadeLevel(int index_) {
    PrefManager::ClearPref(Numbered(kMadeName, index_));
    PrefManager::ClearPref(Numbered(kMadeCode, index_));
    PrefManager::ClearPref(Numbered(kMadeProof, index_));
}

}  // namespace lf
