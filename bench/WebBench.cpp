/*
 * Measures how long a single WebRequest::PollAll call can hold up the thread that makes it, for
 * responses that are heavy in different ways. A loopback HTTP server answers on threads of its
 * own, while the benchmark opens a scenario's requests and calls PollAll, with short sleeps
 * between, until none is open or a deadline passes. The slowest call of a pass becomes that pass's
 * time. The scenarios share one server, which must be listening before the first request goes out.
 */
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <zlib.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/WebRequest.h"

namespace {

using engine::WebRequest;

// Packs the text in one deflate call: deflateBound, asked after deflateInit2 so that it counts the
// gzip wrapper, gives room enough for Z_FINISH to complete at once. Adding 16 to the window bits
// selects a gzip header and trailer instead of zlib's, to match the Content-Encoding sent with the
// result.
std::string Gzip(const std::string& text_) {
    z_stream stream{};
    deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, text_.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text_.data()));
    stream.avail_in = static_cast<uInt>(text_.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// A loopback server with the bodies that once stalled a frame.
class Server {
public:
    Server() {
        // Zeros pack about a thousand to one, so little crosses the socket and the weight lies in
        // unpacking.
        m_bomb = Gzip(std::string(64u * 1024u * 1024u, '\0'));
        m_server.Get("/bomb", [this](const httplib::Request&, httplib::Response& response_) {
            response_.set_header("Content-Encoding", "gzip");
            response_.set_content(m_bomb, "application/octet-stream");
        });
        // No length announced, so curl cannot refuse it before it arrives.
        m_server.Get("/big", [](const httplib::Request&, httplib::Response& response_) {
            response_.set_chunked_content_provider(
                "application/octet-stream", [](size_t offset_, httplib::DataSink& sink_) {
                    // The offset is tested before a chunk goes out, so the body overshoots: after
                    // 38 chunks it stands at 9,961,472 bytes, a 39th is sent, and it ends at
                    // 10,223,616.
                    if (offset_ >= 10u * 1000u * 1000u) {
                        sink_.done();
                        return true;
                    }
                    const std::string chunk(256 * 1024, 'b');
                    return sink_.write(chunk.data(), chunk.size());
                });
        });
        // Header lines as short as they come, far more than any response needs.
        m_server.Get("/headers", [](const httplib::Request&, httplib::Response& response_) {
            for (int i = 0; i < 200000; ++i) {
                response_.headers.emplace("h" + std::to_string(i), "v");
            }
            response_.set_content("after the headers", "text/plain");
        });
        m_server.Get("/small", [](const httplib::Request&, httplib::Response& response_) {
            response_.set_content(std::string(64 * 1024, 's'), "text/plain");
        });
        // Enough workers for the 30-request scenario to be answered side by side instead of
        // queueing in the server.
        m_server.new_task_queue = [] { return new httplib::ThreadPool(32); };
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // The port is already bound, but the constructor waits for the listener thread so that
        // neither a request nor stop() can come ahead of it.
        while (!m_server.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~Server() {
        // The client side shuts down while the server still stands; stop() then lets
        // listen_after_bind return, without which the join would not end.
        WebRequest::ShutdownAll();
        m_server.stop();
        m_thread.join();
    }
    std::string URL(const char* path_) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path_;
    }

private:
    httplib::Server m_server;
    std::string m_bomb;
    int m_port = 0;
    std::thread m_thread;
};

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The longest single PollAll while the requests run to their end, as the reported time: the
// processor time of the tick's thread, so a busy machine's pre-emptions do not count; the
// worst wall-clock tick is given beside it.
void WebPollWorstTick(benchmark::State& state_) {
    static Server server;
    const int scenario = static_cast<int>(state_.range(0));
    // The scenario number indexes all three arrays, so an added entry needs its place in each and
    // in DenseRange below. Scenario 2, for example, is 30 requests for /small.
    const char* paths[] = {"/bomb", "/big", "/small", "/headers", "/headers"};
    const int counts[] = {1, 1, 30, 1, 4};
    const char* labels[] = {"gzip bomb 64 MiB", "10 MB body", "30 requests", "200k header lines",
                            "4 x 200k header lines"};
    const char* path = paths[scenario];
    const int count = counts[scenario];
    double worstOfAll = 0;
    double worstWall = 0;
    long ticks = 0;
    for (auto _ : state_) {
        std::vector<std::shared_ptr<WebRequest>> requests;
        for (int i = 0; i < count; ++i) {
            requests.push_back(WebRequest::Get(server.URL(path)));
        }
        double worst = 0;
        // Bounds a pass whose requests do not finish; the worst tick seen by then is still
        // reported.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (WebRequest::OpenCount() > 0 && std::chrono::steady_clock::now() < deadline) {
            const auto start = std::chrono::steady_clock::now();
            const double cpuStart = ThreadSeconds();
            WebRequest::PollAll();
            const double cpu = ThreadSeconds() - cpuStart;
            const double wall =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            worst = std::max(worst, cpu);
            worstWall = std::max(worstWall, wall);
            ++ticks;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        // Google Benchmark averages these manual times, while worst_ms keeps the maximum: passes
        // of 2, 2, 2, 2 and 7 ms report a time of 3 ms and a worst_ms of 7.
        state_.SetIterationTime(worst);
        worstOfAll = std::max(worstOfAll, worst);
    }
    state_.counters["worst_ms"] = worstOfAll * 1000.0;
    state_.counters["worst_wall_ms"] = worstWall * 1000.0;
    state_.counters["ticks"] =
        benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kAvgIterations);
    state_.SetLabel(labels[scenario]);
}
BENCHMARK(WebPollWorstTick)
    ->DenseRange(0, 4)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
