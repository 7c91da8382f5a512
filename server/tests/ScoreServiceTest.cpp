// The score service without a socket: its answers, its buckets on a clock the test moves, and
// the queue to the store and the replay workers.
#include "ClientConnection.h"
#include "ScoreService.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace scores {
namespace {

// Calls ScoreService directly and checks its answers to posts, tables and daily runs.
// ServiceHarness owns a service with its own SQLite file, and its Await hides whether an answer
// came at once or later through the wake callback and TakeAnswers. A test starts the harness
// first, then gives each call a new ticket, which pairs a late answer with its request. The time
// is an argument too, so the bucket test can jump ahead without waiting. The service is built with
// this secret, so a post signed with any other must be refused.
constexpr char kSecret[] = "service123456";

// A service on a fresh SQLite file, and a way to wait for the answers it gives later.
class ServiceHarness {
public:
    explicit ServiceHarness(ServerOptions options_ = {}) {
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char folder[] = "/tmp/lumenfold-service-XXXXXX";
        m_folder = mkdtemp(folder) ? folder : "";
        options_.m_db = "sqlite:" + m_folder + "/s.sqlite";
        // Unless a test names a verifier, the path leads to nothing in the fresh folder. The daily
        // run test relies on that for its 503 answers.
        if (options_.m_verifier.empty())
            options_.m_verifier = m_folder + "/no-verifier";
        m_service = std::make_unique<ScoreService>(options_, kSecret);
    }
    ~ServiceHarness() {
        // The service must go first. Its wake callback uses m_mutex and m_woken, which are
        // declared after m_service and would otherwise be destroyed before it, and its database
        // lies in the folder removed below.
        m_service.reset();
        // With an error code remove_all reports a failure there instead of throwing a filesystem
        // error out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    bool Start(std::string& error_) {
        return m_service->Start(
            [this] {
                // Wakes are counted rather than flagged, so Await can tell whether one has come
                // since it last looked.
                std::lock_guard lock(m_mutex);
                ++m_wakes;
                m_woken.notify_all();
            },
            error_);
    }
    ScoreService& Service() { return *m_service; }
    // The answer for ticket_: now_ when it was given at once, else the one the service sends.
    Answer Await(ScoreService::Ticket ticket_, Answer now_) {
        // Status 0 means that the answer will come later.
        if (now_.m_status != 0)
            return now_;
        // Set once before the loop, so wakes for other tickets can't stretch the wait beyond 20
        // seconds.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (;;) {
            // Counted before the answers are taken, so a wake in between is not missed.
            int seen = 0;
            {
                std::lock_guard lock(m_mutex);
                seen = m_wakes;
            }
            // TakeAnswers may hand over answers to other tickets as well. They are kept for a
            // later Await and not erased, so a ticket used twice in one harness could get the old
            // answer.
            for (auto& [ticket, answer] : m_service->TakeAnswers()) m_answers[ticket] = answer;
            if (auto found = m_answers.find(ticket_); found != m_answers.end())
                return found->second;
            std::unique_lock lock(m_mutex);
            // The predicate is checked before sleeping, so a wake that came after the count was
            // read returns at once, and a spurious one goes back to waiting.
            if (!m_woken.wait_until(lock, until, [&] { return m_wakes != seen; }))
                return {-1, "no answer"};
        }
    }

private:
    std::string m_folder;
    std::unique_ptr<ScoreService> m_service;
    std::mutex m_mutex;
    std::condition_variable m_woken;
    int m_wakes = 0;
    std::map<ScoreService::Ticket, Answer> m_answers;
};

// Keeps what follows the first '?', as AddScore takes the query alone. Without a '?' npos + 1
// wraps to 0 and the whole text is returned.
std::string QueryOf(const std::string& target_) {
    return target_.substr(target_.find('?') + 1);
}

TEST(ScoreServiceTest, PostsAreAnsweredByTheirChecksAndShownOnceStored) {
    ServerOptions options;
    options.m_postsPerMinute = 0;
    ServiceHarness harness(options);
    std::string error;
    ASSERT_TRUE(harness.Start(error)) << error;
    ScoreService& service = harness.Service();
    // One moment serves for the whole test, so the cached table doesn't grow older between the
    // calls.
    const auto now = ScoreService::Clock::now();
    struct Case {
        const char* m_what;
        std::string m_query;
        Answer m_answer;
    };
    // The refused posts carry a 9 against the good one's 7, so one stored by mistake would head
    // the table checked below.
    const std::vector<Case> cases = {
        {"good", QueryOf(PostTarget("g", "Pip", 7, kSecret)), {200, "stored\n"}},
        {"another secret",
         QueryOf(PostTarget("g", "Pip", 9, "othersecret12")),
         {403, "bad digest\n"}},
        {"no hash", "name=Pip&score=9", {400, "malformed post\n"}},
        {"hidden character",
         QueryOf(PostTarget("g", "P\u200Bip", 9, kSecret)),
         {400, "the name holds an invisible or direction-control character\n"}},
    };
    ScoreService::Ticket ticket = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_what);
        ++ticket;
        const Answer answer =
            harness.Await(ticket, service.AddScore(ticket, "1.2.3.4", "g", c.m_query, now));
        EXPECT_EQ(answer.m_status, c.m_answer.m_status);
        EXPECT_EQ(answer.m_body, c.m_answer.m_body);
    }
    ++ticket;
    EXPECT_EQ(harness.Await(ticket, service.Display(ticket, "g", now)).m_body, "Pip\t7\n");
    // Stored while the table is cached: the cached table ranks it as the store would.
    ++ticket;
    // Ann ties with Pip at 7 but posts later, so she must come second in the cached table as well.
    const std::string query = QueryOf(PostTarget("g", "Ann", 7, kSecret));
    EXPECT_EQ(harness.Await(ticket, service.AddScore(ticket, "1.2.3.4", "g", query, now)).m_status,
              200);
    ++ticket;
    EXPECT_EQ(harness.Await(ticket, service.Display(ticket, "g", now)).m_body, "Pip\t7\nAnn\t7\n");
    ++ticket;
    // A timeout would fail here too, because its body is "no answer" and not empty.
    EXPECT_EQ(harness.Await(ticket, service.Display(ticket, "other", now)).m_body, "");
}

