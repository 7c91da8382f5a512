// What keeps the server answering everyone: limits, timeouts, and a strict reading of HTTP.
#include "ClientConnection.h"
#include "ScoreServerProcess.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace scores {
namespace {

int Fetch(uint16_t port_, const char* source_ = nullptr) {
    ClientConnection client;
    int status = 0;
    std::string body;
    if (!client.Connect("127.0.0.1", port_, 5000, source_) ||
        !client.Get("/g/display.php", status, body))
        return -1;
    return status;
}

int Post(uint16_t port_, const std::string& target_, const std::string& header_ = "",
         const char* source_ = nullptr) {
    ClientConnection client;
    int status = 0;
    std::string body;
    if (!client.Connect("127.0.0.1", port_, 5000, source_) ||
        !client.SendRaw("GET " + target_ + " HTTP/1.1\r\nHost: s\r\n" + header_ + "\r\n") ||
        !client.ReadResponse(status, body)) {
        return -1;
    }
    return status;
}

TEST(ScoreServerLimitsTest, RequestsOutsideTheProtocolAreRefusedEachWithItsStatus) {
    ScoreServerProcess server;
    ASSERT_TRUE(server.Start()) << server.LastError();
    struct Case {
        const char* m_what;
        std::string m_request;
        int m_status;
    };
    const std::vector<Case> cases = {
        {"plain fetch", "GET /g/display.php HTTP/1.1\r\nHost: s\r\n\r\n", 200},
        {"HTTP/1.0 fetch", "GET /g/display.php HTTP/1.0\r\n\r\n", 200},
        {"another method", "POST /g/display.php HTTP/1.1\r\nContent-Length: 0\r\n\r\n", 405},
        {"a body", "GET /g/display.php HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello", 400},
        {"chunked body",
         "GET /g/display.php HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 400},
        {"folded header", "GET /g/display.php HTTP/1.1\r\nA: b\r\n  folded\r\n\r\n", 400},
        {"space before colon", "GET /g/display.php HTTP/1.1\r\nHost : s\r\n\r\n", 400},
        {"no version", "GET /g/display.php\r\n\r\n", 400},
        {"unknown version", "GET /g/display.php HTTP/2.0\r\n\r\n", 505},
        {"headers past the cap",
         "GET /g/display.php HTTP/1.1\r\nX: " + std::string(9000, 'a') + "\r\n\r\n", 431},
        {"request line past the cap",
         "GET /g/display.php?" + std::string(2000, 'a') + " HTTP/1.1\r\n\r\n", 414},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_what);
        ClientConnection client;
        ASSERT_TRUE(client.Connect("127.0.0.1", server.Port()));
        int status = 0;
        std::string body;
        client.SendRaw(c.m_request);
        ASSERT_TRUE(client.ReadResponse(status, body));
        EXPECT_EQ(status, c.m_status);
    }
}

// An HTTP/1.0 client that asks to keep its connection is told it may, and its next request is
// answered on the same connection at once; one that does not ask has it closed.
TEST(ScoreServerLimitsTest, AnHttp10ClientKeepsItsConnectionOnlyWhenItAsks) {
    ScoreServerProcess server;
    ASSERT_TRUE(server.Start()) << server.LastError();
    struct Case {
        const char* m_what;
        std::string m_request;
        const char* m_connection;  // the answer's Connection header
        bool m_closed;
    };
    const std::vector<Case> cases = {
        {"asks to keep it", "GET /g/display.php HTTP/1.0\r\nConnection: keep-alive\r\n\r\n",
         "keep-alive", false},
        {"does not ask", "GET /g/display.php HTTP/1.0\r\n\r\n", "close", true},
        {"HTTP/1.1", "GET /g/display.php HTTP/1.1\r\n\r\n", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_what);
        ClientConnection client;
        ASSERT_TRUE(client.Connect("127.0.0.1", server.Port()));
        for (int i = 0; i < (c.m_closed ? 1 : 2); ++i) {
            ASSERT_TRUE(client.SendRaw(c.m_request));
            int status = 0;
            std::string body;
            bool closed = false;
            ASSERT_TRUE(client.ReadResponse(status, body, &closed));
            EXPECT_EQ(status, 200);
            EXPECT_EQ(client.Header("Connection"), c.m_connection);
            EXPECT_EQ(closed, c.m_closed);
        }
    }
}

TEST(ScoreServerLimitsTest, ARequestIsAnsweredTheSameWholeOrInPieces) {
    ScoreServerProcess server;
    ASSERT_TRUE(server.Start()) << server.LastError();
    struct Case {
        const char* m_what;
        std::string m_request;
        int m_status;
    };
    const std::vector<Case> cases = {
        {"plain fetch", "GET /g/display.php HTTP/1.1\r\n\r\n", 200},
        {"request line past the cap by its method",
         std::string(1100, 'G') + " /g/display.php HTTP/1.1\r\n\r\n", 414},
    };
    for (const Case& c : cases) {
        for (bool pieces : {false, true}) {
            SCOPED_TRACE(std::string(c.m_what) + (pieces ? ", in pieces" : ", whole"));
            ClientConnection client;
            ASSERT_TRUE(client.Connect("127.0.0.1", server.Port()));
            const size_t split = pieces ? c.m_request.size() - 20 : c.m_request.size();
            ASSERT_TRUE(client.SendRaw(c.m_request.substr(0, split)));
            if (pieces) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                client.SendRaw(c.m_request.substr(split));
            }
            int status = 0;
            std::string body;
            ASSERT_TRUE(client.ReadResponse(status, body));
            EXPECT_EQ(status, c.m_status);
        }
    }
}

