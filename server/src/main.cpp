// lumenfold-scores: the online score service the game posts to and fetches from.
#include "HttpServer.h"
#include "Options.h"

#include <csignal>
#include <cstdio>

namespace {

scores::HttpServer* g_server = nullptr;

// Runs in signal context, so RequestStop has to stay limited to what a signal handler may do.
void OnSignal(int) {
    if (g_server)
        g_server->RequestStop();
}

}  // namespace

int main(int argc, char** argv) {
    scores::ServerOptions options;
    std::string error;
    switch (scores::ParseOptions(argc, argv, options, error)) {
        case scores::OptionsOutcome::Help:
            std::fputs(scores::UsageText().c_str(), stdout);
            return 0;
        case scores::OptionsOutcome::Error:
            std::fprintf(stderr, "lumenfold-scores: %s\n%s", error.c_str(),
                         scores::UsageText().c_str());
            // Exit code 2 means bad options; the failures further down return 1.
            return 2;
        case scores::OptionsOutcome::Run:
            break;
    }
    std::string secret;
    if (!scores::ReadSecretFile(options.m_secretFile, secret, error)) {
        std::fprintf(stderr, "lumenfold-scores: %s\n", error.c_str());
        return 1;
    }
    // Writing to a connection the peer has closed then fails with an error instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);
    std::string store = scores::DescribeStore(options.m_db);
    scores::HttpServer server(options, std::move(secret));
    if (!server.Start(error)) {
        std::fprintf(stderr, "lumenfold-scores: %s\n", error.c_str());
        return 1;
    }
    // Set before the handlers are installed, so the first signal already finds the server.
    g_server = &server;
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);
    // Tests and scripts wait for this line; with port 0 it names the port chosen.
    std::string host =
        options.m_host.find(':') == std::string::npos ? options.m_host : "[" + options.m_host + "]";
    std::printf("lumenfold-scores: listening on %s:%u, scores in %s\n", host.c_str(),
                static_cast<unsigned>(server.Port()), store.c_str());
    // Output to a pipe is buffered, and Run blocks; without the flush a waiting script would not
    // see the line.
    std::fflush(stdout);
    server.Run();
    // The handlers stay installed, so the pointer must be cleared before server is destroyed on
    // return.
    g_server = nullptr;
    return 0;
}
