#pragma once

#include "ScoreStore.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace scores {

// The first line of a verified run's post; a newer version is refused by name.
inline constexpr std::string_view kRunMagic = "lumenfold-run";
inline constexpr int kRunVersion = 2;
inline constexpr size_t kMaxRunPostBytes = 256 * 1024;
// Runs started late in the day may still be posted this long after it ends.
inline constexpr int64_t kTokenGraceSeconds = 6 * 3600;
inline constexpr int kDailyTableLength = 100;

// "lumenfold-run 2", "token HEX", "initials ABC", then the launch record as the game writes it.
struct RunPost {
    std::string m_token;
    std::string m_initials;
    std::string m_record;
};

// 0 when the post reads; else the status to answer, with a one-line reason in error_.
int ParseRunPost(std::string_view body_, RunPost& post_, std::string& error_);

// The UTC day of a Unix time as YYYY-MM-DD, and back (false for anything else).
std::string DayOf(int64_t unixSeconds_);
bool DayStart(std::string_view day_, int64_t& unixSeconds_);

// 128 random bits in hex.
bool NewRunToken(std::string& token_);

// What a replay by the worker program reached.
struct Verdict {
    int m_status = 0;  // 200 replayed, else the status to answer
    std::string m_reason;
    int m_year = 0;
    int m_rounds = 0;
    std::string m_season;
};

// Replays record_ in a fresh worker process, which is killed past timeoutMs_.
Verdict ReplayInWorker(const std::string& worker_, uint32_t seed_, const std::string& record_,
                       int timeoutMs_);

// Rank, initials, year, season and id per line, tab-separated.
std::string FormatDailyTable(const std::vector<RunEntry>& runs_);

}  // namespace scores
