/*
 * Keeps scores in PostgreSQL over one libpq connection per store object. Open connects and then
 * runs Prepare, which sets up the session, the table, the index and two prepared statements;
 * AddScores and BestScores only execute those statements by name. Both first go through
 * EnsureConnected, which resets a lost connection and runs Prepare again, because settings and
 * prepared statements end with their session. Errors travel back as text in error_ along with a
 * false return.
 */
#include "ScoreStore.h"

#include <libpq-fe.h>
#include <poll.h>

#include <cstdio>

namespace scores {

namespace {

// Owns one PGresult.
struct Result {
    // Takes over the result, which may be null: PQclear accepts null, and Status reports it as a
    // fatal error.
    explicit Result(PGresult* result_) : m_result(result_) {}
    ~Result() { PQclear(m_result); }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    // Frees the held result before taking the next, so a retry does not leak the first one.
    void Reset(PGresult* result_) {
        PQclear(m_result);
        m_result = result_;
    }
    ExecStatusType Status() const {
        return m_result ? PQresultStatus(m_result) : PGRES_FATAL_ERROR;
    }
    PGresult* m_result;
};

// All calls share m_conn without a lock, and libpq does not let two threads use one connection at
// once, so each thread needs its own store.
class PostgresStore final : public ScoreStore {
public:
    // PQfinish does nothing on null, so this also holds for a store that was never opened.
    ~PostgresStore() override { PQfinish(m_conn); }

    bool Open(const std::string& uri_, std::string& error_) {
        m_conn = PQconnectdb(uri_.c_str());
        if (PQstatus(m_conn) != CONNECTION_OK)
            return Fail("connect", error_);
        PQsetNoticeProcessor(
            m_conn,
            [](void*, const char* message_) {
                // libpq's message already ends with a line break, so the format adds none.
                std::fprintf(stderr, "lumenfold-scores: postgresql says %s", message_);
            },
            nullptr);
        return Prepare(error_);
    }

    // Builds one array literal per column. Posts of 50 by Ann and 70 by Bob for game g give
    // {"g","g"}, {"Ann","Bob"} and {50,70}. The statement pairs elements by position, so each post
    // must add exactly one to all three. libpq reads a text parameter up to its first zero byte,
    // so names and games must not contain one.
    bool AddScores(std::span<const ScorePost> posts_, std::string& error_) override {
        if (!EnsureConnected(error_))
            return false;
        // One statement for the whole group: three array parameters, in arrival order.
        std::string games = "{", names = "{", scores = "{";
        // Beyond the opening brace, a longer string means an element is already there and a comma
        // is due. An empty group leaves "{}" three times and inserts no rows.
        for (const ScorePost& post : posts_) {
            if (games.size() > 1) {
                games.push_back(',');
                names.push_back(',');
                scores.push_back(',');
            }
            AppendArrayElement(games, post.m_game);
            AppendArrayElement(names, post.m_name);
            scores.append(std::to_string(post.m_score));
        }
        games.push_back('}');
        names.push_back('}');
        scores.push_back('}');
        const char* values[3] = {games.c_str(), names.c_str(), scores.c_str()};
        // A single statement is its own transaction; with synchronous_commit on it returns once on
        // disk.
        Result result(PQexecPrepared(m_conn, "add_scores", 3, values, nullptr, nullptr, 0));
        // An INSERT that returns no rows reports PGRES_COMMAND_OK, while the SELECT in BestScores
        // reports PGRES_TUPLES_OK even when it finds none.
        if (result.Status() != PGRES_COMMAND_OK)
            return Fail("insert", error_);
        return true;
    }

