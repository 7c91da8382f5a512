#include "ScoreStore.h"

#include <sqlite3.h>

namespace scores {

namespace {

class SqliteStore final : public ScoreStore {
public:
    ~SqliteStore() override {
        sqlite3_finalize(m_insert);
        sqlite3_finalize(m_best);
        sqlite3_close(m_db);
    }

    bool Open(const std::string& path_, std::string& error_) {
        if (sqlite3_open_v2(path_.c_str(), &m_db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            return Fail("cannot open " + path_, error_);
        }
        sqlite3_busy_timeout(m_db, 5000);
        // An acknowledged post survives a crash or a power cut: WAL with a sync on every commit.
        if (!Exec("PRAGMA journal_mode=WAL", "wal", error_) ||
            !Exec("PRAGMA synchronous=FULL", nullptr, error_) ||
            !Exec("CREATE TABLE IF NOT EXISTS scores ("
                  " id INTEGER PRIMARY KEY AUTOINCREMENT,"
                  " game TEXT NOT NULL, name TEXT NOT NULL, score INTEGER NOT NULL,"
                  " posted INTEGER NOT NULL DEFAULT (unixepoch()))",
                  nullptr, error_) ||
            !Exec("CREATE INDEX IF NOT EXISTS scores_rank ON scores (game, score DESC, id)",
                  nullptr, error_)) {
            return false;
        }
        if (sqlite3_prepare_v2(m_db, "INSERT INTO scores (game, name, score) VALUES (?1, ?2, ?3)",
                               -1, &m_insert, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(m_db,
                               "SELECT name, score FROM scores WHERE game = ?1 ORDER BY score "
                               "DESC, id ASC LIMIT ?2",
                               -1, &m_best, nullptr) != SQLITE_OK) {
            return Fail("prepare", error_);
        }
        return true;
    }

    bool AddScores(std::span<const ScorePost> posts_, std::string& error_) override {
        if (!Exec("BEGIN IMMEDIATE", nullptr, error_))
            return false;
        for (const ScorePost& post : posts_) {
            sqlite3_reset(m_insert);
            sqlite3_bind_text(m_insert, 1, post.m_game.data(), static_cast<int>(post.m_game.size()),
                              SQLITE_STATIC);
            sqlite3_bind_text(m_insert, 2, post.m_name.data(), static_cast<int>(post.m_name.size()),
                              SQLITE_STATIC);
            sqlite3_bind_int(m_insert, 3, post.m_score);
            if (sqlite3_step(m_insert) != SQLITE_DONE) {
                Fail("insert", error_);
                sqlite3_reset(m_insert);
                std::string ignored;
                Exec("ROLLBACK", nullptr, ignored);
                return false;
            }
        }
        sqlite3_reset(m_insert);
        sqlite3_clear_bindings(m_insert);
        if (!Exec("COMMIT", nullptr, error_)) {
            std::string ignored;
            Exec("ROLLBACK", nullptr, ignored);
            return false;
        }
        return true;
    }

    bool BestScores(std::string_view game_, int limit_, std::vector<ScoreEntry>& out_,
                    std::string& error_) override {
        out_.clear();
        sqlite3_reset(m_best);
        sqlite3_bind_text(m_best, 1, game_.data(), static_cast<int>(game_.size()), SQLITE_STATIC);
        sqlite3_bind_int(m_best, 2, limit_);
        int rc;
        while ((rc = sqlite3_step(m_best)) == SQLITE_ROW) {
            const char* name = reinterpret_cast<const char*>(sqlite3_column_text(m_best, 0));
            int length = sqlite3_column_bytes(m_best, 0);
            out_.push_back({std::string(name ? name : "", static_cast<size_t>(length)),
                            sqlite3_column_int(m_best, 1)});
        }
        bool ok = rc == SQLITE_DONE;
        if (!ok)
            Fail("select", error_);
        sqlite3_reset(m_best);
        sqlite3_clear_bindings(m_best);
        return ok;
    }

private:
    bool Fail(const std::string& what_, std::string& error_) {
        error_ = "sqlite " + what_ + ": " + (m_db ? sqlite3_errmsg(m_db) : "out of memory");
        return false;
    }

    // Runs one statement; with expect_, its first column must read so (case-insensitive).
    bool Exec(const char* sql_, const char* expect_, std::string& error_) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql_, -1, &statement, nullptr) != SQLITE_OK)
            return Fail(sql_, error_);
        int rc = sqlite3_step(statement);
        bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
        if (ok && expect_) {
            const char* got = rc == SQLITE_ROW
                                  ? reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))
                                  : nullptr;
            ok = got && sqlite3_stricmp(got, expect_) == 0;
            if (!ok)
                error_ = std::string("sqlite ") + sql_ + " gave " + (got ? got : "nothing");
        } else if (!ok) {
            Fail(sql_, error_);
        }
        sqlite3_finalize(statement);
        return ok;
    }

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_insert = nullptr;
    sqlite3_stmt* m_best = nullptr;
};

}  // namespace

std::unique_ptr<ScoreStore> OpenSqliteStore(const std::string& path_, std::string& error_) {
    auto store = std::make_unique<SqliteStore>();
    if (!store->Open(path_, error_))
        return nullptr;
    return store;
}

}  // namespace scores
