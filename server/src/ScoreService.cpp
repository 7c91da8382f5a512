#include "ScoreService.h"

#include "DailyRuns.h"
#include "lumenfold/endless/DailyRun.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace scores {

namespace {

constexpr size_t kMaxPendingPosts = 10000;
constexpr size_t kMaxQueries = 1000;
constexpr size_t kMaxCachedGames = 10000;
constexpr size_t kMaxBuckets = 200000;
constexpr size_t kPostBatch = 512;
constexpr size_t kMaxPendingRuns = 1000;

}  // namespace

ScoreService::ScoreService(ServerOptions options_, std::string secret_)
    : m_options(std::move(options_)), m_secret(std::move(secret_)) {
}

ScoreService::~ScoreService() {
    Stop();
}

bool ScoreService::Start(std::function<void()> wake_, std::string& error_) {
    m_wake = std::move(wake_);
    // One writer: posts are acknowledged in commit order, which the cached tables rely on.
    m_writerStore = OpenStore(m_options.m_db, error_);
    if (!m_writerStore)
        return false;
    for (int i = 0; i < m_options.m_readers; ++i) {
        m_readerStores.push_back(OpenStore(m_options.m_db, error_));
        if (!m_readerStores.back())
            return false;
    }
    for (int i = 0; i < m_options.m_verifiers; ++i) {
        m_runStores.push_back(OpenStore(m_options.m_db, error_));
        if (!m_runStores.back())
            return false;
    }
    if (m_options.m_verifier.empty()) {
        char self[4096];
        ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
        std::string path = length > 0 ? std::string(self, static_cast<size_t>(length)) : "";
        m_options.m_verifier = path.substr(0, path.rfind('/') + 1) + "lumenfold-verify";
    }
    if (access(m_options.m_verifier.c_str(), X_OK) != 0) {
        // v1 still works; every daily run is answered 503 until the program is there.
        std::fprintf(stderr,
                     "lumenfold-scores: cannot run %s, so daily runs cannot be verified (give "
                     "--verifier)\n",
                     m_options.m_verifier.c_str());
    }
    m_threads.emplace_back([this] { WriterLoop(m_writerStore.get()); });
    for (auto& store : m_readerStores) {
        m_threads.emplace_back([this, raw = store.get()] { ReaderLoop(raw); });
    }
    for (auto& store : m_runStores) {
        m_threads.emplace_back([this, raw = store.get()] { RunLoop(raw); });
    }
    return true;
}

void ScoreService::Stop() {
    {
        std::lock_guard lock(m_jobMutex);
        m_workersStopping = true;
    }
    m_jobReady.notify_all();
    for (std::thread& thread : m_threads) thread.join();
    m_threads.clear();
}

Answer ScoreService::AddScore(Ticket ticket_, const std::string& client_, std::string game_,
                              std::string_view query_, Clock::time_point now_) {
    // Every attempt spends a token, so guessing digests is as slow as posting.
    if (!TakePostToken(client_, now_))
        return {429, "too many posts, wait a little\n"};
    ScorePost post;
    switch (CheckPost(query_, m_secret, post)) {
        case PostCheck::Malformed:
            return {400, "malformed post\n"};
        case PostCheck::HiddenCharacter:
            return {400, "the name holds an invisible or direction-control character\n"};
        case PostCheck::BadDigest:
            return {403, "bad digest\n"};
        case PostCheck::Ok:
            break;
    }
    post.m_game = std::move(game_);
    {
        std::lock_guard lock(m_jobMutex);
        if (m_posts.size() >= kMaxPendingPosts)
            return {503, "busy\n"};
        m_posts.push_back({ticket_, std::move(post)});
    }
    m_jobReady.notify_all();
    return {};
}

Answer ScoreService::DailyRun(Ticket ticket_, const std::string& client_, Route route_,
                              bool isPost_, std::string game_, std::string_view query_,
                              std::string_view body_, Clock::time_point now_) {
    // A token is a row in the store and a post a replay: both spend the client's post bucket.
    if ((route_ == Route::DailyToken || isPost_) && !TakePostToken(client_, now_))
        return {429, "too many posts, wait a little\n"};
    {
        std::lock_guard lock(m_jobMutex);
        if (m_runs.size() + m_runReads.size() >= kMaxPendingRuns)
            return {503, "busy\n"};
        // Tokens and tables go to the readers, so replays under way never hold them up.
        (isPost_ ? m_runs : m_runReads)
            .push_back({ticket_, route_, isPost_, std::move(game_), std::string(query_),
                        std::string(body_)});
    }
    m_jobReady.notify_all();
    return {};
}

