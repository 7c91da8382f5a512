// lumenfold-solve: searches launch sequences that win a story level, headless.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "lumenfold/replay/LaunchRecord.h"
#include "lumenfold/session/LaunchSources.h"
#include "lumenfold/session/LevelSession.h"
#include "lumenfold/share/ShareCode.h"
#include "lumenfold/solve/Search.h"
#include "scenes/Scenes.h"

namespace {

// Printed on stderr after an argument error, except when --code gets a share code that cannot be
// read: that logs its own reason.
constexpr const char* kUsage =
    "usage: lumenfold-solve --level N | --code CODE | --endless --rounds N [--seed S] [--seconds "
    "S] "
    "[--out FILE] [--fan K] [--beam W] [--workers P] [--proof N]\n"
    "  (--code: the level of a share code, under the story level whose looks it borrows)\n"
    "  searches launch directions move by move and writes a winning sequence in the form\n"
    "  lumenfold --replay reads (stdout unless --out), or prints \"no win found\";\n"
    "  then tries every shorter sequence (at most N simulations, 0 for none) and says\n"
    "  on stderr whether the win's launch count, the par, is proven or the best found\n";

// Takes the text only if strtod uses all of it, so "12x" and an empty string both fail. The range
// test is written as a negated "inside" check so that NaN, which compares false with everything,
// is refused too. out_ is written only on success.
bool ParseNumber(const char* text_, double min_, double max_, double& out_) {
    char* end = nullptr;
    const double v = std::strtod(text_, &end);
    if (end == text_ || *end != '\0' || !(v >= min_ && v <= max_)) {
        return false;
    }
    out_ = v;
    return true;
}

}  // namespace

// Parses the arguments, searches, then plays the found launches once more before writing them.
// Exit codes: 0 for a win written, 1 for no win or a failed write, 2 for bad arguments, 3 for a
// win that does not replay.
int main(int argc, char** argv) {
    engine::SetLogName("lumenfold-solve");
    lf::solve::SearchOptions options;
    // 0 stands for "no level chosen"; --level starts at 1, so the checks after the loop can tell
    // the two apart.
    options.m_level = 0;
    options.m_registerScenes = scenes::RegisterAll;
    // sysconf gives -1 when it cannot tell, hence the fallback to one worker. --workers replaces
    // this value.
    const long cores = sysconf(_SC_NPROCESSORS_ONLN);
    options.m_workers = cores > 0 ? static_cast<int>(cores) : 1;
    std::string outPath;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        double v = 0.0;
        // Steps i onto the value even when the value is then refused. So "--fan 500" falls through
        // to the last branch, which names "500", while a --fan with nothing after it is named
        // itself.
        auto number = [&](double min_, double max_) {
            return i + 1 < argc && ParseNumber(argv[++i], min_, max_, v);
        };
        // The comparison with the cast refuses fractions: 2.5 becomes 2 and no longer matches.
        // --fan, --beam and --workers lack this test and cut 2.5 down to 2.
        if (arg == "--level" && number(1, lf::kStoryLevels) && v == static_cast<int>(v)) {
            options.m_level = static_cast<int>(v);
        } else if (arg == "--code" && i + 1 < argc) {
            const lf::ShareCodeRead read = lf::ReadShareCode(argv[++i]);
            if (!read.m_shared.has_value()) {
                engine::LogWarning("--code: that is not a level the game can play: " +
                                   read.m_error);
                return 2;
            }
            options.m_level = read.m_shared->m_look;
            options.m_instead = read.m_shared->m_level;
        } else if (arg == "--seconds" && number(1, 86400)) {
            options.m_seconds = v;
        } else if (arg == "--fan" && number(1, 181)) {
            options.m_fan = static_cast<int>(v);
        } else if (arg == "--beam" && number(1, 1000)) {
            options.m_beam = static_cast<int>(v);
        } else if (arg == "--workers" && number(1, 256)) {
            options.m_workers = static_cast<int>(v);
        } else if (arg == "--proof" && number(0, 1.0e9) && v == static_cast<int>(v)) {
            // The upper limit of 1e9 fits an int, so the cast is well defined. 0 is allowed here
            // because it turns the proof off.
            options.m_proofSimulations = static_cast<int>(v);
        } else if (arg == "--endless") {
            options.m_endless = true;
        } else if (arg == "--seed" && number(0, 2147483647) && v == static_cast<int>(v)) {
            options.m_seed = static_cast<uint32_t>(v);
        } else if (arg == "--rounds" && number(1, 10000) && v == static_cast<int>(v)) {
            options.m_rounds = static_cast<int>(v);
        } else if (arg == "--out" && i + 1 < argc && argv[i + 1][0] != '\0') {
            // An empty path is refused because an empty outPath later means stdout.
            outPath = argv[++i];
        } else {
            engine::LogFormatted("bad or unknown argument \"%s\"", argv[i]);
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    // --rounds accepts nothing below 1, so 0 rounds can only mean that none were given.
    if (options.m_endless && (options.m_level != 0 || options.m_rounds == 0)) {
        engine::LogWarning("--endless takes --rounds N (and no --level)");
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (options.m_level == 0 && !options.m_endless) {
        engine::LogFormatted("--level N (1 to %d) is needed", lf::kStoryLevels);
        std::fputs(kUsage, stderr);
        return 2;
    }

    const lf::solve::SearchResult found = lf::solve::Search(options);
    // These are launches whose play did not come to an end, unrelated to --endless.
    for (const std::string& moves : found.m_endlessMoves) {
        engine::LogFormatted("level %d: a move never ended after angles %s", options.m_level,
                             moves.c_str());
    }
    engine::LogFormatted("level %d: %d simulations, %d decision points, %.1f s%s", options.m_level,
                         found.m_simulations, found.m_depth, found.m_seconds,
                         found.m_outOfTime ? " (out of time)" : "");
    if (options.m_endless) {
        // The figure a difficulty table wants: how far the search got on this seed.
        std::printf("endless search: seed %u, %d rounds won at best\n", options.m_seed,
                    found.m_bestRounds);
    }
    if (!found.m_won) {
        std::printf("no win found\n");
        return 1;
    }
    // An endless run has no par to report; its figure is the rounds won, printed above.
    if (!options.m_endless) {
        engine::LogFormatted("level %d: par %d, %s", options.m_level, found.m_par,
                             found.m_proven ? "proven" : "best found");
    }
    // A copy, since found is const and the record still needs its screen size.
    lf::LaunchRecord record = found.m_record;
    record.m_screenWidth = engine::Screen::kDefaultWidth;
    record.m_screenHeight = engine::Screen::kDefaultHeight;
    // What --replay will see: the same launches on a fresh scene.
    lf::ReplaySource replay(record.m_launches);
    const lf::PlayResult check =
        lf::PlayHeadless(lf::solve::PlaySetup(options), replay, scenes::RegisterAll);
    engine::LogWarning(check.m_summary);
    // Stops before any output, so a sequence that fails its replay is never written.
    if (!check.m_won) {
        engine::LogWarning("the win did not replay; the play is not deterministic");
        return 3;
    }
    if (outPath.empty()) {
        std::fputs(lf::FormatRecord(record).c_str(), stdout);
        return 0;
    }
    std::string error;
    if (!lf::WriteRecordFile(outPath, record, error)) {
        engine::LogWarning(error);
        return 1;
    }
    return 0;
}
