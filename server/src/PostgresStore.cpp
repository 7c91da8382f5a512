/*
 * Keeps scores, daily runs and their single-use tokens in PostgreSQL over one libpq connection.
 * OpenPostgresStore connects and returns a store only once Prepare has set up the session, made
 * the tables and prepared the two score statements. Each store operation first goes through
 * EnsureConnected, which replaces a lost connection and runs Prepare again, and then sends its SQL
 * with the values as bound parameters. Result frees what libpq returns on each way out, and Fail
 * turns libpq's message into error_. A token is added, claimed once, and may be released to be
 * claimed again.
 */
#include "ScoreStore.h"

#include <libpq-fe.h>
#include <poll.h>

#include <cstdio>

namespace scores {

namespace {

// Owns one PGresult.
struct Result {
    explicit Result(PGresult* result_) : m_result(result_) {}
    ~Result() { PQclear(m_result); }
    // A copy would leave two owners clearing the same PGresult.
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    // The old result is freed first, so a second query can reuse the holder without a leak;
    // PQclear accepts null.
    void Reset(PGresult* result_) {
        PQclear(m_result);
        m_result = result_;
    }
    // libpq can return a null result, for instance when memory runs out. Counting it as a fatal
    // error leaves callers a single status test.
    ExecStatusType Status() const {
        return m_result ? PQresultStatus(m_result) : PGRES_FATAL_ERROR;
    }
    PGresult* m_result;
};

class PostgresStore final : public ScoreStore {
public:
    // Also runs after a failed Open: PQconnectdb hands back an object even for a refused
    // connection, and that object must be finished too.
    ~PostgresStore() override { PQfinish(m_conn); }

    bool Open(const std::string& uri_, std::string& error_) {
        m_conn = PQconnectdb(uri_.c_str());
        if (PQstatus(m_conn) != CONNECTION_OK)
            return Fail("connect", error_);
        PQsetNoticeProcessor(
            m_conn,
            [](void*, const char* message_) {
                // libpq's notice text already ends in a line feed, so the format adds none.
                std::fprintf(stderr, "lumenfold-scores: postgresql says %s", message_);
            },
            nullptr);
        return Prepare(error_);
    }

    // Stores the whole group or none of it. An empty group gives three "{}" arrays and inserts no
    // rows. A failed insert is not repeated, so false does not prove that nothing was written if
    // the connection broke midway.
    bool AddScores(std::span<const ScorePost> posts_, std::string& error_) override {
        if (!EnsureConnected(error_))
            return false;
        // One statement for the whole group: three array parameters, in arrival order.
        std::string games = "{", names = "{", scores = "{";
        for (const ScorePost& post : posts_) {
            // A lone opening brace has size 1, so a larger size means an element is already there.
            // Even an empty game adds its two quotes, which keeps the commas of the three arrays
            // in step.
            if (games.size() > 1) {
                games.push_back(',');
                names.push_back(',');
                scores.push_back(',');
            }
            AppendArrayElement(games, post.m_game);
            AppendArrayElement(names, post.m_name);
            // Digits and a minus sign need no quotes in an array literal: scores of 50 and -3 give
            // "{50,-3}".
            scores.append(std::to_string(post.m_score));
        }
        games.push_back('}');
        names.push_back('}');
        scores.push_back('}');
        const char* values[3] = {games.c_str(), names.c_str(), scores.c_str()};
        // A single statement is its own transaction; with synchronous_commit on it returns once on
        // disk.
        Result result(PQexecPrepared(m_conn, "add_scores", 3, values, nullptr, nullptr, 0));
        if (result.Status() != PGRES_COMMAND_OK)
            return Fail("insert", error_);
        return true;
    }