Answer ScoreService::Display(Ticket ticket_, const std::string& game_, Clock::time_point now_) {
    auto found = m_games.find(game_);
    if (found == m_games.end()) {
        if (m_games.size() >= kMaxCachedGames) {
            std::erase_if(m_games, [](const auto& entry_) { return entry_.second.m_query == 0; });
        }
        // Generations come from one counter, so an entry made again never matches an old query.
        GameCache fresh;
        fresh.m_generation = m_nextId++;
        found = m_games.emplace(game_, std::move(fresh)).first;
    }
    GameCache& cache = found->second;
    if (cache.m_valid && now_ - cache.m_fetched < std::chrono::milliseconds(m_options.m_cacheMs))
        return {200, cache.m_body};
    // One query per game at a time. A fetch joins the running one only if no post was
    // acknowledged since it started; otherwise it waits for the next, sent when this one ends.
    if (cache.m_query != 0) {
        Query& running = m_queries[cache.m_query];
        if (running.m_generation == cache.m_generation) {
            running.m_waiters.push_back(ticket_);
        } else {
            cache.m_nextWaiters.push_back(ticket_);
        }
        return {};
    }
    if (m_queries.size() >= kMaxQueries)
        return {503, "busy\n"};
    Dispatch(game_, cache, {ticket_});
    return {};
}

void ScoreService::Dispatch(const std::string& game_, GameCache& cache_,
                            std::vector<Ticket> waiters_) {
    uint64_t id = m_nextId++;
    cache_.m_query = id;
    m_queries.emplace(id, Query{game_, cache_.m_generation, std::move(waiters_)});
    {
        std::lock_guard lock(m_jobMutex);
        m_fetches.push_back({id, game_});
    }
    m_jobReady.notify_all();
}

std::vector<std::pair<ScoreService::Ticket, Answer>> ScoreService::TakeAnswers() {
    std::vector<Completion> done;
    {
        std::lock_guard lock(m_doneMutex);
        done.swap(m_done);
    }
    std::vector<std::pair<Ticket, Answer>> answers;
    for (Completion& completion : done) {
        if (completion.m_kind == Kind::Run) {
            answers.emplace_back(completion.m_id, std::move(completion.m_answer));
            continue;
        }
        if (completion.m_kind == Kind::Post) {
            if (completion.m_ok) {
                // The new post is durable: no one may be shown a table without it from now on.
                auto game = m_games.find(completion.m_post.m_game);
                if (game != m_games.end()) {
                    GameCache& cache = game->second;
                    cache.m_generation = m_nextId++;
                    // Acknowledged in commit order, so the cached table can rank it as the store
                    // does.
                    if (cache.m_valid)
                        AddToCache(cache, completion.m_post);
                }
            }
            answers.emplace_back(completion.m_id, completion.m_ok ? Answer{200, "stored\n"}
                                                                  : Answer{500, "not stored\n"});
            continue;
        }
        auto query = m_queries.find(completion.m_id);
        if (query == m_queries.end())
            continue;
        Query finished = std::move(query->second);
        m_queries.erase(query);
        auto game = m_games.find(finished.m_game);
        if (game != m_games.end()) {
            GameCache& cache = game->second;
            cache.m_query = 0;
            if (completion.m_ok && cache.m_generation == finished.m_generation) {
                cache.m_entries = completion.m_entries;
                cache.m_body = FormatTable(cache.m_entries);
                cache.m_valid = true;
                cache.m_fetched = Clock::now();
            }
            if (!cache.m_nextWaiters.empty()) {
                std::vector<Ticket> next;
                next.swap(cache.m_nextWaiters);
                Dispatch(finished.m_game, cache, std::move(next));
            }
        }
        const Answer answer = completion.m_ok ? Answer{200, FormatTable(completion.m_entries)}
                                              : Answer{500, "scores unavailable\n"};
        for (Ticket waiter : finished.m_waiters) answers.emplace_back(waiter, answer);
    }
    return answers;
}

void ScoreService::AddToCache(GameCache& cache_, const ScorePost& post_) {
    // The newest post goes after every equal score: older first.
    auto at =
        std::find_if(cache_.m_entries.begin(), cache_.m_entries.end(),
                     [&](const ScoreEntry& entry_) { return entry_.m_score < post_.m_score; });
    if (at - cache_.m_entries.begin() >= kBestCount)
        return;
    cache_.m_entries.insert(at, ScoreEntry{post_.m_name, post_.m_score});
    if (cache_.m_entries.size() > static_cast<size_t>(kBestCount))
        cache_.m_entries.resize(kBestCount);
    cache_.m_body = FormatTable(cache_.m_entries);
}

