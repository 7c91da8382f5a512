/*
 * Runs the static PlayerPrefs store against real SQLite files in a temporary folder and checks
 * which values survive, which files are set aside and what is logged. The store and the log
 * capture are shared by the whole process, so the fixture resets both around each test. Crashes,
 * two instances playing at once, an unprivileged user and a full disk are played out in forked
 * children that report through a pipe, an exit status or the files they leave. A child ends by
 * _exit or SIGKILL, and the parent waits for it before looking at those files. The tests count on
 * SetLogCapture(true) starting from an empty capture, since they turn it on again before a step
 * whose log they judge.
 */
#include "engine/platform/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::PlayerPrefs;

// A file that cannot be opened reads as an empty string, just like an empty one, so a caller that
// needs the file to exist has to check for that itself.
std::string ReadFile(const fs::path& path_) {
    std::ifstream in(path_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, so it is flushed and closed by the end of the statement; the bytes
// are in the file before the caller's next step opens it.
void WriteFile(const fs::path& path_, const std::string& bytes_) {
    std::ofstream(path_, std::ios::binary | std::ios::trunc) << bytes_;
}

// Counts newlines, so text after the last newline adds nothing: "one\ntwo" counts as 1. The checks
// for exactly one log line rest on every message ending in a newline.
size_t LineCount(std::string_view text_) {
    return std::count(text_.begin(), text_.end(), '\n');
}

// Files set aside next to path_, without their -wal/-shm companions.
std::vector<fs::path> SetAsideFiles(const std::string& path_) {
    const std::string prefix = fs::path(path_).filename().string() + ".damaged-";
    std::vector<fs::path> found;
    // The directory is listed in no particular order, so a caller cannot take the last entry as
    // the newest; it has to match names against the log.
    for (const auto& entry : fs::directory_iterator(fs::path(path_).parent_path())) {
        const std::string name = entry.path().filename().string();
        const bool companion = name.ends_with("-wal") || name.ends_with("-shm");
        if (name.starts_with(prefix) && !companion) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// Changes one environment variable for the length of a scope and puts the old state back on
// leaving it, including the state of not being set at all. The environment belongs to the whole
// process, so without this a changed HOME would reach later tests.
class ScopedEnv {
public:
    explicit ScopedEnv(const char* name_) : m_name(name_) {
        if (const char* value = std::getenv(name_)) {
            // Copied into a string, because the pointer from getenv may stop being valid once the
            // variable is set again.
            m_saved = value;
        }
    }
    ~ScopedEnv() {
        if (m_saved) {
            setenv(m_name, m_saved->c_str(), 1);
        } else {
            unsetenv(m_name);
        }
    }
    // Null removes the variable, while "" leaves it set but empty. The path test needs both as
    // separate cases.
    void Set(const char* value_) {
        if (value_ != nullptr) {
            setenv(m_name, value_, 1);
        } else {
            unsetenv(m_name);
        }
    }

private:
    // Kept as a bare pointer and used again in the destructor, so the name must outlive this
    // object; the callers pass string literals.
    const char* m_name;
    // Empty when the variable was not set at the start, which is a different state from holding an
    // empty string.
    std::optional<std::string> m_saved;
};

// Gives every test a folder of its own and a store path that does not exist yet. m_dir is a
// member, so it is destroyed after TearDown, when the store has already been closed.
class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SetLogCapture(true);
        // A fatal failure here makes gtest skip the test body, so no test runs with a path built
        // from an empty folder name.
        ASSERT_FALSE(m_dir.Path().empty());
        m_path = m_dir.File("prefs.sqlite");
    }
    void TearDown() override {
        // Closed before the capture ends, so anything logged while closing still goes to the
        // capture. This also runs after a failed ASSERT, which keeps an open store from leaking
        // into the next test.
        PlayerPrefs::Close();
        engine::SetLogCapture(false);
    }

    testsupport::TempDir m_dir;
    std::string m_path;
};

TEST_F(PlayerPrefsTest, ValuesSurviveCloseAndReopen) {
    // The length is given because the constructor without one would stop at the NUL and keep just
    // "a".
    const std::string withNul("a\0b", 3);
    const std::string injection = "'); DROP TABLE prefs; --";
    ASSERT_TRUE(PlayerPrefs::Open(m_path));
    EXPECT_TRUE(PlayerPrefs::IsOpen());
    EXPECT_FALSE(PlayerPrefs::InMemory());

    PlayerPrefs::SetInt("volume", 7);
    PlayerPrefs::SetInt("min", INT_MIN);
    PlayerPrefs::SetInt("max", INT_MAX);
    PlayerPrefs::SetString("name", "Ánnika 🦌 カリブー");
    PlayerPrefs::Save();
    // No Save follows the writes from here on, so finding them after the reopen shows that Close
    // stores what is still waiting.
    PlayerPrefs::SetString("ключ 🗝", "значение");
    PlayerPrefs::SetString("empty", "");
    PlayerPrefs::SetString("nul", withNul);
    PlayerPrefs::SetString(injection, "still here");
    // The next four writes change the type of an existing key, once in each direction. The later
    // value has to replace the earlier one, not sit beside it under its old type.
    PlayerPrefs::SetString("toInt", "text");
    PlayerPrefs::SetInt("toInt", 5);
    PlayerPrefs::SetInt("toString", 1);
    PlayerPrefs::SetString("toString", "one");
    PlayerPrefs::SetInt("gone", 3);
    PlayerPrefs::DeleteKey("gone");

    // Run twice, first on the live store and then after a reopen, so that a value held correctly
    // in memory but stored wrongly shows up in the second pass.
    const auto check = [&] {
        EXPECT_EQ(PlayerPrefs::GetInt("volume"), 7);
        EXPECT_EQ(PlayerPrefs::GetInt("min"), INT_MIN);
        EXPECT_EQ(PlayerPrefs::GetInt("max"), INT_MAX);
        EXPECT_EQ(PlayerPrefs::GetString("name"), "Ánnika 🦌 カリブー");
        EXPECT_EQ(PlayerPrefs::GetString("ключ 🗝"), "значение");
        EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
        // The default differs from the stored value on purpose: getting "default" back would mean
        // an empty string is treated as a missing key.
        EXPECT_EQ(PlayerPrefs::GetString("empty", "default"), "");
        EXPECT_EQ(PlayerPrefs::GetString("nul"), withNul);
        EXPECT_EQ(PlayerPrefs::GetString(injection), "still here");
        EXPECT_EQ(PlayerPrefs::GetInt("toInt"), 5);
        // Reading a key as the other type gives the caller's default and does not convert: the
        // stored 5 does not come back as "5".
        EXPECT_EQ(PlayerPrefs::GetString("toInt", "default"), "default");
        EXPECT_EQ(PlayerPrefs::GetString("toString"), "one");
        EXPECT_EQ(PlayerPrefs::GetInt("toString", -1), -1);
        EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
    };
    check();
    PlayerPrefs::Close();
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    // A closed store answers as if it held no keys, so reading after Close is allowed and finds
    // nothing.
    EXPECT_FALSE(PlayerPrefs::HasKey("volume"));

    ASSERT_TRUE(PlayerPrefs::Open(m_path));
    {
        SCOPED_TRACE("after reopen");
        check();
    }

    // The write comes after DeleteAll in the same session and must outlive it, so the two have to
    // reach the file in the order they were called.
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("afterDeleteAll", 1);
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(m_path));
    EXPECT_FALSE(PlayerPrefs::HasKey("volume"));
    EXPECT_FALSE(PlayerPrefs::HasKey(injection));
    EXPECT_EQ(PlayerPrefs::GetInt("afterDeleteAll"), 1);
    EXPECT_TRUE(engine::CapturedLog().empty()) << engine::CapturedLog();
}

// Walks through the states before a file is involved: not opened, opened in memory, then opened on
// a path. Each change of state starts without the values of the one before, and none of it is
// worth a log line.
TEST_F(PlayerPrefsTest, MissingKeysAndUnopenedStoreBehave) {
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    EXPECT_TRUE(PlayerPrefs::InMemory());
    EXPECT_EQ(PlayerPrefs::GetInt("missing"), 0);
    EXPECT_EQ(PlayerPrefs::GetString("missing"), "");
    EXPECT_EQ(PlayerPrefs::GetInt("missing", 42), 42);
    EXPECT_EQ(PlayerPrefs::GetString("missing", "fallback"), "fallback");

    // Writing before any Open is allowed; the value can be read back, but the OpenInMemory below
    // starts without it.
    PlayerPrefs::SetInt("early", 1);
    PlayerPrefs::Save();
    EXPECT_EQ(PlayerPrefs::GetInt("early"), 1);

    PlayerPrefs::OpenInMemory();
    EXPECT_TRUE(PlayerPrefs::IsOpen());
    EXPECT_TRUE(PlayerPrefs::InMemory());
    EXPECT_FALSE(PlayerPrefs::HasKey("early"));
    PlayerPrefs::SetString("memory", "only");
    EXPECT_EQ(PlayerPrefs::GetString("memory"), "only");

    // Opens the file straight from the in-memory store with no Close between them. The memory
    // values are dropped, not copied into the file.
    ASSERT_TRUE(PlayerPrefs::Open(m_path));
    EXPECT_FALSE(PlayerPrefs::HasKey("memory"));
    EXPECT_EQ(PlayerPrefs::GetInt("missing"), 0);
    EXPECT_EQ(PlayerPrefs::GetString("missing"), "");
    EXPECT_TRUE(engine::CapturedLog().empty()) << engine::CapturedLog();
}

constexpr int kSlots = 8;

// Every tick writes one number under several keys (and a long text that spills over pages, so
// checkpoints come often), so a torn tick would show.
[[noreturn]] void RunKilledWriter(const std::string& path_, int reportFd_) {
    // This runs in the forked child, where exit codes 1, 2 and 3 mean a failed open, a failed
    // report and a writer that was not killed in time. The parent accepts none of them, as it
    // expects death by SIGKILL.
    if (!PlayerPrefs::Open(path_)) {
        _exit(1);
    }
    // A time limit, so that a writer whose parent has gone away stops by itself after ten seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (int32_t tick = 1; std::chrono::steady_clock::now() < deadline; ++tick) {
        for (int slot = 0; slot < kSlots; ++slot) {
            PlayerPrefs::SetInt("slot" + std::to_string(slot), tick);
        }
        PlayerPrefs::SetString("text", std::to_string(tick));
        // The letter follows from the tick, so the reader can work it out again: tick 26 gives
        // 3000 times 'a', tick 27 gives 'b'.
        PlayerPrefs::SetString("long", std::string(3000, static_cast<char>('a' + tick % 26)));
        // Deletes take part in the same tick as the writes. The key must be missing when the tick
        // divides by 3 and present otherwise, so a lost delete shows as well as a lost write.
        if (tick % 3 == 0) {
            PlayerPrefs::DeleteKey("odd");
        } else {
            PlayerPrefs::SetInt("odd", tick);
        }
        PlayerPrefs::SetInt("counter", tick);
        PlayerPrefs::Save();
        // Reported only once Save has returned, so a number the parent reads stands for a tick
        // that must survive. Reporting before Save would make the parent demand ticks that were
        // not yet stored.
        if (write(reportFd_, &tick, sizeof(tick)) != sizeof(tick)) {
            _exit(2);
        }
    }
    _exit(3);
}