    bool BestScores(std::string_view game_, int limit_, std::vector<ScoreEntry>& out_,
                    std::string& error_) override {
        out_.clear();
        if (!EnsureConnected(error_))
            return false;
        // libpq's text parameters must end in a null byte, which a string_view does not promise.
        // Both strings must outlive the retry below, since values points into them.
        std::string game(game_);
        std::string limit = std::to_string(limit_);
        const char* values[2] = {game.c_str(), limit.c_str()};
        Result result(PQexecPrepared(m_conn, "best_scores", 2, values, nullptr, nullptr, 0));
        // Tries again once, and only when the connection broke; an SQL error on a live connection
        // goes straight to Fail.
        if (result.Status() != PGRES_TUPLES_OK && PQstatus(m_conn) == CONNECTION_BAD) {
            // A read is safe to repeat on a new connection; a write is not (it may have committed).
            if (!EnsureConnected(error_))
                return false;
            result.Reset(PQexecPrepared(m_conn, "best_scores", 2, values, nullptr, nullptr, 0));
        }
        if (result.Status() != PGRES_TUPLES_OK)
            return Fail("select", error_);
        int rows = PQntuples(result.m_result);
        for (int row = 0; row < rows; ++row) {
            const char* name = PQgetvalue(result.m_result, row, 0);
            int length = PQgetlength(result.m_result, row, 0);
            // PQgetvalue points into the result, so the name is copied before Result frees it.
            out_.push_back({std::string(name, static_cast<size_t>(length)),
                            static_cast<int32_t>(std::stol(PQgetvalue(result.m_result, row, 1)))});
        }
        return true;
    }

    // Stores a new token after dropping long-expired ones. With now_ at 1000000 the cut is 1000000
    // - 604800 = 395200, and rows whose expires is below that go. Until then ClaimRunToken can
    // still tell a used or expired token from an unknown one. A duplicate token breaks the primary
    // key and returns false. The two statements commit separately, so the cleanup stands even if
    // the insert fails.
    bool AddRunToken(const std::string& token_, const std::string& game_, const std::string& day_,
                     int64_t expires_, int64_t now_, std::string& error_) override {
        if (!EnsureConnected(error_))
            return false;
        std::string old = std::to_string(now_ - kKeepUsedTokens);
        std::string expires = std::to_string(expires_);
        const char* drop[1] = {old.c_str()};
        Result dropped(PQexecParams(m_conn, "DELETE FROM run_tokens WHERE expires < $1::bigint", 1,
                                    nullptr, drop, nullptr, nullptr, 0));
        if (dropped.Status() != PGRES_COMMAND_OK)
            return Fail("token", error_);
        const char* values[4] = {token_.c_str(), day_.c_str(), expires.c_str(), game_.c_str()};
        Result added(PQexecParams(m_conn,
                                  "INSERT INTO run_tokens (token, day, expires, game) VALUES ($1, "
                                  "$2, $3::bigint, $4)",
                                  4, nullptr, values, nullptr, nullptr, 0));
        if (added.Status() != PGRES_COMMAND_OK)
            return Fail("token", error_);
        return true;
    }

    // The UPDATE tests and marks the token in a single statement, so of two servers claiming it at
    // once only one gets a row back. Checking first and marking afterwards would let both through.
    // A token is still good when now_ equals its expires. day_ is set only on Claimed.
    TokenClaim ClaimRunToken(const std::string& token_, const std::string& game_, int64_t now_,
                             std::string& day_, std::string& error_) override {
        if (!EnsureConnected(error_))
            return TokenClaim::Failed;
        std::string now = std::to_string(now_);
        const char* values[3] = {token_.c_str(), game_.c_str(), now.c_str()};
        Result claim(PQexecParams(m_conn,
                                  "UPDATE run_tokens SET used = 1 WHERE token = $1 AND game = $2 "
                                  "AND used = 0 AND expires >= $3::bigint RETURNING day",
                                  3, nullptr, values, nullptr, nullptr, 0));
        if (claim.Status() != PGRES_TUPLES_OK) {
            Fail("claim", error_);
            return TokenClaim::Failed;
        }
        if (PQntuples(claim.m_result) == 1) {
            day_ = PQgetvalue(claim.m_result, 0, 0);
            return TokenClaim::Claimed;
        }
        // The claim has already been refused; this only finds out why. No row means no such token
        // for this game, a used value other than 0 means it was claimed, and what remains is a
        // token past its time. Only the first two entries of values are bound here.
        Result look(PQexecParams(m_conn,
                                 "SELECT used FROM run_tokens WHERE token = $1 AND game = $2", 2,
                                 nullptr, values, nullptr, nullptr, 0));
        if (look.Status() != PGRES_TUPLES_OK) {
            Fail("claim", error_);
            return TokenClaim::Failed;
        }
        if (PQntuples(look.m_result) == 0)
            return TokenClaim::Unknown;
        return std::string(PQgetvalue(look.m_result, 0, 0)) != "0" ? TokenClaim::Used
                                                                   : TokenClaim::Expired;
    }