TEST(ScoreServerLimitsTest, PipelinedRequestsAreAnsweredInOrderOnOneConnection) {
    ScoreServerProcess server;
    ASSERT_TRUE(server.Start()) << server.LastError();
    ClientConnection client;
    ASSERT_TRUE(client.Connect("127.0.0.1", server.Port()));
    std::string post = "GET " + PostTarget("g", "Pip", 5, server.Secret()) + " HTTP/1.1\r\n\r\n";
    ASSERT_TRUE(client.SendRaw(post + "GET /g/display.php HTTP/1.1\r\n\r\n"));
    int status = 0;
    std::string body;
    ASSERT_TRUE(client.ReadResponse(status, body));
    EXPECT_EQ(status, 200);
    ASSERT_TRUE(client.ReadResponse(status, body));
    EXPECT_EQ(status, 200);
    EXPECT_EQ(body, "Pip\t5\n");
}

TEST(ScoreServerLimitsTest, PostsPastAnAddressBucketAreRefusedWhileOthersPost) {
    ScoreServerProcess server;
    ASSERT_TRUE(server.Start(
        {"--posts-per-minute", "1", "--post-burst", "3", "--trusted-proxy", "127.0.0.3"}))
        << server.LastError();
    std::string good = PostTarget("g", "Ann", 1, server.Secret());
    std::string bad = PostTarget("g", "Ann", 1, server.Secret() + "x");
    // Bad digests spend tokens too, so digests cannot be guessed faster than posts are made.
    EXPECT_EQ(Post(server.Port(), bad), 403);
    EXPECT_EQ(Post(server.Port(), good), 200);
    EXPECT_EQ(Post(server.Port(), good), 200);
    EXPECT_EQ(Post(server.Port(), good), 429);
    EXPECT_EQ(Post(server.Port(), bad), 429);
    EXPECT_EQ(Post(server.Port(), good, "", "127.0.0.2"), 200);
    // A forwarded address counts only when the proxy is trusted.
    EXPECT_EQ(Post(server.Port(), good, "X-Forwarded-For: 10.0.0.9\r\n"), 429);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(
            Post(server.Port(), good, "X-Forwarded-For: 198.51.100.1, 10.0.0.1\r\n", "127.0.0.3"),
            200);
    }
    EXPECT_EQ(Post(server.Port(), good, "X-Forwarded-For: 10.0.0.1\r\n", "127.0.0.3"), 429);
    EXPECT_EQ(Post(server.Port(), good, "X-Forwarded-For: 10.0.0.2\r\n", "127.0.0.3"), 200);
    EXPECT_EQ(Fetch(server.Port()), 200);
}

