/*
 * Runs the game with many command lines and checks its exit status and what it prints; two of the
 * tests call the option parser directly instead. The statuses expected here form one scheme: 0 for
 * a run that did what was asked, 1 for output that could not be written, 2 for refused arguments
 * or input files, 3 for a play the frame cap cut off. Tests of recorded launches share a fixture
 * that gives them a folder of their own and the saved replays in the source tree. Several work in
 * two steps, recording a play and then replaying it, so their first step must succeed before the
 * rest means anything.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "app/Options.h"
#include "support/GameProcess.h"
#include "support/TempDir.h"

namespace {

using testsupport::RunGame;

TEST(CommandLineTest, HeadlessRunExitsCleanly) {
    const testsupport::TempDir dir;
    // The prefs path lies in the temporary folder, so saved settings from other runs cannot change
    // the result.
    const testsupport::GameRun r =
        RunGame("--headless --frames 600 --prefs " + dir.File("prefs.sqlite"));
    EXPECT_EQ(r.m_status, 0) << r.m_output;
}

TEST(CommandLineTest, HelpAndBadOptions) {
    const testsupport::GameRun help = RunGame("--help");
    EXPECT_EQ(help.m_status, 0);
    EXPECT_NE(help.m_output.find("--headless"), std::string::npos);

    // Covers an unknown option, a missing, negative or non-numeric count, and sizes lacking a
    // part. The last one is well formed by itself but is refused here, where --headless comes
    // without --frames.
    for (const char* bad : {"--bogus", "--frames", "--frames -3", "--frames ten", "--size 12",
                            "--size 540x", "--screenshot out.png"}) {
        SCOPED_TRACE(bad);
        const testsupport::GameRun r = RunGame(std::string("--headless ") + bad);
        EXPECT_EQ(r.m_status, 2);
        EXPECT_NE(r.m_output.find("usage:"), std::string::npos);
    }
}

TEST(CommandLineTest, ParsesValues) {
    const char* argv[] = {"lumenfold",    "--headless", "--frames",    "12",
                          "--size",       "600x800",    "--prefs",     "p.sqlite",
                          "--screenshot", "s.png",      "--fullscreen"};
    app::Options o;
    std::string error;
    // The count 11 includes the program name and must follow the array when an argument is added.
    // The bare flag at the end checks that parsing goes on after the options that take values.
    ASSERT_TRUE(app::ParseOptions(11, argv, o, error)) << error;
    EXPECT_TRUE(o.m_headless);
    EXPECT_TRUE(o.m_fullscreen);
    EXPECT_EQ(o.m_frames, 12);
    EXPECT_EQ(o.m_width, 600);
    EXPECT_EQ(o.m_height, 800);
    EXPECT_EQ(o.m_prefsPath, "p.sqlite");
    EXPECT_EQ(o.m_screenshotPath, "s.png");
}

// The system's text size, as the web page passes it; a value no browser gives is refused.
TEST(CommandLineTest, TakesTheSystemsTextSize) {
    // 25 is the lowest percentage accepted, with 24 just outside it, and 501 is too high. With no
    // option the value must be 100. The 0 in the refused rows is a filler that is not compared.
    const struct {
        std::vector<const char*> m_args;
        bool m_ok;
        int m_percent;
    } cases[] = {
        {{}, true, 100},
        {{"--prefers-text-size", "150"}, true, 150},
        {{"--prefers-text-size", "25"}, true, 25},
        {{"--prefers-text-size", "24"}, false, 0},
        {{"--prefers-text-size", "501"}, false, 0},
        {{"--prefers-text-size", "big"}, false, 0},
        {{"--prefers-text-size"}, false, 0},
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv{"lumenfold"};
        argv.insert(argv.end(), c.m_args.begin(), c.m_args.end());
        // back() on an empty vector is undefined, so the case without arguments gets its own trace
        // name.
        SCOPED_TRACE(c.m_args.empty() ? "none" : c.m_args.back());
        app::Options o;
        std::string error;
        EXPECT_EQ(app::ParseOptions(static_cast<int>(argv.size()), argv.data(), o, error), c.m_ok)
            << error;
        // The parsed value is checked only after a success; a refusal must name the option at
        // fault instead.
        if (c.m_ok) {
            EXPECT_EQ(o.m_prefersTextSize, c.m_percent);
        } else {
            EXPECT_NE(error.find("--prefers-text-size"), std::string::npos) << error;
        }
    }
}

TEST(CommandLineTest, OpensTheShopOrAnArticleAndRefusesNumbersOutsideTheTable) {
    const testsupport::TempDir dir;
    // Every run in this test uses the same prefs file, one after the other.
    const std::string prefs = " --prefs " + dir.File("prefs.sqlite");
    EXPECT_EQ(RunGame("--headless --shop --frames 5" + prefs).m_status, 0);
    // 0 and 15 are the two ends of the accepted range; 16, just past it, is refused below with the
    // range in its message.
    for (const char* good : {"0", "15"}) {
        SCOPED_TRACE(good);
        EXPECT_EQ(RunGame(std::string("--headless --frames 5 --article ") + good + prefs).m_status,
                  0);
    }
    const testsupport::GameRun past = RunGame("--headless --frames 5 --article 16" + prefs);
    EXPECT_EQ(past.m_status, 2);
    EXPECT_NE(past.m_output.find("0 to 15"), std::string::npos) << past.m_output;
    // The last two entries each join two requests for where to start, and the pair is refused even
    // though its values are in range.
    for (const char* bad :
         {"--article -1", "--article x", "--article", "--shop --scores", "--article 2 --level 2"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(RunGame(std::string("--headless --frames 5 ") + bad + prefs).m_status, 2);
    }
}

TEST(CommandLineTest, RefusesLevelsOutsideTheStory) {
    // 0 and 16 sit just outside the range at either end. "3x" catches a parser that stops at the
    // first character that is not a digit, and the bare "--level" finds "--frames" where its
    // number should be.
    for (const char* bad :
         {"--level 0", "--level 16", "--level -1", "--level x", "--level 3x", "--level"}) {
        SCOPED_TRACE(bad);
        const testsupport::GameRun r = RunGame(std::string("--headless ") + bad + " --frames 5");
        EXPECT_EQ(r.m_status, 2);
        EXPECT_NE(r.m_output.find("--level"), std::string::npos) << r.m_output;
    }
    const testsupport::GameRun r = RunGame("--headless --level 16");
    EXPECT_NE(r.m_output.find("from 1 to 15"), std::string::npos) << r.m_output;
    EXPECT_EQ(RunGame("--headless --autoplay").m_status, 2);    // which level?
    EXPECT_EQ(RunGame("--headless --skip-story").m_status, 2);  // which chapter?
    // With a level given, --skip-story is accepted. Stopping at the frame cap is a success here,
    // because neither an autoplay nor a replay was asked to reach an end.
    EXPECT_EQ(RunGame("--headless --level 2 --skip-story --frames 120").m_status, 0);
    EXPECT_EQ(RunGame("--headless --level 2 --frames 120").m_status, 0);
}

// Plays with launch files in a folder of its own.
class LaunchFileTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name_) const { return m_dir.File(name_); }
    // The stream is a temporary, so the file is flushed and closed when the statement ends, before
    // a game can be started to read it.
    void Write(const std::string& name_, const std::string& text_) const {
        std::ofstream(Path(name_)) << text_;
    }
    // The level is padded to two digits, so level 1 is read from level_01.txt.
    static std::string Golden(int level_) {
        char name[64];
        std::snprintf(name, sizeof name, "/tests/data/replays/level_%02d.txt", level_);
        return std::string(LUMENFOLD_SOURCE_DIR) + name;
    }
    // GoogleTest builds a new fixture object for each test, so files written by one test are not
    // seen by the next.
    testsupport::TempDir m_dir;
};

TEST_F(LaunchFileTest, AutoplayPrintsOneLineAndItsRecordReplaysToTheSameLine) {
    const testsupport::GameRun played =
        RunGame("--headless --level 1 --autoplay --record " + Path("one.txt"), false);
    // Stops here on failure, since the replay below needs the record this run writes.
    ASSERT_EQ(played.m_status, 0);
    // regex_match must cover the whole output, so an extra line of any kind fails the test, not
    // only a malformed result.
    EXPECT_TRUE(std::regex_match(played.m_output,
                                 std::regex("level 1: (won|lost), [0-9]+ launches, [0-9]+ grass, "
                                            "hash [0-9a-f]{16}\n")))
        << played.m_output;
    // No --level is passed: the replay takes it from the record's first line.
    const testsupport::GameRun replayed = RunGame("--headless --replay " + Path("one.txt"), false);
    EXPECT_EQ(replayed.m_status, 0);
    EXPECT_EQ(replayed.m_output, played.m_output);
}

TEST_F(LaunchFileTest, SolvedLevelReplaysToItsKnownEnd) {
    const testsupport::GameRun r = RunGame("--headless --replay " + Golden(1), false);
    EXPECT_EQ(r.m_status, 0);
    // Compares the whole line, hash included, so a change in play that alters the hash fails here
    // even if the level is still won with the same counts.
    EXPECT_EQ(r.m_output, "level 1: won, 3 launches, 3 grass, hash b7526496312a7330\n");
}

// Every story level stays winnable: each saved win still wins (weather included).
TEST_F(LaunchFileTest, EverySavedWinStillWins) {
    for (int level = 1; level <= 15; ++level) {
        SCOPED_TRACE(level);
        const testsupport::GameRun r = RunGame("--headless --replay " + Golden(level), false);
        EXPECT_EQ(r.m_status, 0);
        // rfind with position 0 can match only at the start, which makes this a prefix test. The
        // colon keeps "level 1" from matching "level 10". Launch count and hash are left open,
        // unlike in the test above.
        EXPECT_EQ(r.m_output.rfind("level " + std::to_string(level) + ": won", 0), 0u)
            << r.m_output;
    }
}

// The PNG's size from its header; 0 when the file is missing or not a PNG.
std::pair<int, int> PngSize(const std::string& path_) {
    // A PNG starts with an 8-byte signature, then the header chunk's 4-byte length and 4-byte
    // type, then width and height of 4 bytes each. That puts the width at byte 16, the height at
    // byte 20, and the end of both at 24.
    std::ifstream in(path_, std::ios::binary);
    unsigned char head[24] = {};
    // A missing or shorter file fails the read. The zero size returned then matches no size the
    // tests expect, so callers need no separate check that the file exists.
    if (!in.read(reinterpret_cast<char*>(head), sizeof head) ||
        std::string(reinterpret_cast<char*>(head + 1), 3) != "PNG") {
        return {0, 0};
    }
    // Joins four bytes with the most significant first, as PNG stores them: 0, 0, 4, 56 gives 4 *
    // 256 + 56 = 1080.
    auto be = [&head](int at_) {
        return (head[at_] << 24) | (head[at_ + 1] << 16) | (head[at_ + 2] << 8) | head[at_ + 3];
    };
    return {be(16), be(20)};
}

// Launches toward the side walls, played in a 540 x 960 window, end the same when replayed in
// a window of another shape: the walls stand at the board's edges, not at the window's.
TEST_F(LaunchFileTest, LaunchesToTheSidesEndTheSameInEveryWindowShape) {
    // Press below the caribou, drag out to one side, let go; left and right in turn.
    std::string script;
    // Each turn writes a press, a move two ticks later and a release two ticks after that. For i =
    // 1 the tick is 450 and x is 505, so the lines fall at 450, 452 and 454. Both x values lie 235
    // from the press at 270, which makes the drags mirror each other.
    for (int i = 0; i < 8; ++i) {
        const int tick = 30 + 420 * i;
        const int x = i % 2 == 0 ? 35 : 505;
        script += std::to_string(tick) + " press 270 760\n" + std::to_string(tick + 2) + " move " +
                  std::to_string(x) + " 640\n" + std::to_string(tick + 4) + " release " +
                  std::to_string(x) + " 640\n";
    }
    Write("sides.txt", script);
    const testsupport::GameRun played =
        RunGame("--headless --size 540x960 --level 1 --input-script " + Path("sides.txt") +
                    " --record " + Path("sides.rec"),
                false);
    ASSERT_EQ(played.m_status, 0) << played.m_output;
    // Winning or losing does not matter here, only that a level 1 result was printed for the
    // replays to be compared with.
    ASSERT_EQ(played.m_output.rfind("level 1: ", 0), 0u) << played.m_output;
    std::ifstream record(Path("sides.rec"));
    std::string line;
    std::getline(record, line);
    EXPECT_EQ(line, "lumenfold-launches 1 level 1 screen 540x960");
    // Counts the launches whose recorded x exceeds 8 in size. Without at least two of them the
    // play might never go near a side wall, and equal results below would prove little.
    int sideways = 0;
    while (std::getline(record, line)) {
        int tick = 0;
        char x[40] = {};
        // A launch line starts with its tick and then x, read as text because records may hold
        // hexadecimal floats, which strtof understands. The width 39 leaves room for the
        // terminator in x. An empty line yields no fields and is skipped.
        if (line[0] != '#' && std::sscanf(line.c_str(), "%d %39s", &tick, x) == 2 &&
            std::abs(std::strtof(x, nullptr)) > 8.0f) {
            ++sideways;
        }
    }
    EXPECT_GE(sideways, 2);

    // One window is wider than it is tall, one is close to the recorded 540 x 960 shape, and one
    // is much narrower for its height.
    for (const auto& [width, height] :
         {std::pair{1600, 900}, std::pair{400, 700}, std::pair{540, 1200}}) {
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        SCOPED_TRACE(size);
        const std::string shot = Path(size + ".png");
        // The frame cap has to outlast the whole play, because a replay that is cut off ends with
        // status 3.
        const testsupport::GameRun replayed =
            RunGame("--headless --size " + size + " --replay " + Path("sides.rec") +
                        " --frames 3000 --screenshot " + shot,
                    false);
        EXPECT_EQ(replayed.m_status, 0);
        EXPECT_EQ(replayed.m_output, played.m_output);
        EXPECT_EQ(PngSize(shot), std::make_pair(width, height));  // played in that shape
    }
}

TEST_F(LaunchFileTest, ScreenshotIsWrittenInEveryHeadlessMode) {
    struct Case {
        const char* m_name;
        std::string m_args;
        int m_status;
    };
    // The cut-off runs keep their status 3, yet must still leave a picture. With no --size given,
    // each picture is expected at 1080 x 1920.
    const Case cases[] = {
        {"scene", "--frames 30", 0},
        {"autoplay", "--level 1 --autoplay --frames 600", 3},  // cut off mid-play
        {"replay", "--replay " + Golden(1) + " --frames 3000", 0},
        {"replay cut off", "--replay " + Golden(1) + " --frames 60", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_name);
        // Some case names contain a space, which is why the path is quoted in the command below.
        const std::string shot = Path(std::string(c.m_name) + ".png");
        const testsupport::GameRun r =
            RunGame("--headless " + c.m_args + " --screenshot '" + shot + "'");
        EXPECT_EQ(r.m_status, c.m_status) << r.m_output;
        EXPECT_EQ(PngSize(shot), std::make_pair(1080, 1920)) << r.m_output;
    }
    // A screenshot that cannot be written fails the run, after the play's own line.
    const testsupport::GameRun r =
        RunGame("--headless --replay " + Golden(1) + " --frames 3000 --screenshot " +
                Path("no/such/dir/x.png"));
    EXPECT_EQ(r.m_status, 1);
    EXPECT_NE(r.m_output.find("level 1: won"), std::string::npos) << r.m_output;
}

TEST_F(LaunchFileTest, PlayCutOffByTheFrameCapDidNotEnd) {
    for (const std::string& args : {std::string("--level 1 --autoplay --frames 120"),
                                    "--replay " + Golden(15) + " --frames 400"}) {
        SCOPED_TRACE(args);
        const testsupport::GameRun r = RunGame("--headless " + args, false);
        EXPECT_EQ(r.m_status, 3);
        // A cut-off play prints the same single line as a finished one, hash included, with "did
        // not end" in place of won or lost.
        EXPECT_TRUE(std::regex_match(
            r.m_output, std::regex("level [0-9]+: did not end, [0-9]+ launches, [0-9]+ "
                                   "grass, hash [0-9a-f]{16}\n")))
            << r.m_output;
    }
}

TEST_F(LaunchFileTest, RefusesFilesThatDoNotFit) {
    // The saved file names level 1 itself, so a different --level is a contradiction and is
    // refused rather than overriding the file.
    const testsupport::GameRun wrongLevel = RunGame("--headless --level 2 --replay " + Golden(1));
    EXPECT_EQ(wrongLevel.m_status, 2);
    EXPECT_NE(wrongLevel.m_output.find("is a replay of level 1, not level 2"), std::string::npos)
        << wrongLevel.m_output;

    // The header is well formed, but level 99 lies outside the story's 1 to 15.
    Write("story99.txt", "lumenfold-launches 1 level 99 screen 1080x1920\n");
    // The second launch comes while the first caribou is still flying.
    Write("early.txt", "lumenfold-launches 1 level 1 screen 1080x1920\n1 0 -8\n2 0 -8\n");
    // The tick is a valid number and the two values after it are not. Of the names tried below,
    // missing.txt is deliberately never written.
    Write("garbled.txt", "lumenfold-launches 1 level 1 screen 1080x1920\n40 zero one\n");
    for (const char* name : {"story99.txt", "early.txt", "garbled.txt", "missing.txt"}) {
        SCOPED_TRACE(name);
        const testsupport::GameRun r = RunGame("--headless --replay " + Path(name));
        EXPECT_EQ(r.m_status, 2);
        EXPECT_NE(r.m_output.find("lumenfold: "), std::string::npos) << r.m_output;
    }
}

// A run that failed says so in its status and one line, whatever it was asked for.
TEST_F(LaunchFileTest, FailuresAreNeverReportedAsSuccess) {
    std::ifstream golden(Golden(1));
    // The extra parentheses around the first iterator are needed: without them this would declare
    // a function instead of a string.
    const std::string won((std::istreambuf_iterator<char>(golden)),
                          std::istreambuf_iterator<char>());
    Write("empty.txt", "lumenfold-launches 1 level 1 screen 1080x1920\n");
    // Appends two launches to a replay that already wins, so the level is over before they are
    // used and the message must count exactly 2. The saved text has to end in a newline for 900 to
    // start a line of its own.
    Write("extra.txt", won + "900 0x1p+2 0x1p+3\n1200 0x1p+2 0x1p+3\n");
    const std::string fifo = Path("fifo");
    // Opening a FIFO to read normally blocks until something opens it to write, so the game has to
    // refuse it by its file type instead of waiting.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string m_args;
        int m_status;
        const char* m_says;
    };
    // Unusable input gives status 2 and unwritable output gives 1. /dev/full accepts being opened
    // but fails each write for lack of space.
    const Case cases[] = {
        {"--replay " + Path("empty.txt"), 2, "holds no launches"},
        {"--replay " + Path("extra.txt"), 2, "2 recorded launches unused"},
        {"--replay " + fifo, 2, "not a regular file"},
        {"--input-script " + fifo, 2, "not a regular file"},
        {"--level 1 --frames 30 --screenshot /dev/full", 1, "could not write screenshot /dev/full"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_args);
        const testsupport::GameRun r = RunGame("--headless " + c.m_args);
        EXPECT_EQ(r.m_status, c.m_status) << r.m_output;
        EXPECT_NE(r.m_output.find(c.m_says), std::string::npos) << r.m_output;
    }
}

// Output the run was asked for that cannot be written fails it with one line naming the file
// and the reason, and never waits on a FIFO nobody reads.
TEST_F(LaunchFileTest, OutputThatCannotBeWrittenFailsTheRun) {
    const std::string fifo = Path("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char* m_name;
        std::string m_shell;  // runs before the game, in the same shell
        std::string m_args;
        std::string m_says;
    };
    // Ends with the option and a space, so each case only appends the path to write to.
    const std::string shot =
        " --headless --frames 5 --prefs " + Path("p.sqlite") + " --screenshot ";
    // In the third case ulimit caps the size of files the game may write. Going past the cap would
    // normally kill the process with SIGXFSZ; ignoring that signal makes the write fail with an
    // error the game can report. The system's reason is left out of the expected text.
    const Case cases[] = {
        {"screenshot to a FIFO", "", shot + fifo,
         "could not write screenshot " + fifo + ": not a regular file"},
        {"screenshot to a folder", "", shot + m_dir.Path().string(),
         "could not write screenshot " + m_dir.Path().string() + ": not a regular file"},
        {"screenshot past the disk's room", "ulimit -f 1; trap '' XFSZ;", shot + Path("full.png"),
         "could not write screenshot " + Path("full.png") + ": "},
        {"record to a FIFO", "", " --headless --level 1 --autoplay --record " + fifo,
         "could not write " + fifo + " (not a regular file)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_name);
        // timeout comes last so that it wraps the game itself. A run that hangs ends with
        // timeout's own status, 124, which fails the check instead of stalling the tests.
        const testsupport::GameRun r = RunGame(c.m_args, true, c.m_shell + " timeout 60");
        EXPECT_EQ(r.m_status, 1) << r.m_output;
        EXPECT_NE(r.m_output.find(c.m_says), std::string::npos) << r.m_output;
    }
}

// With no system fonts, a name in another script still lays out and draws (as boxes), and the
// game says once why.
TEST(CommandLineTest, WithoutSystemFontsOtherScriptsAreToldOfOnce) {
    const testsupport::TempDir dir;
    // This configuration lists no font folders, so fontconfig finds no fonts whatever the machine
    // has installed.
    std::ofstream(dir.File("fonts.conf")) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
    std::ofstream(dir.File("steps.txt"))
        << "20 text \xE6\x9D\x8E \xD9\x85\xD8\xAD\xD9\x85\xD8\xAF\n"  // 李 محمد
        << "40 screenshot " << dir.File("shot.png") << "\n";
    const testsupport::GameRun r =
        RunGame("--headless --name-entry --prefs " + dir.File("prefs.sqlite") + " --input-script " +
                    dir.File("steps.txt"),
                true, "FONTCONFIG_FILE='" + dir.File("fonts.conf") + "'");
    EXPECT_EQ(r.m_status, 0) << r.m_output;
    std::smatch said;
    const std::regex warning("[^\n]*no system fonts found[^\n]*\n");
    ASSERT_TRUE(std::regex_search(r.m_output, said, warning)) << r.m_output;
    // The pattern takes in the whole warning line, so searching the text after it finds a repeat
    // on any later line.
    EXPECT_EQ(said.suffix().str().find("no system fonts found"), std::string::npos) << r.m_output;
    struct stat shot {};
    // The picture is asked for at step 40, after the name is typed at 20, so its existence shows
    // that the run got past drawing that text.
    EXPECT_EQ(stat(dir.File("shot.png").c_str(), &shot), 0);
}

// What the run prints is its result: when it cannot be written, the run has failed.
TEST(CommandLineTest, StandardOutputThatCannotBeWrittenFailsTheRun) {
    for (const char* args : {"--version", "--help", "--headless --level 1 --autoplay",
                             "--headless --endless --autoplay --rounds 1"}) {
        SCOPED_TRACE(args);
        // The error output goes to the pipe, the standard output to a full device.
        const std::string command =
            std::string(LUMENFOLD_GAME_BINARY) + " " + args + " 2>&1 >/dev/full";
        // The shell applies redirections from left to right: the error output is tied to the pipe
        // first, and only then is the standard output moved. In the opposite order both would go
        // to the full device and nothing could be read here.
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string said;
        char buffer[512];
        while (fgets(buffer, sizeof buffer, pipe) != nullptr) {
            said += buffer;
        }
        const int raw = pclose(pipe);
        // pclose returns a wait status rather than an exit code, so it is unpacked first; a game
        // killed by a signal does not count as a proper failure.
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 1) << raw;
        // An exact comparison, so the error must be told once and nothing else may reach the error
        // output.
        EXPECT_EQ(said,
                  "lumenfold: cannot write to the standard output: No space left on device\n");
    }
}

// libcurl and what it pulls in cost every start; only a request to a score server needs them.
TEST(CommandLineTest, TheWebClientLoadsOnlyWithAFirstRequest) {
    const testsupport::TempDir dir;
    { std::ofstream(dir.File("secret")) << "thirteenchars\n"; }
    chmod(dir.File("secret").c_str(), 0600);
    const std::string prefs = " --prefs " + dir.File("prefs.sqlite");
    const std::string server =
        " --score-server http://127.0.0.1:9/ --score-secret-file " + dir.File("secret");
    // The second run opens the scores with a server configured, and even that must not load the
    // library.
    for (const std::string& args :
         {"--headless --frames 1" + prefs, "--headless --scores --frames 30" + prefs + server}) {
        SCOPED_TRACE(args);
        // LD_DEBUG=files makes the glibc loader print each library it opens, including those
        // loaded later while the game runs.
        const testsupport::GameRun r = RunGame(args, true, "LD_DEBUG=files");
        EXPECT_EQ(r.m_status, 0);
        // SDL has to show up in the trace first; otherwise a missing trace would let the libcurl
        // check pass without testing anything.
        EXPECT_NE(r.m_output.find("libSDL2"), std::string::npos) << "no loader trace";
        EXPECT_EQ(r.m_output.find("libcurl"), std::string::npos);
    }
}

}  // namespace