    // Makes a claimed token claimable again but leaves its expiry alone, so a later claim may
    // still answer Expired. An unknown token changes no row and still returns true.
    bool ReleaseRunToken(const std::string& token_, std::string& error_) override {
        if (!EnsureConnected(error_))
            return false;
        const char* values[1] = {token_.c_str()};
        Result released(PQexecParams(m_conn, "UPDATE run_tokens SET used = 0 WHERE token = $1", 1,
                                     nullptr, values, nullptr, nullptr, 0));
        if (released.Status() != PGRES_COMMAND_OK)
            return Fail("release", error_);
        return true;
    }

    // On success run_.m_id receives the id the database chose; on failure run_ is unchanged. The
    // token column is UNIQUE, so the insert itself refuses a second run under the same token.
    bool AddRun(RunEntry& run_, const std::string& token_, std::string& error_) override {
        if (!EnsureConnected(error_))
            return false;
        std::string year = std::to_string(run_.m_year);
        std::string rounds = std::to_string(run_.m_rounds);
        const char* values[8] = {token_.c_str(),        run_.m_day.c_str(), run_.m_initials.c_str(),
                                 year.c_str(),          rounds.c_str(),     run_.m_season.c_str(),
                                 run_.m_record.c_str(), run_.m_game.c_str()};
        Result added(PQexecParams(m_conn,
                                  "INSERT INTO runs (token, day, initials, year, rounds, season, "
                                  "record, game) VALUES ($1, $2, $3, $4::integer, $5::integer, $6, "
                                  "$7, $8) RETURNING id",
                                  8, nullptr, values, nullptr, nullptr, 0));
        // RETURNING makes the INSERT answer with rows, hence PGRES_TUPLES_OK and not
        // PGRES_COMMAND_OK.
        if (added.Status() != PGRES_TUPLES_OK || PQntuples(added.m_result) != 1)
            return Fail("insert run", error_);
        run_.m_id = std::stoll(PQgetvalue(added.m_result, 0, 0));
        return true;
    }

    // Most rounds first, and the lower id wins a tie, in the same order as the runs_rank index.
    // The empty string in the SELECT holds the record's place so that ReadRun still finds the game
    // in column 7; m_record therefore comes back empty, and FindRun is the call that loads it.
    bool DailyRuns(const std::string& game_, const std::string& day_, int limit_,
                   std::vector<RunEntry>& out_, std::string& error_) override {
        out_.clear();
        if (!EnsureConnected(error_))
            return false;
        std::string limit = std::to_string(limit_);
        const char* values[3] = {day_.c_str(), limit.c_str(), game_.c_str()};
        Result best(
            PQexecParams(m_conn,
                         "SELECT id, day, initials, year, rounds, season, '', game FROM runs "
                         "WHERE day = $1 AND game = $3 ORDER BY rounds DESC, id ASC "
                         "LIMIT $2::integer",
                         3, nullptr, values, nullptr, nullptr, 0));
        if (best.Status() != PGRES_TUPLES_OK)
            return Fail("select runs", error_);
        for (int row = 0; row < PQntuples(best.m_result); ++row)
            out_.push_back(ReadRun(best.m_result, row));
        return true;
    }

