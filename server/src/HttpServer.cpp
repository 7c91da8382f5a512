#include "HttpServer.h"

#include "DailyRuns.h"
#include "lumenfold/endless/DailyRun.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <strings.h>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace scores {

namespace {

constexpr uint64_t kListenerId = 1;
constexpr uint64_t kWakeId = 2;
// The longest target the game sends is well under 600 bytes (32 code points escaped).
constexpr size_t kMaxTargetBytes = 1024;
constexpr size_t kMaxHeaderBytes = 8192;
constexpr size_t kMaxPendingPosts = 10000;
constexpr size_t kMaxQueries = 1000;
constexpr size_t kMaxCachedGames = 10000;
constexpr size_t kMaxBuckets = 200000;
constexpr size_t kPostBatch = 512;
constexpr size_t kMaxPendingRuns = 1000;
constexpr auto kSweepEvery = std::chrono::milliseconds(100);

const char* StatusText(int status_) {
    switch (status_) {
        case 200:
            return "OK";
        case 304:
            return "Not Modified";
        case 400:
            return "Bad Request";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 408:
            return "Request Timeout";
        case 414:
            return "URI Too Long";
        case 429:
            return "Too Many Requests";
        case 431:
            return "Request Header Fields Too Large";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        case 505:
            return "HTTP Version Not Supported";
        default:
            return "Error";
    }
}

std::string_view Trim(std::string_view text_) {
    while (!text_.empty() && (text_.front() == ' ' || text_.front() == '\t'))
        text_.remove_prefix(1);
    while (!text_.empty() && (text_.back() == ' ' || text_.back() == '\t')) text_.remove_suffix(1);
    return text_;
}

bool EqualsNoCase(std::string_view a_, std::string_view b_) {
    return a_.size() == b_.size() && strncasecmp(a_.data(), b_.data(), a_.size()) == 0;
}

bool HasToken(std::string_view list_, std::string_view token_) {
    while (!list_.empty()) {
        size_t comma = list_.find(',');
        if (EqualsNoCase(Trim(list_.substr(0, comma)), token_))
            return true;
        if (comma == std::string_view::npos)
            break;
        list_.remove_prefix(comma + 1);
    }
    return false;
}

std::string PeerText(const sockaddr_storage& address_) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address_.ss_family == AF_INET) {
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(address_).sin_addr, text,
                  sizeof text);
    } else if (address_.ss_family == AF_INET6) {
        const in6_addr& v6 = reinterpret_cast<const sockaddr_in6&>(address_).sin6_addr;
        if (IN6_IS_ADDR_V4MAPPED(&v6)) {
            inet_ntop(AF_INET, &v6.s6_addr[12], text, sizeof text);
        } else {
            inet_ntop(AF_INET6, &v6, text, sizeof text);
        }
    }
    return text;
}

bool IsAddress(const std::string& text_) {
    unsigned char buffer[sizeof(in6_addr)];
    return inet_pton(AF_INET, text_.c_str(), buffer) == 1 ||
           inet_pton(AF_INET6, text_.c_str(), buffer) == 1;
}

// Limits count per client: an IPv4 address, or an IPv6 /64 (what one subscriber is given).
std::string ClientKey(const std::string& address_) {
    in6_addr v6{};
    if (inet_pton(AF_INET6, address_.c_str(), &v6) != 1)
        return address_;
    std::memset(&v6.s6_addr[8], 0, 8);
    char text[INET6_ADDRSTRLEN] = {};
    inet_ntop(AF_INET6, &v6, text, sizeof text);
    return std::string(text) + "/64";
}

}  // namespace

HttpServer::HttpServer(ServerOptions options_, std::string secret_)
    : m_options(std::move(options_)), m_secret(std::move(secret_)) {
}

HttpServer::~HttpServer() {
    {
        std::lock_guard lock(m_jobMutex);
        m_workersStopping = true;
    }
    m_jobReady.notify_all();
    for (std::thread& thread : m_threads) thread.join();
    for (auto& [id, connection] : m_connections) close(connection->m_fd);
    for (int fd : {m_listener, m_wake, m_spareFd, m_epoll}) {
        if (fd >= 0)
            close(fd);
    }
}

