#include "engine/platform/WebRequest.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "support/TempDir.h"

namespace {

using engine::WebRequest;
using Request = std::shared_ptr<WebRequest>;

constexpr size_t kHugeBytes = WebRequest::kMaxBodyBytes + 1024 * 1024;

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

void SetEncoded(httplib::Response& response_, const std::string& encoding_, std::string body_) {
    response_.set_header("Content-Encoding", encoding_);
    response_.set_content(std::move(body_), "application/octet-stream");
}

// Polls the way the engine tick does until every request is done; false if that never happens.
bool Drive(const std::vector<Request>& requests_) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        WebRequest::PollAll();
        if (std::all_of(requests_.begin(), requests_.end(),
                        [](const Request& request_) { return request_->IsDone(); })) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

// A loopback port that refuses connections: bound, so nobody else takes it, but not listening.
class RefusingPort {
public:
    RefusingPort() {
        m_fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (m_fd >= 0 && bind(m_fd, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
            getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            m_port = ntohs(address.sin_port);
        }
    }
    ~RefusingPort() {
        if (m_fd >= 0) {
            close(m_fd);
        }
    }
    int m_fd = -1;
    int m_port = 0;
};

// Runs an HTTP server on 127.0.0.1 for one test.
template <typename ServerType>
class LoopbackServer {
public:
    template <typename... Args>
    explicit LoopbackServer(Args&&... args_) : m_server(std::forward<Args>(args_)...) {}

    ~LoopbackServer() { Stop(); }