    // True means that the query ran, not that the run exists: found_ tells that. Without a match
    // run_ keeps its old content.
    bool FindRun(int64_t id_, RunEntry& run_, bool& found_, std::string& error_) override {
        if (!EnsureConnected(error_))
            return false;
        std::string id = std::to_string(id_);
        const char* values[1] = {id.c_str()};
        Result find(
            PQexecParams(m_conn,
                         "SELECT id, day, initials, year, rounds, season, record, game FROM runs "
                         "WHERE id = $1::bigint",
                         1, nullptr, values, nullptr, nullptr, 0));
        if (find.Status() != PGRES_TUPLES_OK)
            return Fail("select run", error_);
        found_ = PQntuples(find.m_result) == 1;
        if (found_)
            run_ = ReadRun(find.m_result, 0);
        return true;
    }

private:
    // In seconds, 604800 in all, counted from a token's expiry and not from its use.
    static constexpr int64_t kKeepUsedTokens = 7 * 24 * 3600;

    // Reads columns by position, so the SELECT lists in DailyRuns and FindRun must keep this
    // order. The number conversions throw on empty text, which is what a NULL would yield; Prepare
    // declares these columns NOT NULL.
    static RunEntry ReadRun(PGresult* result_, int row_) {
        RunEntry run;
        run.m_id = std::stoll(PQgetvalue(result_, row_, 0));
        run.m_day = PQgetvalue(result_, row_, 1);
        run.m_initials = PQgetvalue(result_, row_, 2);
        run.m_year = std::stoi(PQgetvalue(result_, row_, 3));
        run.m_rounds = std::stoi(PQgetvalue(result_, row_, 4));
        run.m_season = PQgetvalue(result_, row_, 5);
        run.m_record = PQgetvalue(result_, row_, 6);
        run.m_game = PQgetvalue(result_, row_, 7);
        return run;
    }

    // A quoted element of an array literal: the value itself is still a bound parameter.
    static void AppendArrayElement(std::string& out_, const std::string& text_) {
        // Within quotes, commas, braces and the word NULL are plain text, so only the quote and
        // the backslash need escaping: a"b becomes "a\"b".
        out_.push_back('"');
        for (char c : text_) {
            if (c == '"' || c == '\\')
                out_.push_back('\\');
            out_.push_back(c);
        }
        out_.push_back('"');
    }

    // Call it before another libpq call replaces the connection's message. It returns false so
    // that bool methods can return it directly. m_conn is null only if PQconnectdb could not
    // allocate it.
    bool Fail(const std::string& what_, std::string& error_) {
        std::string message = m_conn ? PQerrorMessage(m_conn) : "out of memory";
        while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
            message.pop_back();
        error_ = "postgresql " + what_ + ": " + message;
        return false;
    }

    // Runs one statement without parameters. Both statuses pass because SET and CREATE return no
    // rows while the advisory lock SELECTs do. On failure the SQL itself names the step in the
    // error.
    bool Command(const char* sql_, std::string& error_) {
        Result result(PQexec(m_conn, sql_));
        if (result.Status() != PGRES_COMMAND_OK && result.Status() != PGRES_TUPLES_OK)
            return Fail(sql_, error_);
        return true;
    }

