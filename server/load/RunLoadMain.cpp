// lumenfold-scores-runload: verified daily-run posts over loopback, each with a fresh token,
// for a bounded count; prints posts per second and the statuses.
#include "ClientConnection.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Returns the HTTP status, or -1 when sending or reading fails, so that broken connections are
// counted beside real statuses. A POST states its length because ParseRequest refuses a run post
// without one.
int Request(scores::ClientConnection& client_, const std::string& method_,
            const std::string& target_, const std::string& body_, std::string& answer_) {
    std::string request = method_ + " " + target_ + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    if (method_ == "POST")
        request += "Content-Length: " + std::to_string(body_.size()) + "\r\n";
    request += "\r\n" + body_;
    int status = 0;
    if (!client_.SendRaw(request) || !client_.ReadResponse(status, answer_))
        return -1;
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    std::string host = "127.0.0.1";
    int port = 8080;
    std::string recordPath;
    int posts = 100;
    int connections = 1;
    // Options are read in pairs: a last option without a value is ignored, and an unknown one is
    // skipped together with its value.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        const std::string value = argv[i + 1];
        if (arg == "--port") {
            port = std::atoi(value.c_str());
        } else if (arg == "--record") {
            recordPath = value;
        } else if (arg == "--posts") {
            posts = std::atoi(value.c_str());
        } else if (arg == "--connections") {
            connections = std::atoi(value.c_str());
        }
    }
    std::ifstream file(recordPath);
    const std::string record((std::istreambuf_iterator<char>(file)),
                             std::istreambuf_iterator<char>());
    // A record path that is missing or cannot be read leaves record empty, so it ends here as
    // well.
    if (record.empty() || posts <= 0 || connections <= 0 || port <= 0 || port > 65535) {
        std::fputs(
            "usage: lumenfold-scores-runload --record FILE [--port N] [--posts N] "
            "[--connections K]\n"
            "  posts today's daily run from FILE N times, each with its own token\n",
            stderr);
        return 64;
    }
    // Shared by all threads to hand out the work: with 100 posts, the values 0 to 99 each allow
    // one post, and a thread that draws 100 or more stops.
    std::atomic<int> next{0};
    std::mutex mutex;
    std::map<int, int> statuses;
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> threads;
    for (int c = 0; c < connections; ++c) {
        // Captures by reference, which holds because main joins the threads before these locals go
        // away. A thread that cannot connect leaves before drawing a number, so the others do its
        // share.
        threads.emplace_back([&] {
            scores::ClientConnection client;
            if (!client.Connect(host, static_cast<uint16_t>(port), 60000))
                return;
            while (next.fetch_add(1) < posts) {
                std::string answer;
                int status = Request(client, "GET", "/lumenfold/daily.php", "", answer);
                // When the token request fails, nothing is posted and its own status is counted
                // instead.
                if (status == 200) {
                    const size_t at = answer.find("token ");
                    const std::string token = answer.substr(at + 6, 32);
                    // The lines follow the order ParseRunPost reads them in; the record comes last
                    // because it takes the rest of the body.
                    status = Request(
                        client, "POST", "/lumenfold/run.php",
                        "lumenfold-run 2\ntoken " + token + "\ninitials RUN\n" + record, answer);
                }
                // Held only for the count, so threads do not wait for each other's network
                // traffic.
                std::lock_guard lock(mutex);
                ++statuses[status];
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%d verified posts on %d connections in %.2f s: %.1f posts/s\n", posts, connections,
                seconds, posts / seconds);
    for (auto [status, count] : statuses) std::printf("  status %d: %d\n", status, count);
    // Success needs 200 as the one status seen; if no thread connected, the map is empty and the
    // exit code is 1.
    return statuses.size() == 1 && statuses.begin()->first == 200 ? 0 : 1;
}
