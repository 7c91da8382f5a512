// kill -9 under load: every post answered 200 is in the table afterwards, and the database opens
// clean. CI runs a few rounds; LUMENFOLD_SCORES_KILL_ROUNDS=100 runs the full set by hand.
#include "ClientConnection.h"
#include "PgCluster.h"
#include "ScoreServerProcess.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <atomic>
#include <cstdlib>
#include <random>
#include <set>
#include <thread>
#include <vector>

namespace scores {
namespace {

enum class Store { Sqlite, Postgres };

using Entry = std::pair<std::string, int32_t>;

std::set<Entry> SqliteRows(const std::string& path_, std::string& integrity_) {
    std::set<Entry> rows;
    sqlite3* db = nullptr;
    // Opened for writing because SQLite may have to recover from a journal the killed server left
    // behind.
    if (sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        integrity_ = "cannot open";
        // A failed open can still hand back a handle that must be closed; closing null does
        // nothing.
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* check = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
    // A sound database gives the single row "ok"; otherwise this keeps the first problem reported,
    // which the test then prints.
    if (sqlite3_step(check) == SQLITE_ROW)
        integrity_ = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    sqlite3_finalize(check);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT name, score FROM scores WHERE game = 'kill'", -1, &select,
                       nullptr);
    while (sqlite3_step(select) == SQLITE_ROW) {
        rows.emplace(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)),
                     sqlite3_column_int(select, 1));
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    return rows;
}

// Here "ok" says only that the query worked. A failed connection also ends up in the else branch,
// since libpq reports a null result as a fatal error.
std::set<Entry> PostgresRows(const std::string& url_, std::string& integrity_) {
    std::set<Entry> rows;
    PGconn* conn = PQconnectdb(url_.c_str());
    PGresult* result = PQexec(conn, "SELECT name, score FROM scores WHERE game = 'kill'");
    if (PQresultStatus(result) == PGRES_TUPLES_OK) {
        integrity_ = "ok";
        for (int i = 0; i < PQntuples(result); ++i) {
            rows.emplace(PQgetvalue(result, i, 0), std::atoi(PQgetvalue(result, i, 1)));
        }
    } else {
        // The message belongs to conn, so it is copied before PQfinish frees it.
        integrity_ = PQerrorMessage(conn);
    }
    PQclear(result);
    PQfinish(conn);
    return rows;
}

class ScoreServerKillTest : public testing::TestWithParam<Store> {};

// The check runs one way: what was acknowledged must be stored. A kill can fall between the write
// and the answer, so rows nobody was told about are allowed.
TEST_P(ScoreServerKillTest, EveryAcknowledgedPostSurvivesKillNine) {
    const char* roundsText = std::getenv("LUMENFOLD_SCORES_KILL_ROUNDS");
    // Text that is no number reads as 0 and is raised to 1, so at least one kill happens.
    const int rounds = roundsText ? std::max(1, std::atoi(roundsText)) : 8;
    PgCluster cluster;
    std::string db;
    if (GetParam() == Store::Postgres) {
        std::string error;
        ASSERT_TRUE(cluster.Start(error)) << error;
        db = cluster.Url();
    }
    ScoreServerProcess server;
    const std::vector<std::string> args = {"--posts-per-minute", "0"};
    ASSERT_TRUE(server.Start(args, db)) << server.LastError();
    // Kept for the whole test: restarts ask for this same port, so the posters can reconnect
    // without being told.
    const uint16_t port = server.Port();

    constexpr int kPosters = 8;
    std::atomic<bool> stop = false;
    // Sized before the threads start and never resized. Each poster appends only to its own list
    // and the lists are read after the join, so no lock is needed.
    std::vector<std::vector<Entry>> acknowledged(kPosters);
    std::vector<std::thread> posters;
    for (int p = 0; p < kPosters; ++p) {
        posters.emplace_back([&, p] {
            ClientConnection client;
            std::string body;
            for (int32_t sequence = 0; !stop; ++sequence) {
                // While the server is down this fails and retries after a short sleep. The
                // continue still advances sequence, so numbers have gaps but no name is posted
                // twice.
                if (!client.IsOpen() && !client.Connect("127.0.0.1", port, 2000)) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    continue;
                }
                // Poster 3 at sequence 17 posts the name "k3-17" with score 17, so a row can be
                // traced to the one post that made it.
                std::string name = "k" + std::to_string(p) + "-" + std::to_string(sequence);
                int status = 0;
                if (!client.Get(PostTarget("kill", name, sequence, server.Secret()), status,
                                body)) {
                    // Without an answer the post may or may not be stored, so it is not recorded.
                    // Closing makes the next pass connect afresh.
                    client.Close();
                    continue;
                }
                if (status == 200)
                    acknowledged[static_cast<size_t>(p)].emplace_back(name, sequence);
            }
        });
    }
    // A fixed seed repeats the same pauses from run to run, though where a kill lands among the
    // posts still varies.
    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> pause(30, 200);
    for (int round = 0; round < rounds; ++round) {
        std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
        server.Kill();
        // No restart after the last kill, so the rows are read from the state that kill left.
        if (round + 1 < rounds) {
            // The old port is taken again; a client's ephemeral port may hold it for a moment.
            bool started = false;
            // Up to five tries with 100 ms after each failure, so about half a second of waiting
            // at most besides the starts themselves.
            for (int attempt = 0; attempt < 5 && !started; ++attempt) {
                started = server.Start(args, db, port);
                if (!started)
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            ASSERT_TRUE(started) << "round " << round << ": " << server.LastError();
        }
    }
    // Must come before the joins, as the posters loop until they see it.
    stop = true;
    for (std::thread& poster : posters) poster.join();

    std::string integrity;
    std::set<Entry> stored = GetParam() == Store::Sqlite
                                 ? SqliteRows(server.SqliteFile(), integrity)
                                 : PostgresRows(db, integrity);
    EXPECT_EQ(integrity, "ok");
    size_t total = 0, missing = 0;
    for (const auto& list : acknowledged) {
        for (const Entry& entry : list) {
            ++total;
            if (!stored.contains(entry))
                ++missing;
        }
    }
    // Keeps the test from passing on an idle run: 8 rounds need at least 9 acknowledged posts.
    EXPECT_GT(total, static_cast<size_t>(rounds));
    EXPECT_EQ(missing, 0u) << "of " << total << " acknowledged posts";
    std::printf("%d kills: %zu posts acknowledged, %zu stored, %zu missing\n", rounds, total,
                stored.size(), missing);
    // And it serves again from what was left.
    ASSERT_TRUE(server.Start(args, db)) << server.LastError();
    EXPECT_EQ(server.Stop(), 0);
}

// Stricter than the kill test: after an orderly stop the stored rows and the answered posts must
// be the same set, with nothing extra on either side.
TEST_P(ScoreServerKillTest, AStopAnswersEveryPostItStored) {
    // A post stored but never answered is sent again by its client: a duplicate row.
    PgCluster cluster;
    std::string db;
    if (GetParam() == Store::Postgres) {
        std::string error;
        ASSERT_TRUE(cluster.Start(error)) << error;
        db = cluster.Url();
    }
    ScoreServerProcess server;
    ASSERT_TRUE(server.Start({"--posts-per-minute", "0"}, db)) << server.LastError();
    constexpr int kPosters = 16;
    std::atomic<bool> stop = false;
    std::vector<std::vector<Entry>> acknowledged(kPosters);
    std::vector<std::thread> posters;
    for (int p = 0; p < kPosters; ++p) {
        posters.emplace_back([&, p] {
            ClientConnection client;
            // One connection per poster and no reconnecting: when the stopping server ends it, Get
            // fails and the thread returns.
            if (!client.Connect("127.0.0.1", server.Port(), 2000))
                return;
            std::string body;
            for (int32_t sequence = 0; !stop; ++sequence) {
                std::string name = "t" + std::to_string(p) + "-" + std::to_string(sequence);
                int status = 0;
                if (!client.Get(PostTarget("kill", name, sequence, server.Secret()), status, body))
                    return;
                if (status == 200)
                    acknowledged[static_cast<size_t>(p)].emplace_back(name, sequence);
            }
        });
    }
    // Gives the posters time to build up load, so that the stop arrives while posts are under way.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(server.Stop(), 0);
    // Set only after Stop returns, so posting goes on during the shutdown itself.
    stop = true;
    for (std::thread& poster : posters) poster.join();
    std::string integrity;
    std::set<Entry> stored = GetParam() == Store::Sqlite
                                 ? SqliteRows(server.SqliteFile(), integrity)
                                 : PostgresRows(db, integrity);
    std::set<Entry> answered;
    // Names carry the poster's number, so merging the lists cannot fold two posts into one.
    for (const auto& list : acknowledged) answered.insert(list.begin(), list.end());
    // Two empty sets would compare equal, so at least one answered post is required.
    EXPECT_FALSE(answered.empty());
    EXPECT_EQ(stored.size(), answered.size());
    EXPECT_TRUE(stored == answered)
        << stored.size() << " stored, " << answered.size() << " answered";
}

INSTANTIATE_TEST_SUITE_P(Stores, ScoreServerKillTest,
                         testing::Values(Store::Sqlite, Store::Postgres),
                         [](const testing::TestParamInfo<Store>& info_) {
                             // GoogleTest puts this in the test's name, where only letters, digits
                             // and underscores are allowed.
                             return info_.param == Store::Sqlite ? "Sqlite" : "Postgres";
                         });

}  // namespace
}  // namespace scores
