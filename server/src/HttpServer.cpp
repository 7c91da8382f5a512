/*
 * Serves HTTP over non-blocking sockets on one thread around a level-triggered epoll loop. Bytes
 * gather in a connection's m_in, ProcessInput parses one request at a time from them, and the
 * answer leaves through m_out and Flush. When the service cannot answer at once, the connection is
 * marked busy and the answer comes back later through the eventfd and DeliverAnswers, matched by
 * connection id. The wake callback given to the service touches only m_wake, so the connection
 * table needs no lock. Start has to succeed before Run, and Run stops the service before it sends
 * the last answers.
 */
#include "HttpServer.h"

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

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace scores {

namespace {

// Ids travel in epoll's data field in place of pointers. Connection ids count up from 16 and so do
// not meet these two, and since an id is not handed out again, an event for a closed connection
// finds nothing even if its descriptor number is already in use again.
constexpr uint64_t kListenerId = 1;
constexpr uint64_t kWakeId = 2;
constexpr auto kSweepEvery = std::chrono::milliseconds(100);

// A status missing from this table still goes out with its number, but with the reason text
// "Error".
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

}  // namespace

// The copy into m_options has to happen before options_ is moved from, which holds because
// m_options is declared before m_service. What Start later changes in m_options stays in this
// copy.
HttpServer::HttpServer(ServerOptions options_, std::string secret_)
    : m_options(options_), m_service(std::move(options_), std::move(secret_)) {
}

// The service stops first because its threads write to m_wake: a write after the close could land
// in an unrelated descriptor that got the same number. Stop has to bear being called again after
// Run, and being called when Start failed before reaching the service.
HttpServer::~HttpServer() {
    m_service.Stop();
    for (auto& [id, connection] : m_connections) close(connection->m_fd);
    for (int fd : {m_listener, m_wake, m_spareFd, m_epoll}) {
        if (fd >= 0)
            close(fd);
    }
}

bool HttpServer::Start(std::string& error_) {
    // Compared with the peer as inet_ntop writes it.
    for (std::string& proxy : m_options.m_trustedProxies) {
        // Parsing and printing again gives one spelling per address, since Accept compares plain
        // strings. An IPv6 address written in long form or in capitals would otherwise not match
        // its peer.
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
    // The eventfd has to exist before the service starts, as its threads may call wake from then
    // on. Being non-blocking, it can stall neither a service thread that writes nor the loop that
    // reads.
    m_wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (m_wake < 0) {
        error_ = std::string("eventfd: ") + std::strerror(errno);
        return false;
    }
    auto wake = [this] {
        uint64_t one = 1;
        [[maybe_unused]] ssize_t written = write(m_wake, &one, sizeof one);
    };
    if (!m_service.Start(wake, error_))
        return false;

    // Every connection is a descriptor: keep the cap within what the system allows.
    rlimit limit{};
    // The soft limit is raised to the hard one and then read back, because setrlimit may have
    // failed. 64 descriptors are kept for what is not a client connection: with a limit of 1024,
    // 960 are usable, so a cap of 4096 drops to 960.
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
    // A host may resolve to several addresses. The first one that can be both bound and listened
    // on is used, and the rest are not tried.
    for (addrinfo* candidate = found; candidate; candidate = candidate->ai_next) {
        int fd =
            socket(candidate->ai_family, candidate->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0)
            continue;
        // Without SO_REUSEADDR a restart could fail to bind while connections of the previous run
        // linger in TIME_WAIT.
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
        // A failed socket call goes on to the next candidate without setting a message, so a
        // general one is filled in here.
        if (error_.empty())
            error_ = "cannot listen on " + m_options.m_host + ":" + port;
        return false;
    }
    sockaddr_storage bound{};
    socklen_t boundLength = sizeof bound;
    // With port 0 the system picks the port, so the real one is read back from the socket for
    // Port().
    getsockname(m_listener, reinterpret_cast<sockaddr*>(&bound), &boundLength);
    m_port = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(bound).sin6_port
                                               : reinterpret_cast<sockaddr_in&>(bound).sin_port);

    m_epoll = epoll_create1(EPOLL_CLOEXEC);
    m_spareFd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (m_epoll < 0) {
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

    return true;
}

// The flag is set before the write, so the loop that the write wakes already sees it. Run would
// otherwise notice only when its 100 ms wait ends.
void HttpServer::RequestStop() {
    m_stopRequested = 1;
    uint64_t one = 1;
    [[maybe_unused]] ssize_t written = write(m_wake, &one, sizeof one);
}

void HttpServer::Run() {
    epoll_event events[256];
    m_lastSweep = Clock::now();
    while (!m_stopRequested) {
        // The 100 ms limit lets Sweep run, and the stop flag be seen, even when no socket has
        // anything to report.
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
                // Reading resets the counter, and it comes before the answers are taken: a wake
                // that arrives during delivery makes the eventfd readable again and brings another
                // round. Several wakes may fold into one read, which is fine because
                // DeliverAnswers goes through the whole batch it takes.
                [[maybe_unused]] ssize_t got = read(m_wake, &value, sizeof value);
                DeliverAnswers();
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
    // Posts already queued are committed before the service's threads end.
    m_service.Stop();
    // Answer what was committed: a client that hears nothing posts again, and is stored twice.
    DeliverAnswers();
    SendLastAnswers();
}

void HttpServer::SendLastAnswers() {
    constexpr auto kLongest = std::chrono::seconds(2);
    // The deadline is set once, before the first round, so progress on one connection does not
    // push it back.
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

// Takes waiting connections until accept4 reports that none is left. A connection enters
// m_perAddress and m_connections only after both caps are checked, and Close undoes both.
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
        // Proxies are matched by exact address, while the limit counts by ClientKey, so IPv6 peers
        // in the same /64 share one count.
        std::string peer = ClientKey(exact);
        // The lookup creates a zero entry for a new peer. The refusal path below has to remove it
        // again, or refused peers would pile up in the map.
        int& perAddress = m_perAddress[peer];
        // A trusted proxy carries many clients over its own address, so only the total cap holds
        // for it. Its connections are still counted, which keeps the decrement in Close balanced.
        if (static_cast<int>(m_connections.size()) >= m_options.m_maxConnections ||
            (!trusted && perAddress >= m_options.m_maxConnectionsPerAddress)) {
            // Sent straight to the socket, as no Connection exists yet to buffer it.
            // Content-Length 5 is "busy" plus its line break, and sizeof less one leaves out the
            // terminating zero.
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
        // Answers are mostly small, and Nagle's algorithm could hold one back until the peer
        // acknowledges earlier data.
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
        // Keeps a record of what epoll was told, so that UpdateInterest can skip the system call
        // when nothing changes.
        connection->m_events = event.events;
        epoll_ctl(m_epoll, EPOLL_CTL_ADD, fd, &event);
        m_connections.emplace(connection->m_id, std::move(connection));
    }
}

// Flushing comes first because ProcessInput starts no request while output is pending.
// ProcessInput runs after a pure write event too: a pipelined request may already sit in m_in, and
// no new read event would announce it.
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

// Reads until the socket is drained or the cap is reached. With m_bodyExpected at 50000 the cap is
// 8192 + 4 + 50000 = 58196 bytes. It is tested before each recv, so m_in may pass it by up to one
// buffer of 16384 bytes. What stays in the socket is reported again by epoll once reading is on.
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
            // With a request in progress, output pending or input unparsed, the connection lives
            // on, since the peer may have closed only its sending side. ProcessInput closes it
            // later if what is left is not a whole request.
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

// Answers leave in the order of the requests because the next one is parsed only when the last has
// been sent in full. Of two pipelined GETs, the second waits in m_in while the first is busy or
// partly written, and AfterJob or a write event resumes the loop.
bool HttpServer::ProcessInput(Connection& connection_) {
    while (!connection_.m_busy && connection_.m_out.empty() && !connection_.m_closeAfterWrite) {
        HttpRequest request;
        const ParseResult parsed =
            ParseRequest(connection_.m_in, connection_.m_peerKey, connection_.m_trusted, request);
        if (parsed.m_outcome == ParseOutcome::NeedMore) {
            connection_.m_in.erase(0, parsed.m_skipped);
            // Raises the cap in ReadInput so that a body larger than the header limit can arrive.
            // It goes back to 0 once the request is complete, so the next one starts under the
            // header cap again.
            connection_.m_bodyExpected = parsed.m_bodyExpected;
            if (connection_.m_peerDone) {
                Close(connection_);
                return false;
            }
            break;
        }
        if (parsed.m_outcome == ParseOutcome::Refused) {
            // The refused bytes stay in m_in but are not parsed again: the forced close sets
            // m_closeAfterWrite, which ends this loop.
            connection_.m_in.erase(0, parsed.m_skipped);
            Respond(connection_, parsed.m_status, parsed.m_reason, true);
        } else {
            connection_.m_bodyExpected = 0;
            // The request's views point into the input: it goes only once they are done with.
            Handle(connection_, request);
            connection_.m_in.erase(0, parsed.m_skipped + parsed.m_length);
        }
        // If Handle left the connection busy, m_out is empty, Flush does nothing and the loop
        // condition ends the loop.
        if (!Flush(connection_))
            return false;
    }
    return true;
}

void HttpServer::Handle(Connection& connection_, const HttpRequest& request_) {
    // Kept on the connection because the answer may be built much later in DeliverAnswers, when
    // the request and its views are gone.
    connection_.m_keepAlive = request_.m_keepAlive;
    connection_.m_http10 = request_.m_http10;
    std::string game;
    std::string_view query;
    Route route = ParseTarget(request_.m_target, game, query);
    const bool isPost = request_.m_method == "POST";
    // POST is accepted on the Run route alone, so static files below are reached only by GET.
    if (request_.m_method != "GET" && !(isPost && route == Route::Run)) {
        Respond(connection_, 405, route == Route::Run ? "only GET and POST\n" : "only GET\n");
        return;
    }
    const Clock::time_point now = Clock::now();
    Answer answer;
    switch (route) {
        case Route::DailyToken:
        case Route::Run:
        case Route::DailyTable:
            answer = m_service.DailyRun(connection_.m_id, request_.m_client, route, isPost,
                                        std::move(game), query, request_.m_body, now);
            break;
        case Route::AddScore:
            answer = m_service.AddScore(connection_.m_id, request_.m_client, std::move(game), query,
                                        now);
            break;
        case Route::Display:
            answer = m_service.Display(connection_.m_id, game, now);
            break;
        case Route::NotFound:
            if (m_web.IsOpen()) {
                HandleFile(connection_, request_);
            } else {
                Respond(connection_, 404, "not found\n");
            }
            // This route has been answered already, and answer was not filled in, so the code
            // after the switch must not run for it.
            return;
    }
    // Status 0 means the service will answer later, using the connection id as the ticket. Setting
    // m_busy after the call loses nothing even if a service thread has already finished, because
    // answers are delivered on this same thread.
    if (answer.m_status == 0) {
        connection_.m_busy = true;
    } else {
        Respond(connection_, answer.m_status, answer.m_body);
    }
}

namespace {
// The end of an answer's headers. An HTTP/1.0 client that asked to keep the connection waits
// for the close unless told in so many words that it stays open.
std::string_view ConnectionEnd(bool keepAlive_, bool http10_) {
    if (!keepAlive_)
        return "\r\nConnection: close\r\n\r\n";
    return http10_ ? "\r\nConnection: keep-alive\r\n\r\n" : "\r\n\r\n";
}
}  // namespace

// Only a 200 carries a type, a length and a body. A 304 ends after the validation headers, and
// reply.m_body is not dereferenced for it.
void HttpServer::HandleFile(Connection& connection_, const HttpRequest& request_) {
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
    out.append(ConnectionEnd(keepAlive, connection_.m_http10));
    if (reply.m_status == 200)
        out.append(*reply.m_body);
    if (!keepAlive)
        connection_.m_closeAfterWrite = true;
    // Restarts the clock that Sweep reads, so the peer's time to take the answer does not include
    // the time its request took.
    connection_.m_since = Clock::now();
}

// Only queues the answer in m_out; the caller has to Flush. The connection closes afterwards if
// the client asked for that, if close_ is set, or if the peer has finished sending and no further
// request can come.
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
    out.append(ConnectionEnd(keepAlive, connection_.m_http10));
    out.append(body_);
    if (!keepAlive)
        connection_.m_closeAfterWrite = true;
    connection_.m_since = Clock::now();
}

// A true result does not mean all was sent: when the socket is full the rest stays in m_out from
// m_outSent on, and UpdateInterest has to ask for EPOLLOUT. MSG_NOSIGNAL turns a write to a closed
// peer into an error instead of a SIGPIPE, which would by default end the process.
bool HttpServer::Flush(Connection& connection_) {
    while (connection_.m_outSent < connection_.m_out.size()) {
        ssize_t sent = send(connection_.m_fd, connection_.m_out.data() + connection_.m_outSent,
                            connection_.m_out.size() - connection_.m_outSent, MSG_NOSIGNAL);
        if (sent > 0) {
            connection_.m_outSent += static_cast<size_t>(sent);
            // Each bit of progress renews the time limit, so a slow reader of a large file is
            // dropped only when it stalls for the whole timeout.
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
    // The peer's half-close is a lasting state under level triggering. Left on, it would wake the
    // loop again and again while the service still works on the answer.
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

// Destroys the Connection, so the caller's reference dangles afterwards and has to be left alone.
// The address entry goes when its count reaches zero, which keeps the map to peers with open
// connections.
void HttpServer::Close(Connection& connection_) {
    epoll_ctl(m_epoll, EPOLL_CTL_DEL, connection_.m_fd, nullptr);
    close(connection_.m_fd);
    auto count = m_perAddress.find(connection_.m_peerKey);
    if (count != m_perAddress.end() && --count->second <= 0)
        m_perAddress.erase(count);
    m_connections.erase(connection_.m_id);
}

// Picks up where ProcessInput stopped when the request went to the service. Requests already read
// into m_in cause no new epoll event, so they have to be looked at here.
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

void HttpServer::DeliverAnswers() {
    for (auto& [ticket, answer] : m_service.TakeAnswers()) {
        auto found = m_connections.find(ticket);
        // The client may have hung up while the service was working; its answer is then dropped.
        if (found == m_connections.end())
            continue;
        found->second->m_busy = false;
        Respond(*found->second, answer.m_status, answer.m_body);
        AfterJob(ticket);
    }
}

// Reading input does not renew m_since, so a client that sends one byte a second is still cut off
// once the timeout has passed, 10000 ms by default. Busy connections are exempt, as the delay is
// then the service's. Ids are collected first because Close erases from the map being walked.
void HttpServer::Sweep(Clock::time_point now_) {
    auto timeout = std::chrono::milliseconds(m_options.m_requestTimeoutMs);
    std::vector<uint64_t> late;
    for (auto& [id, connection] : m_connections) {
        if (!connection->m_busy && now_ - connection->m_since > timeout)
            late.push_back(id);
    }
    for (uint64_t id : late) {
        Connection& connection = *m_connections[id];
        // With output pending, a 408 would land in the middle of the earlier answer, and with no
        // input the connection is merely idle. Both are closed without a word.
        if (connection.m_out.empty() && !connection.m_in.empty()) {
            // Half a request after all this time: say so once, without waiting for it to be read.
            static constexpr char kLate[] =
                "HTTP/1.1 408 Request Timeout\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            [[maybe_unused]] ssize_t sent =
                send(connection.m_fd, kLate, sizeof kLate - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        }
        Close(connection);
    }
    m_service.Sweep(now_);
}

}  // namespace scores
