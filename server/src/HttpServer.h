#pragma once

#include "Options.h"
#include "Protocol.h"
#include "ScoreStore.h"
#include "StaticFiles.h"

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace scores {

// A small HTTP/1.1 server on one epoll loop. Parsing, the cache and the rate
// limits live on the loop; the store runs on its own threads (one writer that
// commits posts in groups, a few readers), so a slow disk never stalls reading.
// Not cpp-httplib: it gives each connection a pool thread for the connection's
// whole life, with no cap on connections and a timeout per read rather than per
// request, so a handful of clients sending one byte at a time hold every thread.
class HttpServer {
public:
    HttpServer(ServerOptions options_, std::string secret_);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    bool Start(std::string& error_);
    uint16_t Port() const { return m_port; }
    // Serves until RequestStop; queued posts are still committed before it returns.
    void Run();
    // Safe from a signal handler.
    void RequestStop();

private:
    using Clock = std::chrono::steady_clock;

    struct Connection {
        uint64_t m_id = 0;
        int m_fd = -1;
        std::string m_peerKey;   // what the per-client limits count
        bool m_trusted = false;  // a proxy named by --trusted-proxy
        std::string m_in;
        std::string m_out;
        size_t m_outSent = 0;
        bool m_busy = false;
        bool m_closeAfterWrite = false;
        bool m_keepAlive = true;
        bool m_peerDone = false;
        size_t m_bodyExpected = 0;  // a run post's body still arriving
        uint32_t m_events = 0;
        Clock::time_point m_since;  // waiting for a request since, or last write progress
    };

    struct Request {
        std::string_view m_method;
        std::string_view m_target;
        std::string m_client;
        bool m_keepAlive = true;
        std::string_view m_acceptEncoding;
        std::string_view m_ifNoneMatch;
        std::string_view m_body;
    };

    // A daily-run request: it reads or writes the store, and a post replays a record.
    struct RunJob {
        uint64_t m_connection = 0;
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
        std::vector<uint64_t> m_nextWaiters;
    };

    struct Query {
        std::string m_game;
        uint64_t m_generation = 0;
        std::vector<uint64_t> m_waiters;
    };

    struct PostJob {
        uint64_t m_connection = 0;
        ScorePost m_post;
    };

    struct FetchJob {
        uint64_t m_query = 0;
        std::string m_game;
    };

    struct Completion {
        bool m_isPost = false;
        uint64_t m_id = 0;
        bool m_ok = false;
        ScorePost m_post;  // a fetch names only its game
        std::vector<ScoreEntry> m_entries;
        bool m_isRun = false;  // a daily-run answer: its status and body
        int m_status = 0;
        std::string m_body;
    };

    struct Bucket {
        double m_tokens = 0;
        Clock::time_point m_last;
        std::list<std::string>::iterator m_age;  // its place in m_bucketAge
    };

    void Accept();
    void OnConnectionEvent(uint64_t id_, uint32_t events_);
    // Each returns false once the connection is closed and gone.
    bool ReadInput(Connection& connection_);
    bool ProcessInput(Connection& connection_);
    bool Flush(Connection& connection_);
    void UpdateInterest(Connection& connection_);
    void Close(Connection& connection_);
    // Parses one request: 1 done, 0 needs more bytes, -1 answered with an error.
    int ParseRequest(Connection& connection_, Request& request_, size_t& length_);
    void Handle(Connection& connection_, const Request& request_);
    void HandlePost(Connection& connection_, const Request& request_, std::string game_,
                    std::string_view query_);
    void HandleDisplay(Connection& connection_, const std::string& game_);
    void HandleRun(Connection& connection_, const Request& request_, Route route_,
                   std::string game_, std::string_view query_);
    void Dispatch(const std::string& game_, GameCache& cache_, std::vector<uint64_t> waiters_);
    void Respond(Connection& connection_, int status_, std::string_view body_, bool close_ = false);
    void HandleFile(Connection& connection_, const Request& request_);
    bool TakePostToken(const std::string& client_, Clock::time_point now_);
    void DrainCompletions();
    void AddToCache(GameCache& cache_, const ScorePost& post_);
    void Sweep(Clock::time_point now_);
    void AfterJob(uint64_t id_);
    // At a stop: sends the answers still queued, for a short while at most.
    void SendLastAnswers();

    void WriterLoop(ScoreStore* store_);
    void ReaderLoop(ScoreStore* store_);
    void RunLoop(ScoreStore* store_);
    // The status and body of one daily-run request.
    std::pair<int, std::string> AnswerRun(ScoreStore& store_, const RunJob& job_);
    void Complete(Completion completion_);

    ServerOptions m_options;
    std::string m_secret;
    StaticFiles m_web;
    uint16_t m_port = 0;
    int m_epoll = -1;
    int m_listener = -1;
    int m_wake = -1;
    int m_spareFd = -1;
    bool m_listening = false;
    volatile std::sig_atomic_t m_stopRequested = 0;

    uint64_t m_nextId = 16;
    std::unordered_map<uint64_t, std::unique_ptr<Connection>> m_connections;
    std::unordered_map<std::string, int> m_perAddress;
    std::unordered_map<std::string, Bucket> m_buckets;
    std::list<std::string> m_bucketAge;  // least recently heard from first
    std::unordered_map<std::string, GameCache> m_games;
    std::unordered_map<uint64_t, Query> m_queries;
    Clock::time_point m_lastSweep;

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