bool HttpServer::Start(std::string& error_) {
    // Compared with the peer as inet_ntop writes it.
    for (std::string& proxy : m_options.m_trustedProxies) {
        sockaddr_storage parsed{};
        auto& v4 = reinterpret_cast<sockaddr_in&>(parsed);
        auto& v6 = reinterpret_cast<sockaddr_in6&>(parsed);
        if (inet_pton(AF_INET, proxy.c_str(), &v4.sin_addr) == 1) {
            parsed.ss_family = AF_INET;
        } else if (inet_pton(AF_INET6, proxy.c_str(), &v6.sin6_addr) == 1) {
            parsed.ss_family = AF_INET6;
        } else {
            error_ = "--trusted-proxy takes an IP address, not " + proxy;
            return false;
        }
        proxy = PeerText(parsed);
    }
    if (!m_options.m_webRoot.empty() && !m_web.Open(m_options.m_webRoot, error_))
        return false;
    // One writer: posts are acknowledged in commit order, which the cached tables rely on.
    m_writerStore = OpenStore(m_options.m_db, error_);
    if (!m_writerStore)
        return false;
    for (int i = 0; i < m_options.m_readers; ++i) {
        m_readerStores.push_back(OpenStore(m_options.m_db, error_));
        if (!m_readerStores.back())
            return false;
    }
    for (int i = 0; i < m_options.m_verifiers; ++i) {
        m_runStores.push_back(OpenStore(m_options.m_db, error_));
        if (!m_runStores.back())
            return false;
    }
    if (m_options.m_verifier.empty()) {
        char self[4096];
        ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
        std::string path = length > 0 ? std::string(self, static_cast<size_t>(length)) : "";
        m_options.m_verifier = path.substr(0, path.rfind('/') + 1) + "lumenfold-verify";
    }
    if (access(m_options.m_verifier.c_str(), X_OK) != 0) {
        // v1 still works; every daily run is answered 503 until the program is there.
        std::fprintf(stderr,
                     "lumenfold-scores: cannot run %s, so daily runs cannot be verified (give "
                     "--verifier)\n",
                     m_options.m_verifier.c_str());
    }

    // Every connection is a descriptor: keep the cap within what the system allows.
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
        getrlimit(RLIMIT_NOFILE, &limit);
        long usable = static_cast<long>(limit.rlim_cur) - 64;
        if (usable < m_options.m_maxConnections) {
            std::fprintf(stderr,
                         "lumenfold-scores: open file limit allows %ld connections, not %d\n",
                         usable, m_options.m_maxConnections);
            m_options.m_maxConnections = static_cast<int>(std::max(1L, usable));
        }
    }

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    std::string port = std::to_string(m_options.m_port);
    if (int rc = getaddrinfo(m_options.m_host.c_str(), port.c_str(), &hints, &found); rc != 0) {
        error_ = "cannot resolve " + m_options.m_host + ": " + gai_strerror(rc);
        return false;
    }
    for (addrinfo* candidate = found; candidate; candidate = candidate->ai_next) {
        int fd =
            socket(candidate->ai_family, candidate->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0)
            continue;
        int one = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        if (bind(fd, candidate->ai_addr, candidate->ai_addrlen) == 0 && listen(fd, 1024) == 0) {
            m_listener = fd;
            break;
        }
        error_ = "cannot listen on " + m_options.m_host + ":" + port + ": " + std::strerror(errno);
        close(fd);
    }
    freeaddrinfo(found);
    if (m_listener < 0) {
        if (error_.empty())
            error_ = "cannot listen on " + m_options.m_host + ":" + port;
        return false;
    }
    sockaddr_storage bound{};
    socklen_t boundLength = sizeof bound;
    getsockname(m_listener, reinterpret_cast<sockaddr*>(&bound), &boundLength);
    m_port = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(bound).sin6_port
                                               : reinterpret_cast<sockaddr_in&>(bound).sin_port);

    m_epoll = epoll_create1(EPOLL_CLOEXEC);
    m_wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    m_spareFd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (m_epoll < 0 || m_wake < 0) {
        error_ = std::string("epoll: ") + std::strerror(errno);
        return false;
    }
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.u64 = kListenerId;
    epoll_ctl(m_epoll, EPOLL_CTL_ADD, m_listener, &event);
    event.data.u64 = kWakeId;
    epoll_ctl(m_epoll, EPOLL_CTL_ADD, m_wake, &event);
    m_listening = true;

    m_threads.emplace_back([this] { WriterLoop(m_writerStore.get()); });
    for (auto& store : m_readerStores) {
        m_threads.emplace_back([this, raw = store.get()] { ReaderLoop(raw); });
    }
    for (auto& store : m_runStores) {
        m_threads.emplace_back([this, raw = store.get()] { RunLoop(raw); });
    }
    return true;
}

void HttpServer::RequestStop() {
    m_stopRequested = 1;
    uint64_t one = 1;
    [[maybe_unused]] ssize_t written = write(m_wake, &one, sizeof one);
}

void HttpServer::Run() {
    epoll_event events[256];
    m_lastSweep = Clock::now();
    while (!m_stopRequested) {
        int count = epoll_wait(m_epoll, events, 256, 100);
        if (count < 0 && errno != EINTR) {
            std::fprintf(stderr, "lumenfold-scores: epoll_wait: %s\n", std::strerror(errno));
            break;
        }
        for (int i = 0; i < count; ++i) {
            uint64_t id = events[i].data.u64;
            if (id == kListenerId) {
                Accept();
            } else if (id == kWakeId) {
                uint64_t value;
                [[maybe_unused]] ssize_t got = read(m_wake, &value, sizeof value);
                DrainCompletions();
            } else {
                OnConnectionEvent(id, events[i].events);
            }
        }
        Clock::time_point now = Clock::now();
        if (now - m_lastSweep >= kSweepEvery) {
            m_lastSweep = now;
            Sweep(now);
        }
    }
    // Posts already queued are committed (the destructor joins the writer after it drains).
    {
        std::lock_guard lock(m_jobMutex);
        m_workersStopping = true;
    }
    m_jobReady.notify_all();
    for (std::thread& thread : m_threads) thread.join();
    m_threads.clear();
    // Answer what was committed: a client that hears nothing posts again, and is stored twice.
    DrainCompletions();
    SendLastAnswers();
}

void HttpServer::SendLastAnswers() {
    constexpr auto kLongest = std::chrono::seconds(2);
    const Clock::time_point until = Clock::now() + kLongest;
    for (;;) {
        std::vector<uint64_t> waiting;
        for (auto& [id, connection] : m_connections) {
            if (!connection->m_out.empty())
                waiting.push_back(id);
        }
        for (uint64_t id : waiting) {
            auto found = m_connections.find(id);
            if (found == m_connections.end() || !Flush(*found->second))
                continue;
            if (found->second->m_out.empty())
                waiting.erase(std::find(waiting.begin(), waiting.end(), id));
        }
        if (waiting.empty() || Clock::now() >= until)
            return;
        std::vector<pollfd> writable;
        for (uint64_t id : waiting) writable.push_back({m_connections[id]->m_fd, POLLOUT, 0});
        poll(writable.data(), writable.size(), 20);
    }
}

