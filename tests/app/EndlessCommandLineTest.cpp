/*
 * Runs the game as a separate process with endless and daily options and judges it by exit status
 * and printed output. A run is summed up in one line that ends in a hash, so equal output stands
 * for equal play, whether it comes from a seed, a day, a record file or a stored run. The server
 * test carries data round a full circle: the day and token come from the server, the run is played
 * and recorded, the record is posted, and the stored run is then watched and compared with the
 * line first printed.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "ScoreServerProcess.h"
#include "lumenfold/endless/DailyRun.h"
#include "support/GameProcess.h"
#include "support/TempDir.h"

namespace {

using testsupport::RunGame;

// Used with regex_match, which has to cover the whole output, so an extra line before or after the
// summary fails the test too.
const std::regex kLine(
    "endless: reached (Spring|Summer|Autumn|Winter) 2[0-9]{3}, [0-9]+ rounds, family [0-9]+, "
    "hash [0-9a-f]{16}\n");

TEST(EndlessCommandLineTest, ARunRepeatsForItsSeedAndItsRecordReplaysIt) {
    const testsupport::TempDir temp;
    const std::string dir = temp.Path().string();
    const testsupport::GameRun first =
        RunGame("--headless --endless --autoplay --seed 11 --record " + dir + "/run.txt");
    ASSERT_EQ(first.m_status, 0);
    EXPECT_TRUE(std::regex_match(first.m_output, kLine)) << first.m_output;
    EXPECT_EQ(RunGame("--headless --endless --autoplay --seed 11").m_output, first.m_output);
    // The replay is given neither seed nor autoplay, so all it needs to reach the same hash has to
    // come from the record.
    const testsupport::GameRun replayed = RunGame("--headless --replay " + dir + "/run.txt");
    EXPECT_EQ(replayed.m_status, 0);
    EXPECT_EQ(replayed.m_output, first.m_output);

    // Seeds give different runs; a round limit stops a run where it says.
    bool differs = false;
    // Tries seeds 12 to 15 and stops at the first that differs. A single seed that happens to
    // print the same line is tolerated; four in a row are not.
    for (int seed = 12; seed < 16 && !differs; ++seed) {
        differs =
            RunGame("--headless --endless --autoplay --seed " + std::to_string(seed)).m_output !=
            first.m_output;
    }
    EXPECT_TRUE(differs);
    const testsupport::GameRun one =
        RunGame("--headless --endless --autoplay --seed 4 --rounds 1 --record " + dir + "/one.txt");
    EXPECT_EQ(one.m_status, 0);
    // The comma and space in front keep a count such as 11 from matching.
    EXPECT_NE(one.m_output.find(", 1 rounds,"), std::string::npos) << one.m_output;
    // No round limit is passed here, so the replay has to end after one round on the strength of
    // the record alone.
    EXPECT_EQ(RunGame("--headless --replay " + dir + "/one.txt").m_output, one.m_output);
    std::filesystem::remove_all(dir);
}

TEST(EndlessCommandLineTest, ADailyRunIsTheEndlessRunOfItsDaysSeed) {
    const testsupport::GameRun day = RunGame("--headless --daily 2027-01-02 --autoplay");
    ASSERT_EQ(day.m_status, 0);
    EXPECT_TRUE(std::regex_match(day.m_output, kLine)) << day.m_output;
    // The seed is taken from a day count starting at 1970-01-01: 57 years of 365 days, 14 leap
    // days and one more day make 20820. Writing the number out keeps this check independent of
    // ParseDate, which is tested below.
    const int seed = static_cast<int>(lf::DailyRun::Seed(20820));  // 2027-01-02
    EXPECT_EQ(RunGame("--headless --endless --autoplay --seed " + std::to_string(seed)).m_output,
              day.m_output);
    // Days apart, even neighbours and the same day of another year, give other seeds.
    int days = 0;
    ASSERT_TRUE(lf::DailyRun::ParseDate("2027-01-02", days));
    EXPECT_EQ(days, 20820);
    for (const char* other : {"2027-01-01", "2027-01-03", "2028-01-02", "2000-02-29"}) {
        ASSERT_TRUE(lf::DailyRun::ParseDate(other, days)) << other;
        EXPECT_NE(lf::DailyRun::Seed(days), static_cast<uint32_t>(seed)) << other;
        // The bound is the largest 32-bit signed int, so the cast to int above cannot turn a seed
        // negative, and --seed refuses -1.
        EXPECT_LE(lf::DailyRun::Seed(days), 2147483647u);
    }
    // Today's text changes daily, so the check is only that ParseDate accepts it.
    ASSERT_TRUE(lf::DailyRun::ParseDate(lf::DailyRun::Today(), days)) << lf::DailyRun::Today();
}

// A daily run posted to a real server, fetched back by its number or its address and played
// headless, prints the line of the run as it was played, at the season and year stored; an
// address that gives no record says why.
TEST(EndlessCommandLineTest, AWatchedRunReplaysToWhatTheServerStored) {
    scores::ScoreServerProcess server;
    ASSERT_TRUE(server.Start()) << server.LastError();
    httplib::Client client("127.0.0.1", server.Port());
    const auto day = client.Get("/lumenfold/daily.php");
    ASSERT_TRUE(day && day->status == 200);
    // Returns the rest of the line after a name and a space, or an empty string if the name is
    // absent. For "day 2027-01-02" and a newline, the name is at 0 and the newline at 14, so 14 -
    // 0 - 3 - 1 = 10 characters are taken from position 4.
    const auto field = [](const std::string& text_, const std::string& name_) {
        const size_t at = text_.find(name_ + " ");
        return at == std::string::npos ? std::string()
                                       : text_.substr(at + name_.size() + 1,
                                                      text_.find('\n', at) - at - name_.size() - 1);
    };
    const testsupport::TempDir dir;
    const std::string record = (dir.Path() / "run.rec").string();
    // The run is played for the day the server named, because the token posted with it comes from
    // the same reply.
    const testsupport::GameRun played = RunGame(
        "--headless --daily " + field(day->body, "day") + " --autoplay --record " + record, false);
    ASSERT_EQ(played.m_status, 0) << played.m_output;
    std::ifstream in(record);
    std::stringstream launches;
    launches << in.rdbuf();
    const auto post = client.Post(
        "/lumenfold/run.php",
        "lumenfold-run 2\ntoken " + field(day->body, "token") + "\ninitials ABC\n" + launches.str(),
        "text/plain");
    ASSERT_TRUE(post && post->status == 200) << (post ? post->body : "no answer");
    const std::string reached = field(post->body, "reached");
    ASSERT_FALSE(reached.empty()) << post->body;
    EXPECT_NE(played.m_output.find("reached " + reached + ","), std::string::npos)
        << played.m_output;

    // Starts with a space because it is appended straight to the run number.
    const std::string server_ =
        " --score-server " + server.BaseUrl() + " --score-secret-file " + server.SecretFile();
    const std::string address = server.BaseUrl() + "lumenfold/run.php?id=";
    const struct {
        std::string m_args;
        int m_status;
        std::string m_says;  // in its output; the played line itself for 0
    } cases[] = {
        {"1" + server_, 0, played.m_output},
        {address + "1", 0, played.m_output},
        {address + "9", 2, "cannot fetch the run " + address + "9 (HTTP 404)"},
        {server.BaseUrl() + "lumenfold/daily.php", 2, "line 1: expected"},
        {"1", 2, "needs a score server"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_args);
        const testsupport::GameRun watched =
            RunGame("--headless --watch-run " + c.m_args, c.m_status != 0);
        EXPECT_EQ(watched.m_status, c.m_status) << watched.m_output;
        // A successful watch must print the played line and nothing else; a failure only has to
        // contain its reason.
        if (c.m_status == 0) {
            EXPECT_EQ(watched.m_output, c.m_says);
        } else {
            EXPECT_NE(watched.m_output.find(c.m_says), std::string::npos) << watched.m_output;
        }
    }
}

TEST(EndlessCommandLineTest, EndlessOptionsAreRefusedWhereTheyDoNotFit) {
    for (const char* bad :
         {"--endless --level 3", "--seed 4 --autoplay --level 1", "--rounds 2",
          "--endless --seed -1", "--endless --rounds 0", "--endless --seed x", "--daily 2027-02-29",
          "--daily 2027-1-02", "--daily 1999-12-31", "--daily 2027-13-01", "--daily 2027-01-02x",
          "--daily 2027-01-02 --seed 4", "--seed 0 --daily 2027-01-02",
          "--daily 2027-01-02 --level 2"}) {
        const testsupport::GameRun r =
            RunGame(std::string("--headless ") + bad + " --frames 5", true);
        EXPECT_EQ(r.m_status, 2) << bad;
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the output begins with the program's own prefix.
        EXPECT_EQ(r.m_output.rfind("lumenfold: ", 0), 0u) << bad << ": " << r.m_output;
    }
}

}  // namespace