void ScoreService::Sweep(Clock::time_point now_) {
    if (m_options.m_postsPerMinute <= 0)
        return;
    double refillMinutes = m_options.m_postBurst / m_options.m_postsPerMinute;
    auto full = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(refillMinutes * 60.0));
    // Oldest first: the sweep stops at the first bucket still refilling.
    while (!m_bucketAge.empty()) {
        auto bucket = m_buckets.find(m_bucketAge.front());
        if (now_ - bucket->second.m_last <= full)
            break;
        m_buckets.erase(bucket);
        m_bucketAge.pop_front();
    }
}

bool ScoreService::TakePostToken(const std::string& client_, Clock::time_point now_) {
    if (m_options.m_postsPerMinute <= 0)
        return true;
    auto found = m_buckets.find(client_);
    if (found == m_buckets.end()) {
        // The table is pruned of full buckets each sweep. Past its cap the client heard from
        // longest ago is forgotten: a flood of made-up addresses must not shut out new players.
        if (m_buckets.size() >= kMaxBuckets) {
            m_buckets.erase(m_bucketAge.front());
            m_bucketAge.pop_front();
        }
        m_bucketAge.push_back(client_);
        found = m_buckets
                    .emplace(client_, Bucket{static_cast<double>(m_options.m_postBurst), now_,
                                             std::prev(m_bucketAge.end())})
                    .first;
    } else {
        m_bucketAge.splice(m_bucketAge.end(), m_bucketAge, found->second.m_age);
    }
    Bucket& bucket = found->second;
    double minutes = std::chrono::duration<double>(now_ - bucket.m_last).count() / 60.0;
    bucket.m_tokens = std::min<double>(m_options.m_postBurst,
                                       bucket.m_tokens + minutes * m_options.m_postsPerMinute);
    bucket.m_last = now_;
    if (bucket.m_tokens < 1.0)
        return false;
    bucket.m_tokens -= 1.0;
    return true;
}

void ScoreService::Complete(Completion completion_) {
    {
        std::lock_guard lock(m_doneMutex);
        m_done.push_back(std::move(completion_));
    }
    if (m_wake)
        m_wake();
}

void ScoreService::WriterLoop(ScoreStore* store_) {
    std::vector<PostJob> batch;
    std::vector<ScorePost> posts;
    for (;;) {
        {
            std::unique_lock lock(m_jobMutex);
            m_jobReady.wait(lock, [&] { return !m_posts.empty() || m_workersStopping; });
            if (m_posts.empty())
                return;
            // Everything waiting goes in one transaction: one sync acknowledges them all.
            while (!m_posts.empty() && batch.size() < kPostBatch) {
                batch.push_back(std::move(m_posts.front()));
                m_posts.pop_front();
            }
        }
        posts.clear();
        for (PostJob& job : batch) posts.push_back(job.m_post);
        std::string error;
        bool ok = store_->AddScores(posts, error);
        if (!ok)
            std::fprintf(stderr, "lumenfold-scores: %zu posts not stored: %s\n", posts.size(),
                         error.c_str());
        {
            std::lock_guard lock(m_doneMutex);
            for (PostJob& job : batch) {
                m_done.push_back({Kind::Post, job.m_ticket, ok, std::move(job.m_post), {}, {}});
            }
        }
        if (m_wake)
            m_wake();
        batch.clear();
    }
}

void ScoreService::ReaderLoop(ScoreStore* store_) {
    std::vector<ScoreEntry> entries;
    for (;;) {
        FetchJob job;
        RunJob runRead;
        {
            std::unique_lock lock(m_jobMutex);
            m_jobReady.wait(lock, [&] {
                return !m_fetches.empty() || !m_runReads.empty() || m_workersStopping;
            });
            if (m_fetches.empty() && m_runReads.empty())
                return;
            if (m_fetches.empty()) {
                runRead = std::move(m_runReads.front());
                m_runReads.pop_front();
            } else {
                job = std::move(m_fetches.front());
                m_fetches.pop_front();
            }
        }
        if (runRead.m_ticket != 0) {
            Completion completion;
            completion.m_kind = Kind::Run;
            completion.m_id = runRead.m_ticket;
            completion.m_answer = AnswerRun(*store_, runRead);
            Complete(std::move(completion));
            continue;
        }
        std::string error;
        bool ok = store_->BestScores(job.m_game, kBestCount, entries, error);
        if (!ok)
            std::fprintf(stderr, "lumenfold-scores: table of %s not read: %s\n", job.m_game.c_str(),
                         error.c_str());
        Complete({Kind::Fetch,
                  job.m_query,
                  ok,
                  ScorePost{std::move(job.m_game), {}, 0},
                  ok ? entries : std::vector<ScoreEntry>(),
                  {}});
    }
}

