// lumenfold-scores-load: K loopback connections posting and fetching for a bounded time.
#include "ClientConnection.h"
#include "Options.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// One thread's results, in microseconds per answered request. Each thread writes to its own Tally,
// so no lock is needed; main merges them after the joins.
struct Tally {
    std::vector<uint32_t> m_postMicros;
    std::vector<uint32_t> m_fetchMicros;
    std::map<int, long> m_statuses;
    long m_errors = 0;
};

void Usage() {
    std::fputs(
        "usage: lumenfold-scores-load --secret-file FILE [options]\n"
        "  --target HOST:PORT     the server (default 127.0.0.1:8080)\n"
        "  --connections K        concurrent keep-alive connections (default 32)\n"
        "  --seconds T            how long to run (default 10)\n"
        "  --post-share F         share of requests that are posts, 0 to 1 (default 0.09)\n"
        "  --rate R               requests per second in all, paced; latency counts from the\n"
        "                         planned send time (default 0: each connection as fast as it "
        "can)\n"
        "  --game G               game path segment (default load)\n",
        stdout);
}

// Returns milliseconds, or 0 when there are no samples. It reorders the caller's vector, which
// does not affect later calls, since the result does not depend on the order.
double Percentile(std::vector<uint32_t>& micros_, double share_) {
    if (micros_.empty())
        return 0;
    // For 9 samples and a share of 0.5, 4.5 is cut to index 4, the fifth smallest. The min keeps a
    // share of 1 from pointing past the end.
    size_t at = std::min(micros_.size() - 1,
                         static_cast<size_t>(share_ * static_cast<double>(micros_.size())));
    std::nth_element(micros_.begin(), micros_.begin() + static_cast<long>(at), micros_.end());
    return micros_[at] / 1000.0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string host = "127.0.0.1", game = "load", secretFile;
    uint16_t port = 8080;
    int connections = 32;
    double seconds = 10, postShare = 0.09, rate = 0;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help") {
            Usage();
            return 0;
        }
        // Apart from --help, each option takes a value, so one standing last is an error.
        if (i + 1 >= argc) {
            Usage();
            return 2;
        }
        std::string value = argv[++i];
        // The work is done by ParseListen in the condition. If it fails, no later branch matches
        // --target, so the argument ends up as a bad option.
        if (arg == "--target" && scores::ParseListen(value, host, port)) {
        } else if (arg == "--secret-file") {
            secretFile = value;
        } else if (arg == "--connections") {
            // atoi gives 0 for text that is not a number, which the lower bound turns into one
            // connection.
            connections = std::max(1, std::atoi(value.c_str()));
        } else if (arg == "--seconds") {
            seconds = std::max(0.1, std::atof(value.c_str()));
        } else if (arg == "--post-share") {
            postShare = std::clamp(std::atof(value.c_str()), 0.0, 1.0);
        } else if (arg == "--rate") {
            rate = std::max(0.0, std::atof(value.c_str()));
        } else if (arg == "--game") {
            game = value;
        } else {
            std::fprintf(stderr, "lumenfold-scores-load: bad option %s\n", arg.c_str());
            Usage();
            return 2;
        }
    }
    std::string secret, error;
    if (secretFile.empty() || !scores::ReadSecretFile(secretFile, secret, error)) {
        std::fprintf(stderr, "lumenfold-scores-load: %s\n",
                     secretFile.empty() ? "--secret-file is required" : error.c_str());
        return 2;
    }

    // Sized in full before any thread starts, because the threads hold references to its elements
    // and a reallocation would leave those dangling.
    std::vector<Tally> tallies(static_cast<size_t>(connections));
    std::vector<std::thread> threads;
    Clock::time_point start = Clock::now();
    Clock::time_point end =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    std::string display = "/" + game + "/display.php";
    for (int c = 0; c < connections; ++c) {
        threads.emplace_back([&, c] {
            Tally& tally = tallies[static_cast<size_t>(c)];
            // A fixed seed per connection gives each thread its own sequence and makes it the same
            // from run to run.
            std::mt19937 random(static_cast<unsigned>(c) * 7919u + 1);
            std::uniform_real_distribution<double> share(0.0, 1.0);
            std::uniform_int_distribution<int32_t> score(0, 1000000);
            scores::ClientConnection client;
            long sequence = 0;
            std::string body;
            // Paced sends are planned on a fixed grid, so a stall shows as latency, not as fewer
            // samples.
            Clock::duration gap = rate > 0 ? std::chrono::duration_cast<Clock::duration>(
                                                 std::chrono::duration<double>(connections / rate))
                                           : Clock::duration::zero();
            // Spreads the connections evenly over one gap. With 100 connections at 200 requests/s
            // the gap is 500 ms, and connection c starts c * 5 ms in. At rate 0 the gap is zero
            // and planned is not used for timing.
            Clock::time_point planned = start + gap * c / connections;
            while (Clock::now() < end) {
                if (rate > 0) {
                    std::this_thread::sleep_until(planned);
                }
                // Reconnects when needed: at the start, after a failed request, or after a
                // response that announced the close. A failed attempt leaves planned alone, so the
                // waiting request keeps its slot and the delay counts in its latency.
                if (!client.IsOpen() && !client.Connect(host, port, 5000)) {
                    ++tally.m_errors;
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    continue;
                }
                // With --post-share 0 the comparison is false for each draw, so the run consists
                // of fetches alone.
                bool post = share(random) < postShare;
                std::string target =
                    post ? scores::PostTarget(
                               game, "load " + std::to_string(c) + "-" + std::to_string(sequence++),
                               score(random), secret)
                         : display;
                // Paced latency counts from the slot, not the real send. If a slot at 1.00 s has
                // to wait for an earlier reply until 1.30 s and is answered at 1.31 s, it records
                // 310 ms, not 10.
                Clock::time_point sent = rate > 0 ? planned : Clock::now();
                // Moves on before the request is made, so a failed one uses up its slot as well.
                planned += gap;
                int status = 0;
                if (!client.Get(target, status, body)) {
                    ++tally.m_errors;
                    // The socket may hold half a response; closing it drops those bytes and makes
                    // the next pass connect again.
                    client.Close();
                    continue;
                }
                auto micros =
                    std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - sent)
                        .count();
                (post ? tally.m_postMicros : tally.m_fetchMicros)
                    .push_back(static_cast<uint32_t>(micros));
                // Any parsed status lands here, error codes included, and its time counts as a
                // sample. m_errors is for connections and requests that got no full response.
                ++tally.m_statuses[status];
            }
        });
    }
    // The threads use main's locals by reference, so they must all end before the tallies are
    // read.
    for (std::thread& thread : threads) thread.join();
    // Taken after the joins, so requests still in flight at the end are covered by the time the
    // rates are divided by.
    double elapsed = std::chrono::duration<double>(Clock::now() - start).count();

    Tally all;
    for (Tally& tally : tallies) {
        all.m_postMicros.insert(all.m_postMicros.end(), tally.m_postMicros.begin(),
                                tally.m_postMicros.end());
        all.m_fetchMicros.insert(all.m_fetchMicros.end(), tally.m_fetchMicros.begin(),
                                 tally.m_fetchMicros.end());
        for (auto [status, count] : tally.m_statuses) all.m_statuses[status] += count;
        all.m_errors += tally.m_errors;
    }
    // The overall percentiles need the pooled samples; they cannot be worked out from those of
    // posts and fetches.
    std::vector<uint32_t> every = all.m_postMicros;
    every.insert(every.end(), all.m_fetchMicros.begin(), all.m_fetchMicros.end());
    double posts = static_cast<double>(all.m_postMicros.size()),
           fetches = static_cast<double>(all.m_fetchMicros.size());
    if (rate > 0)
        std::printf("paced at %.0f requests/s: ", rate);
    // Samples are stored only after a full response, so these rates count answered requests, not
    // attempts.
    std::printf("%d connections for %.1f s: %.0f requests/s (posts %.0f/s, fetches %.0f/s)\n",
                connections, elapsed, (posts + fetches) / elapsed, posts / elapsed,
                fetches / elapsed);
    std::printf(
        "latency all p50 %.2f ms p99 %.2f ms; posts p50 %.2f ms p99 %.2f ms; fetches p50 %.2f ms "
        "p99 %.2f ms\n",
        Percentile(every, 0.50), Percentile(every, 0.99), Percentile(all.m_postMicros, 0.50),
        Percentile(all.m_postMicros, 0.99), Percentile(all.m_fetchMicros, 0.50),
        Percentile(all.m_fetchMicros, 0.99));
    std::printf("statuses:");
    for (auto [status, count] : all.m_statuses) std::printf(" %d x%ld", status, count);
    std::printf("; connection errors %ld\n", all.m_errors);
    return 0;
}
