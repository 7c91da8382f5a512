// Replays one daily run's launch record with the game's own rules and says how far it got.
// The score server starts one per post: the game keeps statics, and a crash or a run that never
// ends must cost only this process.
//
//   lumenfold-verify --seed N [--max-ticks N] < record
//
// Answers one line on stdout, and exits 0 only for "ok":
//   ok YEAR ROUNDS SEASON    the replay ended where the record did
//   seed                     the record is not an endless run of that seed
//   malformed REASON         the record does not parse
//   refused REASON           the record does not replay, or never ends
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <string>

#include "lumenfold/replay/LaunchRecord.h"
#include "lumenfold/session/LaunchSources.h"
#include "lumenfold/session/LevelSession.h"
#include "scenes/Scenes.h"

namespace {

constexpr size_t kMaxRecordBytes = 256 * 1024;
constexpr int kTicksAfterLastLaunch = 120 * 60;

int Answer(const std::string& line_, int status_) {
    std::fputs((line_ + "\n").c_str(), stdout);
    std::fflush(stdout);
    return status_;
}

// "endless: reached LABEL YEAR, ..." as the driver sums a run up.
bool ReadReached(const std::string& summary_, std::string& season_, int& year_) {
    const std::string lead = "endless: reached ";
    if (summary_.rfind(lead, 0) != 0) {
        return false;
    }
    const size_t comma = summary_.find(',', lead.size());
    const size_t space = summary_.rfind(' ', comma);
    if (comma == std::string::npos || space == std::string::npos || space < lead.size()) {
        return false;
    }
    season_ = summary_.substr(lead.size(), space - lead.size());
    year_ = std::atoi(summary_.substr(space + 1, comma - space - 1).c_str());
    return !season_.empty() && year_ > 0;
}

}  // namespace

int main(int argc, char** argv) {
    long seed = -1;
    int maxTicks = lf::kEndlessMaxPlayTicks;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--seed") {
            seed = std::strtol(argv[i + 1], nullptr, 10);
        } else if (arg == "--max-ticks") {
            maxTicks = std::atoi(argv[i + 1]);
        }
    }
    if (seed < 0 || maxTicks <= 0) {
        std::fputs("usage: lumenfold-verify --seed N [--max-ticks N] < record\n", stderr);
        return 64;
    }
    // Memory for a replay is small; a record that makes it grow is cut off, not the machine.
    const rlimit memory{1ul << 31, 1ul << 31};
    setrlimit(RLIMIT_AS, &memory);

    std::string text;
    text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    if (text.size() > kMaxRecordBytes) {
        return Answer("malformed the record is too large", 1);
    }
    lf::LaunchRecord record;
    std::string error;
    if (!lf::ParseRecord(text, record, error)) {
        return Answer("malformed " + error, 1);
    }
    if (!record.m_endless || record.m_seed != static_cast<uint32_t>(seed) || record.m_rounds != 0) {
        return Answer("seed", 1);
    }
    if (record.m_launches.empty()) {
        return Answer("refused the record holds no launch", 1);
    }
    lf::HeadlessSetup setup;
    setup.m_endless = true;
    setup.m_seed = record.m_seed;
    setup.m_screenWidth = record.m_screenWidth;
    setup.m_screenHeight = record.m_screenHeight;
    // A run ends soon after its last launch; waiting out the whole cap would let one record hold
    // a worker for minutes.
    const int lastTick = record.m_launches.back().m_tick;
    setup.m_maxPlayTicks = std::min(maxTicks, lastTick + kTicksAfterLastLaunch);
    lf::ReplaySource source(record.m_launches);
    const lf::PlayResult result = lf::PlayHeadless(setup, source, scenes::RegisterAll);
    if (!result.m_error.empty()) {
        return Answer("refused " + result.m_error, 1);
    }
    if (result.m_failed) {
        return Answer("refused a launch does not fit the run", 1);
    }
    if (result.m_didNotEnd || !result.m_ended) {
        return Answer("refused the run never ends", 1);
    }
    if (result.m_unusedLaunches > 0) {
        return Answer("refused the run ended with " + std::to_string(result.m_unusedLaunches) +
                          " launches left",
                      1);
    }
    std::string season;
    int year = 0;
    if (!ReadReached(result.m_summary, season, year)) {
        return Answer("refused the run's end cannot be read", 1);
    }
    return Answer(
        "ok " + std::to_string(year) + " " + std::to_string(result.m_roundsWon) + " " + season, 0);
}