    // out_ is cleared first, so a failure leaves it empty rather than holding an older table. A
    // game without scores is a success with no entries.
    bool BestScores(std::string_view game_, int limit_, std::vector<ScoreEntry>& out_,
                    std::string& error_) override {
        out_.clear();
        if (!EnsureConnected(error_))
            return false;
        std::string game(game_);
        std::string limit = std::to_string(limit_);
        const char* values[2] = {game.c_str(), limit.c_str()};
        Result result(PQexecPrepared(m_conn, "best_scores", 2, values, nullptr, nullptr, 0));
        // Only a broken connection earns the second try; an error reported over a working
        // connection would just come back.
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
            // Values arrive as text. The score column is INTEGER NOT NULL, so the text is a number
            // that fits int32_t.
            out_.push_back({std::string(name, static_cast<size_t>(length)),
                            static_cast<int32_t>(std::stol(PQgetvalue(result.m_result, row, 1)))});
        }
        return true;
    }

private:
    // A quoted element of an array literal: the value itself is still a bound parameter.
    static void AppendArrayElement(std::string& out_, const std::string& text_) {
        // Quotes keep commas, braces and the word NULL as plain text, and a backslash goes before
        // each quote or backslash. The name a"b becomes "a\"b".
        out_.push_back('"');
        for (char c : text_) {
            if (c == '"' || c == '\\')
                out_.push_back('\\');
            out_.push_back(c);
        }
        out_.push_back('"');
    }

    // Returns false so that callers can report and leave in one statement. The text is the
    // connection's latest error, so call this before running anything else on it. A null m_conn
    // means libpq could not allocate the connection.
    bool Fail(const std::string& what_, std::string& error_) {
        std::string message = m_conn ? PQerrorMessage(m_conn) : "out of memory";
        while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
            message.pop_back();
        error_ = "postgresql " + what_ + ": " + message;
        return false;
    }

    bool Command(const char* sql_, std::string& error_) {
        Result result(PQexec(m_conn, sql_));
        if (result.Status() != PGRES_COMMAND_OK && result.Status() != PGRES_TUPLES_OK)
            return Fail(sql_, error_);
        return true;
    }

    // Must run on each new session. The advisory lock belongs to the session, so it covers several
    // statements, and the server drops it if the connection dies.
    bool Prepare(std::string& error_) {
        // Several servers may start together on one database: one creates the table at a time.
        if (!Command("SET synchronous_commit = on", error_) ||
            !Command("SET client_min_messages = warning", error_) ||
            !Command("SET client_encoding = 'UTF8'", error_) ||
            !Command("SELECT pg_advisory_lock(7305120413)", error_)) {
            return false;
        }
        // The index has the same order as best_scores, by game, then falling score, then id, so
        // the best rows can be read straight from it. Keep the two in step.
        bool ok = Command(
                      "CREATE TABLE IF NOT EXISTS scores ("
                      " id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,"
                      " game TEXT NOT NULL, name TEXT NOT NULL, score INTEGER NOT NULL,"
                      " posted TIMESTAMPTZ NOT NULL DEFAULT now())",
                      error_) &&
                  Command("CREATE INDEX IF NOT EXISTS scores_rank ON scores (game, score DESC, id)",
                          error_);
        // The unlock runs even after a failed CREATE, and its own error goes to a separate string
        // so that it cannot replace the reason already in error_.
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
        // A timeout of 0 makes poll look without waiting. PQstatus alone is not enough, since it
        // keeps saying OK until libpq next uses the socket. With no socket the descriptor is -1
        // and poll is skipped.
        pollfd waiting{PQsocket(m_conn), POLLIN, 0};
        bool saidGoodbye = waiting.fd >= 0 && poll(&waiting, 1, 0) > 0;
        if (!saidGoodbye && PQstatus(m_conn) == CONNECTION_OK &&
            PQtransactionStatus(m_conn) == PQTRANS_IDLE) {
            return true;
        }
        PQreset(m_conn);
        if (PQstatus(m_conn) != CONNECTION_OK)
            return Fail("reconnect", error_);
        return Prepare(error_);
    }

    PGconn* m_conn = nullptr;
};

}  // namespace

// Returns null with error_ set on failure; the half-opened store then closes its connection as it
// is destroyed.
std::unique_ptr<ScoreStore> OpenPostgresStore(const std::string& uri_, std::string& error_) {
    auto store = std::make_unique<PostgresStore>();
    if (!store->Open(uri_, error_))
        return nullptr;
    return store;
}

}  // namespace scores
