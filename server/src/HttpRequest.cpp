/*
 * Reads one HTTP request from the front of a receive buffer. ParseRequest keeps nothing between
 * calls: while bytes are missing it returns a result that is neither Done nor Refused, and the
 * caller tries again with a longer buffer. Size limits are applied to unfinished input too, so a
 * request cannot grow without end. ClientKey gives the key a client is known by, both for direct
 * peers' keys and for addresses a proxy reports.
 */
#include "HttpRequest.h"

#include "DailyRuns.h"
#include "Protocol.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <strings.h>

#include <charconv>
#include <cstring>

namespace scores {

namespace {

std::string_view Trim(std::string_view text_) {
    while (!text_.empty() && (text_.front() == ' ' || text_.front() == '\t'))
        text_.remove_prefix(1);
    while (!text_.empty() && (text_.back() == ' ' || text_.back() == '\t')) text_.remove_suffix(1);
    return text_;
}

// Comparing sizes first keeps strncasecmp inside both views, which need not end in a null.
bool EqualsNoCase(std::string_view a_, std::string_view b_) {
    return a_.size() == b_.size() && strncasecmp(a_.data(), b_.data(), a_.size()) == 0;
}

// Compares whole entries: "keep-alive, Close" holds "close", but "closed" does not.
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

bool IsAddress(const std::string& text_) {
    unsigned char buffer[sizeof(in6_addr)];
    return inet_pton(AF_INET, text_.c_str(), buffer) == 1 ||
           inet_pton(AF_INET6, text_.c_str(), buffer) == 1;
}

// Takes the result by value, so m_skipped and m_length found so far go back with the refusal.
ParseResult Refuse(ParseResult result_, int status_, std::string_view reason_) {
    result_.m_outcome = ParseOutcome::Refused;
    result_.m_status = status_;
    result_.m_reason = reason_;
    return result_;
}

}  // namespace

// IPv6 addresses that share their first 64 bits get one key, as a single client commonly holds a
// whole /64. Anything that does not parse as IPv6, such as an IPv4 address, comes back unchanged.
std::string ClientKey(const std::string& address_) {
    in6_addr v6{};
    if (inet_pton(AF_INET6, address_.c_str(), &v6) != 1)
        return address_;
    std::memset(&v6.s6_addr[8], 0, 8);
    char text[INET6_ADDRSTRLEN] = {};
    inet_ntop(AF_INET6, &v6, text, sizeof text);
    return std::string(text) + "/64";
}

// request_ is complete only when the outcome is Done. Fields for optional headers are written only
// when the header is present, so a reused request_ would keep earlier values.
ParseResult ParseRequest(std::string_view in_, const std::string& peerKey_, bool trusted_,
                         HttpRequest& request_) {
    ParseResult result;
    // A stray line break between requests is allowed.
    while (in_.substr(result.m_skipped).starts_with("\r\n")) result.m_skipped += 2;
    const std::string_view in = in_.substr(result.m_skipped);
    size_t end = in.find("\r\n\r\n");
    size_t lineEnd = in.find("\r\n");
    if (end == std::string_view::npos) {
        // The 32 extra bytes leave room for the method, two spaces and the version around the
        // longest target.
        if (lineEnd == std::string_view::npos && in.size() > kMaxTargetBytes + 32)
            return Refuse(result, 414, "request line too long\n");
        // Status 414 when not even the request line has ended, 431 when it is the headers that run
        // on.
        if (in.size() >= kMaxHeaderBytes) {
            return Refuse(result, lineEnd == std::string_view::npos ? 414 : 431,
                          "request too large\n");
        }
        return result;
    }
    // Counted from after the skipped line breaks and including the blank line, so m_skipped is not
    // part of it.
    result.m_length = end + 4;
    if (result.m_length > kMaxHeaderBytes)
        return Refuse(result, lineEnd > kMaxTargetBytes + 32 ? 414 : 431, "request too large\n");
    // The same cap as while the line is still arriving, so how it was split makes no difference.
    if (lineEnd > kMaxTargetBytes + 32)
        return Refuse(result, 414, "request line too long\n");
    std::string_view line = in.substr(0, lineEnd);
    size_t first = line.find(' ');
    // Exactly two spaces are allowed: in "GET /a HTTP/1.1" they are at 3 and 6, which makes the
    // target "/a".
    size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
    if (second == std::string_view::npos || line.find(' ', second + 1) != std::string_view::npos)
        return Refuse(result, 400, "malformed request line\n");
    request_.m_method = line.substr(0, first);
    request_.m_target = line.substr(first + 1, second - first - 1);
    std::string_view version = line.substr(second + 1);
    // Still needed after the line check, as a short method lets the target use some of the 32
    // spare bytes.
    if (request_.m_target.size() > kMaxTargetBytes)
        return Refuse(result, 414, "request line too long\n");
    request_.m_http10 = version == "HTTP/1.0";
    if (version == "HTTP/1.1") {
        request_.m_keepAlive = true;
    } else if (version == "HTTP/1.0") {
        request_.m_keepAlive = false;
    } else {
        return Refuse(result, version.starts_with("HTTP/") ? 505 : 400, "unsupported version\n");
    }
    request_.m_client = peerKey_;
    // Only a daily run's post carries a body, sized up front.
    std::string ignoredGame;
    std::string_view ignoredQuery;
    // Settled before the headers are read, because it decides how Content-Length is treated below.
    const bool bodyAllowed =
        request_.m_method == "POST" &&
        ParseTarget(request_.m_target, ignoredGame, ignoredQuery) == Route::Run;
    bool hasLength = false;
    size_t bodyLength = 0;
    // Runs through the last header's line break. Without headers end equals lineEnd and the view
    // is empty. For "GET / HTTP/1.1" followed by "A: b", lineEnd is 14 and end 20, so six bytes
    // are taken.
    std::string_view headers = in.substr(lineEnd + 2, end > lineEnd ? end - lineEnd : 0);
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
            return Refuse(result, 400, "malformed header\n");
        }
        std::string_view name = header.substr(0, colon);
        std::string_view value = Trim(header.substr(colon + 1));
        // Overrides the default set from the version above.
        if (EqualsNoCase(name, "connection")) {
            if (HasToken(value, "close"))
                request_.m_keepAlive = false;
            if (HasToken(value, "keep-alive"))
                request_.m_keepAlive = true;
        } else if (bodyAllowed && EqualsNoCase(name, "content-length")) {
            size_t length = 0;
            // The whole value must be digits: "12x" stops early, "+5" does not start, and a number
            // too large for size_t reports an error. A second Content-Length is refused even if it
            // repeats the first.
            auto [at, error] = std::from_chars(value.data(), value.data() + value.size(), length);
            if (error != std::errc() || at != value.data() + value.size() || value.empty() ||
                hasLength) {
                return Refuse(result, 400, "malformed Content-Length\n");
            }
            // Refused from the header alone, before any of the body is waited for.
            if (length > kMaxRunPostBytes)
                return Refuse(result, 413, "a run post is 256 KiB at most\n");
            hasLength = true;
            bodyLength = length;
        } else if (EqualsNoCase(name, "transfer-encoding") ||
                   (EqualsNoCase(name, "content-length") && value != "0")) {
            // Only a run post is read with its body; any other body is refused outright.
            return Refuse(result, 400, "no request body is accepted\n");
        } else if (EqualsNoCase(name, "accept-encoding")) {
            request_.m_acceptEncoding = value;
        } else if (EqualsNoCase(name, "if-none-match")) {
            request_.m_ifNoneMatch = value;
        } else if (trusted_ && EqualsNoCase(name, "x-forwarded-for")) {
            // The proxy appends the address it saw: the last entry is the one it vouches for.
            std::string last(Trim(value.substr(
                value.rfind(',') == std::string_view::npos ? 0 : value.rfind(',') + 1)));
            // An entry that is no plain address leaves the peer's own key in place.
            if (IsAddress(last))
                request_.m_client = ClientKey(last);
        }
    }
    if (bodyAllowed) {
        if (!hasLength)
            return Refuse(result, 411, "a run post needs a Content-Length\n");
        // The headers are complete but the body is not. m_bodyExpected gives its full size, while
        // m_length still covers only the head.
        if (in.size() < result.m_length + bodyLength) {
            result.m_bodyExpected = bodyLength;
            return result;
        }
        // Takes exactly the stated length; what follows in the buffer is the start of the next
        // request.
        request_.m_body = in.substr(result.m_length, bodyLength);
        result.m_length += bodyLength;
    }
    result.m_outcome = ParseOutcome::Done;
    return result;
}

}  // namespace scores
