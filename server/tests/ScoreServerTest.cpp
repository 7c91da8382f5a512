// The score server as the game meets it: a real process over loopback, on each store.
#include "ClientConnection.h"
#include "Digest.h"
#include "PgCluster.h"
#include "ScoreServerProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace scores {
namespace {

// Runs a score server as a separate process and checks, over loopback HTTP, the status of requests
// and the exact text of the score tables. Status makes one request on its own connection, and
// Table builds on it to read a game's table. The parameterized fixture starts the server on SQLite
// or on a PostgreSQL cluster, so its tests run against both stores. The scale tests set up a
// cluster themselves, because they share it between two servers or restart it under one. Good
// posts are signed with the running server's secret, so a server must be started before a post is
// built.
enum class Store { Sqlite, Postgres };

// Supplies the suffix of the test names. GoogleTest needs a distinct name for each value, so a
// further store needs its own branch here; it would otherwise also be called "Postgres".
std::string StoreName(const testing::TestParamInfo<Store>& info_) {
    return info_.param == Store::Sqlite ? "Sqlite" : "Postgres";
}

// Returns -1 when connecting or the request fails, which no HTTP status can equal, and leaves
// body_ untouched then.
int Status(uint16_t port_, const std::string& target_, std::string* body_ = nullptr) {
    ClientConnection client;
    int status = 0;
    std::string body;
    if (!client.Connect("127.0.0.1", port_) || !client.Get(target_, status, body))
        return -1;
    if (body_)
        *body_ = body;
    return status;
}

// An error comes back as text such as "status 404", so it can't be mistaken for an empty table,
// and a failed comparison prints the status.
std::string Table(uint16_t port_, const std::string& game_) {
    std::string body;
    int status = Status(port_, "/" + game_ + "/display.php", &body);
    return status == 200 ? body : "status " + std::to_string(status);
}

class ScoreServerStoreTest : public testing::TestWithParam<Store> {
protected:
    // Starts a server on the store under test; PostgreSQL gets a fresh throwaway cluster.
    bool StartServer(ScoreServerProcess& server_, std::vector<std::string> args_ = {}) {
        // Stays empty for SQLite, which makes ScoreServerProcess use a file in its own folder.
        std::string db;
        if (GetParam() == Store::Postgres) {
            if (!m_cluster) {
                m_cluster = std::make_unique<PgCluster>();
                std::string error;
                if (!m_cluster->Start(error)) {
                    // ADD_FAILURE records the reason and carries on, as an ASSERT macro can't be
                    // used in a function that returns bool. The false result lets the caller's
                    // ASSERT_TRUE end the test.
                    ADD_FAILURE() << error;
                    return false;
                }
            }
            db = m_cluster->Url();
        }
        // The tests send many posts from one address within moments, so the limit is turned off;
        // otherwise a 429 could take the place of the status under test.
        args_.insert(args_.end(), {"--posts-per-minute", "0"});
        bool started = server_.Start(args_, db);
        if (!started)
            ADD_FAILURE() << server_.LastError();
        return started;
    }