void HttpServer::Accept() {
    for (;;) {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        int fd = accept4(m_listener, reinterpret_cast<sockaddr*>(&address), &length,
                         SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if ((errno == EMFILE || errno == ENFILE) && m_spareFd >= 0) {
                // Out of descriptors: take the waiting connection with the spare one and drop it,
                // so the listener does not stay readable and spin the loop.
                close(m_spareFd);
                int dropped = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
                if (dropped >= 0)
                    close(dropped);
                m_spareFd = open("/dev/null", O_RDONLY | O_CLOEXEC);
                continue;
            }
            return;
        }
        std::string exact = PeerText(address);
        bool trusted =
            std::find(m_options.m_trustedProxies.begin(), m_options.m_trustedProxies.end(),
                      exact) != m_options.m_trustedProxies.end();
        std::string peer = ClientKey(exact);
        int& perAddress = m_perAddress[peer];
        if (static_cast<int>(m_connections.size()) >= m_options.m_maxConnections ||
            (!trusted && perAddress >= m_options.m_maxConnectionsPerAddress)) {
            static constexpr char kBusy[] =
                "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 5\r\nConnection: "
                "close\r\nRetry-After: 1\r\n\r\nbusy\n";
            [[maybe_unused]] ssize_t sent =
                send(fd, kBusy, sizeof kBusy - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
            close(fd);
            if (perAddress == 0)
                m_perAddress.erase(peer);
            continue;
        }
        ++perAddress;
        int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        auto connection = std::make_unique<Connection>();
        connection->m_id = m_nextId++;
        connection->m_fd = fd;
        connection->m_peerKey = std::move(peer);
        connection->m_trusted = trusted;
        connection->m_since = Clock::now();
        epoll_event event{};
        event.events = EPOLLIN | EPOLLRDHUP;
        event.data.u64 = connection->m_id;
        connection->m_events = event.events;
        epoll_ctl(m_epoll, EPOLL_CTL_ADD, fd, &event);
        m_connections.emplace(connection->m_id, std::move(connection));
    }
}

void HttpServer::OnConnectionEvent(uint64_t id_, uint32_t events_) {
    auto found = m_connections.find(id_);
    if (found == m_connections.end())
        return;
    Connection& connection = *found->second;
    // A hang-up is both ways: nothing more can be read or answered.
    if (events_ & (EPOLLERR | EPOLLHUP)) {
        Close(connection);
        return;
    }
    if (events_ & EPOLLOUT) {
        if (!Flush(connection))
            return;
    }
    if (events_ & (EPOLLIN | EPOLLRDHUP)) {
        if (!ReadInput(connection))
            return;
    }
    if (!ProcessInput(connection))
        return;
    UpdateInterest(connection);
}

bool HttpServer::ReadInput(Connection& connection_) {
    char buffer[16384];
    while (connection_.m_in.size() < kMaxHeaderBytes + 4 + connection_.m_bodyExpected) {
        ssize_t got = recv(connection_.m_fd, buffer, sizeof buffer, 0);
        if (got > 0) {
            connection_.m_in.append(buffer, static_cast<size_t>(got));
            continue;
        }
        if (got == 0) {
            // The peer is done sending; answer what it asked, then close.
            connection_.m_peerDone = true;
            if (!connection_.m_busy && connection_.m_out.empty() && connection_.m_in.empty()) {
                Close(connection_);
                return false;
            }
            return true;
        }
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return true;
        Close(connection_);
        return false;
    }
    return true;
}

bool HttpServer::ProcessInput(Connection& connection_) {
    while (!connection_.m_busy && connection_.m_out.empty() && !connection_.m_closeAfterWrite) {
        Request request;
        size_t length = 0;
        int parsed = ParseRequest(connection_, request, length);
        if (parsed == 0) {
            if (connection_.m_peerDone) {
                Close(connection_);
                return false;
            }
            break;
        }
        if (parsed > 0) {
            Handle(connection_, request);
            connection_.m_in.erase(0, length);
        }
        if (!Flush(connection_))
            return false;
    }
    return true;
}

int HttpServer::ParseRequest(Connection& connection_, Request& request_, size_t& length_) {
    std::string& in = connection_.m_in;
    // A stray line break between requests is allowed.
    while (in.starts_with("\r\n")) in.erase(0, 2);
    size_t end = in.find("\r\n\r\n");
    size_t lineEnd = in.find("\r\n");
    if (end == std::string::npos) {
        if (lineEnd == std::string::npos && in.size() > kMaxTargetBytes + 32) {
            Respond(connection_, 414, "request line too long\n", true);
            return -1;
        }
        if (in.size() >= kMaxHeaderBytes) {
            Respond(connection_, lineEnd == std::string::npos ? 414 : 431, "request too large\n",
                    true);
            return -1;
        }
        return 0;
    }
    length_ = end + 4;
    if (length_ > kMaxHeaderBytes) {
        Respond(connection_, lineEnd > kMaxTargetBytes + 32 ? 414 : 431, "request too large\n",
                true);
        return -1;
    }
    std::string_view line(in.data(), lineEnd);
    size_t first = line.find(' ');
    size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
    if (second == std::string_view::npos || line.find(' ', second + 1) != std::string_view::npos) {
        Respond(connection_, 400, "malformed request line\n", true);
        return -1;
    }
    request_.m_method = line.substr(0, first);
    request_.m_target = line.substr(first + 1, second - first - 1);
    std::string_view version = line.substr(second + 1);
    if (request_.m_target.size() > kMaxTargetBytes) {
        Respond(connection_, 414, "request line too long\n", true);
        return -1;
    }
    if (version == "HTTP/1.1") {
        request_.m_keepAlive = true;
    } else if (version == "HTTP/1.0") {
        request_.m_keepAlive = false;
    } else {
        Respond(connection_, version.starts_with("HTTP/") ? 505 : 400, "unsupported version\n",
                true);
        return -1;
    }
    request_.m_client = connection_.m_peerKey;
    bool trusted = connection_.m_trusted;
    // Only a daily run's post carries a body, sized up front.
    std::string ignoredGame;
    std::string_view ignoredQuery;
    const bool bodyAllowed =
        request_.m_method == "POST" &&
        ParseTarget(request_.m_target, ignoredGame, ignoredQuery) == Route::Run;
    bool hasLength = false;
    size_t bodyLength = 0;
    std::string_view headers(in.data() + lineEnd + 2, end > lineEnd ? end - lineEnd : 0);
    while (!headers.empty()) {
        size_t next = headers.find("\r\n");
        std::string_view header = headers.substr(0, next);
        headers = next == std::string_view::npos ? std::string_view() : headers.substr(next + 2);
        if (header.empty())
            continue;
        size_t colon = header.find(':');
        // Folded or nameless lines are where request smuggling starts.
        if (colon == std::string_view::npos || colon == 0 || header[0] == ' ' ||
            header[0] == '\t' || header[colon - 1] == ' ') {
            Respond(connection_, 400, "malformed header\n", true);
            return -1;
        }
        std::string_view name = header.substr(0, colon);
        std::string_view value = Trim(header.substr(colon + 1));
        if (EqualsNoCase(name, "connection")) {
            if (HasToken(value, "close"))
                request_.m_keepAlive = false;
            if (HasToken(value, "keep-alive"))
                request_.m_keepAlive = true;
        } else if (bodyAllowed && EqualsNoCase(name, "content-length")) {
            size_t length = 0;
            auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), length);
            if (error != std::errc() || end != value.data() + value.size() || value.empty() ||
                hasLength) {
                Respond(connection_, 400, "malformed Content-Length\n", true);
                return -1;
            }
            if (length > kMaxRunPostBytes) {
                Respond(connection_, 413, "a run post is 256 KiB at most\n", true);
                return -1;
            }
            hasLength = true;
            bodyLength = length;
        } else if (EqualsNoCase(name, "transfer-encoding") ||
                   (EqualsNoCase(name, "content-length") && value != "0")) {
            // Only a run post is read with its body; any other body is refused outright.
            Respond(connection_, 400, "no request body is accepted\n", true);
            return -1;
        } else if (EqualsNoCase(name, "accept-encoding")) {
            request_.m_acceptEncoding = value;
        } else if (EqualsNoCase(name, "if-none-match")) {
            request_.m_ifNoneMatch = value;
        } else if (trusted && EqualsNoCase(name, "x-forwarded-for")) {
            // The proxy appends the address it saw: the last entry is the one it vouches for.
            std::string last(Trim(value.substr(
                value.rfind(',') == std::string_view::npos ? 0 : value.rfind(',') + 1)));
            if (IsAddress(last))
                request_.m_client = ClientKey(last);
        }
    }
    if (bodyAllowed) {
        if (!hasLength) {
            Respond(connection_, 411, "a run post needs a Content-Length\n", true);
            return -1;
        }
        if (in.size() < length_ + bodyLength) {
            connection_.m_bodyExpected = bodyLength;
            return 0;
        }
        request_.m_body = std::string_view(in).substr(length_, bodyLength);
        length_ += bodyLength;
        connection_.m_bodyExpected = 0;
    }
    return 1;
}