TEST(ScoreServiceTest, AClientsBucketEmptiesAndRefillsWithTime) {
    ServerOptions options;
    // Two posts a minute refill one token every 30 seconds, and the bucket holds at most two.
    options.m_postsPerMinute = 2;
    options.m_postBurst = 2;
    ServiceHarness harness(options);
    std::string error;
    ASSERT_TRUE(harness.Start(error)) << error;
    const auto start = ScoreService::Clock::now();
    // Signed with another secret, so a post that gets past the bucket ends in 403 and nothing is
    // stored.
    const std::string bad = QueryOf(PostTarget("g", "Pip", 1, "othersecret12"));
    struct Step {
        int m_seconds;
        const char* m_client;
        int m_status;
    };
    // A bad digest spends a token like any post, and a bucket forgotten by the sweep is full.
    const std::vector<Step> steps = {
        {0, "1.2.3.4", 403},   {0, "1.2.3.4", 403},   {0, "1.2.3.4", 429},  {0, "5.6.7.8", 403},
        {20, "1.2.3.4", 429},  {30, "1.2.3.4", 403},  {30, "1.2.3.4", 429}, {200, "1.2.3.4", 403},
        {200, "1.2.3.4", 403}, {200, "1.2.3.4", 429},
    };
    ScoreService::Ticket ticket = 1;
    for (const Step& step : steps) {
        SCOPED_TRACE(std::to_string(step.m_seconds) + " s, " + step.m_client);
        const auto now = start + std::chrono::seconds(step.m_seconds);
        // Sweeping before each step shows that it gives no tokens away: if it dropped the bucket
        // at 20 s, the answer would be 403 instead of 429.
        harness.Service().Sweep(now);
        // Needs no Await, since both 403 and 429 are returned by the call itself.
        EXPECT_EQ(harness.Service().AddScore(++ticket, step.m_client, "g", bad, now).m_status,
                  step.m_status);
    }
}

TEST(ScoreServiceTest, DailyRunRequestsGoThroughTheQueue) {
    ServiceHarness harness;
    std::string error;
    ASSERT_TRUE(harness.Start(error)) << error;
    ScoreService& service = harness.Service();
    const auto now = ScoreService::Clock::now();
    ScoreService::Ticket ticket = 1;
    // Takes a new ticket for each request and waits for its answer, so the requests run strictly
    // one after another.
    auto run = [&](Route route_, bool isPost_, std::string_view query_, std::string_view body_) {
        ++ticket;
        return harness.Await(
            ticket, service.DailyRun(ticket, "1.2.3.4", route_, isPost_, "g", query_, body_, now));
    };
    const Answer day = run(Route::DailyToken, false, "", "");
    ASSERT_EQ(day.m_status, 200);
    const size_t at = day.m_body.find("token ");
    // Must stop the test: npos + 6 would wrap to 5, and the token would be cut from the wrong
    // place.
    ASSERT_NE(at, std::string::npos);
    // Skips the 6 characters of "token " and takes the 32 of the token itself.
    const std::string token = day.m_body.substr(at + 6, 32);
    const std::string post = "lumenfold-run 2\ntoken " + token + "\ninitials ABC\nrecord\n";
    struct Case {
        const char* m_what;
        Route m_route;
        bool m_isPost;
        std::string m_query;
        std::string m_body;
        int m_status;
    };
    // The first two cases send the same post: a 503 must not use up the token, or the second would
    // be refused differently. The token of 32 a's has the right shape but was never given out, so
    // it gets 403, while an unknown version gets 400. The day is the ten characters that follow
    // the first four of the token answer.
    const std::vector<Case> cases = {
        {"no verifier: not the record's fault", Route::Run, true, "", post, 503},
        {"so the token is still good", Route::Run, true, "", post, 503},
        {"another version", Route::Run, true, "", "lumenfold-run 3\n", 400},
        {"a token never given", Route::Run, true, "",
         "lumenfold-run 2\ntoken " + std::string(32, 'a') + "\ninitials ABC\nrecord\n", 403},
        {"today's table, empty", Route::DailyTable, false, "day=" + day.m_body.substr(4, 10), "",
         200},
        {"a table without a day", Route::DailyTable, false, "", "", 400},
        {"a run never stored", Route::Run, false, "id=5", "", 404},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_what);
        EXPECT_EQ(run(c.m_route, c.m_isPost, c.m_query, c.m_body).m_status, c.m_status);
    }
}

}  // namespace
}  // namespace scores