    bool Start() {
        m_port = m_server.bind_to_any_port("127.0.0.1");
        if (m_port <= 0) {
            return false;
        }
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // stop() does nothing before the accept loop runs, so wait for it.
        for (int i = 0; i < 5000 && !m_server.is_running(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return m_server.is_running();
    }

    void Stop() {
        m_server.stop();
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }

    std::string URL(const std::string& scheme_, const std::string& path_) const {
        return scheme_ + "://127.0.0.1:" + std::to_string(m_port) + path_;
    }

    ServerType m_server;
    int m_port = 0;
    std::thread m_thread;
};

class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SetLogCapture(true);
        httplib::Server& server = m_http.m_server;
        server.Get("/hello", [](const httplib::Request&, httplib::Response& response_) {
            response_.set_content("caribou calves", "text/plain");
        });
        server.Get("/agent", [](const httplib::Request& request_, httplib::Response& response_) {
            response_.set_content(request_.get_header_value("User-Agent"), "text/plain");
        });
        server.Get("/moved", [](const httplib::Request&, httplib::Response& response_) {
            response_.set_redirect("/hello");
        });
        server.Get("/loop", [](const httplib::Request&, httplib::Response& response_) {
            response_.set_redirect("/loop");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& response_) {
            response_.status = 404;
            response_.set_content("no such herd", "text/plain");
        });
        server.Get("/huge", [](const httplib::Request&, httplib::Response& response_) {
            response_.set_content(std::string(kHugeBytes, 'x'), "application/octet-stream");
        });
        // No length announced, so only the running count can catch it.
        server.Get("/huge-chunked", [](const httplib::Request&, httplib::Response& response_) {
            response_.set_chunked_content_provider(
                "application/octet-stream", [](size_t offset_, httplib::DataSink& sink_) {
                    if (offset_ >= kHugeBytes) {
                        sink_.done();
                        return true;
                    }
                    std::string chunk(64 * 1024, 'y');
                    return sink_.write(chunk.data(), chunk.size());
                });
        });
        server.Get("/gzip", [](const httplib::Request&, httplib::Response& response_) {
            SetEncoded(response_, "gzip", Gzip("caribou calves"));
        });
        // 64 KiB on the wire, 64 MiB decoded.
        const std::string bomb = Gzip(std::string(64u * 1024u * 1024u, '\0'));
        server.Get("/bomb", [bomb](const httplib::Request&, httplib::Response& response_) {
            SetEncoded(response_, "gzip", bomb);
        });
        server.Get("/bad-gzip", [](const httplib::Request&, httplib::Response& response_) {
            SetEncoded(response_, "gzip", "this is not gzip at all");
        });
        server.Get("/cut-gzip", [](const httplib::Request&, httplib::Response& response_) {
            const std::string whole = Gzip(std::string(100000, 'c') + "end");
            SetEncoded(response_, "gzip", whole.substr(0, whole.size() / 2));
        });
        server.Get("/brotli", [](const httplib::Request&, httplib::Response& response_) {
            SetEncoded(response_, "br", "\x0b\x02\x80");
        });
        // Header lines as short as they come: far past the cap, and under it with the body's
        // encoding named only after many of them.
        server.Get("/header-flood", [](const httplib::Request&, httplib::Response& response_) {
            for (int i = 0; i < 200000; ++i) {
                response_.headers.emplace("h" + std::to_string(i), "v");
            }
            response_.set_content("after the headers", "text/plain");
        });
        server.Get("/many-headers", [](const httplib::Request&, httplib::Response& response_) {
            for (int i = 0; i < 2000; ++i) {
                response_.headers.emplace("h" + std::to_string(i), "v");
            }
            SetEncoded(response_, "gzip", Gzip("caribou calves"));
        });
        server.Get("/large", [](const httplib::Request&, httplib::Response& response_) {
            response_.set_content(std::string(3u * 1024u * 1024u, 'l'), "application/octet-stream");
        });
        server.Get("/stall", [this](const httplib::Request&, httplib::Response& response_) {
            for (int i = 0; i < 1000 && !m_release; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            response_.set_content("too late", "text/plain");
        });
        ASSERT_TRUE(m_http.Start());
    }

    void TearDown() override {
        // Closes curl's cached connections first, so the server threads are not left waiting.
        WebRequest::ShutdownAll();
        WebRequest::SetTimeouts(WebRequest::kDefaultConnectTimeoutMs,
                                WebRequest::kDefaultTotalTimeoutMs);
        m_release = true;
        m_http.Stop();
        engine::SetLogCapture(false);
    }

    std::string URL(const std::string& path_) const { return m_http.URL("http", path_); }

    std::atomic<bool> m_release{false};
    LoopbackServer<httplib::Server> m_http;
};

TEST_F(WebRequestTest, ResponsesFromServer) {
    struct Case {
        std::string m_path;
        bool m_succeeds;
        long m_code;
        std::string m_text;
        std::string m_error;  // a part of Error()
    };
    const std::vector<Case> cases = {
        {"/hello", true, 200, "caribou calves", ""},
        {"/agent", true, 200, "Lumenfold/0.1", ""},
        {"/moved", true, 200, "caribou calves", ""},
        {"/loop", false, 302, "", "redirects"},
        {"/missing", false, 404, "no such herd", "HTTP 404"},
        {"/huge", false, 200, "", "larger than 4 MiB"},
        {"/huge-chunked", false, 200, "", "larger than 4 MiB"},
        {"/gzip", true, 200, "caribou calves", ""},
        {"/bomb", false, 200, "", "larger than 4 MiB"},
        {"/bad-gzip", false, 200, "", "cannot decode the response"},
        {"/cut-gzip", false, 200, "", "ends in the middle of its compressed body"},
        {"/brotli", false, 200, "", "unsupported content encoding \"br\""},
        {"/header-flood", false, 200, "", "response headers larger than 32 KiB"},
        {"/many-headers", true, 200, "caribou calves", ""},
    };
    // All at once, so they share the multi handle the way a game's requests do.
    std::vector<Request> requests;
    for (const Case& c : cases) {
        requests.push_back(WebRequest::Get(URL(c.m_path)));
    }
    ASSERT_TRUE(Drive(requests));
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const WebRequest& request = *requests[i];
        SCOPED_TRACE(c.m_path + ": " + request.Error());
        EXPECT_EQ(request.Succeeded(), c.m_succeeds);
        EXPECT_EQ(request.ResponseCode(), c.m_code);
        // Not EXPECT_EQ: a leaked oversized body would flood the output.
        EXPECT_TRUE(request.Text() == c.m_text) << request.Text().substr(0, 80);
        if (c.m_succeeds) {
            EXPECT_EQ(request.Error(), "");
        } else {
            EXPECT_NE(request.Error().find(c.m_error), std::string::npos);
        }
    }
    EXPECT_EQ(WebRequest::OpenCount(), 0u);
}

// However much the server sends at once, plain or inflating, one poll takes only a slice of it.
TEST_F(WebRequestTest, EachPollTakesABoundedSliceOfTheBody) {
    for (const char* path : {"/large", "/bomb"}) {
        SCOPED_TRACE(path);
        Request request = WebRequest::Get(URL(path));
        size_t largestStep = 0;
        int polls = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!request->IsDone() && std::chrono::steady_clock::now() < deadline) {
            const size_t before = request->Text().size();
            WebRequest::PollAll();
            largestStep = std::max(
                largestStep, request->Text().size() - std::min(before, request->Text().size()));
            ++polls;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(request->IsDone());
        EXPECT_LE(largestStep, 256u * 1024u);
        EXPECT_GT(polls, 12);
    }
}

TEST_F(WebRequestTest, TransportFailuresAreErrors) {
    RefusingPort refusing;
    ASSERT_GT(refusing.m_port, 0);
    WebRequest::SetTimeouts(2000, 300);
    std::string refusedURL = "http://127.0.0.1:" + std::to_string(refusing.m_port) + "/hello";
    std::vector<Request> requests = {WebRequest::Get(refusedURL), WebRequest::Get(URL("/stall"))};
    ASSERT_TRUE(Drive(requests));
    for (const Request& request : requests) {
        SCOPED_TRACE(request->URL());
        EXPECT_FALSE(request->Succeeded());
        EXPECT_FALSE(request->Error().empty());
        EXPECT_EQ(request->ResponseCode(), 0);
        EXPECT_NE(engine::CapturedLog().find(request->URL()), std::string::npos);
    }
    EXPECT_NE(requests[1]->Error().find("timed out"), std::string::npos) << requests[1]->Error();
}

TEST_F(WebRequestTest, BadURLFailsOnNextPoll) {
    const std::vector<std::string> urls = {"", "not a url", "http://", "ftp://127.0.0.1/file",
                                           "file:///etc/hostname"};
    std::vector<Request> requests;
    for (const std::string& url : urls) {
        requests.push_back(WebRequest::Get(url));
        EXPECT_FALSE(requests.back()->IsDone()) << url;
    }
    WebRequest::PollAll();
    for (const Request& request : requests) {
        SCOPED_TRACE(request->URL());
        EXPECT_TRUE(request->IsDone());
        EXPECT_FALSE(request->Succeeded());
        EXPECT_FALSE(request->Error().empty());
    }
    EXPECT_EQ(WebRequest::OpenCount(), 0u);
}

TEST_F(WebRequestTest, AbortAndShutdown) {
    Request finished = WebRequest::Get(URL("/hello"));
    ASSERT_TRUE(Drive({finished}));
    finished->Abort();
    EXPECT_TRUE(finished->Succeeded());

    Request aborted = WebRequest::Get(URL("/stall"));
    WebRequest::PollAll();
    aborted->Abort();
    EXPECT_TRUE(aborted->IsDone());
    EXPECT_EQ(aborted->Error(), "aborted");

    // A dropped request stays open until shutdown; a kept one ends up aborted.
    WebRequest::Get(URL("/stall"));
    Request open = WebRequest::Get(URL("/stall"));
    WebRequest::PollAll();
    EXPECT_EQ(WebRequest::OpenCount(), 2u);
    WebRequest::ShutdownAll();
    EXPECT_EQ(WebRequest::OpenCount(), 0u);
    EXPECT_EQ(open->Error(), "aborted");
    WebRequest::PollAll();

    // curl starts again after a shutdown.
    Request again = WebRequest::Get(URL("/hello"));
    ASSERT_TRUE(Drive({again}));
    EXPECT_EQ(again->Text(), "caribou calves");
}

#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
// A throwaway self-signed certificate for 127.0.0.1.
constexpr const char* kCertificate = R"(-----BEGIN CERTIFICATE-----
MIIBkDCCATagAwIBAgIUe1JZECMaCyXqQ7ePd6WmVQ1tUVwwCgYIKoZIzj0EAwIw
FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIyMzAxNTIxOVoYDzIxMjYxMTI5
MDE1MjE5WjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO
PQMBBwNCAAQA3ohUntXysQjNgxXXGTb60+lzsZ1xsgy/b7hkfW3cHJd7dPr3IaUn
SxSBTcXPKHb+bWNJ7A12fvWIV34yHShdo2QwYjAdBgNVHQ4EFgQUXYfdQtDqrNEH
qq118RFXuGoTt9QwHwYDVR0jBBgwFoAUXYfdQtDqrNEHqq118RFXuGoTt9QwDwYD
VR0TAQH/BAUwAwEB/zAPBgNVHREECDAGhwR/AAABMAoGCCqGSM49BAMCA0gAMEUC
IQDeNjCkYHnrzw7lHoyqD+i9hiKEA4VI44kAEtlNSWnsywIgW7K3Holg2kMqD6we
Y52vgoJLDvYgBfSW1WKc+NLWGYg=
-----END CERTIFICATE-----
)";
constexpr const char* kPrivateKey = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgAI0oU64tUvE3ydyD
AuIs0TnyMq2NrBLvZVsBxEg8lIyhRANCAAQA3ohUntXysQjNgxXXGTb60+lzsZ1x
sgy/b7hkfW3cHJd7dPr3IaUnSxSBTcXPKHb+bWNJ7A12fvWIV34yHShd
-----END PRIVATE KEY-----
)";

