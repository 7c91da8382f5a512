#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace scores {

struct ServerOptions {
    std::string m_host = "127.0.0.1";
    uint16_t m_port = 8080;
    std::string m_secretFile;
    std::string m_db = "sqlite:lumenfold-scores.sqlite";
    int m_maxConnections = 4096;
    int m_maxConnectionsPerAddress = 64;
    // Token bucket per client address: m_postBurst posts at once, refilled at this rate.
    double m_postsPerMinute = 12;
    int m_postBurst = 10;
    // A whole request must arrive within this time, and a slow reader must make progress within it.
    int m_requestTimeoutMs = 10000;
    // How old a cached best-ten may be; other servers on the same database post too.
    int m_cacheMs = 1000;
    int m_readers = 2;
    std::vector<std::string> m_trustedProxies;
    // The built web page's folder, served beside the score protocol; empty: none.
    std::string m_webRoot;
    // The program that replays a daily run; empty: lumenfold-verify beside this one.
    std::string m_verifier;
    int m_verifiers = 4;  // replays at once, each in its own process
    int m_replayTimeoutMs = 20000;
};

enum class OptionsOutcome { Run, Help, Error };

OptionsOutcome ParseOptions(int argc_, char** argv_, ServerOptions& options_, std::string& error_);
std::string UsageText();

// "HOST:PORT" or "[V6]:PORT".
bool ParseListen(const std::string& text_, std::string& host_, uint16_t& port_);

// The game's secrets are this many characters; no other length can sign a post it accepts.
constexpr size_t kSecretLength = 13;

// The whole regular file but one trailing line break; a secret of any other length is refused.
bool ReadSecretFile(const std::string& path_, std::string& secret_, std::string& error_);

}  // namespace scores
