#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace scores {

// The longest target the game sends is well under 600 bytes (32 code points escaped).
inline constexpr size_t kMaxTargetBytes = 1024;
inline constexpr size_t kMaxHeaderBytes = 8192;

// One request as read off a connection; the views point into the bytes it was read from.
struct HttpRequest {
    std::string_view m_method;
    std::string_view m_target;
    std::string m_client;  // what the per-client limits count
    bool m_keepAlive = true;
    bool m_http10 = false;  // such a client keeps the connection only when told it may
    std::string_view m_acceptEncoding;
    std::string_view m_ifNoneMatch;
    std::string_view m_body;
};

enum class ParseOutcome { Done, NeedMore, Refused };

struct ParseResult {
    ParseOutcome m_outcome = ParseOutcome::NeedMore;
    // Stray line breaks before the request: dropped whatever the outcome.
    size_t m_skipped = 0;
    // Done: the request's bytes after the skipped ones, its body included.
    size_t m_length = 0;
    // NeedMore: the body still to come, so the reader may take that much past the header cap.
    size_t m_bodyExpected = 0;
    // Refused: the status to answer before the connection is closed, and why.
    int m_status = 0;
    std::string_view m_reason;
};

// Reads the request at the front of in_. peerKey_ is the client as the connection sees it; a
// trusted proxy's X-Forwarded-For names the client in its place.
ParseResult ParseRequest(std::string_view in_, const std::string& peerKey_, bool trusted_,
                         HttpRequest& request_);

// Limits count per client: an IPv4 address, or an IPv6 /64 (what one subscriber is given).
std::string ClientKey(const std::string& address_);

}  // namespace scores
