/*
 * Turns the command line into an Options and holds the help text. ParseOptions works in two
 * stages: its loop stores each option as it comes, checking single values through ParseInt and
 * ParseSize, and the checks after the loop turn away combinations that cannot be had together.
 * Those checks wait for the end so that the order of the options on the line does not matter. They
 * tell what was given from fields that have left their defaults in Options, or from a flag such as
 * m_seedGiven, so a changed default changes these checks too.
 */
#include "app/Options.h"

#include <charconv>
#include <cstring>
#include <string_view>

#include "lumenfold/config/SceneNames.h"
#include "lumenfold/endless/DailyRun.h"
#include "lumenfold/play/LevelData.h"

namespace app {
namespace {
// Reads the whole text as a decimal number from min_ to max_, both included. out_ is written only
// on success, so a refused value leaves what the caller had.
bool ParseInt(std::string_view text_, int min_, int max_, int& out_) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text_.data(), text_.data() + text_.size(), value);
    // from_chars stops at the first character it cannot use and still reports success, so the end
    // is compared as well: "12x" stops after 12 and is refused. Empty text, a leading space or a
    // plus sign fail at once, and a number too large for int comes back as an error instead of
    // wrapping round. "-1" does read and is then left to the range.
    if (ec != std::errc() || end != text_.data() + text_.size() || value < min_ || value > max_) {
        return false;
    }
    out_ = value;
    return true;
}

// Splits at the first small x: "540x960" gives 540 and 960, while "540x960x2" fails because
// "960x2" is not a whole number. Each side must be from 64 to 16384. The width is stored before
// the height is read, so w_ may already hold a new value when this returns false.
bool ParseSize(std::string_view text_, int& w_, int& h_) {
    const size_t x = text_.find('x');
    return x != std::string_view::npos && ParseInt(text_.substr(0, x), 64, 16384, w_) &&
           ParseInt(text_.substr(x + 1), 64, 16384, h_);
}
}  // namespace

// Returns a string literal, which lives as long as the program and must not be freed. The text is
// kept by hand: a range or default changed elsewhere has to be changed here too, such as the level
// range, which the parser takes from kStoryLevelCount, or the 600 ticks of kDefaultHeadlessFrames.
const char* UsageText() {
    return "usage: lumenfold [options]\n"
           "  --headless          run without a window or sound device\n"
           "  --frames N          run N ticks of 1/60 s, then exit (headless default 600)\n"
           "  --prefs FILE        keep saved progress in FILE instead of the user's data folder\n"
           "  --size WxH          window size in pixels (default 540x960)\n"
           "  --fullscreen        start in fullscreen\n"
           "  --screenshot FILE   with --frames, write a PNG of the frame after the last tick (in "
           "every\n"
           "                      mode; headless --autoplay and --replay: the frame play stopped "
           "on)\n"
           "  --level N           start story level N (1 to 15) directly, through its chapter "
           "screen\n"
           "  --play-code CODE    play the level of a share code (docs/levels.md), straight "
           "into play;\n"
           "                      with --autoplay as --level does; nothing of its play is saved\n"
           "  --skip-story        with --level, go straight into play past the chapter screen\n"
           "                      (and pages not seen yet, which wait for the next chapter)\n"
           "  --autoplay          with --level, let a simple bot play the level to its end and "
           "print\n"
           "                      \"level N: won|lost|did not end, K launches, G grass, hash H\"\n"
           "                      (\"did not end\": cut off by --frames, exit status 3)\n"
           "  --endless           start endless mode directly; with --autoplay the bot plays a run "
           "and\n"
           "                      prints \"endless: reached SEASON YEAR, R rounds, family F, hash "
           "H\"\n"
           "  --seed S            with --endless, the run's seed (0 to 2147483647, default 0)\n"
           "  --daily YYYY-MM-DD  the daily run of that day (UTC): an endless run with the day's "
           "seed\n"
           "  --rounds N          with --endless, stop after N won rounds (default: until one is "
           "lost)\n"
           "  --record FILE       write every launch of the play (tick and aim) to FILE\n"
           "  --replay FILE       play back the launches of FILE (its level) to the same end\n"
           "  --watch-run RUN     fetch a posted daily run (its address, or its number on the "
           "score\n"
           "                      server) and play it back as --replay does; nothing is saved\n"
           "                      (--autoplay, --record and --replay start from a fresh store in "
           "memory)\n"
           "  --input-script FILE play the taps, keys, text and gamepad buttons of FILE, tick by\n"
           "                      tick, and write its screenshots (see the README)\n"
           "  --version           print the version and the commit it was built from\n"
           "  --scores            open the high-score table\n"
           "  --new-score N       open the high-score initials entry for score N (a year)\n"
           "  --name-entry        open the screen that names the family's caribou\n"
           "  --editor            open the level editor\n"
           "  --shop              open the menu on the shop\n"
           "  --article N         open science article N (0 to 15) in the article display\n"
           "  --score-server URL  the online score server (absolute http(s) address ending in "
           "\"/\"),\n"
           "                      over server in $XDG_CONFIG_HOME/lumenfold/scores.toml\n"
           "  --score-secret-file FILE  the file holding the score server's 13-character secret;\n"
           "                      without one the daily runs are posted and the world\n"
           "                      table's scores are not\n"
           "  --prefers-calm-motion  the system asks for calm motion: the game keeps decorative\n"
           "                      things still until the player chooses (the web page passes it\n"
           "                      when the browser prefers reduced motion)\n"
           "  --prefers-text-size PERCENT  the system's text size (100 is the usual): the game\n"
           "                      sets its texts at the nearest of its sizes not above it until\n"
           "                      the player chooses (the web page passes the browser's)\n"
           "  --help              show this text\n";
}

