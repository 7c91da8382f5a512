/*
 * Checks how the score server's address, secret file and game name get from a settings file or the
 * command line into the running game, and what is refused on the way. Some tests call
 * `ScoreSettings` and the option parser directly, while others run the game and judge its exit
 * status and output. `ReadFile` fills a settings object and `Apply` then copies it into static
 * members, which outlive the object, so the fixture resets them around each of its tests. Files
 * and preferences the fixture tests create go in a temporary folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "engine/core/Log.h"
#include "lumenfold/scores/HSController.h"
#include "lumenfold/scores/ScoreSettings.h"
#include "lumenfold/session/GameStatics.h"
#include "support/GameProcess.h"
#include "support/TempDir.h"

namespace {

using lf::HSController;
using lf::ScoreSettings;

class ScoreSettingsTest : public ::testing::Test {
protected:
    // The statics are reset before the test as well as after it, so values left by a test outside
    // this fixture cannot decide a result here. The config folder must exist before `Write` is
    // used, since an `ofstream` creates a file but not its parent folders.
    void SetUp() override {
        lf::ResetGameStatics();
        m_dir = m_temp.Path().string();
        std::filesystem::create_directories(m_dir + "/config/lumenfold");
    }
    void TearDown() override { lf::ResetGameStatics(); }
    std::string Path(const std::string& name_) const { return m_dir + "/" + name_; }
    // The stream is a temporary, so it is flushed and closed by the end of the statement, and a
    // game started on the next line reads the whole text.
    void Write(const std::string& name_, const std::string& text_) const {
        std::ofstream(Path(name_)) << text_;
    }
    // Points the game at the test's `config` folder, where it looks for `lumenfold/scores.toml`. A
    // real settings file of whoever runs the tests therefore plays no part.
    std::string Env() const { return "XDG_CONFIG_HOME=" + m_dir + "/config"; }
    // The game with this test's own config folder.
    testsupport::GameRun Run(const std::string& args_) const {
        return testsupport::RunGame(args_, true, Env());
    }

    testsupport::TempDir m_temp;
    std::string m_dir;
};

TEST_F(ScoreSettingsTest, ServerAddressesAreAbsoluteHttpEndingInASlash) {
    const std::pair<const char*, bool> cases[] = {
        {"http://127.0.0.1:8080/", true},
        {"https://scores.example.org/games/", true},
        {"HTTPS://Example.org/", true},
        {"http://example.org", false},
        {"ftp://example.org/", false},
        {"example.org/", false},
        {"/scores/", false},
        {"http:///", false},
        {"http://exa mple.org/", false},
        {"http://example.org/?x=1/", false},
        {"file:///etc/", false},
    };
    for (const auto& [url, ok] : cases) {
        EXPECT_EQ(ScoreSettings::CheckServer(url).empty(), ok) << url;
    }
}

TEST_F(ScoreSettingsTest, TheSettingsFileIsReadAndItsSecretFileFoundBesideIt) {
    // `secret_file` is a bare name here, and is expected back as a path in the folder of the
    // settings file, not in the working directory.
    Write(
        "config/lumenfold/scores.toml",
        "server = \"http://127.0.0.1:9/\"\nsecret_file = \"secret\"\ngame = \"lumenfold-test\"\n");
    // The line end is not part of the secret: the 13 characters before it are what must arrive in
    // `m_secretKey`.
    Write("config/lumenfold/secret", "thirteenchars\n");
    ScoreSettings settings;
    std::string error;
    ASSERT_TRUE(settings.ReadFile(Path("config/lumenfold/scores.toml"), error)) << error;
    EXPECT_EQ(settings.m_server, "http://127.0.0.1:9/");
    EXPECT_EQ(settings.m_secretFile, Path("config/lumenfold/secret"));
    // Reading alone only fills the object; the statics checked below take their values from this
    // call.
    ASSERT_TRUE(settings.Apply(error)) << error;
    EXPECT_EQ(HSController::m_http, "http://127.0.0.1:9/");
    EXPECT_EQ(HSController::m_secretKey, "thirteenchars");
    EXPECT_EQ(ScoreSettings::Game, "lumenfold-test");

    // A secret others can read still works, with a word about it.
    std::filesystem::permissions(
        Path("config/lumenfold/secret"),
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    engine::SetLogCapture(true);
    std::string secret;
    ASSERT_TRUE(ScoreSettings::ReadSecret(Path("config/lumenfold/secret"), secret, error));
    EXPECT_EQ(engine::CapturedLog(), "");
    // `add` keeps the owner's bits, so the mode goes from 0600 to 0604 and being readable by
    // others is the only thing that differs from the silent read above.
    std::filesystem::permissions(Path("config/lumenfold/secret"),
                                 std::filesystem::perms::others_read,
                                 std::filesystem::perm_options::add);
    ASSERT_TRUE(ScoreSettings::ReadSecret(Path("config/lumenfold/secret"), secret, error));
    EXPECT_NE(std::string(engine::CapturedLog()).find("chmod 600"), std::string::npos);
    // The warning may name the file but must not quote what is in it.
    EXPECT_EQ(std::string(engine::CapturedLog()).find("thirteenchars"), std::string::npos);
    engine::SetLogCapture(false);

    // No file at all: nothing set up, and that is fine.
    ScoreSettings none;
    // A missing settings file counts as success, unlike a malformed one. The statics still hold
    // the server applied above, so `Configured()` turning false also shows that applying empty
    // settings clears earlier ones.
    ASSERT_TRUE(none.ReadFile(Path("config/nowhere.toml"), error));
    ASSERT_TRUE(none.Apply(error));
    EXPECT_FALSE(HSController::Configured());
}

TEST_F(ScoreSettingsTest, BadSettingsStopTheGameWithStatusTwoAndNeverShowTheSecret) {
    Write("thirteen", "snowyowlnight\n");
    Write("short", "owl\n");
    struct Case {
        std::string m_args;
        const char* m_says;
    };
    // Each case breaks one rule and leaves the other option valid, so `m_says` can only come from
    // the rule meant: the scheme, the final slash, an unreadable file, or a secret of 3 characters
    // where 13 are needed.
    const Case cases[] = {
        {"--score-server ftp://example.org/ --score-secret-file " + Path("thirteen"),
         "ftp://example.org/"},
        {"--score-server http://example.org --score-secret-file " + Path("thirteen"),
         "must end in"},
        {"--score-server http://example.org/ --score-secret-file " + Path("missing"),
         "cannot read"},
        {"--score-server http://example.org/ --score-secret-file " + Path("short"),
         "13 characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_args);
        const testsupport::GameRun r =
            Run("--headless --frames 1 --prefs " + Path("p.sqlite") + " " + c.m_args);
        EXPECT_EQ(r.m_status, 2);
        EXPECT_NE(r.m_output.find(c.m_says), std::string::npos) << r.m_output;
        // The output is searched for the secrets in every case, because an error message that
        // quotes its input would be the likeliest way for one to leak.
        EXPECT_EQ(r.m_output.find("snowyowlnight"), std::string::npos);
        EXPECT_EQ(r.m_output.find("owl\n"), std::string::npos);
    }
    // A malformed settings file is refused the same way; the command line then runs fine.
    Write("config/lumenfold/scores.toml", "server = \n");
    // No score option is given, so status 2 can only come from the settings file found through
    // `XDG_CONFIG_HOME`.
    EXPECT_EQ(Run("--headless --frames 1 --prefs " + Path("p.sqlite")).m_status, 2);
    Write("config/lumenfold/scores.toml", "server = \"http://127.0.0.1:9/\"\n");
    // The server comes from the file and the secret from the command line, so the two sources have
    // to combine.
    const testsupport::GameRun good = Run("--headless --frames 1 --prefs " + Path("p.sqlite") +
                                          " --score-secret-file " + Path("thirteen"));
    EXPECT_EQ(good.m_status, 0) << good.m_output;
    EXPECT_EQ(good.m_output.find("snowyowlnight"), std::string::npos);
    // With or without the secret: a server alone takes the daily runs.
    for (const std::string& secret : {" --score-secret-file " + Path("thirteen"), std::string(),
                                      std::string(" --score-server http://127.0.0.1:9/")}) {
        // Three option strings times three screens make nine runs. The settings file written above
        // stays in place, so a server is set in each of them, and the third string gives the same
        // address again on the command line.
        for (const char* screen : {"--scores", "--new-score 2003", "--name-entry"}) {
            const testsupport::GameRun run = Run(std::string("--headless --frames 30 --prefs ") +
                                                 Path("p.sqlite") + " " + screen + secret);
            EXPECT_EQ(run.m_status, 0) << screen << secret << run.m_output;
        }
    }
}

}  // namespace

namespace {

TEST(ScoreOptionsTest, TheScoreOptionsAreReadAndCheckedOnTheirOwn) {
    struct Case {
        std::vector<const char*> m_args;
        bool m_ok;
        const char* m_scene;
        int m_score;
    };
    // `--new-score` needs a whole number above 0 and opens the same scene as `--scores`. A start
    // screen cannot be combined with `--level`, and an option with its value missing or empty is
    // refused.
    const Case cases[] = {
        {{"--scores"}, true, "LF_Scores", 0},
        {{"--new-score", "2003"}, true, "LF_Scores", 2003},
        {{"--name-entry"}, true, "LF_NameEntry", 0},
        {{"--new-score", "0"}, false, "", 0},
        {{"--new-score", "soon"}, false, "", 0},
        {{"--scores", "--level", "2"}, false, "", 0},
        {{"--score-server"}, false, "", 0},
        {{"--score-secret-file", ""}, false, "", 0},
    };
    for (const Case& c : cases) {
        // The program name fills the first slot, as in a real `argv`, so the options start at
        // index 1.
        std::vector<const char*> argv{"lumenfold"};
        argv.insert(argv.end(), c.m_args.begin(), c.m_args.end());
        app::Options options;
        std::string error;
        const bool ok =
            app::ParseOptions(static_cast<int>(argv.size()), argv.data(), options, error);
        SCOPED_TRACE(c.m_args.front());
        EXPECT_EQ(ok, c.m_ok) << error;
        // The scene and score are compared only after a successful parse; a refused command line
        // has to explain itself in `error` instead.
        if (ok) {
            EXPECT_EQ(options.m_startScene, c.m_scene);
            EXPECT_EQ(options.m_newScore, c.m_score);
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
    app::Options options;
    const char* argv[] = {"lumenfold", "--score-server", "http://x/", "--score-secret-file", "/s"};
    std::string error;
    ASSERT_TRUE(app::ParseOptions(5, argv, options, error));
    EXPECT_EQ(options.m_scoreServer, "http://x/");
    EXPECT_EQ(options.m_scoreSecretFile, "/s");
}

// Only a small regular file is read as the secret: anything else stops the start at once, with
// one line naming the file and why, rather than waiting on a FIFO or reading a device forever.
TEST_F(ScoreSettingsTest, ASecretFileThatIsNotASmallFileIsRefusedAtOnce) {
    // Opening a FIFO to read normally blocks until something opens it to write, and nothing here
    // does, so the file's kind has to be found out without such a wait.
    const std::string fifo = Path("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // 4096 bytes is well over the 1024 that the expected message gives as the limit.
    Write("large", std::string(4096, 's'));
    std::filesystem::create_directories(Path("folder"));
    const std::pair<std::string, const char*> cases[] = {
        {fifo, "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {Path("folder"), "not a regular file"},
        {Path("missing"), "No such file or directory"},
        {Path("large"), "larger than 1024 bytes"},
    };
    for (const auto& [file, reason] : cases) {
        SCOPED_TRACE(file);
        // `timeout 60` follows the environment setting, so a game stuck on the FIFO or on
        // `/dev/zero` is ended and fails the status check instead of hanging the test run.
        const testsupport::GameRun r = testsupport::RunGame(
            "--headless --frames 1 --prefs " + Path("p.sqlite") +
                " --score-server http://127.0.0.1:9/ --score-secret-file " + file,
            true, Env() + " timeout 60");
        EXPECT_EQ(r.m_status, 2);
        // The whole output is compared, not searched, so a second line or any other message fails
        // the test.
        EXPECT_EQ(r.m_output,
                  "lumenfold: cannot read the score secret file " + file + ": " + reason + "\n");
    }
}

}  // namespace
