#pragma once

#include "Protocol.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace scores {

// One connection to the score table; each thread of the server owns its own.
class ScoreStore {
public:
    virtual ~ScoreStore() = default;
    // Stores every post in one transaction; true only once they are durable.
    virtual bool AddScores(std::span<const ScorePost> posts_, std::string& error_) = 0;
    // The best limit_ of a game, best first, equal scores oldest first.
    virtual bool BestScores(std::string_view game_, int limit_, std::vector<ScoreEntry>& out_,
                            std::string& error_) = 0;
};

// "sqlite:FILE" or a "postgresql://..." / "postgres://..." connection URI.
std::unique_ptr<ScoreStore> OpenStore(const std::string& db_, std::string& error_);

// The store named for a log line, without any password a URI may carry.
std::string DescribeStore(const std::string& db_);

std::unique_ptr<ScoreStore> OpenSqliteStore(const std::string& path_, std::string& error_);
std::unique_ptr<ScoreStore> OpenPostgresStore(const std::string& uri_, std::string& error_);

}  // namespace scores