// Peer verification must stay on: a certificate nobody vouches for is refused.
TEST_F(WebRequestTest, HttpsRejectsUntrustedCertificate) {
    testsupport::TempDir dir;
    ASSERT_FALSE(dir.Path().empty());
    std::ofstream(dir.File("cert.pem")) << kCertificate;
    std::ofstream(dir.File("key.pem")) << kPrivateKey;
    auto https = std::make_unique<LoopbackServer<httplib::SSLServer>>(dir.File("cert.pem").c_str(),
                                                                      dir.File("key.pem").c_str());
    ASSERT_TRUE(https->m_server.is_valid());
    https->m_server.Get("/hello", [](const httplib::Request&, httplib::Response& response_) {
        response_.set_content("caribou calves", "text/plain");
    });
    ASSERT_TRUE(https->Start());

    Request request = WebRequest::Get(https->URL("https", "/hello"));
    ASSERT_TRUE(Drive({request}));
    EXPECT_FALSE(request->Succeeded());
    EXPECT_EQ(request->Text(), "");
    EXPECT_NE(request->Error().find("certificate"), std::string::npos) << request->Error();
    WebRequest::ShutdownAll();
}
#endif

TEST(WebRequestEscape, EscapesAllButUnreserved) {
    struct Case {
        std::string m_text;
        std::string m_escaped;
    };
    const std::vector<Case> cases = {
        {"", ""},
        {"two words", "two%20words"},
        {"a&b=c+d/e", "a%26b%3Dc%2Bd%2Fe"},
        {"\xC3\x86r\xC3\xB8", "%C3%86r%C3%B8"},
        {"AZaz09-._~", "AZaz09-._~"},
        {"%?#", "%25%3F%23"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WebRequest::EscapeURL(c.m_text), c.m_escaped) << c.m_text;
    }
}

}  // namespace