    // Null on SQLite. The servers are locals of the test bodies, so they are destroyed before this
    // member and the database outlives its clients.
    std::unique_ptr<PgCluster> m_cluster;
};

// How the digest of a case is made. WrongSecret adds a character to the secret, EscapedName
// digests the name in its escaped form, and UpperCase sends a correct digest with its hex letters
// raised.
enum class Sign { Good, WrongSecret, EscapedName, UpperCase };

// One post and the status it must get. m_status also decides the table check: after a 200 the name
// and score must come back byte for byte, and after anything else the table must be empty.
struct PostCase {
    const char* m_what;
    std::string m_name;   // as the player typed it
    std::string m_score;  // as the client writes it
    Sign m_sign;
    int m_status;
    std::string m_rawQuery = "";  // sent instead, with {hash} the good digest of name and score
};

TEST_P(ScoreServerStoreTest, EveryPostGetsItsOwnStatusAndOnlyGoodOnesAreShownVerbatim) {
    ScoreServerProcess server;
    ASSERT_TRUE(StartServer(server));
    // 32 code points but 64 bytes, so a limit that counted bytes would refuse it. One more Å makes
    // the 33 code points that must be refused.
    const std::string name32 = [] {
        std::string name;
        for (int i = 0; i < 32; ++i) name += "\xC3\x85";  // Å, two bytes, one code point
        return name;
    }();
    // A wrong digest gets 403, malformed input 400 and an overlong query 414. The list also fixes
    // the order of the checks: a hidden character with a wrong digest must give 400, so the name
    // is judged before the digest. Scores must fit a signed 32-bit integer in its one plain
    // decimal form, which is why "05", "+5" and "-0" fail while "0" passes.
    const std::vector<PostCase> cases = {
        {"plain", "ABC", "2003", Sign::Good, 200},
        {"space digested unescaped", "Ice Queen", "40", Sign::Good, 200},
        {"plus in the query is a space", "Ice Queen", "41", Sign::Good, 200,
         "name=Ice+Queen&score=41&hash={hash}"},
        {"plus in the name escaped", "A+B", "42", Sign::Good, 200},
        {"zero", "Zed", "0", Sign::Good, 200},
        {"largest score", "Max", "2147483647", Sign::Good, 200},
        {"smallest score", "Min", "-2147483648", Sign::Good, 200},
        {"32 code points", name32, "7", Sign::Good, 200},
        {"4-byte code points", "\xF0\x9F\xA6\x8C caribou", "8", Sign::Good, 200},
        {"SQL text stored verbatim", "Robert'); DROP TABLE scores;--", "9", Sign::Good, 200},
        {"quotes and percent", "100% \"snow\" \\o/", "10", Sign::Good, 200},
        {"wrong digest", "ABC", "2003", Sign::WrongSecret, 403},
        {"digest of the escaped name", "Ice Queen", "40", Sign::EscapedName, 403},
        {"digest for another score", "ABC", "2004", Sign::Good, 403,
         "name=ABC&score=2005&hash={hash}"},
        {"upper-case digest", "ABC", "2003", Sign::UpperCase, 400},
        {"score past the top", "ABC", "2147483648", Sign::Good, 400},
        {"score past the bottom", "ABC", "-2147483649", Sign::Good, 400},
        {"score with a plus sign", "ABC", "+5", Sign::Good, 400},
        {"score with a raw plus", "ABC", " 5", Sign::Good, 400, "name=ABC&score=+5&hash={hash}"},
        {"score with a leading zero", "ABC", "05", Sign::Good, 400},
        {"minus zero", "ABC", "-0", Sign::Good, 400},
        {"score not a number", "ABC", "12a", Sign::Good, 400},
        {"empty score", "ABC", "", Sign::Good, 400},
        {"33 code points", name32 + "\xC3\x85", "7", Sign::Good, 400},
        {"empty name", "", "7", Sign::Good, 400},
        {"invalid UTF-8", "Bad\xC3\x28", "7", Sign::Good, 400},
        {"overlong UTF-8", "\xC0\xAF", "7", Sign::Good, 400},
        {"UTF-8 surrogate", "\xED\xA0\x80", "7", Sign::Good, 400},
        {"truncated UTF-8", "Bad\xE2\x82", "7", Sign::Good, 400},
        {"name with a tab", "Tab\tName", "7", Sign::Good, 400},
        {"name with a line feed", "Two\nLines", "7", Sign::Good, 400},
        {"name with a NUL", std::string("Nul\0Name", 8), "7", Sign::Good, 400},
        {"name with a C1 control", "Next\xC2\x85Line", "7", Sign::Good, 400},
        {"right-to-left override", "\xE2\x80\xAEnaA", "7", Sign::Good, 400},
        {"zero-width space", "A\xE2\x80\x8Bnn", "7", Sign::Good, 400},
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "Ann",
         "7", Sign::Good, 400},
        {"bidi isolate", "Ann\xE2\x81\xA7", "7", Sign::Good, 400},
        {"hidden even with a bad digest", "\xE2\x80\xAEnaA", "7", Sign::WrongSecret, 400},
        {"Arabic and Hebrew letters", "\xD8\xA3\xD8\xAD\xD9\x85\xD8\xAF \xD7\xA9\xD7\xA8\xD7\x94",
         "7", Sign::Good, 200},
        {"missing digest", "ABC", "7", Sign::Good, 400, "name=ABC&score=7"},
        {"field given twice", "ABC", "7", Sign::Good, 400, "name=ABC&name=XYZ&score=7&hash={hash}"},
        {"broken escape", "ABC", "7", Sign::Good, 400, "name=AB%G1&score=7&hash={hash}"},
        {"query past the cap", std::string(1100, 'x'), "7", Sign::Good, 414},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const PostCase& c = cases[i];
        SCOPED_TRACE(c.m_what);
        // A game of its own for each case, so a table can hold no row but the one this case
        // posted.
        std::string game = "case" + std::to_string(i);
        std::string secret =
            c.m_sign == Sign::WrongSecret ? server.Secret() + "x" : server.Secret();
        std::string signedName =
            c.m_sign == Sign::EscapedName ? EscapeQueryValue(c.m_name) : c.m_name;
        // Name, score and secret are joined in this order with no separator, and the name is
        // digested as typed, before any escaping for the URL.
        std::string hash = Md5Hex(signedName + c.m_score + secret);
        if (c.m_sign == Sign::UpperCase) {
            for (char& ch : hash)
                ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        }
        std::string query = c.m_rawQuery.empty()
                                ? "name=" + EscapeQueryValue(c.m_name) +
                                      "&score=" + EscapeQueryValue(c.m_score) + "&hash={hash}"
                                : c.m_rawQuery;
        // 6 is the length of "{hash}". Passing npos as the position would make replace throw, so a
        // query without the placeholder uses its end and a length of 0 instead.
        query.replace(
            query.find("{hash}") == std::string::npos ? query.size() : query.find("{hash}"),
            query.find("{hash}") == std::string::npos ? 0 : 6, hash);
        EXPECT_EQ(Status(server.Port(), "/" + game + "/addscore.php?" + query), c.m_status);
        std::string expected = c.m_status == 200 ? c.m_name + "\t" + c.m_score + "\n" : "";
        EXPECT_EQ(Table(server.Port(), game), expected);
    }
    // An unknown script, a game called ".." and a path with no game at all are all not found.
    EXPECT_EQ(Status(server.Port(), "/lumenfold/other.php"), 404);
    EXPECT_EQ(Status(server.Port(), "/../display.php"), 404);
    EXPECT_EQ(Status(server.Port(), "/display.php"), 404);
}