void HttpServer::Handle(Connection& connection_, const Request& request_) {
    connection_.m_keepAlive = request_.m_keepAlive;
    std::string game;
    std::string_view query;
    Route route = ParseTarget(request_.m_target, game, query);
    if (request_.m_method != "GET" && !(request_.m_method == "POST" && route == Route::Run)) {
        Respond(connection_, 405, route == Route::Run ? "only GET and POST\n" : "only GET\n");
        return;
    }
    switch (route) {
        case Route::DailyToken:
        case Route::Run:
        case Route::DailyTable:
            HandleRun(connection_, request_, route, std::move(game), query);
            return;
        case Route::AddScore:
            HandlePost(connection_, request_, std::move(game), query);
            return;
        case Route::Display:
            HandleDisplay(connection_, game);
            return;
        case Route::NotFound:
            if (m_web.IsOpen()) {
                HandleFile(connection_, request_);
            } else {
                Respond(connection_, 404, "not found\n");
            }
            return;
    }
}

void HttpServer::HandleFile(Connection& connection_, const Request& request_) {
    StaticFiles::Reply reply =
        m_web.Serve(request_.m_target, request_.m_acceptEncoding, request_.m_ifNoneMatch);
    if (reply.m_status == 404) {
        Respond(connection_, 404, "not found\n");
        return;
    }
    bool keepAlive = connection_.m_keepAlive && !connection_.m_peerDone;
    std::string& out = connection_.m_out;
    out.append("HTTP/1.1 ").append(std::to_string(reply.m_status)).append(" ");
    out.append(StatusText(reply.m_status));
    // File names stay the same from build to build, so every file is checked again before use:
    // a new build is never mixed with pieces of the old one, and an unchanged file costs a 304.
    out.append("\r\nCache-Control: no-cache\r\nETag: ").append(reply.m_etag);
    out.append("\r\nVary: Accept-Encoding\r\nX-Content-Type-Options: nosniff");
    if (reply.m_status == 200) {
        out.append("\r\nContent-Type: ").append(reply.m_type);
        if (reply.m_gzip)
            out.append("\r\nContent-Encoding: gzip");
        out.append("\r\nContent-Length: ").append(std::to_string(reply.m_body->size()));
    }
    out.append(keepAlive ? "\r\n\r\n" : "\r\nConnection: close\r\n\r\n");
    if (reply.m_status == 200)
        out.append(*reply.m_body);
    if (!keepAlive)
        connection_.m_closeAfterWrite = true;
    connection_.m_since = Clock::now();
}