// Writes on top of what options_ holds, so the caller passes one that still has its defaults. Each
// return of false sets error_ first and may leave options_ partly filled; success leaves error_
// alone. When an option that takes a value is repeated, the last value stands.
bool ParseOptions(int argc_, const char* const* argv_, Options& options_, std::string& error_) {
    // Starts at 1, as argv_[0] is by convention the program's own name.
    for (int i = 1; i < argc_; ++i) {
        const std::string_view arg = argv_[i];
        // Takes the next argument as this option's value and moves i past it; without that step
        // the loop would go on to read the value as an option. The argument is taken as it stands,
        // so "--prefs --headless" names a file called --headless.
        auto value = [&](std::string_view& out_) {
            if (i + 1 >= argc_) {
                error_ = std::string(arg) + " needs a value";
                return false;
            }
            out_ = argv_[++i];
            return true;
        };
        // Two options that start in different scenes cannot both be had.
        auto startIn = [&](const std::string& scene_, std::string_view option_) {
            // Asking for the same scene twice is fine: "--scores --new-score 2003" passes because
            // both want the score table, and m_startOption then names the later of the two.
            if (!options_.m_startScene.empty() && options_.m_startScene != scene_) {
                error_ = options_.m_startOption + " and " + std::string(option_) +
                         " both choose where to start; give one";
                return false;
            }
            options_.m_startScene = scene_;
            options_.m_startOption = std::string(option_);
            return true;
        };
        std::string_view v;
        if (arg == "--help" || arg == "-h") {
            // Only sets the flag. The rest of the line is still read and checked, and showing the
            // text is left to the caller.
            options_.m_help = true;
        } else if (arg == "--version") {
            options_.m_version = true;
        } else if (arg == "--headless") {
            options_.m_headless = true;
        } else if (arg == "--fullscreen") {
            options_.m_fullscreen = true;
        } else if (arg == "--frames") {
            if (!value(v)) {
                return false;
            }
            // 0 is accepted, since it is the default of -1 that stands for no --frames.
            if (!ParseInt(v, 0, 100000000, options_.m_frames)) {
                error_ = "--frames takes a whole number of ticks, not \"" + std::string(v) + "\"";
                return false;
            }
        } else if (arg == "--prefs") {
            if (!value(v)) {
                return false;
            }
            if (v.empty()) {
                error_ = "--prefs needs a file name";
                return false;
            }
            options_.m_prefsPath = std::string(v);
        } else if (arg == "--size") {
            if (!value(v)) {
                return false;
            }
            if (!ParseSize(v, options_.m_width, options_.m_height)) {
                error_ = "--size takes WIDTHxHEIGHT in pixels, such as 540x960, not \"" +
                         std::string(v) + "\"";
                return false;
            }
        } else if (arg == "--screenshot") {
            if (!value(v)) {
                return false;
            }
            // To the checks after the loop an empty path means that no --screenshot was given, so
            // an empty name has to be caught here. --record, --replay and --watch-run are guarded
            // in the same way.
            if (v.empty()) {
                error_ = "--screenshot needs a file name";
                return false;
            }
            options_.m_screenshotPath = std::string(v);
        } else if (arg == "--level") {
            if (!value(v)) {
                return false;
            }
            // The range starts at 1 because the later checks read an m_level of 0 as no level
            // given.
            if (!ParseInt(v, 1, lf::LevelData::kStoryLevelCount, options_.m_level)) {
                error_ = "--level takes a story level from 1 to " +
                         std::to_string(lf::LevelData::kStoryLevelCount) + ", not \"" +
                         std::string(v) + "\"";
                return false;
            }
        } else if (arg == "--play-code") {
            if (!value(v)) {
                return false;
            }
            options_.m_playCode = std::string(v);
        } else if (arg == "--prefers-calm-motion") {
            options_.m_prefersCalmMotion = true;
        } else if (arg == "--prefers-text-size") {
            if (!value(v)) {
                return false;
            }
            // The number stands alone: "150" is accepted, "150%" is refused because of the sign
            // left over after it.
            if (!ParseInt(v, 25, 500, options_.m_prefersTextSize)) {
                error_ = "--prefers-text-size takes a percentage from 25 to 500, not \"" +
                         std::string(v) + "\"";
                return false;
            }
        } else if (arg == "--skip-story") {
            options_.m_skipStory = true;
        } else if (arg == "--autoplay") {
            options_.m_autoplay = true;
        } else if (arg == "--endless") {
            options_.m_endless = true;
        } else if (arg == "--daily") {
            if (!value(v)) {
                return false;
            }
            int days = 0;
            // The day number is needed only to work out the seed. The text itself is kept in
            // m_daily, by which the later checks tell a daily run from a plain --endless one.
            if (!lf::DailyRun::ParseDate(v, days)) {
                error_ = "--daily takes a date from 2000-01-01 on as YYYY-MM-DD, not \"" +
                         std::string(v) + "\"";
                return false;
            }
            options_.m_daily = std::string(v);
            // A daily run is an endless run with its seed already chosen, so m_endless carries it
            // through the later checks for --autoplay and --record. m_seedGiven stays as it is,
            // which keeps a seed typed on the line distinguishable from the one set here.
            options_.m_endless = true;
            options_.m_seed = static_cast<int>(lf::DailyRun::Seed(days));
        } else if (arg == "--seed" || arg == "--rounds") {
            if (!value(v)) {
                return false;
            }
            // Both options share this branch, and this flag picks the range, the field to fill and
            // the message: 0 to 2147483647 (the largest 32-bit int) into m_seed, or 1 to 1000000
            // into m_rounds.
            const bool seed = arg == "--seed";
            // The flag is needed because "--seed 0" leaves m_seed at its default. It is or-ed so
            // that a --rounds coming after --seed does not clear it.
            options_.m_seedGiven = options_.m_seedGiven || seed;
            if (!ParseInt(v, seed ? 0 : 1, seed ? 2147483647 : 1000000,
                          seed ? options_.m_seed : options_.m_rounds)) {
                error_ = std::string(arg) +
                         (seed ? " takes a whole number from 0 to 2147483647"
                               : " takes a whole number of rounds above 0") +
                         ", not \"" + std::string(v) + "\"";
                return false;
            }
        } else if (arg == "--input-script") {
            if (!value(v)) {
                return false;
            }
            if (v.empty()) {
                error_ = "--input-script needs a file name";
                return false;
            }
            options_.m_inputScriptPath = std::string(v);
        } else if (arg == "--record" || arg == "--replay") {
            if (!value(v)) {
                return false;
            }
            if (v.empty()) {
                error_ = std::string(arg) + " needs a file name";
                return false;
            }
            (arg == "--record" ? options_.m_recordPath : options_.m_replayPath) = std::string(v);
        } else if (arg == "--watch-run") {
            if (!value(v)) {
                return false;
            }
            if (v.empty()) {
                error_ = "--watch-run needs a run's address or number";
                return false;
            }
            options_.m_watchRun = std::string(v);
        } else if (arg == "--scores") {
            if (!startIn(lf::SceneNames::Registered(lf::SceneNames::kScores), arg)) {
                return false;
            }
        } else if (arg == "--name-entry") {
            if (!startIn(lf::SceneNames::Registered(lf::SceneNames::kNameEntry), arg)) {
                return false;
            }
        } else if (arg == "--editor") {
            if (!startIn(lf::SceneNames::Registered(lf::SceneNames::kEditor), arg)) {
                return false;
            }
        } else if (arg == "--shop" || arg == "--article") {
            // Both open the menu, so together they show an article over the shop.
            if (!startIn(lf::SceneNames::Registered(lf::SceneNames::kMainMenu), arg)) {
                return false;
            }
            // The scene is settled by now. Each of the two options fills its own field and leaves
            // the other's alone, so "--shop --article 3" and the reverse order give the same
            // result.
            if (arg == "--article") {
                if (!value(v)) {
                    return false;
                }
                // The table's own size is checked once it is read.
                if (!ParseInt(v, 0, 9999, options_.m_article)) {
                    error_ =
                        "--article takes an article number from 0, not \"" + std::string(v) + "\"";
                    return false;
                }
            } else {
                options_.m_openShop = true;
            }
        } else if (arg == "--new-score") {
            if (!value(v)) {
                return false;
            }
            if (!ParseInt(v, 1, 999999, options_.m_newScore)) {
                error_ = "--new-score takes a score above 0, such as 2003, not \"" +
                         std::string(v) + "\"";
                return false;
            }
            // --new-score picks the score table by itself; a --scores beside it asks for the same
            // scene and is accepted.
            if (!startIn(lf::SceneNames::Registered(lf::SceneNames::kScores), arg)) {
                return false;
            }
        } else if (arg == "--score-server" || arg == "--score-secret-file") {
            if (!value(v)) {
                return false;
            }
            if (v.empty()) {
                error_ = std::string(arg) + " needs a value";
                return false;
            }
            (arg == "--score-server" ? options_.m_scoreServer : options_.m_scoreSecretFile) =
                std::string(v);
        } else {
            // Also reached by a stray word that no option took as its value, and by the form
            // "--level=3", since names are compared whole and a value has to be the next argument.
            error_ = "unknown option \"" + std::string(arg) + "\"";
            return false;
        }
    }
    // m_frames is still -1 when no --frames was given; "--frames 0" passes.
    if (!options_.m_screenshotPath.empty() && options_.m_frames < 0) {
        error_ = "--screenshot needs --frames N to know which frame to write";
        return false;
    }
    if (!options_.m_playCode.empty()) {
        // Finds the first option that clashes with a share code, to name it in the message;
        // nullptr means that none does. --daily is caught through m_endless. The pointer into
        // m_startOption stays good, as options_ does not change before the message is built.
        const char* other = options_.m_level != 0            ? "--level"
                            : options_.m_endless             ? "--endless"
                            : !options_.m_startScene.empty() ? options_.m_startOption.c_str()
                            : !options_.m_replayPath.empty() ? "--replay"
                            : !options_.m_recordPath.empty() ? "--record"
                                                             : nullptr;
        if (other != nullptr) {
            error_ = std::string("--play-code and ") + other + " cannot be given together";
            return false;
        }
    }
    // A share code counts as a level here, so --skip-story and --autoplay work with it as they do
    // with --level.
    const bool level = options_.m_level != 0 || !options_.m_playCode.empty();
    if (options_.m_skipStory && !level) {
        error_ = "--skip-story needs --level N to know which chapter to skip";
        return false;
    }
    // Comes before the check for endless runs, which relies on at most one of the level and the
    // start scene being set.
    if (!options_.m_startScene.empty() && options_.m_level != 0) {
        error_ = "--level and " + options_.m_startOption + " both choose where to start; give one";
        return false;
    }
    // The first half of the message goes by m_daily, because --daily sets m_endless too and
    // m_endless alone could not tell which of the two was typed.
    if (options_.m_endless && (options_.m_level != 0 || !options_.m_startScene.empty())) {
        error_ = std::string(options_.m_daily.empty() ? "--endless" : "--daily") + " and " +
                 std::string(options_.m_level != 0 ? "--level" : "--scores or --name-entry") +
                 " both choose where to start; give one";
        return false;
    }
    // Both options write m_seed, so without this check the later one would win unnoticed. The flag
    // catches them in either order. --rounds does not set it and may go with --daily.
    if (!options_.m_daily.empty() && options_.m_seedGiven) {
        error_ = "--daily chooses the run's seed; give --daily or --seed";
        return false;
    }
    // A daily run passes, since it set m_endless along with its seed. An m_rounds other than 0
    // means that --rounds was given, because that option takes nothing below 1.
    if (!options_.m_endless && (options_.m_seed != 0 || options_.m_rounds != 0)) {
        error_ = "--seed and --rounds are for --endless runs";
        return false;
    }
    if (options_.m_autoplay && !level && !options_.m_endless) {
        error_ = "--autoplay needs --level N (or --endless) to know what to play";
        return false;
    }
    if (options_.m_autoplay && !options_.m_replayPath.empty()) {
        error_ = "--autoplay and --replay both choose the launches; give one";
        return false;
    }
    // Looks at m_level and not at level: a share code together with --record has already been
    // turned away above.
    if (!options_.m_recordPath.empty() && options_.m_level == 0 && !options_.m_endless) {
        error_ = "--record needs --level N (or --endless) to know what to play";
        return false;
    }
    if (!options_.m_recordPath.empty() && !options_.m_replayPath.empty()) {
        error_ = "--record and --replay cannot be given together";
        return false;
    }
    // m_endless stands for --daily here as well, and for --rounds, which has been refused above
    // when there is no endless run.
    if (!options_.m_watchRun.empty() &&
        (options_.m_autoplay || !options_.m_recordPath.empty() || !options_.m_replayPath.empty() ||
         options_.m_level != 0 || options_.m_endless)) {
        error_ =
            "--watch-run plays a posted run as it was; give it without --autoplay, --record, "
            "--replay, --level or --endless";
        return false;
    }
    return true;
}

}  // namespace app