TEST(ScoreServerLimitsTest, AFloodOfForwardedAddressesCannotShutOutNewPlayers) {
    ScoreServerProcess server;
    ASSERT_TRUE(server.Start(
        {"--posts-per-minute", "1", "--post-burst", "1", "--trusted-proxy", "127.0.0.3"}))
        << server.LastError();
    // More made-up addresses than the limit table holds, each spending its one token.
    constexpr int kAddresses = 210000;
    constexpr int kPipelined = 500;
    constexpr int kConnections = 6;
    std::vector<std::thread> flooders;
    std::atomic<int> answered = 0;
    for (int t = 0; t < kConnections; ++t) {
        flooders.emplace_back([&, t] {
            ClientConnection client;
            if (!client.Connect("127.0.0.1", server.Port(), 5000, "127.0.0.3"))
                return;
            for (int first = t * kPipelined; first < kAddresses;
                 first += kConnections * kPipelined) {
                std::string batch;
                const int last = std::min(first + kPipelined, kAddresses);
                for (int i = first; i < last; ++i) {
                    batch +=
                        "GET /g/addscore.php?name=x HTTP/1.1\r\nHost: s\r\nX-Forwarded-For: 10." +
                        std::to_string(i >> 16) + "." + std::to_string((i >> 8) & 255) + "." +
                        std::to_string(i & 255) + "\r\n\r\n";
                }
                if (!client.SendRaw(batch))
                    return;
                for (int i = first; i < last; ++i) {
                    int status = 0;
                    std::string body;
                    if (!client.ReadResponse(status, body))
                        return;
                    answered += status == 400 ? 1 : 0;
                }
            }
        });
    }
    for (std::thread& flooder : flooders) flooder.join();
    EXPECT_EQ(answered, kAddresses);
    const std::string good = PostTarget("g", "Ann", 1, server.Secret());
    EXPECT_EQ(Post(server.Port(), good, "X-Forwarded-For: 192.0.2.7\r\n", "127.0.0.3"), 200);
    EXPECT_EQ(Post(server.Port(), good, "", "127.0.0.2"), 200);
    // And the limit still holds for the newcomer.
    EXPECT_EQ(Post(server.Port(), good, "X-Forwarded-For: 192.0.2.7\r\n", "127.0.0.3"), 429);
}

