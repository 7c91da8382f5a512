#pragma once

#include "Options.h"
#include "Protocol.h"
#include "ScoreStore.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace scores {

// A status and the body that goes with it.
struct Answer {
    int m_status = 0;  // 0: not yet; it comes through TakeAnswers
    std::string m_body;
};

// The score server without its HTTP: the rules of both protocols, the cached best tens, the
// per-client post buckets and the queues to the store and replay threads. Every call is made
// from one thread (the transport's loop); an answer that waits on the store or a replay comes
// back through TakeAnswers under the ticket the caller gave with its request.
class ScoreService {
public:
    using Clock = std::chrono::steady_clock;
    using Ticket = uint64_t;

    ScoreService(ServerOptions options_, std::string secret_);
    ~ScoreService();
    ScoreService(const ScoreService&) = delete;
    ScoreService& operator=(const ScoreService&) = delete;

    // Opens the stores and starts their threads. They call wake_ whenever answers are waiting.
    bool Start(std::function<void()> wake_, std::string& error_);
    // Commits the posts already queued, answers a run not begun 503 with its token unspent, and
    // ends the threads; what they finished is still handed out by TakeAnswers.
    void Stop();

    // GET addscore.php: the signed v1 post.
    Answer AddScore(Ticket ticket_, const std::string& client_, std::string game_,
                    std::string_view query_, Clock::time_point now_);
    // GET display.php: the best ten, from the cache while it is fresh.
    Answer Display(Ticket ticket_, const std::string& game_, Clock::time_point now_);
    // daily.php, run.php (a GET reads a record, a POST verifies one) and daily-table.php.
    Answer DailyRun(Ticket ticket_, const std::string& client_, Route route_, bool isPost_,
                    std::string game_, std::string_view query_, std::string_view body_,
                    Clock::time_point now_);

    // The answers finished since the last call, in the order they were finished.
    std::vector<std::pair<Ticket, Answer>> TakeAnswers();
    // Forgets the buckets that have refilled.
    void Sweep(Clock::time_point now_);

private:
    // A daily-run request: it reads or writes the store, and a post replays a record.
    struct RunJob {
        Ticket m_ticket = 0;
        Route m_route = Route::NotFound;
        bool m_isPost = false;
        std::string m_game;
        std::string m_query;
        std::string m_body;
    };

    struct GameCache {
        std::vector<ScoreEntry> m_entries;
        std::string m_body;
        Clock::time_point m_fetched;
        bool m_valid = false;
        uint64_t m_generation = 0;
        uint64_t m_query = 0;  // the one running, or 0
        std::vector<Ticket> m_nextWaiters;
    };

    struct Query {
        std::string m_game;
        uint64_t m_generation = 0;
        std::vector<Ticket> m_waiters;
    };

    struct PostJob {
        Ticket m_ticket = 0;
        ScorePost m_post;
    };

    struct FetchJob {
        uint64_t m_query = 0;
        std::string m_game;
    };

    enum class Kind { Post, Fetch, Run };

    struct Completion {
        Kind m_kind = Kind::Fetch;
        uint64_t m_id = 0;  // a post's or run's ticket, a fetch's query
        bool m_ok = false;
        ScorePost m_post;  // a fetch names only its game
        std::vector<ScoreEntry> m_entries;
        Answer m_answer;  // a run's
    };

    struct Bucket {
        double m_tokens = 0;
        Clock::time_point m_last;
        std::list<std::string>::iterator m_age;  // its place in m_bucketAge
    };

    bool TakePostToken(const std::string& client_, Clock::time_point now_);
    void Dispatch(const std::string& game_, GameCache& cache_, std::vector<Ticket> waiters_);
    void AddToCache(GameCache& cache_, const ScorePost& post_);
    void Complete(Completion completion_);

    void WriterLoop(ScoreStore* store_);
    void ReaderLoop(ScoreStore* store_);
    void RunLoop(ScoreStore* store_);
    // The status and body of one daily-run request.
    Answer AnswerRun(ScoreStore& store_, const RunJob& job_);

    ServerOptions m_options;
    std::string m_secret;
    std::function<void()> m_wake;

    uint64_t m_nextId = 1;
    std::unordered_map<std::string, Bucket> m_buckets;
    std::list<std::string> m_bucketAge;  // least recently heard from first
    std::unordered_map<std::string, GameCache> m_games;
    std::unordered_map<uint64_t, Query> m_queries;

    std::unique_ptr<ScoreStore> m_writerStore;
    std::vector<std::unique_ptr<ScoreStore>> m_readerStores;
    std::vector<std::unique_ptr<ScoreStore>> m_runStores;
    std::deque<RunJob> m_runs;      // posts, for the replay threads
    std::deque<RunJob> m_runReads;  // tokens, tables and records, for the readers
    std::vector<std::thread> m_threads;
    std::mutex m_jobMutex;
    std::condition_variable m_jobReady;
    std::deque<PostJob> m_posts;
    std::deque<FetchJob> m_fetches;
    bool m_workersStopping = false;
    std::mutex m_doneMutex;
    std::vector<Completion> m_done;
};

}  // namespace scores
