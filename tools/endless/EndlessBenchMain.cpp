// lumenfold-endless-bench: how far endless runs get with and without aiming, over many seeds,
// headless. The figures to tune data/endless.toml against.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "lumenfold/session/LaunchSources.h"
#include "lumenfold/session/LevelSession.h"
#include "lumenfold/solve/Search.h"
#include "lumenfold/solve/WorkerPool.h"
#include "scenes/Scenes.h"

namespace {

// Measures how many seasons bots reach in endless runs and prints one table row per bot. The
// command line sets the seeds, the round cap and the worker count, and every pairing of a bot with
// a seed becomes one numbered job for the forked workers. A job plays its run through
// SeasonsReached and answers with text, which main reads back by the same numbering and hands to
// PrintRow a bot at a time. The optional search comes last, seed by seed, and shares only the row
// format.
constexpr const char* kUsage =
    "usage: lumenfold-endless-bench [--seeds N] [--first S] [--rounds R] [--search-rounds R]\n"
    "                               [--workers P]\n"
    "  plays N endless runs (seeds S to S+N-1) with a bot that always fires one way and with\n"
    "  the autoplay bot that aims, and prints the seasons each reached (mean, median, range);\n"
    "  --search-rounds adds the launch search of lumenfold-solve, up to R rounds a seed\n";

// The fixed directions tried, degrees from straight down: a player who never aims.
constexpr float kFixedAngles[] = {-40.0f, -20.0f, 0.0f, 20.0f, 40.0f};
// A narrow search (directions tried a move, boards kept), quick enough for a hundred seeds.
constexpr int kSearchFan = 13;
constexpr int kSearchBeam = 2;
// Given to each seed's search afresh, not shared out among the seeds.
constexpr double kSearchSeconds = 120.0;

// Seasons reached: the one the run was lost in counts.
int SeasonsReached(lf::LaunchSource& source_, uint32_t seed_, int rounds_) {
    lf::HeadlessSetup setup;
    setup.m_endless = true;
    setup.m_seed = seed_;
    setup.m_rounds = rounds_;
    setup.m_maxPlayTicks = lf::kEndlessMaxPlayTicks;
    const lf::PlayResult r = lf::PlayHeadless(setup, source_, scenes::RegisterAll);
    // -1 can't be mistaken for a result, since a run that played counts at least one season; main
    // stops on it.
    if (!r.m_error.empty()) {
        return -1;
    }
    // With a cap of 200, 7 rounds won gives 8, while 199 and 200 won both give 200.
    return r.m_roundsWon + (r.m_roundsWon < rounds_ ? 1 : 0);
}

// Takes its own copy to sort. The list must not be empty, as the mean divides by its size and the
// range reads both ends; --seeds has a minimum of 1 for that.
void PrintRow(const char* name_, std::vector<int> seasons_, int cap_) {
    std::sort(seasons_.begin(), seasons_.end());
    const size_t n = seasons_.size();
    // The 0.0 start makes the sum a double, so the division keeps its fraction.
    const double mean = std::accumulate(seasons_.begin(), seasons_.end(), 0.0) / n;
    // An even count averages the middle two: 3, 5, 8, 10 gives 6.5.
    const double median =
        n % 2 == 1 ? seasons_[n / 2] : (seasons_[n / 2 - 1] + seasons_[n / 2]) / 2.0;
    // Includes runs lost in the very last season, which reach the cap too.
    const long capped = std::count(seasons_.begin(), seasons_.end(), cap_);
    std::printf("%-16s %7.1f %7.1f %5d %5d %7ld\n", name_, mean, median, seasons_.front(),
                seasons_.back(), capped);
}

// Accepts only text that is a number to its last character, so "12x" and "" fail. out_ keeps its
// old value on failure.
bool ParseInt(const char* text_, long min_, long max_, long& out_) {
    char* end = nullptr;
    const long v = std::strtol(text_, &end, 10);
    if (end == text_ || *end != '\0' || v < min_ || v > max_) {
        return false;
    }
    out_ = v;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    engine::SetLogName("lumenfold-endless-bench");
    long seeds = 100;
    long first = 0;
    long rounds = 200;
    const long cores = sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf gives -1 when the count is unknown, hence the fallback to one worker.
    long workers = cores > 0 ? cores : 1;
    // Zero means no search; the flag itself accepts only 1 and up.
    long searchRounds = 0;
    struct Option {
        std::string_view m_name;
        long m_min;
        long m_max;
        long* m_value;
    };
    const Option flags[] = {
        {"--seeds", 1, 100000, &seeds},  {"--first", 0, 2147483647, &first},
        {"--rounds", 1, 10000, &rounds}, {"--search-rounds", 1, 10000, &searchRounds},
        {"--workers", 1, 256, &workers},
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const Option* option = nullptr;
        for (const Option& o : flags) {
            if (arg == o.m_name) {
                option = &o;
            }
        }
        // The order matters: the option and the following argument must exist before ParseInt uses
        // them.
        if (option == nullptr || i + 1 >= argc ||
            !ParseInt(argv[i + 1], option->m_min, option->m_max, *option->m_value)) {
            engine::LogFormatted("bad or unknown argument \"%s\"", argv[i]);
            std::fputs(kUsage, stderr);
            return 2;
        }
        // Steps over the value just read.
        ++i;
    }
    const int bots = static_cast<int>(std::size(kFixedAngles)) + 1;
    const int jobs = bots * static_cast<int>(seeds);
    // Job j: bot j / seeds on seed first + j % seeds; the last bot aims.
    const std::vector<std::string> answers = lf::solve::RunForked(
        jobs, static_cast<int>(workers), lf::solve::NowSeconds() + 86400.0, [&](int j_) {
            // With 100 seeds from 0, job 250 is bot 2 (straight down) on seed 50.
            const int bot = j_ / static_cast<int>(seeds);
            const auto seed = static_cast<uint32_t>(first + j_ % seeds);
            int reached = 0;
            if (bot < bots - 1) {
                lf::FixedAimSource source(kFixedAngles[bot]);
                reached = SeasonsReached(source, seed, static_cast<int>(rounds));
            } else {
                lf::AutoplaySource source;
                reached = SeasonsReached(source, seed, static_cast<int>(rounds));
            }
            return std::to_string(reached);
        });
    std::printf("seasons reached over %ld seeds from %ld (at most %ld)\n", seeds, first, rounds);
    std::printf("%-16s %7s %7s %5s %5s %7s\n", "bot", "mean", "median", "min", "max", "at cap");
    for (int bot = 0; bot < bots; ++bot) {
        std::vector<int> seasons;
        for (long s = 0; s < seeds; ++s) {
            // Undoes the job numbering: bot 2 and s 50 lead back to answer 250.
            const std::string& a = answers[static_cast<size_t>(bot * seeds + s)];
            // One failed run ends the program before its bot's row, so no mean is taken over fewer
            // seeds than the heading states.
            if (a.empty() || a == "-1") {
                engine::LogFormatted("seed %ld: the run did not play", first + s);
                return 1;
            }
            seasons.push_back(std::atoi(a.c_str()));
        }
        char name[32];
        if (bot < bots - 1) {
            std::snprintf(name, sizeof name, "fixed %+.0f deg",
                          static_cast<double>(kFixedAngles[bot]));
        } else {
            std::snprintf(name, sizeof name, "aiming bot");
        }
        PrintRow(name, seasons, static_cast<int>(rounds));
    }
    if (searchRounds == 0) {
        return 0;
    }
    // The search forks its own workers, so the seeds go one after another.
    lf::solve::SearchOptions options;
    options.m_endless = true;
    options.m_registerScenes = scenes::RegisterAll;
    options.m_rounds = static_cast<int>(searchRounds);
    options.m_fan = kSearchFan;
    options.m_beam = kSearchBeam;
    options.m_seconds = kSearchSeconds;
    options.m_workers = static_cast<int>(workers);
    std::vector<int> seasons;
    for (long s = 0; s < seeds; ++s) {
        options.m_seed = static_cast<uint32_t>(first + s);
        const lf::solve::SearchResult found = lf::solve::Search(options);
        // Counts as SeasonsReached does: a best of 4 rounds without a win gives 5.
        seasons.push_back(found.m_bestRounds + (found.m_won ? 0 : 1));
    }
    char name[32];
    std::snprintf(name, sizeof name, "search (%d runs)", kSearchFan * kSearchBeam);
    std::printf("the search, at most %ld rounds:\n", searchRounds);
    // The cap here is the search's own, so this row compares directly with those above only when
    // both limits match.
    PrintRow(name, seasons, static_cast<int>(searchRounds));
    return 0;
}