// LUMENFOLD_KILLS changes how many kills (a longer run by hand). The sanitizer build runs
// four times slower, so it takes half as many; the plain build does the full 200.
int KillCount() {
    const char* text = std::getenv("LUMENFOLD_KILLS");
    // atoi gives 0 for text that is not a number, so such text, zero and negative values all end
    // up at the default below.
    const int count = text != nullptr ? std::atoi(text) : 0;
#if defined(__SANITIZE_ADDRESS__)
    constexpr int kDefaultKills = 100;
#else
    constexpr int kDefaultKills = 200;
#endif
    return count > 0 ? count : kDefaultKills;
}

// Each round starts a writer on the same store, kills it at a random moment and opens what it
// left. The store must hold exactly one whole tick, no older than the last one reported.
TEST_F(PlayerPrefsTest, KilledWriterLosesNothingSaved) {
    // The seed appears in the trace of a failure, so the same row of delays can be drawn again.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayUs(0, 30000);
    // One store through every kill, as a player's is; it grows and checkpoints as it goes.
    const std::string path = m_dir.File("killed.sqlite");
    int32_t previous = 0;

    for (int round = 0, kills = KillCount(); round < kills; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        // The store is closed in this process whenever it forks, because a SQLite connection must
        // not be carried across a fork. The Close at the end of each round keeps that true for the
        // next one.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            RunKilledWriter(path, fds[1]);
        }
        // The parent has to give up its copy of the write end. While it stays open, the draining
        // loop below would wait for more numbers and not see the end of the pipe after the child
        // dies.
        close(fds[1]);

        int32_t lastSaved = 0;
        // Blocks until the first tick is saved, so the kill cannot land before the store holds
        // anything. A writer that quits early closes the pipe instead, and started becomes false.
        const bool started = read(fds[0], &lastSaved, sizeof(lastSaved)) == sizeof(lastSaved);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        kill(child, SIGKILL);
        int status = 0;
        // The child must be gone before the store is opened here, otherwise its locks could still
        // be held and its last writes still under way.
        waitpid(child, &status, 0);
        // Ticks reported during the sleep are still in the pipe after the kill. The last whole
        // number read is the newest tick known to be saved.
        for (int32_t tick = 0; read(fds[0], &tick, sizeof(tick)) == sizeof(tick);) {
            lastSaved = tick;
        }
        close(fds[0]);
        ASSERT_TRUE(started) << "writer exited with " << status;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

        // Open runs integrity_check and says so when anything fails it.
        engine::SetLogCapture(true);
        ASSERT_TRUE(PlayerPrefs::Open(path)) << engine::CapturedLog();
        ASSERT_TRUE(engine::CapturedLog().empty()) << engine::CapturedLog();
        const int counter = PlayerPrefs::GetInt("counter");
        // Ticks begin at 1 again in every round, so the counter is compared with this round's
        // reports and not with the previous round. With 41 as the last report, 41 and 42 are both
        // right, while 40 would mean a saved tick was lost.
        EXPECT_GE(counter, lastSaved);
        EXPECT_LE(counter, lastSaved + 1);  // killed after Save, before reporting it
        // Everything else is compared with the counter found in the store and not with lastSaved,
        // since the kill may have come one tick later. A mismatch means that part of a tick was
        // stored without the rest.
        EXPECT_EQ(PlayerPrefs::GetString("text"), std::to_string(counter));
        EXPECT_EQ(PlayerPrefs::GetString("long"),
                  std::string(3000, static_cast<char>('a' + counter % 26)));
        EXPECT_EQ(PlayerPrefs::HasKey("odd"), counter % 3 != 0);
        for (int slot = 0; slot < kSlots; ++slot) {
            EXPECT_EQ(PlayerPrefs::GetInt("slot" + std::to_string(slot)), counter) << slot;
        }
        PlayerPrefs::Close();
        previous = counter;
    }
    EXPECT_GT(previous, 0);
}