TEST(ScoreServerLimitsTest, SlowClientsAreCutOffAndNeverHoldUpOthers) {
    ScoreServerProcess server;
    ASSERT_TRUE(server.Start({"--request-timeout-ms", "300"})) << server.LastError();
    ClientConnection stalled, trickle, idle;
    ASSERT_TRUE(stalled.Connect("127.0.0.1", server.Port()));
    ASSERT_TRUE(trickle.Connect("127.0.0.1", server.Port()));
    ASSERT_TRUE(idle.Connect("127.0.0.1", server.Port()));
    ASSERT_TRUE(stalled.SendRaw("GET /g/disp"));
    std::atomic<bool> cutOff = false;
    std::thread dripping([&] {
        // One byte every 50 ms never makes a request in time.
        std::string request = "GET /g/display.php HTTP/1.1\r\nHost: s\r\n\r\n";
        for (char c : request) {
            if (!trickle.SendRaw(std::string(1, c))) {
                cutOff = true;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        cutOff = trickle.WaitClosed(100);
    });
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Fetch(server.Port()), 200);
    EXPECT_TRUE(stalled.WaitClosed(3000));
    EXPECT_TRUE(idle.WaitClosed(3000));
    dripping.join();
    EXPECT_TRUE(cutOff);
}

TEST(ScoreServerLimitsTest, AFloodOfPipelinedRequestsOrConnectionsLeavesRoomForOthers) {
    ScoreServerProcess server;
    ASSERT_TRUE(server.Start({"--max-connections-per-address", "4"})) << server.LastError();
    // A client that sends and never reads fills its own buffers and stalls only itself.
    ClientConnection flood;
    ASSERT_TRUE(flood.Connect("127.0.0.1", server.Port(), 1000));
    std::thread flooding([&] {
        std::string request = "GET /g/display.php HTTP/1.1\r\n\r\n";
        for (int i = 0; i < 20000 && flood.SendRaw(request); ++i) {
        }
    });
    std::vector<std::unique_ptr<ClientConnection>> held;
    for (int i = 0; i < 3; ++i) {
        held.push_back(std::make_unique<ClientConnection>());
        ASSERT_TRUE(held.back()->Connect("127.0.0.1", server.Port()));
    }
    // All four slots of 127.0.0.1 are taken: the next is told so at once.
    ClientConnection refused;
    ASSERT_TRUE(refused.Connect("127.0.0.1", server.Port()));
    int status = 0;
    std::string body;
    ASSERT_TRUE(refused.ReadResponse(status, body));
    EXPECT_EQ(status, 503);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Fetch(server.Port(), "127.0.0.2"), 200);
    flooding.join();
    flood.Close();
    held.clear();
    // Slots come back when connections close.
    for (int i = 0; i < 50 && Fetch(server.Port()) != 200; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(Fetch(server.Port()), 200);
}

TEST(ScoreServerLimitsTest, CommandLineAndSecretFile) {
    ScoreServerProcess folder;
    std::string empty = folder.Folder() + "/empty";
    std::ofstream(empty) << "\n";
    std::string shortSecret = folder.Folder() + "/short";
    std::ofstream(shortSecret) << "twelve-chars\n";
    std::string fifo = folder.Folder() + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string huge = folder.Folder() + "/huge";
    std::ofstream(huge) << std::string(4096, 'x');
    struct Case {
        std::vector<std::string> m_args;
        int m_exit;
        const char* m_says;
    };
    const std::vector<Case> cases = {
        {{"--help"}, 0, "usage: lumenfold-scores"},
        {{"--bogus"}, 2, "unknown option --bogus"},
        {{"--secret-file", folder.SecretFile(), "--listen", "nowhere"},
         2,
         "bad value for --listen"},
        {{"--secret-file", folder.SecretFile(), "--readers"}, 2, "--readers needs a value"},
        {{"--listen", "127.0.0.1:0"}, 2, "--secret-file is required"},
        {{"--secret-file", folder.Folder() + "/missing"}, 1, "cannot read the secret file"},
        {{"--secret-file", empty}, 1, "is empty"},
        {{"--secret-file", shortSecret}, 1, "must be 13 characters long, as the game's is, not 12"},
        {{"--secret-file", fifo}, 1, "not a regular file"},
        {{"--secret-file", "/dev/zero"}, 1, "not a regular file"},
        {{"--secret-file", folder.Folder()}, 1, "not a regular file"},
        {{"--secret-file", huge}, 1, "larger than 1024 bytes"},
        {{"--secret-file", folder.SecretFile(), "--db", "mysql://db"}, 1, "unknown database"},
        {{"--secret-file", folder.SecretFile(), "--listen", "127.0.0.1:0", "--web",
          folder.SecretFile()},
         1,
         "--web needs a folder to serve"},
        {{"--secret-file", folder.SecretFile(), "--listen", "127.0.0.1:0", "--db",
          "postgresql://scores:hunter2@127.0.0.1:1/scores?password=hunter2"},
         1,
         "postgresql"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_args[0] + (c.m_args.size() > 1 ? " " + c.m_args.back() : ""));
        std::string output;
        EXPECT_EQ(RunScoreServer(c.m_args, output), c.m_exit);
        EXPECT_NE(output.find(c.m_says), std::string::npos) << output;
        EXPECT_EQ(output.find(folder.Secret()), std::string::npos);
        EXPECT_EQ(output.find("hunter2"), std::string::npos) << output;
    }
}

TEST(ScoreServerLimitsTest, TheSecretIsNeverLogged) {
    ScoreServerProcess server;
    ASSERT_TRUE(server.Start()) << server.LastError();
    EXPECT_EQ(Post(server.Port(), PostTarget("g", "Ann", 1, "not the secret")), 403);
    EXPECT_EQ(Post(server.Port(), PostTarget("g", "Ann", 1, server.Secret())), 200);
    EXPECT_EQ(server.Stop(), 0);
    EXPECT_EQ(server.ErrorText().find(server.Secret()), std::string::npos);
}

}  // namespace
}  // namespace scores
