#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace scores {

inline constexpr int kMaxNameCodePoints = 32;
inline constexpr int kBestCount = 10;
inline constexpr size_t kMaxGameLength = 64;

struct ScorePost {
    std::string m_game;
    std::string m_name;
    int32_t m_score = 0;
};

struct ScoreEntry {
    std::string m_name;
    int32_t m_score = 0;
};

enum class Route { NotFound, AddScore, Display, DailyToken, Run, DailyTable };

// Splits an origin-form target "/{game}/addscore.php?..." into its game and query.
// daily.php, run.php and daily-table.php are the verified daily runs.
Route ParseTarget(std::string_view target_, std::string& game_, std::string_view& query_);

// A game segment is one path segment of letters, digits, '.', '_' and '-'.
bool IsValidGame(std::string_view game_);

// The value of one hex digit, either case; -1 for anything else.
int HexValue(char c_);

// Decodes a query value ('+' is a space); false on a broken %-escape.
bool DecodeQueryValue(std::string_view in_, std::string& out_);

// Valid UTF-8, 1 to 32 code points, no control characters.
bool IsValidName(std::string_view name_);
// Invisible or direction-changing characters (a right-to-left override, a zero-width space, a
// byte-order mark): refused in names so that no name can pose as another.
bool IsHiddenCharacter(uint32_t cp_);
bool NameHoldsHiddenCharacter(std::string_view name_);

// A 32-bit signed decimal in its one canonical spelling: no sign but a leading
// minus, no leading zeros, so the digested text is the stored number.
bool ParseScore(std::string_view text_, int32_t& score_);

enum class PostCheck { Ok, Malformed, HiddenCharacter, BadDigest };

// Checks the query of an addscore request against the secret; fills post_ but its game.
PostCheck CheckPost(std::string_view query_, std::string_view secret_, ScorePost& post_);

// One line per entry: name, tab, score, line feed.
std::string FormatTable(const std::vector<ScoreEntry>& entries_);

}  // namespace scores