// Builds a real store and returns its bytes with everything from offset 4096 on overwritten. The
// caller writes those bytes back, so this function leaves a good store at path_.
std::string SmashedDatabase(const std::string& path_) {
    PlayerPrefs::Open(path_);
    // 200 values of 200 characters make about 40 KB, enough to fill many pages beyond the first,
    // so there is something to smash.
    for (int i = 0; i < 200; ++i) {
        PlayerPrefs::SetString("key" + std::to_string(i), std::string(200, 'v'));
    }
    PlayerPrefs::Close();
    std::string bytes = ReadFile(path_);
    // Page 1 (header and schema) stays intact; the table pages behind it do not.
    for (size_t i = 4096; i < bytes.size(); ++i) {
        // The new byte depends on the offset alone and not on what was there: offset 4096 gives
        // 0x5a and 4097 gives 0x45. The damage is therefore the same in every run.
        bytes[i] = static_cast<char>(0x5a ^ (i * 31));
    }
    return bytes;
}

// Each kind of damage must lead to the same result: the file and its -wal are moved aside byte for
// byte, a fresh store takes their place, and one log line names both the old and the new path.
TEST_F(PlayerPrefsTest, DamagedFileIsSetAsideAndReplaced) {
    const struct {
        const char* name;
        // Takes the path because one case has to build a real store there before it can damage it;
        // the other two ignore it.
        std::function<std::string(const std::string&)> damage;
    } cases[] = {
        {"garbage bytes",
         [](const std::string&) { return std::string("not a database at all \x01\x02\xff", 25); }},
        {"empty beside a wal", [](const std::string&) { return std::string(); }},
        {"smashed pages", SmashedDatabase},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const fs::path folder = m_dir.Path() / testCase.name;
        fs::create_directories(folder);
        const std::string path = (folder / "prefs.sqlite").string();
        const std::string bytes = testCase.damage(path);
        const std::string walBytes = "old wal bytes";

        // Twice, so the second set-aside (usually in the same second) needs a name of its own.
        for (int time = 1; time <= 2; ++time) {
            // Written again in each pass, because the first pass leaves a healthy fresh store
            // under this name.
            WriteFile(path, bytes);
            WriteFile(path + "-wal", walBytes);
            engine::SetLogCapture(true);
            // False does not mean that there is no store. It says the saved preferences could not
            // be used as they were; the checks below show an empty store on disk that takes
            // writes.
            EXPECT_FALSE(PlayerPrefs::Open(path));
            const std::string log(engine::CapturedLog());
            EXPECT_EQ(LineCount(log), 1u) << log;
            EXPECT_NE(log.find(path), std::string::npos) << log;
            EXPECT_NE(log.find(".damaged-"), std::string::npos) << log;

            EXPECT_FALSE(PlayerPrefs::InMemory());
            EXPECT_FALSE(PlayerPrefs::HasKey("key0"));
            // Stores the number of the pass, so a second pass that somehow brought back the first
            // pass's store would read 1 instead of 2.
            PlayerPrefs::SetInt("fresh", time);
            PlayerPrefs::Close();

            const std::vector<fs::path> aside = SetAsideFiles(path);
            ASSERT_EQ(aside.size(), static_cast<size_t>(time));
            size_t named = 0;  // the newest one; the older must still be intact
            for (const fs::path& file : aside) {
                EXPECT_EQ(ReadFile(file), bytes) << file;
                EXPECT_EQ(ReadFile(file.string() + "-wal"), walBytes) << file;
                // The spaces around the name keep a longer name that merely begins with this one
                // from counting as a match. Each file adds 0 or 1, so a sum of 1 means the line
                // names exactly one of them.
                named += log.find(" " + file.string() + " ") != std::string::npos;
            }
            EXPECT_EQ(named, 1u) << log;

            engine::SetLogCapture(true);
            ASSERT_TRUE(PlayerPrefs::Open(path));
            EXPECT_EQ(PlayerPrefs::GetInt("fresh"), time);
            EXPECT_TRUE(engine::CapturedLog().empty()) << engine::CapturedLog();
            PlayerPrefs::Close();
        }
    }
}