TEST_P(ScoreServerStoreTest, BestTenFirstWithTiesByAgeAndGamesApart) {
    ScoreServerProcess server;
    ASSERT_TRUE(StartServer(server));
    auto post = [&](const std::string& game_, const std::string& name_, int score_) {
        EXPECT_EQ(Status(server.Port(), PostTarget(game_, name_, score_, server.Secret())), 200)
            << name_;
    };
    // A game without posts has an empty table with status 200, not an error.
    EXPECT_EQ(Table(server.Port(), "north"), "");
    post("north", "Ada", 50);
    post("north", "Bo", 70);
    post("south", "Sol", 999);
    post("north", "Cy", 50);
    post("north", "Di", 70);
    post("north", "Eve", -3);
    // Higher scores come first and equal ones in order of arrival: Bo and Di both have 70, and Bo
    // posted earlier. South's 999 would lead here if games were mixed.
    EXPECT_EQ(Table(server.Port(), "north"), "Bo\t70\nDi\t70\nAda\t50\nCy\t50\nEve\t-3\n");
    EXPECT_EQ(Table(server.Port(), "south"), "Sol\t999\n");
    // The table just fetched is cached; a new post must still show at once.
    for (int i = 0; i < 8; ++i) post("north", "Late" + std::to_string(i), 60);
    // North now has thirteen posts and shows ten. The two with 70 and the eight with 60 fill the
    // table, so Ada, Cy and Eve drop out.
    EXPECT_EQ(Table(server.Port(), "north"),
              "Bo\t70\nDi\t70\nLate0\t60\nLate1\t60\nLate2\t60\nLate3\t60\nLate4\t60\nLate5\t60\nLa"
              "te6\t60\nLate7\t60\n");
    EXPECT_EQ(Table(server.Port(), "south"), "Sol\t999\n");
}

// The TEST_P bodies run only through this line, once for each store.
INSTANTIATE_TEST_SUITE_P(Stores, ScoreServerStoreTest,
                         testing::Values(Store::Sqlite, Store::Postgres), StoreName);

TEST(ScoreServerScaleTest, TwoServersOnOnePostgresSeeEachOthersPosts) {
    PgCluster cluster;
    std::string error;
    ASSERT_TRUE(cluster.Start(error)) << error;
    ScoreServerProcess first, second;
    ASSERT_TRUE(first.Start({}, cluster.Url())) << first.LastError();
    // The same secret on both: copy the first one's file.
    ASSERT_TRUE(second.Start({"--secret-file", first.SecretFile()}, cluster.Url()))
        << second.LastError();
    // Fetching before the posts gives both servers an empty table to cache, so the later checks
    // have to get past an outdated copy.
    EXPECT_EQ(Table(first.Port(), "herd"), "");
    EXPECT_EQ(Table(second.Port(), "herd"), "");
    EXPECT_EQ(Status(first.Port(), PostTarget("herd", "One", 10, first.Secret())), 200);
    EXPECT_EQ(Status(second.Port(), PostTarget("herd", "Two", 20, first.Secret())), 200);
    // Each server caches its table for at most a second; the other's post shows after that.
    std::string both = "Two\t20\nOne\t10\n";
    // The loop ends as soon as both tables agree, and the deadline keeps a failure from hanging.
    // The checks after it then print the table that was wrong.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while ((Table(first.Port(), "herd") != both || Table(second.Port(), "herd") != both) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(Table(first.Port(), "herd"), both);
    EXPECT_EQ(Table(second.Port(), "herd"), both);
}

TEST(ScoreServerScaleTest, ADatabaseRestartCostsNoPostAfterIt) {
    PgCluster cluster;
    std::string error;
    ASSERT_TRUE(cluster.Start(error)) << error;
    ScoreServerProcess server;
    // With a cache time of 0 the table at the end has to come from the restarted database, not
    // from memory.
    ASSERT_TRUE(server.Start({"--cache-ms", "0"}, cluster.Url())) << server.LastError();
    EXPECT_EQ(Status(server.Port(), PostTarget("herd", "Before", 1, server.Secret())), 200);
    ASSERT_TRUE(cluster.Restart(error)) << error;
    // Every store connection of the server was dropped; each notices before its next statement.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Status(server.Port(),
                         PostTarget("herd", "After" + std::to_string(i), 10 + i, server.Secret())),
                  200);
    }
    // Scores rise with each post, so the latest comes first. "Before" in the last row shows that
    // the restart also kept what was stored earlier.
    EXPECT_EQ(server.FetchTable("herd"),
              "After3\t13\nAfter2\t12\nAfter1\t11\nAfter0\t10\nBefore\t1\n");
}

}  // namespace
}  // namespace scores