void ScoreService::RunLoop(ScoreStore* store_) {
    for (;;) {
        RunJob job;
        bool stopping = false;
        {
            std::unique_lock lock(m_jobMutex);
            m_jobReady.wait(lock, [&] { return !m_runs.empty() || m_workersStopping; });
            if (m_runs.empty())
                return;
            job = std::move(m_runs.front());
            m_runs.pop_front();
            stopping = m_workersStopping;
        }
        Completion completion;
        completion.m_kind = Kind::Run;
        completion.m_id = job.m_ticket;
        // Stopping: a run not begun is not replayed; its token is still unclaimed, so the
        // player's post can go again to another server.
        completion.m_answer =
            stopping ? Answer{503, "stopping, post again\n"} : AnswerRun(*store_, job);
        Complete(std::move(completion));
    }
}

Answer ScoreService::AnswerRun(ScoreStore& store_, const RunJob& job_) {
    const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    std::string error;
    auto failed = [&](const char* what_) {
        std::fprintf(stderr, "lumenfold-scores: %s: %s\n", what_, error.c_str());
        return Answer{500, "scores unavailable\n"};
    };
    if (job_.m_route == Route::DailyToken) {
        const std::string day = DayOf(now);
        int64_t start = 0;
        std::string token;
        if (!DayStart(day, start) || !NewRunToken(token)) {
            error = "no random token";
            return failed("daily run token");
        }
        if (!store_.AddRunToken(token, job_.m_game, day, start + 86400 + kTokenGraceSeconds, now,
                                error))
            return failed("daily run token not stored");
        int days = static_cast<int>(start / 86400);
        return {200, "day " + day + "\nseed " + std::to_string(lf::DailyRun::Seed(days)) +
                         "\ntoken " + token + "\n"};
    }
    if (job_.m_route == Route::DailyTable) {
        const std::string day = job_.m_query.starts_with("day=") ? job_.m_query.substr(4) : "";
        int64_t start = 0;
        if (!DayStart(day, start))
            return {400, "give the day as ?day=YYYY-MM-DD\n"};
        std::vector<RunEntry> runs;
        if (!store_.DailyRuns(job_.m_game, day, kDailyTableLength, runs, error))
            return failed("daily table not read");
        return {200, FormatDailyTable(runs)};
    }
    if (!job_.m_isPost) {
        int64_t id = 0;
        auto text = std::string_view(job_.m_query);
        if (!text.starts_with("id=") ||
            std::from_chars(text.data() + 3, text.data() + text.size(), id).ptr !=
                text.data() + text.size() ||
            id <= 0)
            return {400, "give the run as ?id=N\n"};
        RunEntry run;
        bool found = false;
        if (!store_.FindRun(id, run, found, error))
            return failed("run not read");
        if (!found || run.m_game != job_.m_game)
            return {404, "no such run\n"};
        return {200, run.m_record};
    }
    RunPost post;
    if (int status = ParseRunPost(job_.m_body, post, error); status != 0)
        return {status, error + "\n"};
    std::string day;
    // Claimed before the replay, so two copies of one post racing on two servers store once.
    switch (store_.ClaimRunToken(post.m_token, job_.m_game, now, day, error)) {
        case TokenClaim::Claimed:
            break;
        case TokenClaim::Unknown:
            return {403, "unknown run token\n"};
        case TokenClaim::Used:
            return {409, "this run token was used already\n"};
        case TokenClaim::Expired:
            return {403, "this run token's day is over\n"};
        case TokenClaim::Failed:
            return failed("run token not claimed");
    }
    int64_t start = 0;
    DayStart(day, start);
    const Verdict verdict =
        ReplayInWorker(m_options.m_verifier, lf::DailyRun::Seed(static_cast<int>(start / 86400)),
                       post.m_record, m_options.m_replayTimeoutMs);
    // Not the record's fault: the player keeps the token and may post again.
    auto release = [&] {
        std::string ignored;
        store_.ReleaseRunToken(post.m_token, ignored);
    };
    if (verdict.m_status == 503)
        release();
    if (verdict.m_status != 200)
        return {verdict.m_status, verdict.m_reason + "\n"};
    RunEntry run;
    run.m_game = job_.m_game;
    run.m_day = day;
    run.m_initials = post.m_initials;
    run.m_year = verdict.m_year;
    run.m_rounds = verdict.m_rounds;
    run.m_season = verdict.m_season;
    run.m_record = post.m_record;
    if (!store_.AddRun(run, post.m_token, error)) {
        release();
        return failed("run not stored");
    }
    return {200, "stored " + std::to_string(run.m_id) + "\nreached " + run.m_season + " " +
                     std::to_string(run.m_year) + "\n"};
}

}  // namespace scores