// Where no file can be made, Open still leaves a working store, but in memory. Whatever stands in
// the way must be left as it was and not be set aside as damaged.
TEST_F(PlayerPrefsTest, UnwritablePlaceFallsBackToMemory) {
    WriteFile(m_dir.File("blocker"), "a regular file");
    fs::create_directories(m_dir.Path() / "folder");
    const struct {
        const char* name;
        std::string path;
    } cases[] = {
        {"parent is a file", m_dir.File("blocker") + "/prefs.sqlite"},
        {"path is a folder", m_dir.File("folder")},
        {"inside /proc", "/proc/lumenfold-prefs-test/prefs.sqlite"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        engine::SetLogCapture(true);
        EXPECT_FALSE(PlayerPrefs::Open(testCase.path));
        EXPECT_TRUE(PlayerPrefs::IsOpen());
        EXPECT_TRUE(PlayerPrefs::InMemory());

        PlayerPrefs::SetInt("volume", 3);
        PlayerPrefs::SetString("name", "Ada");
        PlayerPrefs::Save();
        EXPECT_EQ(PlayerPrefs::GetInt("volume"), 3);
        EXPECT_EQ(PlayerPrefs::GetString("name"), "Ada");
        PlayerPrefs::Close();

        // Read after Close, so the single line allowed covers the whole session: the open, the
        // writes, the Save and the Close.
        const std::string log(engine::CapturedLog());
        EXPECT_EQ(LineCount(log), 1u) << log;
        EXPECT_NE(log.find(testCase.path), std::string::npos) << log;
    }
    EXPECT_EQ(ReadFile(m_dir.File("blocker")), "a regular file");
    EXPECT_TRUE(fs::is_directory(m_dir.Path() / "folder"));
    EXPECT_TRUE(SetAsideFiles(m_dir.File("folder")).empty());
}

// An absolute XDG_DATA_HOME is used; an unset, empty or relative one falls back to the folder
// under HOME.
TEST_F(PlayerPrefsTest, DefaultPathFollowsXdgDataHome) {
    ScopedEnv xdg("XDG_DATA_HOME");
    ScopedEnv home("HOME");
    // A fixed HOME makes the expected paths the same on every machine. Nothing is opened there, as
    // DefaultPath is only asked for its text.
    home.Set("/home/caribou");
    const struct {
        const char* xdg;
        const char* expected;
    } cases[] = {
        {"/data/xdg", "/data/xdg/lumenfold/prefs.sqlite"},
        {nullptr, "/home/caribou/.local/share/lumenfold/prefs.sqlite"},
        {"", "/home/caribou/.local/share/lumenfold/prefs.sqlite"},
        {"relative/dir", "/home/caribou/.local/share/lumenfold/prefs.sqlite"},
    };
    for (const auto& testCase : cases) {
        xdg.Set(testCase.xdg);
        EXPECT_EQ(PlayerPrefs::DefaultPath(), testCase.expected)
            << (testCase.xdg ? testCase.xdg : "(unset)");
    }

    // Points the default path into the temporary folder before the store is opened, so the test
    // does not touch the preferences of whoever runs it.
    xdg.Set(m_dir.Path().c_str());
    // An empty path makes Open use DefaultPath. The lumenfold folder does not exist yet, so this
    // also shows that Open creates it.
    ASSERT_TRUE(PlayerPrefs::Open(""));
    PlayerPrefs::SetInt("volume", 9);
    PlayerPrefs::Close();
    EXPECT_TRUE(fs::is_regular_file(m_dir.Path() / "lumenfold" / "prefs.sqlite"));
}

// A store as a killed game leaves it: every tick committed to the -wal, no checkpoint.
void WriteUncheckpointed(const std::string& path_, int ticks_) {
    // A process of its own is needed: leaving through _exit skips Close, and with it the clean-up
    // that would fold the -wal into the store. The caller must not have the store open when it
    // forks.
    const pid_t child = fork();
    if (child == 0) {
        PlayerPrefs::Open(path_);
        for (int tick = 0; tick < ticks_; ++tick) {
            PlayerPrefs::SetInt("row" + std::to_string(tick), tick);
            PlayerPrefs::Save();
        }
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
}

void WriteStore(const std::string& path_, int rows_) {
    PlayerPrefs::Open(path_);
    PlayerPrefs::SetInt("kept", 1);
    for (int row = 0; row < rows_; ++row) {
        // Pads to two digits, so row 7 becomes "key07" and row 12 "key12". For fewer than 100 rows
        // the keys then sort in the same order as their numbers, which the misordered row case
        // relies on.
        PlayerPrefs::SetInt((row < 10 ? "key0" : "key") + std::to_string(row), row);
    }
    PlayerPrefs::Close();
}

void ReplaceFirst(std::string& bytes_, const std::string& from_, const std::string& to_) {
    const size_t at = bytes_.find(from_);
    // A failed ASSERT in a helper returns from the helper alone; the test goes on, with bytes_
    // unchanged and the failure recorded.
    ASSERT_NE(at, std::string::npos) << from_;
    bytes_.replace(at, from_.size(), to_);
}

// What one Open did, seen from a child process (dropped to an unprivileged user when the
// tests run as root, so read-only files stay read-only).
struct OpenOutcome {
    // The defaults also stand for a child that could not report. Their empty log fails the check
    // for one line, so a broken child does not pass as a result.
    bool returned = false;
    bool inMemory = false;
    // Whether "kept", which WriteStore sets to 1, could still be read after the Open.
    bool keptKey = false;
    std::string log;
};

OpenOutcome OpenAsUser(const std::string& path_, const fs::path& folder_) {
    constexpr uid_t kNobody = 65534;
    // Root is not held back by permission bits, so the child gives up root. The files are handed
    // to its new user first, so that the owner bits a case has set are the ones that apply to it.
    if (geteuid() == 0) {
        for (const auto& entry : fs::recursive_directory_iterator(folder_)) {
            lchown(entry.path().c_str(), kNobody, kNobody);
        }
        lchown(folder_.c_str(), kNobody, kNobody);
    }
    int fds[2];
    if (pipe(fds) != 0) {
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        // The group has to go first: once the user is no longer root, setgid would be refused.
        if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
            _exit(1);
        }
        engine::SetLogCapture(true);
        std::string report;
        // The report is three characters for the three flags, then the log text. The parent takes
        // it apart by position, so both sides must keep the same order.
        report += PlayerPrefs::Open(path_) ? '1' : '0';
        report += PlayerPrefs::InMemory() ? '1' : '0';
        report += PlayerPrefs::GetInt("kept") == 1 ? '1' : '0';
        PlayerPrefs::Close();
        report += engine::CapturedLog();
        const bool sent =
            write(fds[1], report.data(), report.size()) == static_cast<ssize_t>(report.size());
        _exit(sent ? 0 : 2);
    }
    close(fds[1]);
    std::string report;
    char buffer[4096];
    // Reads to the end of the pipe before waiting for the child. The other way round, a report too
    // long for the pipe would leave both processes waiting for each other.
    for (ssize_t n; (n = read(fds[0], buffer, sizeof(buffer))) > 0;) {
        report.append(buffer, static_cast<size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (report.size() < 3) {
        return {};
    }
    return {report[0] == '1', report[1] == '1', report[2] == '1', report.substr(3)};
}

// Each case prepares a store in its own folder, opens it once as an ordinary user, and compares
// the outcome, the single log line and the files left behind. Cases with something set aside then
// open the store again and write to it.
TEST_F(PlayerPrefsTest, DamagedStoresSayWhatHappenedInOneLine) {
    // The first two leave a store on disk and the last two one in memory; InMemoryWithSaved also
    // requires the saved values to be readable.
    enum class Outcome { FreshStore, RecoveredStore, InMemoryWithSaved, InMemoryEmpty };
    struct Case {
        const char* name;
        // Makes the store at path_ as the case finds it; returns the file to find set aside
        // (and the bytes it must keep), or "" when nothing is to be moved.
        std::function<std::string(const std::string& path_)> make;
        Outcome outcome;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"misordered row",
         [](const std::string& path_) {
             WriteStore(path_, 60);
             std::string bytes = ReadFile(path_);
             // Both names have five characters, so nothing else in the page moves. key99 now
             // stands where key10 was, ahead of key11, which breaks the key order without harming
             // the file's structure.
             ReplaceFirst(bytes, "key10", "key99");
             WriteFile(path_, bytes);
             return path_;
         },
         Outcome::FreshStore,
         "(integrity_check: row not in PRIMARY KEY order for prefs); moved it to "},
        {"write-version byte",
         [](const std::string& path_) {
             WriteStore(path_, 3);
             std::string bytes = ReadFile(path_);
             bytes[18] = 3;
             WriteFile(path_, bytes);
             return path_;
         },
         Outcome::FreshStore,
         "(header byte 18, the write version, is 3, which SQLite cannot write)"},
        {"stray -wal",
         [](const std::string& path_) {
             WriteUncheckpointed(path_, 60);
             // What remains is a -wal full of committed rows with no store to apply it to.
             // Starting a new store beside it would put those rows at risk, so the -wal is what
             // must be set aside.
             fs::remove(path_);
             return path_ + "-wal";
         },
         Outcome::FreshStore, " without the store itself; moved them to "},
        {"flipped -wal bit",
         [](const std::string& path_) {
             WriteUncheckpointed(path_, 60);
             std::string wal = ReadFile(path_ + "-wal");
             // Skips the 32-byte header of the -wal and the 24-byte header of the frame, then goes
             // 200 bytes into the page, to offset 256. SQLite stops replaying at the first frame
             // that fails its checksum, so one flipped bit here would cost all the commits after
             // it too.
             wal[32 + 24 + 200] ^= 0x10;  // in the page of the first frame
             WriteFile(path_ + "-wal", wal);
             return path_ + "-wal";
         },
         Outcome::RecoveredStore,
         "(its -wal has a frame that fails its checksum, and SQLite would drop the "},
        {"a directory",
         [](const std::string& path_) {
             fs::create_directory(path_);
             return std::string();
         },
         Outcome::InMemoryEmpty, " (not a regular file); preferences are kept in memory"},
        {"a FIFO",
         [](const std::string& path_) {
             // Opening a FIFO for reading waits for a writer, and none comes here. The kind of
             // file has to be recognised before it is opened, or the child would hang.
             mkfifo(path_.c_str(), 0600);
             return std::string();
         },
         Outcome::InMemoryEmpty, " (not a regular file); preferences are kept in memory"},
        {"read-only file",
         [](const std::string& path_) {
             WriteStore(path_, 3);
             fs::permissions(path_, fs::perms::owner_read | fs::perms::group_read);
             return std::string();
         },
         Outcome::InMemoryWithSaved, " (the file is read-only); preferences are kept in memory"},
        {"read-only folder",
         [](const std::string& path_) {
             WriteStore(path_, 3);
             // The store file itself stays writable, but no -wal or other file can be created
             // beside it.
             fs::permissions(fs::path(path_).parent_path(),
                             fs::perms::owner_read | fs::perms::owner_exec);
             return std::string();
         },
         Outcome::InMemoryWithSaved, " (its folder is read-only"},
    };
    // The child may run as another user and must pass through this folder to reach the one for its
    // case. The bits are added, so the existing permissions stay.
    fs::permissions(m_dir.Path(), fs::perms::others_exec | fs::perms::group_exec,
                    fs::perm_options::add);
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const fs::path folder = m_dir.Path() / testCase.name;
        fs::create_directories(folder);
        const std::string path = (folder / "prefs.sqlite").string();
        const std::string damaged = testCase.make(path);
        // Read before the Open, because afterwards the file has moved to its new name.
        const std::string damagedBytes = damaged.empty() ? "" : ReadFile(damaged);

        const OpenOutcome outcome = OpenAsUser(path, folder);
        // The read-only folder case took away the write permission; it is given back so the folder
        // can be cleared later.
        fs::permissions(folder, fs::perms::owner_all);
        EXPECT_EQ(LineCount(outcome.log), 1u) << outcome.log;
        EXPECT_NE(outcome.log.find("PlayerPrefs: "), std::string::npos) << outcome.log;
        EXPECT_NE(outcome.log.find(path), std::string::npos) << outcome.log;
        EXPECT_NE(outcome.log.find(testCase.line), std::string::npos) << outcome.log;
        EXPECT_FALSE(outcome.returned);
        const bool inMemory = testCase.outcome == Outcome::InMemoryWithSaved ||
                              testCase.outcome == Outcome::InMemoryEmpty;
        EXPECT_EQ(outcome.inMemory, inMemory);
        // The recovered case expects false as well, because WriteUncheckpointed stores only "row"
        // keys and no "kept".
        EXPECT_EQ(outcome.keptKey, testCase.outcome == Outcome::InMemoryWithSaved);

        // The damaged file is kept whole under the name the line gives.
        std::vector<fs::path> aside = SetAsideFiles(path);
        // SetAsideFiles leaves out companions, so a -wal moved without a store is not in its
        // result. It is looked up here and cut back to the shared base name:
        // "prefs.sqlite.damaged-X-wal" becomes "prefs.sqlite.damaged-X".
        if (aside.empty() && damaged.ends_with("-wal")) {
            for (const auto& entry : fs::directory_iterator(folder)) {
                const std::string name = entry.path().string();
                if (name.find(".damaged-") != std::string::npos && name.ends_with("-wal")) {
                    aside.push_back(name.substr(0, name.size() - 4));
                }
            }
        }
        if (damaged.empty()) {
            EXPECT_TRUE(aside.empty());
            // Nothing was moved, so the directory, FIFO or read-only store is still in place and
            // the write test below does not apply.
            continue;
        }
        ASSERT_EQ(aside.size(), 1u) << outcome.log;
        EXPECT_NE(outcome.log.find(aside[0].string()), std::string::npos) << outcome.log;
        const std::string kept = aside[0].string() + (damaged.ends_with("-wal") ? "-wal" : "");
        EXPECT_EQ(ReadFile(kept), damagedBytes) << kept;
        // The journal of the move must be gone once the move is complete, or the next start would
        // take it for an interrupted one.
        EXPECT_FALSE(fs::exists(path + ".setting-aside"));

        // The store in use afterwards takes writes and passes its own check.
        engine::SetLogCapture(true);
        EXPECT_TRUE(PlayerPrefs::Open(path)) << engine::CapturedLog();
        PlayerPrefs::SetInt("after", 1);
        PlayerPrefs::Close();
        EXPECT_TRUE(engine::CapturedLog().empty()) << engine::CapturedLog();
    }
}

// A set-aside killed part way: whatever step it stopped at, the next start completes the move,
// so the copy is whole and nothing under the live name is deleted.
TEST_F(PlayerPrefsTest, InterruptedSetAsideIsFinishedAtTheNextStart) {
    // The cases follow the order of the move, the store first and then its -wal, so there is none
    // with just the -wal moved.
    const struct {
        const char* name;
        bool mainMoved;
        bool walMoved;
    } cases[] = {
        {"journal written, nothing moved", false, false},
        {"store moved, -wal not yet", true, false},
        {"everything moved, journal left", true, true},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const fs::path folder = m_dir.Path() / testCase.name;
        fs::create_directories(folder);
        const std::string path = (folder / "prefs.sqlite").string();
        WriteUncheckpointed(path, 60);
        const std::string mainBytes = ReadFile(path);
        const std::string walBytes = ReadFile(path + "-wal");
        // The name comes from the journal. The next start has to finish under this very name, or
        // the store and its -wal could end up under two different ones.
        const std::string aside = path + ".damaged-20260101-000000";
        // The store itself is healthy here, so this journal is the sole reason for Open to move
        // it. It holds the target path on one line.
        WriteFile(path + ".setting-aside", aside + "\n");
        // A journal cut off while being written. It must not be taken for a real one, and it has
        // to be gone afterwards.
        WriteFile(path + ".setting-aside.tmp", "half a journal");
        if (testCase.mainMoved) {
            fs::rename(path, aside);
        }
        if (testCase.walMoved) {
            fs::rename(path + "-wal", aside + "-wal");
        }
        // The -shm is just an index that SQLite rebuilds from the -wal, so losing it loses no
        // data.
        fs::remove(path + "-shm");

        engine::SetLogCapture(true);
        // False because the player starts with a fresh store, even though the move succeeded; row0
        // went away with the old one.
        EXPECT_FALSE(PlayerPrefs::Open(path));
        EXPECT_FALSE(PlayerPrefs::InMemory());
        EXPECT_FALSE(PlayerPrefs::HasKey("row0"));
        PlayerPrefs::Close();
        const std::string log(engine::CapturedLog());
        EXPECT_EQ(LineCount(log), 1u) << log;
        EXPECT_NE(
            log.find("was being moved aside when the game last stopped; finished moving it to " +
                     aside + " and started a fresh store"),
            std::string::npos)
            << log;
        EXPECT_EQ(ReadFile(aside), mainBytes);
        EXPECT_EQ(ReadFile(aside + "-wal"), walBytes);
        EXPECT_FALSE(fs::exists(path + ".setting-aside"));
        EXPECT_FALSE(fs::exists(path + ".setting-aside.tmp"));
    }
}

// The -wal a killed run leaves behind, holding one write of "progress" to the store at path_.
std::string KilledRunWal(const std::string& path_, int progress_) {
    const pid_t child = fork();
    if (child == 0) {
        PlayerPrefs::Open(path_);
        PlayerPrefs::SetInt("progress", progress_);
        PlayerPrefs::Save();
        // Ends without Close, so the write stays in the -wal for the caller to read. The store
        // must already be closed in this process, as the child opens it anew after the fork.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return ReadFile(path_ + "-wal");
}

// A -wal left by a crash is read into the store at the next start. A copy of the pair is kept
// until the store is next closed cleanly, and a -wal that does not fit the store (another
// database's, or one older than the store) is set aside: the store goes on as it was.
TEST_F(PlayerPrefsTest, AWalLeftByACrashIsKeptAndOneThatDoesNotFitIsSetAside) {
    struct Case {
        const char* name;
        // Makes the store at path_ with a -wal beside it; returns the -wal when it must end
        // up set aside, else "".
        std::function<std::string(const std::string& path_)> make;
        int progress;      // what the store holds afterwards
        const char* line;  // the one line said, or nullptr for none
    };
    const std::vector<Case> cases = {
        {"killed run",
         [](const std::string& path_) {
             WriteStore(path_, 20);
             KilledRunWal(path_, 7);
             return std::string();
         },
         7, nullptr},
        {"another database's -wal",
         [](const std::string& path_) {
             WriteStore(path_, 20);
             PlayerPrefs::Open(path_);
             // This value has to survive the foreign -wal. The Close after it puts it into the
             // store file, so it does not depend on the -wal that is about to be replaced.
             PlayerPrefs::SetInt("progress", 5);
             PlayerPrefs::Close();
             const std::string other = path_ + ".other";
             sqlite3* db = nullptr;
             sqlite3_open(other.c_str(), &db);
             sqlite3_exec(db,
                          "PRAGMA journal_mode=WAL; CREATE TABLE notes (line TEXT);"
                          "INSERT INTO notes VALUES ('a shopping list');",
                          nullptr, nullptr, nullptr);
             // Closing the last connection would normally fold the -wal into its database and
             // delete it. This setting leaves it on disk to be copied.
             sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
             sqlite3_close(db);
             const std::string wal = ReadFile(other + "-wal");
             WriteFile(path_ + "-wal", wal);
             return wal;
         },
         5, "does not fit it (it holds tables but no preferences); moved it to "},
        {"a -wal older than the store",
         [](const std::string& path_) {
             WriteStore(path_, 20);
             const std::string stale = KilledRunWal(path_, 1);
             // This Open takes in the crash's -wal, and the clean Close then stores progress 2.
             // Putting the saved -wal back sets an older write, progress 1, beside a newer store;
             // replaying it would turn the value back.
             PlayerPrefs::Open(path_);
             PlayerPrefs::SetInt("progress", 2);
             PlayerPrefs::Close();
             WriteFile(path_ + "-wal", stale);
             fs::remove(path_ + "-shm");
             return stale;
         },
         2, "does not fit it (it is older than the store: generation "},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const fs::path folder = m_dir.Path() / testCase.name;
        fs::create_directories(folder);
        const std::string path = (folder / "prefs.sqlite").string();
        const std::string setAside = testCase.make(path);
        const std::string mainBytes = ReadFile(path);
        const std::string walBytes = ReadFile(path + "-wal");
        // ReadFile gives an empty string for a missing file, so without this check a case that
        // left no -wal would go unnoticed.
        ASSERT_FALSE(walBytes.empty());

        engine::SetLogCapture(true);
        // Open returns true just for the killed run, whose -wal belongs to the store. A -wal set
        // aside makes it return false, though the store's own values remain.
        EXPECT_EQ(PlayerPrefs::Open(path), testCase.line == nullptr);
        const std::string log(engine::CapturedLog());
        EXPECT_EQ(PlayerPrefs::GetInt("progress"), testCase.progress);
        EXPECT_EQ(PlayerPrefs::GetInt("kept"), 1);
        if (testCase.line == nullptr) {
            EXPECT_TRUE(log.empty()) << log;
        } else {
            EXPECT_EQ(LineCount(log), 1u) << log;
            EXPECT_NE(log.find(testCase.line), std::string::npos) << log;
        }
        // What the crash left, as it was, until the next clean close.
        // Compared whole, never printed: they are binary.
        EXPECT_TRUE(ReadFile(path + ".unclosed") == mainBytes);
        EXPECT_TRUE(ReadFile(path + ".unclosed-wal") == walBytes);
        const std::vector<fs::path> aside = SetAsideFiles(path);
        if (setAside.empty()) {
            EXPECT_TRUE(aside.empty());
        } else {
            ASSERT_EQ(aside.size(), 1u) << log;
            EXPECT_NE(log.find(aside[0].string() + "-wal"), std::string::npos) << log;
            // The set-aside pair is the unfitting -wal and a copy of the store as it was found.
            // The store itself stays in place and in use, unlike in the cases where it is damaged.
            EXPECT_TRUE(ReadFile(aside[0].string() + "-wal") == setAside);
            EXPECT_TRUE(ReadFile(aside[0]) == mainBytes);
        }
        PlayerPrefs::SetInt("after", 1);
        PlayerPrefs::Close();
        // A clean close means that the crash is dealt with, so the copies made at the start are
        // removed.
        EXPECT_FALSE(fs::exists(path + ".unclosed"));
        EXPECT_FALSE(fs::exists(path + ".unclosed-wal"));

        engine::SetLogCapture(true);
        EXPECT_TRUE(PlayerPrefs::Open(path));
        EXPECT_EQ(PlayerPrefs::GetInt("progress"), testCase.progress);
        EXPECT_EQ(PlayerPrefs::GetInt("after"), 1);
        PlayerPrefs::Close();
        EXPECT_TRUE(engine::CapturedLog().empty()) << engine::CapturedLog();
    }
}

// Another instance of the game writing at the same moment: this one's changes wait, then land.
TEST_F(PlayerPrefsTest, AnotherInstanceHoldingTheLockDelaysWritesWithoutLosingThem) {
    ASSERT_TRUE(PlayerPrefs::Open(m_path));
    PlayerPrefs::SetInt("before", 1);
    PlayerPrefs::Save();

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(m_path.c_str(), &other), SQLITE_OK);
    // Takes the write lock at once, without waiting for a first write, so the store's own commits
    // are refused until the COMMIT below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    engine::SetLogCapture(true);
    PlayerPrefs::SetInt("during", 2);
    PlayerPrefs::DeleteKey("before");
    PlayerPrefs::Save();
    // Replaces a change that is still waiting. When the lock is released the key must end at 3, so
    // the older 2 must not be written over it.
    PlayerPrefs::SetInt("during", 3);
    PlayerPrefs::Save();
    EXPECT_FALSE(PlayerPrefs::InMemory());
    const std::string log(engine::CapturedLog());
    // Two Saves run into the lock but one line is logged, so a long wait does not fill the log.
    EXPECT_EQ(LineCount(log), 1u) << log;
    EXPECT_NE(log.find("is busy (another instance of the game is writing to it)"),
              std::string::npos)
        << log;

    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // With the lock gone, the changes held back so far can be written, the delete of "before"
    // among them.
    PlayerPrefs::Save();
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(m_path));
    EXPECT_EQ(PlayerPrefs::GetInt("during"), 3);
    EXPECT_FALSE(PlayerPrefs::HasKey("before"));
}

