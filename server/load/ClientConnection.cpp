/*
 * Speaks blocking HTTP/1.1 over one IPv4 socket and builds the signed targets for score posts.
 * Connect opens the socket, SendRaw writes bytes, and ReadResponse takes one response off the
 * stream, leaving surplus bytes in m_buffer for the next call, so responses come out in the order
 * they arrived. m_head keeps the last header block so that Header can be asked after the body was
 * handed over. Close empties m_buffer but leaves m_head readable.
 */
#include "ClientConnection.h"

#include "Digest.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <strings.h>
#include <cerrno>
#include <cstdlib>

namespace scores {

// Any earlier connection is dropped first, and every failure leaves the client closed. host_ must
// be a dotted IPv4 address, since names are not resolved.
bool ClientConnection::Connect(const std::string& host_, uint16_t port_, int timeoutMs_,
                               const char* source_) {
    Close();
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port_);
    if (inet_pton(AF_INET, host_.c_str(), &address.sin_addr) != 1)
        return false;
    m_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0)
        return false;
    // Splits milliseconds into seconds and microseconds: 1500 becomes 1 s and 500000 us. The limit
    // holds for each single send or recv, not for a whole response, and 0 means no limit.
    timeval timeout{timeoutMs_ / 1000, (timeoutMs_ % 1000) * 1000};
    setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    setsockopt(m_fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    int one = 1;
    setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    if (source_) {
        // The port stays 0, so the kernel picks a free one. The bind has to come before connect,
        // which would otherwise choose the local address itself.
        sockaddr_in local{};
        local.sin_family = AF_INET;
        if (inet_pton(AF_INET, source_, &local.sin_addr) != 1 ||
            bind(m_fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
            Close();
            return false;
        }
    }
    if (connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        Close();
        return false;
    }
    return true;
}

bool ClientConnection::SendRaw(std::string_view bytes_) {
    while (!bytes_.empty()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return; without it SIGPIPE
        // could end the process. A send may take only part of the bytes, hence the loop.
        ssize_t sent = send(m_fd, bytes_.data(), bytes_.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        bytes_.remove_prefix(static_cast<size_t>(sent));
    }
    return true;
}

// Returns false on a timeout, an early end of the stream or a bad status line, and then leaves
// closed_ unset and the socket open. A response without Content-Length is read as having an empty
// body.
bool ClientConnection::ReadResponse(int& status_, std::string& body_, bool* closed_) {
    char chunk[16384];
    size_t headerEnd;
    while ((headerEnd = m_buffer.find("\r\n\r\n")) == std::string::npos) {
        ssize_t got = recv(m_fd, chunk, sizeof chunk, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        m_buffer.append(chunk, static_cast<size_t>(got));
    }
    m_head.assign(m_buffer, 0, headerEnd);
    std::string_view head(m_head);
    // "HTTP/1.1 200" is 12 characters: eight of version, a space, then the three digits taken from
    // offset 9.
    if (!head.starts_with("HTTP/1.") || head.size() < 12)
        return false;
    status_ = std::atoi(std::string(head.substr(9, 3)).c_str());
    size_t length = 0;
    bool close = false;
    // at stands on the line break before each header, so the status line is passed over.
    size_t at = head.find("\r\n");
    while (at != std::string_view::npos && at < head.size()) {
        size_t next = head.find("\r\n", at + 2);
        std::string_view line =
            head.substr(at + 2, next == std::string_view::npos ? next : next - at - 2);
        if (line.size() > 15 && strncasecmp(line.data(), "Content-Length:", 15) == 0) {
            length = std::strtoul(std::string(line.substr(15)).c_str(), nullptr, 10);
        } else if (line.size() >= 17 && strncasecmp(line.data(), "Connection: close", 17) == 0) {
            close = true;
        }
        at = next;
    }
    // With headerEnd 60 and a body of 10, total is 74; bytes past that belong to the next
    // response.
    size_t total = headerEnd + 4 + length;
    while (m_buffer.size() < total) {
        ssize_t got = recv(m_fd, chunk, sizeof chunk, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        m_buffer.append(chunk, static_cast<size_t>(got));
    }
    body_.assign(m_buffer, headerEnd + 4, length);
    m_buffer.erase(0, total);
    if (closed_)
        *closed_ = close;
    // Must follow the copy into body_, because Close clears m_buffer.
    if (close)
        Close();
    return true;
}

std::string ClientConnection::Header(std::string_view name_) const {
    size_t at = m_head.find("\r\n");
    while (at != std::string::npos) {
        size_t next = m_head.find("\r\n", at + 2);
        std::string_view line(m_head.data() + at + 2,
                              (next == std::string::npos ? m_head.size() : next) - at - 2);
        // Wanting the colon right after the name keeps "Content" from matching "Content-Length".
        // The first matching header wins.
        if (line.size() > name_.size() && line[name_.size()] == ':' &&
            strncasecmp(line.data(), name_.data(), name_.size()) == 0) {
            line.remove_prefix(name_.size() + 1);
            while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
            return std::string(line);
        }
        at = next;
    }
    return "";
}

bool ClientConnection::Get(std::string_view target_, int& status_, std::string& body_) {
    std::string request = "GET ";
    request.append(target_).append(" HTTP/1.1\r\nHost: scores\r\n\r\n");
    return SendRaw(request) && ReadResponse(status_, body_);
}

// Data that still arrives is thrown away, and each arrival starts the timeout anew. A reset counts
// as closed too. The client's own descriptor stays open until Close.
bool ClientConnection::WaitClosed(int timeoutMs_) {
    pollfd entry{m_fd, POLLIN, 0};
    char chunk[4096];
    for (;;) {
        if (poll(&entry, 1, timeoutMs_) <= 0)
            return false;
        ssize_t got = recv(m_fd, chunk, sizeof chunk, 0);
        if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN))
            return true;
    }
}

void ClientConnection::Close() {
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
    m_buffer.clear();
}

std::string EscapeQueryValue(std::string_view text_) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    for (char c : text_) {
        // Unsigned, so that bytes from 0x80 up give a valid index into kHex: 0xC3 becomes "%C3".
        auto byte = static_cast<unsigned char>(c);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '.' || c == '_' || c == '~') {
            escaped.push_back(c);
        } else {
            escaped.push_back('%');
            escaped.push_back(kHex[byte >> 4]);
            escaped.push_back(kHex[byte & 0x0F]);
        }
    }
    return escaped;
}

std::string PostTarget(std::string_view game_, std::string_view name_, int32_t score_,
                       std::string_view secret_) {
    std::string score = std::to_string(score_);
    // The signature covers the raw name, not its escaped form: name "AB", score 50 and secret "s"
    // sign "AB50s".
    std::string signedText = std::string(name_) + score + std::string(secret_);
    std::string target = "/";
    target.append(game_).append("/addscore.php?name=").append(EscapeQueryValue(name_));
    target.append("&score=").append(score).append("&hash=").append(Md5Hex(signedText));
    return target;
}

}  // namespace scores
