#pragma once

#include "HttpRequest.h"
#include "Options.h"
#include "ScoreService.h"
#include "StaticFiles.h"

#include <chrono>
#include <csignal>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace scores {

// A small HTTP/1.1 server on one epoll loop: it reads requests, hands each to the ScoreService
// (or the static files) and writes the answers. The service's store and replay threads wake the
// loop when an answer is ready, so a slow disk or a long replay never stalls reading.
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
        bool m_busy = false;  // waiting for the service's answer
        bool m_closeAfterWrite = false;
        bool m_keepAlive = true;
        bool m_http10 = false;
        bool m_peerDone = false;
        size_t m_bodyExpected = 0;  // a run post's body still arriving
        uint32_t m_events = 0;
        Clock::time_point m_since;  // waiting for a request since, or last write progress
    };

    void Accept();
    void OnConnectionEvent(uint64_t id_, uint32_t events_);
    // Each returns false once the connection is closed and gone.
    bool ReadInput(Connection& connection_);
    bool ProcessInput(Connection& connection_);
    bool Flush(Connection& connection_);
    void UpdateInterest(Connection& connection_);
    void Close(Connection& connection_);
    void Handle(Connection& connection_, const HttpRequest& request_);
    void Respond(Connection& connection_, int status_, std::string_view body_, bool close_ = false);
    void HandleFile(Connection& connection_, const HttpRequest& request_);
    // Writes the service's finished answers to the connections still waiting for them.
    void DeliverAnswers();
    void Sweep(Clock::time_point now_);
    void AfterJob(uint64_t id_);
    // At a stop: sends the answers still queued, for a short while at most.
    void SendLastAnswers();

    ServerOptions m_options;
    ScoreService m_service;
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
    Clock::time_point m_lastSweep;
};

}  // namespace scores