// Two instances playing at once on one store, each writing every tick.
TEST_F(PlayerPrefsTest, TwoInstancesWritingAtOnceBothKeepEveryWrite) {
    constexpr int kTicks = 300;
    // Creates the store with just "kept" and closes it, so both children start from an existing
    // database and fork without an open connection.
    WriteStore(m_path, 0);
    std::vector<pid_t> children;
    for (const char* name : {"a", "b"}) {
        const pid_t child = fork();
        if (child == 0) {
            engine::SetLogCapture(true);
            bool ok = PlayerPrefs::Open(m_path);
            for (int tick = 0; tick < kTicks; ++tick) {
                PlayerPrefs::SetInt(std::string(name) + ".tick" + std::to_string(tick), tick);
                PlayerPrefs::SetInt(std::string(name) + ".last", tick);
                // Both instances write this key. Whichever saves last, its final value is 299, so
                // the result is known although the order is not.
                PlayerPrefs::SetInt("shared", tick);
                PlayerPrefs::Save();
                ok = ok && !PlayerPrefs::InMemory();
            }
            PlayerPrefs::Close();
            // The result travels in the exit code, since a failed expectation inside the child
            // would not reach the parent's gtest.
            _exit(ok ? 0 : 1);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    engine::SetLogCapture(true);
    ASSERT_TRUE(PlayerPrefs::Open(m_path));
    EXPECT_TRUE(engine::CapturedLog().empty()) << engine::CapturedLog();
    for (const char* name : {"a", "b"}) {
        EXPECT_EQ(PlayerPrefs::GetInt(std::string(name) + ".last"), kTicks - 1);
        for (int tick = 0; tick < kTicks; ++tick) {
            // The default is -1 because tick 0 stores the value 0; with the usual default a lost
            // first write would look right.
            EXPECT_EQ(PlayerPrefs::GetInt(std::string(name) + ".tick" + std::to_string(tick), -1),
                      tick);
        }
    }
    EXPECT_EQ(PlayerPrefs::GetInt("shared"), kTicks - 1);
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 1);
}

// A full disk under the store: one line, play goes on in memory, what was saved stays whole.
TEST_F(PlayerPrefsTest, FullDiskKeepsPlayingInMemoryAndDamagesNothing) {
    WriteStore(m_path, 20);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        engine::SetLogCapture(true);
        // Opened before the limit applies, so the failure comes in the middle of play and not at
        // the start.
        PlayerPrefs::Open(m_path);
        // No file of this process may grow past 64 KiB, as on a disk with no room left.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64 * 1024, 64 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        // 200 KiB cannot fit in a file limited to 64 KiB, so storing this value is bound to fail.
        PlayerPrefs::SetString("big", std::string(200 * 1024, 'b'));
        PlayerPrefs::Save();
        // Written after the failure, to show that the store goes on taking values and that a
        // second Save adds no second line.
        PlayerPrefs::SetInt("later", 5);
        PlayerPrefs::Save();
        std::string report;
        report += PlayerPrefs::InMemory() ? '1' : '0';
        report +=
            PlayerPrefs::GetInt("later") == 5 && PlayerPrefs::GetString("big").size() == 200 * 1024
                ? '1'
                : '0';
        report += engine::CapturedLog();
        _exit(write(fds[1], report.data(), report.size()) > 0 ? 0 : 1);
    }
    close(fds[1]);
    std::string report;
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof(buffer))) > 0;) {
        report.append(buffer, static_cast<size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // Both flags must be there before they are read by index; a child that died early sends
    // nothing.
    ASSERT_GE(report.size(), 2u);
    EXPECT_EQ(report[0], '1');
    EXPECT_EQ(report[1], '1');
    const std::string log = report.substr(2);
    EXPECT_EQ(LineCount(log), 1u) << log;
    EXPECT_NE(log.find("preferences are kept in memory for this run only"), std::string::npos)
        << log;

    engine::SetLogCapture(true);
    // The limit ended with the child, so this opens the store normally. Finding no "big" and no
    // log line shows that the failed write left nothing half done behind.
    ASSERT_TRUE(PlayerPrefs::Open(m_path));
    EXPECT_TRUE(engine::CapturedLog().empty()) << engine::CapturedLog();
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("key19"), 19);
    EXPECT_FALSE(PlayerPrefs::HasKey("big"));
}

}  // namespace
