// Verified daily runs: tokens from daily.php, records posted to run.php and replayed by the
// game's rules, on a real server over loopback, on each store.
#include "ClientConnection.h"
#include "PgCluster.h"
#include "ScoreServerProcess.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace scores {
namespace {

enum class Store { Sqlite, Postgres };

std::string StoreName(const testing::TestParamInfo<Store>& info_) {
    return info_.param == Store::Sqlite ? "Sqlite" : "Postgres";
}

int Request(uint16_t port_, const std::string& method_, const std::string& target_,
            const std::string& body_, std::string& answer_) {
    ClientConnection client;
    if (!client.Connect("127.0.0.1", port_, 30000))
        return -1;
    std::string request = method_ + " " + target_ + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    if (method_ == "POST")
        request += "Content-Length: " + std::to_string(body_.size()) + "\r\n";
    request += "\r\n" + body_;
    int status = 0;
    if (!client.SendRaw(request) || !client.ReadResponse(status, answer_))
        return -1;
    return status;
}

std::string Field(const std::string& text_, const std::string& key_) {
    std::istringstream lines(text_);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(key_ + " "))
            return line.substr(key_.size() + 1);
    }
    return "";
}

// What the game prints and records for a day's autoplayed run.
struct Played {
    std::string m_line;
    std::string m_record;
};

Played Autoplay(const std::string& day_, const std::string& folder_) {
    const std::string path = folder_ + "/" + day_ + ".rec";
    const std::string command = std::string(LUMENFOLD_GAME_BINARY) + " --headless --daily " + day_ +
                                " --autoplay --record " + path + " 2>/dev/null";
    Played played;
    if (FILE* out = popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, out)) played.m_line += buffer;
        pclose(out);
    }
    std::ifstream file(path);
    played.m_record.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return played;
}

std::string DayBefore(const std::string& day_) {
    std::tm date{};
    strptime(day_.c_str(), "%Y-%m-%d", &date);
    time_t at = timegm(&date) - 86400;
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", gmtime_r(&at, &date));
    return text;
}

std::string Post(const std::string& token_, const std::string& record_,
                 const std::string& initials_ = "ABC") {
    return "lumenfold-run 2\ntoken " + token_ + "\ninitials " + initials_ + "\n" + record_;
}

// The record with each launch line replaced by edit_(index, all launch lines).
template <typename Edit>
std::string EditLaunches(const std::string& record_, Edit edit_) {
    std::istringstream lines(record_);
    std::string out;
    std::vector<std::string> launches;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("lumenfold-launches") || line.starts_with("#"))
            out += line + "\n";
        else if (!line.empty())
            launches.push_back(line);
    }
    for (size_t i = 0; i < launches.size(); ++i) out += edit_(i, launches);
    return out;
}

// A launch line "tick x y" moved to another tick.
std::string AtTick(int tick_, const std::string& line_) {
    return std::to_string(tick_) + line_.substr(line_.find(' ')) + "\n";
}

class ScoreServerRunTest : public testing::TestWithParam<Store> {
protected:
    bool StartServer(ScoreServerProcess& server_) {
        std::string db;
        if (GetParam() == Store::Postgres) {
            if (!m_cluster) {
                m_cluster = std::make_unique<PgCluster>();
                std::string error;
                if (!m_cluster->Start(error)) {
                    ADD_FAILURE() << error;
                    return false;
                }
            }
            db = m_cluster->Url();
        }
        bool started = server_.Start({"--posts-per-minute", "0"}, db);
        if (!started)
            ADD_FAILURE() << server_.LastError();
        return started;
    }

    // A fresh token of game_ and the day it is for.
    std::string Token(const ScoreServerProcess& server_, std::string* day_ = nullptr,
                      const std::string& game_ = "lumenfold") {
        std::string answer;
        EXPECT_EQ(Request(server_.Port(), "GET", "/" + game_ + "/daily.php", "", answer), 200);
        if (day_)
            *day_ = Field(answer, "day");
        return Field(answer, "token");
    }