void HttpServer::HandlePost(Connection& connection_, const Request& request_, std::string game_,
                            std::string_view query_) {
    // Every attempt spends a token, so guessing digests is as slow as posting.
    if (!TakePostToken(request_.m_client, Clock::now())) {
        Respond(connection_, 429, "too many posts, wait a little\n");
        return;
    }
    ScorePost post;
    switch (CheckPost(query_, m_secret, post)) {
        case PostCheck::Malformed:
            Respond(connection_, 400, "malformed post\n");
            return;
        case PostCheck::HiddenCharacter:
            Respond(connection_, 400,
                    "the name holds an invisible or direction-control character\n");
            return;
        case PostCheck::BadDigest:
            Respond(connection_, 403, "bad digest\n");
            return;
        case PostCheck::Ok:
            break;
    }
    post.m_game = std::move(game_);
    {
        std::lock_guard lock(m_jobMutex);
        if (m_posts.size() >= kMaxPendingPosts) {
            Respond(connection_, 503, "busy\n");
            return;
        }
        m_posts.push_back({connection_.m_id, std::move(post)});
    }
    m_jobReady.notify_all();
    connection_.m_busy = true;
}

void HttpServer::HandleRun(Connection& connection_, const Request& request_, Route route_,
                           std::string game_, std::string_view query_) {
    const bool isPost = request_.m_method == "POST";
    // A token is a row in the store and a post a replay: both spend the client's post bucket.
    if ((route_ == Route::DailyToken || isPost) &&
        !TakePostToken(request_.m_client, Clock::now())) {
        Respond(connection_, 429, "too many posts, wait a little\n");
        return;
    }
    {
        std::lock_guard lock(m_jobMutex);
        if (m_runs.size() + m_runReads.size() >= kMaxPendingRuns) {
            Respond(connection_, 503, "busy\n");
            return;
        }
        // Tokens and tables go to the readers, so replays under way never hold them up.
        (isPost ? m_runs : m_runReads)
            .push_back({connection_.m_id, route_, isPost, std::move(game_), std::string(query_),
                        std::string(request_.m_body)});
    }
    m_jobReady.notify_all();
    connection_.m_busy = true;
}

void HttpServer::HandleDisplay(Connection& connection_, const std::string& game_) {
    Clock::time_point now = Clock::now();
    auto found = m_games.find(game_);
    if (found == m_games.end()) {
        if (m_games.size() >= kMaxCachedGames) {
            std::erase_if(m_games, [](const auto& entry_) { return entry_.second.m_query == 0; });
        }
        // Generations come from one counter, so an entry made again never matches an old query.
        GameCache fresh;
        fresh.m_generation = m_nextId++;
        found = m_games.emplace(game_, std::move(fresh)).first;
    }
    GameCache& cache = found->second;
    if (cache.m_valid && now - cache.m_fetched < std::chrono::milliseconds(m_options.m_cacheMs)) {
        Respond(connection_, 200, cache.m_body);
        return;
    }
    // One query per game at a time. A fetch joins the running one only if no post was
    // acknowledged since it started; otherwise it waits for the next, sent when this one ends.
    if (cache.m_query != 0) {
        Query& running = m_queries[cache.m_query];
        if (running.m_generation == cache.m_generation) {
            running.m_waiters.push_back(connection_.m_id);
        } else {
            cache.m_nextWaiters.push_back(connection_.m_id);
        }
        connection_.m_busy = true;
        return;
    }
    if (m_queries.size() >= kMaxQueries) {
        Respond(connection_, 503, "busy\n");
        return;
    }
    Dispatch(game_, cache, {connection_.m_id});
    connection_.m_busy = true;
}

void HttpServer::Dispatch(const std::string& game_, GameCache& cache_,
                          std::vector<uint64_t> waiters_) {
    uint64_t id = m_nextId++;
    cache_.m_query = id;
    m_queries.emplace(id, Query{game_, cache_.m_generation, std::move(waiters_)});
    {
        std::lock_guard lock(m_jobMutex);
        m_fetches.push_back({id, game_});
    }
    m_jobReady.notify_all();
}

