#pragma once

#include "Protocol.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace scores {

// A verified daily run: what its replay reached, and the record it was replayed from.
struct RunEntry {
    int64_t m_id = 0;
    std::string m_game;
    std::string m_day;  // YYYY-MM-DD
    std::string m_initials;
    int m_year = 0;
    int m_rounds = 0;
    std::string m_season;
    std::string m_record;
};

enum class TokenClaim { Claimed, Unknown, Used, Expired, Failed };

// One connection to the score table; each thread of the server owns its own.
class ScoreStore {
public:
    virtual ~ScoreStore() = default;
    // Stores every post in one transaction; true only once they are durable.
    virtual bool AddScores(std::span<const ScorePost> posts_, std::string& error_) = 0;
    // The best limit_ of a game, best first, equal scores oldest first.
    virtual bool BestScores(std::string_view game_, int limit_, std::vector<ScoreEntry>& out_,
                            std::string& error_) = 0;

    // A run token of game_ for day_, good until expires_ (Unix seconds); tokens long expired are
    // dropped.
    virtual bool AddRunToken(const std::string& token_, const std::string& game_,
                             const std::string& day_, int64_t expires_, int64_t now_,
                             std::string& error_) = 0;
    // Marks the token used, once (a token of another game is Unknown), in one statement: servers
    // sharing a database agree on who won.
    virtual TokenClaim ClaimRunToken(const std::string& token_, const std::string& game_,
                                     int64_t now_, std::string& day_, std::string& error_) = 0;
    // Gives a claimed token back when its run could not be looked at (no worker, no store).
    virtual bool ReleaseRunToken(const std::string& token_, std::string& error_) = 0;
    // Stores a replayed run; sets its id.
    virtual bool AddRun(RunEntry& run_, const std::string& token_, std::string& error_) = 0;
    // The day's best limit_ runs, furthest first (rounds won), equal ones oldest first, no record.
    virtual bool DailyRuns(const std::string& game_, const std::string& day_, int limit_,
                           std::vector<RunEntry>& out_, std::string& error_) = 0;
    virtual bool FindRun(int64_t id_, RunEntry& run_, bool& found_, std::string& error_) = 0;
};

// "sqlite:FILE" or a "postgresql://..." / "postgres://..." connection URI.
std::unique_ptr<ScoreStore> OpenStore(const std::string& db_, std::string& error_);

// The store named for a log line, without any password a URI may carry.
std::string DescribeStore(const std::string& db_);

std::unique_ptr<ScoreStore> OpenSqliteStore(const std::string& path_, std::string& error_);
std::unique_ptr<ScoreStore> OpenPostgresStore(const std::string& uri_, std::string& error_);

}  // namespace scores