    // A fresh token made a token of the day before, over since its grace ran out.
    std::string OldToken(const ScoreServerProcess& server_) {
        const std::string token = Token(server_);
        const std::string sql =
            "UPDATE run_tokens SET expires = expires - 2 * 86400 WHERE token = '" + token + "'";
        if (GetParam() == Store::Sqlite) {
            sqlite3* db = nullptr;
            sqlite3_open(server_.SqliteFile().c_str(), &db);
            EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
        } else {
            PGconn* db = PQconnectdb(m_cluster->Url().c_str());
            PGresult* result = PQexec(db, sql.c_str());
            EXPECT_EQ(PQresultStatus(result), PGRES_COMMAND_OK) << PQerrorMessage(db);
            PQclear(result);
            PQfinish(db);
        }
        return token;
    }

    std::unique_ptr<PgCluster> m_cluster;
};

TEST_P(ScoreServerRunTest, AGoodRunIsStoredWithWhatItsReplayReachedAndEveryForgeryIsRefused) {
    ScoreServerProcess server;
    ASSERT_TRUE(StartServer(server));
    std::string day;
    const std::string firstToken = Token(server, &day);
    ASSERT_EQ(firstToken.size(), 32u);
    std::string answer;
    ASSERT_EQ(Request(server.Port(), "GET", "/lumenfold/daily.php", "", answer), 200);
    EXPECT_NE(Field(answer, "token"), firstToken);

    const Played today = Autoplay(day, server.Folder());
    const Played yesterday = Autoplay(DayBefore(day), server.Folder());
    ASSERT_FALSE(today.m_record.empty()) << today.m_line;
    ASSERT_FALSE(yesterday.m_record.empty());
    // "endless: reached Summer 2000, ...": what the game itself says the run reached.
    const std::string reached = today.m_line.substr(17, today.m_line.find(',') - 17);
    const std::string season = reached.substr(0, reached.rfind(' '));
    const std::string year = reached.substr(reached.rfind(' ') + 1);

    const std::string goodPost = Post(firstToken, today.m_record);
    ASSERT_EQ(Request(server.Port(), "POST", "/lumenfold/run.php", goodPost, answer), 200)
        << answer;
    EXPECT_EQ(answer, "stored 1\nreached " + reached + "\n");
    const std::string& usedToken = firstToken;

    struct Forgery {
        const char* m_what;
        std::string m_body;  // {token}: a fresh token
        int m_status;
        std::string m_says;
        std::string m_game = "lumenfold";
    };
    using Lines = std::vector<std::string>;
    // A changed record that is still a play is a play, ranked by what it reaches; one whose
    // launches cannot happen is none. Here the second caribou goes just after the first.
    const std::string launchMoved = EditLaunches(today.m_record, [](size_t i_, const Lines& all_) {
        return i_ == 1 ? AtTick(std::stoi(all_[0]) + 1, all_[1]) : all_[i_] + "\n";
    });
    const std::string pastTheEnd = EditLaunches(today.m_record, [](size_t i_, const Lines& all_) {
        const std::string line = all_[i_] + "\n";
        return i_ + 1 == all_.size() ? line + AtTick(std::stoi(all_[i_]) + 600, all_[i_]) : line;
    });
    // Without its last launch the family waits for a caribou that never comes.
    const std::string unfinished = EditLaunches(today.m_record, [](size_t i_, const Lines& all_) {
        return i_ + 1 == all_.size() ? std::string() : all_[i_] + "\n";
    });
    const std::vector<Forgery> forgeries = {
        {"the good post sent again", goodPost, 409, "used already"},
        {"a used token with another record", Post(usedToken, yesterday.m_record), 409,
         "used already"},
        {"a token never given", Post(std::string(32, 'a'), today.m_record), 403, "unknown"},
        {"a token of another game", Post("{token}", today.m_record), 403, "unknown", "other"},
        {"a token of a day that is over", Post("{old}", today.m_record), 403, "day is over"},
        {"the record of another day", Post("{token}", yesterday.m_record), 400,
         "not the daily run"},
        {"a launch moved", Post("{token}", launchMoved), 422, "does not replay"},
        {"launches past the run's end", Post("{token}", pastTheEnd), 422, "launches left"},
        {"a claimed year before the record", Post("{token}", "year 99\n" + today.m_record), 400,
         "malformed launch record"},
        {"a record that never ends", Post("{token}", unfinished), 422, "never ends"},
        {"a version from the future", "lumenfold-run 3\n" + goodPost.substr(16), 400,
         "version 3 is newer"},
        {"no version", goodPost.substr(16), 400, "first line"},
        {"lower-case initials", Post("{token}", today.m_record, "abc"), 400, "initials"},
        {"no record", Post("{token}", ""), 400, "no launch record"},
    };
    for (const Forgery& forgery : forgeries) {
        std::string body = forgery.m_body;
        if (size_t at = body.find("{token}"); at != std::string::npos)
            body.replace(at, 7, Token(server));
        if (size_t at = body.find("{old}"); at != std::string::npos)
            body.replace(at, 5, OldToken(server));
        EXPECT_EQ(Request(server.Port(), "POST", "/" + forgery.m_game + "/run.php", body, answer),
                  forgery.m_status)
            << forgery.m_what << ": " << answer;
        EXPECT_NE(answer.find(forgery.m_says), std::string::npos)
            << forgery.m_what << ": " << answer;
    }

    // Only the good run shows, with the year and season its replay reached.
    ASSERT_EQ(Request(server.Port(), "GET", "/lumenfold/daily-table.php?day=" + day, "", answer),
              200);
    EXPECT_EQ(answer, "1\tABC\t" + year + "\t" + season + "\t1\n");
    ASSERT_EQ(Request(server.Port(), "GET", "/lumenfold/daily-table.php?day=" + DayBefore(day), "",
                      answer),
              200);
    EXPECT_EQ(answer, "");
    // The stored record is the one posted, so anyone can replay the entry.
    ASSERT_EQ(Request(server.Port(), "GET", "/lumenfold/run.php?id=1", "", answer), 200);
    EXPECT_EQ(answer, today.m_record);
    EXPECT_EQ(Request(server.Port(), "GET", "/lumenfold/run.php?id=2", "", answer), 404);
    EXPECT_EQ(Request(server.Port(), "GET", "/other/run.php?id=1", "", answer), 404);
}

