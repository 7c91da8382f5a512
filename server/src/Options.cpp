/*
 * Turns the command line into ServerOptions and loads the shared secret. ParseOptions walks the
 * arguments in name and value pairs, checks ranges through ParseInt and splits the listen address
 * with ParseListen. It stores only the secret file's path; ReadSecretFile opens the file and
 * checks its contents in a separate call. Failures come back as a message in error_ and a result
 * to test, and nothing here prints or exits.
 */
#include "Options.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

namespace scores {

namespace {

// The whole text has to be a number: "12x" stops before the end and is refused, as are an empty
// string, a leading space or plus sign, and a value too large for int. Both bounds are allowed
// values, and out_ is left alone on failure.
bool ParseInt(const std::string& text_, int min_, int max_, int& out_) {
    int value = 0;
    auto [end, error] = std::from_chars(text_.data(), text_.data() + text_.size(), value);
    if (error != std::errc() || end != text_.data() + text_.size() || value < min_ || value > max_)
        return false;
    out_ = value;
    return true;
}

}  // namespace

// Names and defaults are written out by hand here, so a change to an option or its default has to
// be repeated in this text.
std::string UsageText() {
    return "usage: lumenfold-scores --secret-file FILE [options]\n"
           "  --listen HOST:PORT            address to serve (default 127.0.0.1:8080; port 0 picks "
           "a free one)\n"
           "  --secret-file FILE            the shared secret the game signs its posts with "
           "(required)\n"
           "  --db sqlite:FILE              scores in an SQLite file (default "
           "sqlite:lumenfold-scores.sqlite)\n"
           "  --db postgresql://...         scores in PostgreSQL (keep passwords in ~/.pgpass, not "
           "here)\n"
           "  --max-connections N           open connections at most (default 4096)\n"
           "  --max-connections-per-address N  (default 64)\n"
           "  --posts-per-minute N          refill of each address's post bucket, 0 for no limit "
           "(default 12)\n"
           "  --post-burst N                posts an address may make at once (default 10)\n"
           "  --request-timeout-ms N        time for a whole request to arrive (default 10000)\n"
           "  --cache-ms N                  how old a cached best-ten may be (default 1000)\n"
           "  --readers N                   threads fetching tables from the store (default 2)\n"
           "  --trusted-proxy ADDR          take the client address of this proxy's requests from\n"
           "                                X-Forwarded-For (repeatable)\n"
           "  --web DIR                     also serve the built web page in DIR (index.html at "
           "/)\n"
           "  --verifier PATH               the program that replays daily runs (default: "
           "lumenfold-verify\n"
           "                                beside this program)\n"
           "  --verifiers N                 daily runs replayed at once (default 4)\n"
           "  --replay-timeout-ms N         longest replay of one run (default 20000)\n"
           "  --help                        show this text\n";
}

// Brackets keep the colons of an IPv6 address apart from the one before the port. In "[::1]:8080"
// the bracket closes at index 4, so the host is the 3 characters from index 1 and the port starts
// at index 6. The outputs are written only when both parts are good.
bool ParseListen(const std::string& text_, std::string& host_, uint16_t& port_) {
    std::string host, port;
    if (!text_.empty() && text_[0] == '[') {
        size_t close = text_.find(']');
        if (close == std::string::npos || close + 1 >= text_.size() || text_[close + 1] != ':')
            return false;
        host = text_.substr(1, close - 1);
        port = text_.substr(close + 2);
    } else {
        size_t colon = text_.rfind(':');
        if (colon == std::string::npos)
            return false;
        host = text_.substr(0, colon);
        port = text_.substr(colon + 1);
    }
    int value = 0;
    if (host.empty() || !ParseInt(port, 0, 65535, value))
        return false;
    host_ = host;
    port_ = static_cast<uint16_t>(value);
    return true;
}

// Options are applied as they are read, so after an error options_ may be partly changed. A
// repeated option replaces its earlier value, except --trusted-proxy, which adds to a list.
OptionsOutcome ParseOptions(int argc_, char** argv_, ServerOptions& options_, std::string& error_) {
    for (int i = 1; i < argc_; ++i) {
        std::string arg = argv_[i];
        if (arg == "--help" || arg == "-h")
            return OptionsOutcome::Help;
        static const char* const kKnown[] = {"--listen",
                                             "--secret-file",
                                             "--db",
                                             "--max-connections",
                                             "--max-connections-per-address",
                                             "--posts-per-minute",
                                             "--post-burst",
                                             "--request-timeout-ms",
                                             "--cache-ms",
                                             "--readers",
                                             "--trusted-proxy",
                                             "--web",
                                             "--verifier",
                                             "--verifiers",
                                             "--replay-timeout-ms"};
        // Names are checked before the value is fetched, so a misspelt option at the end is
        // reported as unknown and not as lacking a value. A new option needs both an entry in
        // kKnown and a branch below; with the entry alone it falls through to the last else.
        if (std::find(std::begin(kKnown), std::end(kKnown), arg) == std::end(kKnown)) {
            error_ = "unknown option " + arg;
            return OptionsOutcome::Error;
        }
        if (i + 1 >= argc_) {
            error_ = arg + " needs a value";
            return OptionsOutcome::Error;
        }
        // Moves past the value, so the loop's own step lands on the next option name. The value is
        // taken as it stands, even if it starts with dashes.
        std::string value = argv_[++i];
        bool ok = true;
        if (arg == "--listen") {
            ok = ParseListen(value, options_.m_host, options_.m_port);
        } else if (arg == "--secret-file") {
            options_.m_secretFile = value;
        } else if (arg == "--db") {
            options_.m_db = value;
        } else if (arg == "--max-connections") {
            ok = ParseInt(value, 1, 1000000, options_.m_maxConnections);
        } else if (arg == "--max-connections-per-address") {
            ok = ParseInt(value, 1, 1000000, options_.m_maxConnectionsPerAddress);
        } else if (arg == "--posts-per-minute") {
            // A bad value leaves rate at 0, which would mean no limit, but ok is then false and
            // the parse ends in an error below.
            int rate = 0;
            ok = ParseInt(value, 0, 10000000, rate);
            options_.m_postsPerMinute = rate;
        } else if (arg == "--post-burst") {
            ok = ParseInt(value, 1, 1000000, options_.m_postBurst);
        } else if (arg == "--request-timeout-ms") {
            ok = ParseInt(value, 10, 3600000, options_.m_requestTimeoutMs);
        } else if (arg == "--cache-ms") {
            ok = ParseInt(value, 0, 3600000, options_.m_cacheMs);
        } else if (arg == "--readers") {
            ok = ParseInt(value, 1, 64, options_.m_readers);
        } else if (arg == "--trusted-proxy") {
            options_.m_trustedProxies.push_back(value);
        } else if (arg == "--web") {
            options_.m_webRoot = value;
        } else if (arg == "--verifier") {
            options_.m_verifier = value;
        } else if (arg == "--verifiers") {
            ok = ParseInt(value, 1, 256, options_.m_verifiers);
        } else if (arg == "--replay-timeout-ms") {
            ok = ParseInt(value, 100, 600000, options_.m_replayTimeoutMs);
        } else {
            error_ = "unknown option " + arg;
            return OptionsOutcome::Error;
        }
        if (!ok) {
            error_ = "bad value for " + arg + ": " + value;
            return OptionsOutcome::Error;
        }
    }
    // Checked after the loop so that the option may stand anywhere, and so that --help works
    // without it. An empty path counts as missing too.
    if (options_.m_secretFile.empty()) {
        error_ = "--secret-file is required (the secret never goes on the command line)";
        return OptionsOutcome::Error;
    }
    return OptionsOutcome::Run;
}

// secret_ is set only when every check has passed; a failure leaves it untouched and explains
// itself in error_.
bool ReadSecretFile(const std::string& path_, std::string& secret_, std::string& error_) {
    // Thirteen characters and a line break: anything much bigger is not a secret file. Opened
    // without blocking and read only if regular, so a FIFO or a device cannot hang the start.
    constexpr size_t kMaxSecretFileBytes = 1024;
    const int fd = open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error_ = "cannot read the secret file " + path_ + ": " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    // The check is made on the open descriptor and not on the path, so the file examined is the
    // one that is read, even if the path is replaced in between.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        error_ = "cannot read the secret file " + path_ + ": not a regular file";
        return false;
    }
    std::string secret;
    char buffer[512];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // The message is built before close, which may overwrite errno.
            error_ = "cannot read the secret file " + path_ + ": " + std::strerror(errno);
            close(fd);
            return false;
        }
        if (n == 0)
            break;
        secret.append(buffer, static_cast<size_t>(n));
        // The size is checked as the bytes arrive, so a file that grows while being read is caught
        // too. With 512-byte reads, at most 1536 bytes are held before giving up.
        if (secret.size() > kMaxSecretFileBytes) {
            close(fd);
            error_ = "the secret file " + path_ + " is larger than " +
                     std::to_string(kMaxSecretFileBytes) + " bytes: not a secret";
            return false;
        }
    }
    close(fd);
    // One line break, as the game strips it: both must sign with the same characters.
    if (!secret.empty() && secret.back() == '\n') {
        // Only one break goes, either "\n" or "\r\n". A second line break, a trailing space or a
        // lone "\r" stays and counts as part of the secret.
        secret.pop_back();
        if (!secret.empty() && secret.back() == '\r')
            secret.pop_back();
    }
    if (secret.empty()) {
        error_ = "the secret file " + path_ + " is empty";
        return false;
    }
    size_t characters = 0;
    for (const char c : secret) {
        // Counts UTF-8 characters, not bytes, by skipping continuation bytes, whose top two bits
        // are 10. For "é", stored as C3 A9, C3 masks to C0 and counts while A9 masks to 80 and
        // does not, which makes one character.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++characters;
    }
    if (characters != kSecretLength) {
        // The game refuses any other length, so every post would fail its digest.
        error_ = "the secret in " + path_ + " must be " + std::to_string(kSecretLength) +
                 " characters long, as the game's is, not " + std::to_string(characters);
        return false;
    }
    secret_ = std::move(secret);
    return true;
}

}  // namespace scores