bool HttpServer::TakePostToken(const std::string& client_, Clock::time_point now_) {
    if (m_options.m_postsPerMinute <= 0)
        return true;
    auto found = m_buckets.find(client_);
    if (found == m_buckets.end()) {
        // The table is pruned of full buckets each sweep. Past its cap the client heard from
        // longest ago is forgotten: a flood of made-up addresses must not shut out new players.
        if (m_buckets.size() >= kMaxBuckets) {
            m_buckets.erase(m_bucketAge.front());
            m_bucketAge.pop_front();
        }
        m_bucketAge.push_back(client_);
        found = m_buckets
                    .emplace(client_, Bucket{static_cast<double>(m_options.m_postBurst), now_,
                                             std::prev(m_bucketAge.end())})
                    .first;
    } else {
        m_bucketAge.splice(m_bucketAge.end(), m_bucketAge, found->second.m_age);
    }
    Bucket& bucket = found->second;
    double minutes = std::chrono::duration<double>(now_ - bucket.m_last).count() / 60.0;
    bucket.m_tokens = std::min<double>(m_options.m_postBurst,
                                       bucket.m_tokens + minutes * m_options.m_postsPerMinute);
    bucket.m_last = now_;
    if (bucket.m_tokens < 1.0)
        return false;
    bucket.m_tokens -= 1.0;
    return true;
}

void HttpServer::Respond(Connection& connection_, int status_, std::string_view body_,
                         bool close_) {
    bool keepAlive = connection_.m_keepAlive && !close_ && !connection_.m_peerDone;
    std::string& out = connection_.m_out;
    out.append("HTTP/1.1 ").append(std::to_string(status_)).append(" ").append(StatusText(status_));
    out.append(
        "\r\nContent-Type: text/plain; charset=utf-8\r\nCache-Control: "
        "no-store\r\nContent-Length: ");
    out.append(std::to_string(body_.size()));
    if (status_ == 429)
        out.append("\r\nRetry-After: 10");
    out.append(keepAlive ? "\r\n\r\n" : "\r\nConnection: close\r\n\r\n");
    out.append(body_);
    if (!keepAlive)
        connection_.m_closeAfterWrite = true;
    connection_.m_since = Clock::now();
}