INSTANTIATE_TEST_SUITE_P(Stores, ScoreServerRunTest,
                         testing::Values(Store::Sqlite, Store::Postgres), StoreName);

TEST(ScoreServerRunPostTest, OnlyARunPostMayCarryABodyAndItsSizeIsBounded) {
    ScoreServerProcess server;
    ASSERT_TRUE(server.Start({"--posts-per-minute", "0"}));
    struct Case {
        const char* m_what;
        std::string m_request;
        int m_status;
    };
    const std::vector<Case> cases = {
        {"a body on a v1 post",
         "GET /lumenfold/addscore.php HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc", 400},
        {"a POST elsewhere", "POST /lumenfold/display.php HTTP/1.1\r\nContent-Length: 0\r\n\r\n",
         405},
        {"a run post without a length", "POST /lumenfold/run.php HTTP/1.1\r\n\r\n", 411},
        {"a run post past 256 KiB",
         "POST /lumenfold/run.php HTTP/1.1\r\nContent-Length: 262145\r\n\r\n", 413},
        {"a chunked run post",
         "POST /lumenfold/run.php HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 400},
        {"a table without its day", "GET /lumenfold/daily-table.php HTTP/1.1\r\n\r\n", 400},
    };
    for (const Case& c : cases) {
        ClientConnection client;
        ASSERT_TRUE(client.Connect("127.0.0.1", server.Port()));
        int status = 0;
        std::string body;
        ASSERT_TRUE(client.SendRaw(c.m_request) && client.ReadResponse(status, body)) << c.m_what;
        EXPECT_EQ(status, c.m_status) << c.m_what << ": " << body;
    }
}

TEST(ScoreServerRunPostTest, AReplayThatHangsOrCrashesCostsOnlyItsWorker) {
    struct Case {
        const char* m_what;
        const char* m_worker;  // a shell script standing in for the replay; null: none there
        int m_status;
        std::string m_says;
        int m_again;  // the same post sent once more
    };
    const std::vector<Case> cases = {
        {"a replay past the wall-time limit", "exec sleep 30", 422, "in time", 409},
        {"a replay that crashes", "kill -SEGV $$", 422, "the replay stopped", 409},
        {"a replay that answers nonsense", "echo ok many", 422, "the replay stopped", 409},
        // The record was never looked at, so its token is not spent.
        {"no replay program", nullptr, 503, "cannot be verified", 503},
    };
    for (const Case& c : cases) {
        ScoreServerProcess server;
        const std::string worker = server.Folder() + "/worker";
        if (c.m_worker) {
            std::ofstream(worker) << "#!/bin/sh\ncat >/dev/null\n" << c.m_worker << "\n";
            chmod(worker.c_str(), 0700);
        }
        ASSERT_TRUE(server.Start(
            {"--posts-per-minute", "0", "--verifier", worker, "--replay-timeout-ms", "500"}))
            << server.LastError();
        std::string answer;
        ASSERT_EQ(Request(server.Port(), "GET", "/lumenfold/daily.php", "", answer), 200);
        const std::string post = Post(Field(answer, "token"), "lumenfold-launches 1\n");
        EXPECT_EQ(Request(server.Port(), "POST", "/lumenfold/run.php", post, answer), c.m_status)
            << c.m_what;
        EXPECT_NE(answer.find(c.m_says), std::string::npos) << c.m_what << ": " << answer;
        EXPECT_EQ(Request(server.Port(), "POST", "/lumenfold/run.php", post, answer), c.m_again)
            << c.m_what << ": " << answer;
        // The server itself goes on serving.
        EXPECT_EQ(Request(server.Port(), "GET", "/lumenfold/display.php", "", answer), 200)
            << c.m_what;
    }
}

TEST(ScoreServerRunPostTest, AtAStopTheReplayUnderWayIsAnsweredAndAQueuedOneCanPostAgain) {
    ScoreServerProcess server;
    const std::string worker = server.Folder() + "/worker";
    std::ofstream(worker) << "#!/bin/sh\ncat >/dev/null\nsleep 1\necho ok 2001 5 Fall\n";
    chmod(worker.c_str(), 0700);
    const std::vector<std::string> args = {"--posts-per-minute", "0", "--verifier", worker,
                                           "--verifiers",        "1"};
    ASSERT_TRUE(server.Start(args)) << server.LastError();
    std::string answer;
    std::vector<std::string> posts;
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(Request(server.Port(), "GET", "/lumenfold/daily.php", "", answer), 200);
        posts.push_back(Post(Field(answer, "token"), "lumenfold-launches 1\n"));
    }
    int statuses[2] = {0, 0};
    std::thread first([&] {
        std::string body;
        statuses[0] = Request(server.Port(), "POST", "/lumenfold/run.php", posts[0], body);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::thread second([&] {
        std::string body;
        statuses[1] = Request(server.Port(), "POST", "/lumenfold/run.php", posts[1], body);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    server.Stop();
    first.join();
    second.join();
    EXPECT_EQ(statuses[0], 200);
    EXPECT_EQ(statuses[1], 503);
    // The queued post's token was never spent: the same post goes through once a server is back.
    ASSERT_TRUE(server.Start(args)) << server.LastError();
    EXPECT_EQ(Request(server.Port(), "POST", "/lumenfold/run.php", posts[1], answer), 200)
        << answer;
}

TEST(ScoreServerRunSharedTest, TwoServersOnOneDatabaseAgreeOnTokensAndTables) {
    PgCluster cluster;
    std::string error;
    ASSERT_TRUE(cluster.Start(error)) << error;
    ScoreServerProcess first;
    ScoreServerProcess second;
    ASSERT_TRUE(first.Start({"--posts-per-minute", "0"}, cluster.Url())) << first.LastError();
    ASSERT_TRUE(second.Start({"--posts-per-minute", "0"}, cluster.Url())) << second.LastError();
    std::string answer;
    ASSERT_EQ(Request(first.Port(), "GET", "/lumenfold/daily.php", "", answer), 200);
    const std::string day = Field(answer, "day");
    const std::string post = Post(Field(answer, "token"), Autoplay(day, first.Folder()).m_record);
    ASSERT_EQ(Request(second.Port(), "POST", "/lumenfold/run.php", post, answer), 200) << answer;
    EXPECT_EQ(Request(first.Port(), "POST", "/lumenfold/run.php", post, answer), 409) << answer;
    ASSERT_EQ(Request(first.Port(), "GET", "/lumenfold/daily-table.php?day=" + day, "", answer),
              200);
    EXPECT_TRUE(answer.starts_with("1\tABC\t")) << answer;
}

}  // namespace
}  // namespace scores
