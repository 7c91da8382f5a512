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
                  nullptr, error_) ||
            !Exec(
                "CREATE TABLE IF NOT EXISTS run_tokens (token TEXT PRIMARY KEY, game TEXT NOT NULL,"
                " day TEXT NOT NULL,"
                " expires INTEGER NOT NULL, used INTEGER NOT NULL DEFAULT 0)",
                nullptr, error_) ||
            !Exec("CREATE INDEX IF NOT EXISTS run_tokens_expiry ON run_tokens (expires)", nullptr,
                  error_) ||
            !Exec("CREATE TABLE IF NOT EXISTS runs ("
                  " id INTEGER PRIMARY KEY AUTOINCREMENT, token TEXT NOT NULL UNIQUE,"
                  " game TEXT NOT NULL, day TEXT NOT NULL, initials TEXT NOT NULL, year INTEGER "
                  "NOT NULL,"
                  " rounds INTEGER NOT NULL, season TEXT NOT NULL, record TEXT NOT NULL,"
                  " posted INTEGER NOT NULL DEFAULT (unixepoch()))",
                  nullptr, error_) ||
            !Exec("CREATE INDEX IF NOT EXISTS runs_rank ON runs (game, day, rounds DESC, id)",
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

    bool AddRunToken(const std::string& token_, const std::string& game_, const std::string& day_,
                     int64_t expires_, int64_t now_, std::string& error_) override {
        Statement drop(m_db, "DELETE FROM run_tokens WHERE expires < ?1");
        sqlite3_bind_int64(drop.m_s, 1, now_ - kKeepUsedTokens);
        Statement add(m_db,
                      "INSERT INTO run_tokens (token, game, day, expires) VALUES (?1, ?2, ?3, ?4)");
        BindText(add.m_s, 1, token_);
        BindText(add.m_s, 2, game_);
        BindText(add.m_s, 3, day_);
        sqlite3_bind_int64(add.m_s, 4, expires_);
        if (!drop.m_s || sqlite3_step(drop.m_s) != SQLITE_DONE || !add.m_s ||
            sqlite3_step(add.m_s) != SQLITE_DONE)
            return Fail("token", error_);
        return true;
    }

    TokenClaim ClaimRunToken(const std::string& token_, const std::string& game_, int64_t now_,
                             std::string& day_, std::string& error_) override {
        Statement claim(
            m_db,
            "UPDATE run_tokens SET used = 1 WHERE token = ?1 AND game = ?3 AND used = 0 "
            "AND expires >= ?2 RETURNING day");
        BindText(claim.m_s, 1, token_);
        sqlite3_bind_int64(claim.m_s, 2, now_);
        BindText(claim.m_s, 3, game_);
        int rc = claim.m_s ? sqlite3_step(claim.m_s) : SQLITE_ERROR;
        if (rc == SQLITE_ROW) {
            day_ = Text(claim.m_s, 0);
            return sqlite3_step(claim.m_s) == SQLITE_DONE ? TokenClaim::Claimed
                                                          : TokenClaim::Failed;
        }
        if (rc != SQLITE_DONE) {
            Fail("claim", error_);
            return TokenClaim::Failed;
        }
        Statement look(m_db, "SELECT used FROM run_tokens WHERE token = ?1 AND game = ?2");
        BindText(look.m_s, 1, token_);
        BindText(look.m_s, 2, game_);
        rc = look.m_s ? sqlite3_step(look.m_s) : SQLITE_ERROR;
        if (rc == SQLITE_DONE)
            return TokenClaim::Unknown;
        if (rc != SQLITE_ROW) {
            Fail("claim", error_);
            return TokenClaim::Failed;
        }
        return sqlite3_column_int(look.m_s, 0) != 0 ? TokenClaim::Used : TokenClaim::Expired;
    }

    bool ReleaseRunToken(const std::string& token_, std::string& error_) override {
        Statement release(m_db, "UPDATE run_tokens SET used = 0 WHERE token = ?1");
        BindText(release.m_s, 1, token_);
        if (!release.m_s || sqlite3_step(release.m_s) != SQLITE_DONE)
            return Fail("release", error_);
        return true;
    }

    bool AddRun(RunEntry& run_, const std::string& token_, std::string& error_) override {
        Statement add(m_db,
                      "INSERT INTO runs (token, day, initials, year, rounds, season, record, game) "
                      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) RETURNING id");
        BindText(add.m_s, 8, run_.m_game);
        BindText(add.m_s, 1, token_);
        BindText(add.m_s, 2, run_.m_day);
        BindText(add.m_s, 3, run_.m_initials);
        sqlite3_bind_int(add.m_s, 4, run_.m_year);
        sqlite3_bind_int(add.m_s, 5, run_.m_rounds);
        BindText(add.m_s, 6, run_.m_season);
        BindText(add.m_s, 7, run_.m_record);
        if (!add.m_s || sqlite3_step(add.m_s) != SQLITE_ROW)
            return Fail("insert run", error_);
        run_.m_id = sqlite3_column_int64(add.m_s, 0);
        if (sqlite3_step(add.m_s) != SQLITE_DONE)
            return Fail("insert run", error_);
        return true;
    }

    bool DailyRuns(const std::string& game_, const std::string& day_, int limit_,
                   std::vector<RunEntry>& out_, std::string& error_) override {
        out_.clear();
        Statement best(
            m_db,
            "SELECT id, day, initials, year, rounds, season, game FROM runs WHERE day = ?1 "
            "AND game = ?3 ORDER BY rounds DESC, id ASC LIMIT ?2");
        BindText(best.m_s, 1, day_);
        BindText(best.m_s, 3, game_);
        sqlite3_bind_int(best.m_s, 2, limit_);
        int rc = best.m_s ? SQLITE_ROW : SQLITE_ERROR;
        while (best.m_s && (rc = sqlite3_step(best.m_s)) == SQLITE_ROW) {
            RunEntry run;
            run.m_id = sqlite3_column_int64(best.m_s, 0);
            run.m_day = Text(best.m_s, 1);
            run.m_initials = Text(best.m_s, 2);
            run.m_year = sqlite3_column_int(best.m_s, 3);
            run.m_rounds = sqlite3_column_int(best.m_s, 4);
            run.m_season = Text(best.m_s, 5);
            run.m_game = Text(best.m_s, 6);
            out_.push_back(std::move(run));
        }
        if (rc != SQLITE_DONE)
            return Fail("select runs", error_);
        return true;
    }

    bool FindRun(int64_t id_, RunEntry& run_, bool& found_, std::string& error_) override {
        Statement find(m_db,
                       "SELECT id, day, initials, year, rounds, season, record, game FROM runs "
                       "WHERE id = ?1");
        sqlite3_bind_int64(find.m_s, 1, id_);
        int rc = find.m_s ? sqlite3_step(find.m_s) : SQLITE_ERROR;
        found_ = rc == SQLITE_ROW;
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            return Fail("select run", error_);
        if (found_) {
            run_.m_id = sqlite3_column_int64(find.m_s, 0);
            run_.m_day = Text(find.m_s, 1);
            run_.m_initials = Text(find.m_s, 2);
            run_.m_year = sqlite3_column_int(find.m_s, 3);
            run_.m_rounds = sqlite3_column_int(find.m_s, 4);
            run_.m_season = Text(find.m_s, 5);
            run_.m_record = Text(find.m_s, 6);
            run_.m_game = Text(find.m_s, 7);
        }
        return true;
    }

private:
    // A used token is kept a while past its day, so a late repost hears "used", not "unknown".
    static constexpr int64_t kKeepUsedTokens = 7 * 24 * 3600;

    struct Statement {
        Statement(sqlite3* db_, const char* sql_) {
            if (sqlite3_prepare_v2(db_, sql_, -1, &m_s, nullptr) != SQLITE_OK)
                m_s = nullptr;
        }
        ~Statement() { sqlite3_finalize(m_s); }
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;
        sqlite3_stmt* m_s = nullptr;
    };

    static void BindText(sqlite3_stmt* statement_, int index_, const std::string& text_) {
        if (statement_)
            sqlite3_bind_text(statement_, index_, text_.data(), static_cast<int>(text_.size()),
                              SQLITE_TRANSIENT);
    }

    static std::string Text(sqlite3_stmt* statement_, int column_) {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column_));
        return std::string(text ? text : "",
                           static_cast<size_t>(sqlite3_column_bytes(statement_, column_)));
    }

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