bool HttpServer::Flush(Connection& connection_) {
    while (connection_.m_outSent < connection_.m_out.size()) {
        ssize_t sent = send(connection_.m_fd, connection_.m_out.data() + connection_.m_outSent,
                            connection_.m_out.size() - connection_.m_outSent, MSG_NOSIGNAL);
        if (sent > 0) {
            connection_.m_outSent += static_cast<size_t>(sent);
            connection_.m_since = Clock::now();
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        Close(connection_);
        return false;
    }
    if (!connection_.m_out.empty()) {
        connection_.m_out.clear();
        connection_.m_outSent = 0;
        connection_.m_since = Clock::now();
        if (connection_.m_closeAfterWrite) {
            Close(connection_);
            return false;
        }
    }
    return true;
}

void HttpServer::UpdateInterest(Connection& connection_) {
    // Read only when free to answer: a client that pipelines without reading stalls itself, no one
    // else.
    uint32_t events = EPOLLRDHUP;
    if (!connection_.m_out.empty()) {
        events |= EPOLLOUT;
    } else if (!connection_.m_busy && !connection_.m_peerDone && !connection_.m_closeAfterWrite) {
        events |= EPOLLIN;
    }
    if (connection_.m_peerDone)
        events &= ~static_cast<uint32_t>(EPOLLRDHUP);
    if (events == connection_.m_events)
        return;
    epoll_event event{};
    event.events = events;
    event.data.u64 = connection_.m_id;
    epoll_ctl(m_epoll, EPOLL_CTL_MOD, connection_.m_fd, &event);
    connection_.m_events = events;
}

void HttpServer::Close(Connection& connection_) {
    epoll_ctl(m_epoll, EPOLL_CTL_DEL, connection_.m_fd, nullptr);
    close(connection_.m_fd);
    auto count = m_perAddress.find(connection_.m_peerKey);
    if (count != m_perAddress.end() && --count->second <= 0)
        m_perAddress.erase(count);
    m_connections.erase(connection_.m_id);
}

void HttpServer::AfterJob(uint64_t id_) {
    auto found = m_connections.find(id_);
    if (found == m_connections.end())
        return;
    Connection& connection = *found->second;
    if (!Flush(connection))
        return;
    // Stopping: what is pipelined behind the last answer is never started.
    if (m_stopRequested)
        return;
    if (!ProcessInput(connection))
        return;
    UpdateInterest(connection);
}

void HttpServer::DrainCompletions() {
    std::vector<Completion> done;
    {
        std::lock_guard lock(m_doneMutex);
        done.swap(m_done);
    }
    for (Completion& completion : done) {
        if (completion.m_isRun) {
            auto found = m_connections.find(completion.m_id);
            if (found == m_connections.end())
                continue;
            found->second->m_busy = false;
            Respond(*found->second, completion.m_status, completion.m_body);
            AfterJob(completion.m_id);
            continue;
        }
        if (completion.m_isPost) {
            if (completion.m_ok) {
                // The new post is durable: no one may be shown a table without it from now on.
                auto game = m_games.find(completion.m_post.m_game);
                if (game != m_games.end()) {
                    GameCache& cache = game->second;
                    cache.m_generation = m_nextId++;
                    // Acknowledged in commit order, so the cached table can rank it as the store
                    // does.
                    if (cache.m_valid)
                        AddToCache(cache, completion.m_post);
                }
            }
            auto found = m_connections.find(completion.m_id);
            if (found == m_connections.end())
                continue;
            found->second->m_busy = false;
            Respond(*found->second, completion.m_ok ? 200 : 500,
                    completion.m_ok ? "stored\n" : "not stored\n");
            AfterJob(completion.m_id);
            continue;
        }
        auto query = m_queries.find(completion.m_id);
        if (query == m_queries.end())
            continue;
        Query finished = std::move(query->second);
        m_queries.erase(query);
        auto game = m_games.find(finished.m_game);
        if (game != m_games.end()) {
            GameCache& cache = game->second;
            cache.m_query = 0;
            if (completion.m_ok && cache.m_generation == finished.m_generation) {
                cache.m_entries = completion.m_entries;
                cache.m_body = FormatTable(cache.m_entries);
                cache.m_valid = true;
                cache.m_fetched = Clock::now();
            }
            if (!cache.m_nextWaiters.empty()) {
                std::vector<uint64_t> next;
                next.swap(cache.m_nextWaiters);
                Dispatch(finished.m_game, cache, std::move(next));
            }
        }
        std::string body = completion.m_ok ? FormatTable(completion.m_entries) : std::string();
        for (uint64_t waiter : finished.m_waiters) {
            auto found = m_connections.find(waiter);
            if (found == m_connections.end())
                continue;
            found->second->m_busy = false;
            if (completion.m_ok) {
                Respond(*found->second, 200, body);
            } else {
                Respond(*found->second, 500, "scores unavailable\n");
            }
            AfterJob(waiter);
        }
    }
}

void HttpServer::AddToCache(GameCache& cache_, const ScorePost& post_) {
    // The newest post goes after every equal score: older first.
    auto at =
        std::find_if(cache_.m_entries.begin(), cache_.m_entries.end(),
                     [&](const ScoreEntry& entry_) { return entry_.m_score < post_.m_score; });
    if (at - cache_.m_entries.begin() >= kBestCount)
        return;
    cache_.m_entries.insert(at, ScoreEntry{post_.m_name, post_.m_score});
    if (cache_.m_entries.size() > static_cast<size_t>(kBestCount))
        cache_.m_entries.resize(kBestCount);
    cache_.m_body = FormatTable(cache_.m_entries);
}

void HttpServer::Sweep(Clock::time_point now_) {
    auto timeout = std::chrono::milliseconds(m_options.m_requestTimeoutMs);
    std::vector<uint64_t> late;
    for (auto& [id, connection] : m_connections) {
        if (!connection->m_busy && now_ - connection->m_since > timeout)
            late.push_back(id);
    }
    for (uint64_t id : late) {
        Connection& connection = *m_connections[id];
        if (connection.m_out.empty() && !connection.m_in.empty()) {
            // Half a request after all this time: say so once, without waiting for it to be read.
            static constexpr char kLate[] =
                "HTTP/1.1 408 Request Timeout\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            [[maybe_unused]] ssize_t sent =
                send(connection.m_fd, kLate, sizeof kLate - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        }
        Close(connection);
    }
    if (m_options.m_postsPerMinute > 0) {
        double refillMinutes = m_options.m_postBurst / m_options.m_postsPerMinute;
        auto full = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(refillMinutes * 60.0));
        // Oldest first: the sweep stops at the first bucket still refilling.
        while (!m_bucketAge.empty()) {
            auto bucket = m_buckets.find(m_bucketAge.front());
            if (now_ - bucket->second.m_last <= full)
                break;
            m_buckets.erase(bucket);
            m_bucketAge.pop_front();
        }
    }
}

void HttpServer::Complete(Completion completion_) {
    {
        std::lock_guard lock(m_doneMutex);
        m_done.push_back(std::move(completion_));
    }
    uint64_t one = 1;
    [[maybe_unused]] ssize_t written = write(m_wake, &one, sizeof one);
}

void HttpServer::WriterLoop(ScoreStore* store_) {
    std::vector<PostJob> batch;
    std::vector<ScorePost> posts;
    for (;;) {
        {
            std::unique_lock lock(m_jobMutex);
            m_jobReady.wait(lock, [&] { return !m_posts.empty() || m_workersStopping; });
            if (m_posts.empty())
                return;
            // Everything waiting goes in one transaction: one sync acknowledges them all.
            while (!m_posts.empty() && batch.size() < kPostBatch) {
                batch.push_back(std::move(m_posts.front()));
                m_posts.pop_front();
            }
        }
        posts.clear();
        for (PostJob& job : batch) posts.push_back(job.m_post);
        std::string error;
        bool ok = store_->AddScores(posts, error);
        if (!ok)
            std::fprintf(stderr, "lumenfold-scores: %zu posts not stored: %s\n", posts.size(),
                         error.c_str());
        {
            std::lock_guard lock(m_doneMutex);
            for (PostJob& job : batch) {
                m_done.push_back(
                    {true, job.m_connection, ok, std::move(job.m_post), {}, false, 0, {}});
            }
        }
        uint64_t one = 1;
        [[maybe_unused]] ssize_t written = write(m_wake, &one, sizeof one);
        batch.clear();
    }
}

void HttpServer::ReaderLoop(ScoreStore* store_) {
    std::vector<ScoreEntry> entries;
    for (;;) {
        FetchJob job;
        RunJob runRead;
        {
            std::unique_lock lock(m_jobMutex);
            m_jobReady.wait(lock, [&] {
                return !m_fetches.empty() || !m_runReads.empty() || m_workersStopping;
            });
            if (m_fetches.empty() && m_runReads.empty())
                return;
            if (m_fetches.empty()) {
                runRead = std::move(m_runReads.front());
                m_runReads.pop_front();
            } else {
                job = std::move(m_fetches.front());
                m_fetches.pop_front();
            }
        }
        if (runRead.m_connection != 0) {
            auto [status, body] = AnswerRun(*store_, runRead);
            Completion completion;
            completion.m_isRun = true;
            completion.m_id = runRead.m_connection;
            completion.m_status = status;
            completion.m_body = std::move(body);
            Complete(std::move(completion));
            continue;
        }
        std::string error;
        bool ok = store_->BestScores(job.m_game, kBestCount, entries, error);
        if (!ok)
            std::fprintf(stderr, "lumenfold-scores: table of %s not read: %s\n", job.m_game.c_str(),
                         error.c_str());
        Complete({false,
                  job.m_query,
                  ok,
                  ScorePost{std::move(job.m_game), {}, 0},
                  ok ? entries : std::vector<ScoreEntry>(),
                  false,
                  0,
                  {}});
    }
}

void HttpServer::RunLoop(ScoreStore* store_) {
    for (;;) {
        RunJob job;
        bool stopping = false;
        {
            std::unique_lock lock(m_jobMutex);
            m_jobReady.wait(lock, [&] { return !m_runs.empty() || m_workersStopping; });
            if (m_runs.empty())
                return;
            job = std::move(m_runs.front());
            m_runs.pop_front();
            stopping = m_workersStopping;
        }
        // Stopping: a run not begun is not replayed; its token is still unclaimed, so the
        // player's post can go again to another server.
        auto [status, body] = stopping ? std::pair<int, std::string>(503, "stopping, post again\n")
                                       : AnswerRun(*store_, job);
        Completion completion;
        completion.m_isRun = true;
        completion.m_id = job.m_connection;
        completion.m_status = status;
        completion.m_body = std::move(body);
        Complete(std::move(completion));
    }
}

std::pair<int, std::string> HttpServer::AnswerRun(ScoreStore& store_, const RunJob& job_) {
    const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    std::string error;
    auto failed = [&](const char* what_) {
        std::fprintf(stderr, "lumenfold-scores: %s: %s\n", what_, error.c_str());
        return std::pair<int, std::string>(500, "scores unavailable\n");
    };
    if (job_.m_route == Route::DailyToken) {
        const std::string day = DayOf(now);
        int64_t start = 0;
        std::string token;
        if (!DayStart(day, start) || !NewRunToken(token)) {
            error = "no random token";
            return failed("daily run token");
        }
        if (!store_.AddRunToken(token, job_.m_game, day, start + 86400 + kTokenGraceSeconds, now,
                                error))
            return failed("daily run token not stored");
        int days = static_cast<int>(start / 86400);
        return {200, "day " + day + "\nseed " + std::to_string(lf::DailyRun::Seed(days)) +
                         "\ntoken " + token + "\n"};
    }
    if (job_.m_route == Route::DailyTable) {
        const std::string day = job_.m_query.starts_with("day=") ? job_.m_query.substr(4) : "";
        int64_t start = 0;
        if (!DayStart(day, start))
            return {400, "give the day as ?day=YYYY-MM-DD\n"};
        std::vector<RunEntry> runs;
        if (!store_.DailyRuns(job_.m_game, day, kDailyTableLength, runs, error))
            return failed("daily table not read");
        return {200, FormatDailyTable(runs)};
    }
    if (!job_.m_isPost) {
        int64_t id = 0;
        auto text = std::string_view(job_.m_query);
        if (!text.starts_with("id=") ||
            std::from_chars(text.data() + 3, text.data() + text.size(), id).ptr !=
                text.data() + text.size() ||
            id <= 0)
            return {400, "give the run as ?id=N\n"};
        RunEntry run;
        bool found = false;
        if (!store_.FindRun(id, run, found, error))
            return failed("run not read");
        if (!found || run.m_game != job_.m_game)
            return {404, "no such run\n"};
        return {200, run.m_record};
    }
    RunPost post;
    if (int status = ParseRunPost(job_.m_body, post, error); status != 0)
        return {status, error + "\n"};
    std::string day;
    // Claimed before the replay, so two copies of one post racing on two servers store once.
    switch (store_.ClaimRunToken(post.m_token, job_.m_game, now, day, error)) {
        case TokenClaim::Claimed:
            break;
        case TokenClaim::Unknown:
            return {403, "unknown run token\n"};
        case TokenClaim::Used:
            return {409, "this run token was used already\n"};
        case TokenClaim::Expired:
            return {403, "this run token's day is over\n"};
        case TokenClaim::Failed:
            return failed("run token not claimed");
    }
    int64_t start = 0;
    DayStart(day, start);
    const Verdict verdict =
        ReplayInWorker(m_options.m_verifier, lf::DailyRun::Seed(static_cast<int>(start / 86400)),
                       post.m_record, m_options.m_replayTimeoutMs);
    // Not the record's fault: the player keeps the token and may post again.
    auto release = [&] {
        std::string ignored;
        store_.ReleaseRunToken(post.m_token, ignored);
    };
    if (verdict.m_status == 503)
        release();
    if (verdict.m_status != 200)
        return {verdict.m_status, verdict.m_reason + "\n"};
    RunEntry run;
    run.m_game = job_.m_game;
    run.m_day = day;
    run.m_initials = post.m_initials;
    run.m_year = verdict.m_year;
    run.m_rounds = verdict.m_rounds;
    run.m_season = verdict.m_season;
    run.m_record = post.m_record;
    if (!store_.AddRun(run, post.m_token, error)) {
        release();
        return failed("run not stored");
    }
    return {200, "stored " + std::to_string(run.m_id) + "\nreached " + run.m_season + " " +
                     std::to_string(run.m_year) + "\n"};
}

}  // namespace scores