    // Settings and prepared statements last only as long as their session, so this runs after the
    // first connect and again after a reset. It must therefore be harmless on a database that
    // already has the tables, hence IF NOT EXISTS throughout.
    bool Prepare(std::string& error_) {
        // Several servers may start together on one database: one creates the table at a time.
        if (!Command("SET synchronous_commit = on", error_) ||
            !Command("SET client_min_messages = warning", error_) ||
            !Command("SET client_encoding = 'UTF8'", error_) ||
            !Command("SELECT pg_advisory_lock(7305120413)", error_)) {
            return false;
        }
        bool ok =
            Command(
                "CREATE TABLE IF NOT EXISTS scores ("
                " id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,"
                " game TEXT NOT NULL, name TEXT NOT NULL, score INTEGER NOT NULL,"
                " posted TIMESTAMPTZ NOT NULL DEFAULT now())",
                error_) &&
            Command("CREATE INDEX IF NOT EXISTS scores_rank ON scores (game, score DESC, id)",
                    error_) &&
            Command(
                "CREATE TABLE IF NOT EXISTS run_tokens (token TEXT PRIMARY KEY,"
                " game TEXT NOT NULL, day TEXT NOT NULL, expires BIGINT NOT NULL,"
                " used INTEGER NOT NULL DEFAULT 0)",
                error_) &&
            Command(
                "CREATE TABLE IF NOT EXISTS runs ("
                " id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,"
                " token TEXT NOT NULL UNIQUE, game TEXT NOT NULL, day TEXT NOT NULL,"
                " initials TEXT NOT NULL,"
                " year INTEGER NOT NULL, rounds INTEGER NOT NULL, season TEXT NOT NULL,"
                " record TEXT NOT NULL, posted TIMESTAMPTZ NOT NULL DEFAULT now())",
                error_) &&
            Command("CREATE INDEX IF NOT EXISTS runs_rank ON runs (game, day, rounds DESC, id)",
                    error_);
        // A session's advisory lock outlives a failed statement, so it is released whether or not
        // the tables were made; otherwise other servers would wait in their own Prepare. The key
        // must match the one locked above. The separate string keeps the first failure in error_.
        std::string ignored;
        Command("SELECT pg_advisory_unlock(7305120413)", ignored);
        if (!ok)
            return false;
        // WITH ORDINALITY keeps the group's order, so ids (and so ties) follow arrival.
        Result add(PQprepare(m_conn, "add_scores",
                             "INSERT INTO scores (game, name, score) SELECT g, n, s FROM"
                             " unnest($1::text[], $2::text[], $3::integer[]) WITH ORDINALITY AS "
                             "p(g, n, s, i) ORDER BY i",
                             3, nullptr));
        if (add.Status() != PGRES_COMMAND_OK)
            return Fail("prepare", error_);
        // The order matches the scores_rank index: highest score first, and the lower id first
        // among equals.
        Result best(PQprepare(m_conn, "best_scores",
                              "SELECT name, score FROM scores WHERE game = $1 ORDER BY score DESC, "
                              "id ASC LIMIT $2::integer",
                              2, nullptr));
        if (best.Status() != PGRES_COMMAND_OK)
            return Fail("prepare", error_);
        return true;
    }

    // A dropped connection (database restart) is opened again before the next statement.
    // Nothing arrives unasked on an idle connection but a goodbye, so anything waiting means one.
    bool EnsureConnected(std::string& error_) {
        // A timeout of 0 makes poll return at once, so the check does not delay a healthy
        // connection. A hang-up or socket error also counts as something waiting.
        pollfd waiting{PQsocket(m_conn), POLLIN, 0};
        bool saidGoodbye = waiting.fd >= 0 && poll(&waiting, 1, 0) > 0;
        if (!saidGoodbye && PQstatus(m_conn) == CONNECTION_OK &&
            PQtransactionStatus(m_conn) == PQTRANS_IDLE) {
            return true;
        }
        // Reconnects with the original parameters, but as a new session, so Prepare has to follow
        // before add_scores or best_scores can run.
        PQreset(m_conn);
        if (PQstatus(m_conn) != CONNECTION_OK)
            return Fail("reconnect", error_);
        return Prepare(error_);
    }

    // Used by every operation without a lock. libpq does not allow two threads on one PGconn at
    // the same time, so calls on one store must not overlap.
    PGconn* m_conn = nullptr;
};

}  // namespace

// Returns null with error_ set if connecting or preparing fails; the unique_ptr then destroys the
// half-opened store, which closes its connection.
std::unique_ptr<ScoreStore> OpenPostgresStore(const std::string& uri_, std::string& error_) {
    auto store = std::make_unique<PostgresStore>();
    if (!store->Open(uri_, error_))
        return nullptr;
    return store;
}

}  // namespace scores
