#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Routine.h"

namespace engine {

// An HTTP(S) GET or POST driven by the engine tick, never blocking it. Main thread only.
// Open requests are kept alive by the engine until they finish, so a caller may drop its pointer.
class WebRequest {
public:
    static constexpr long kDefaultConnectTimeoutMs = 5000;
    static constexpr long kDefaultTotalTimeoutMs = 15000;
    static constexpr size_t kMaxBodyBytes = 4u * 1024u * 1024u;
    // All the header lines of a request's responses together; a score server sends a few
    // hundred bytes.
    static constexpr size_t kMaxHeaderBytes = 32u * 1024u;

    // Starts a GET; it completes (even with a bad URL) only inside a later PollAll().
    static std::shared_ptr<WebRequest> Get(const std::string& url_);
    // Starts a POST of body_ as plain text; completes as a GET does.
    static std::shared_ptr<WebRequest> Post(const std::string& url_, std::string body_);
    // Drives every open request a little without blocking. The engine calls it once per tick.
    static void PollAll();
    // Percent-escapes UTF-8 text for a URL query value; RFC 3986 unreserved characters are kept.
    static std::string EscapeURL(std::string_view text_);
    // Applies to requests started afterwards.
    static void SetTimeouts(long connectMs_, long totalMs_);
    // Aborts every open request and frees curl (program end, test teardown).
    static void ShutdownAll();
    static size_t OpenCount();

    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;
    ~WebRequest();

    bool IsDone() const;
    // Done, no transport error and an HTTP status below 400.
    bool Succeeded() const;
    // Empty on success; else a short text such as "HTTP 404" or curl's message.
    const std::string& Error() const;
    // The response body, also kept for error statuses.
    const std::string& Text() const;
    // 0 until a response arrived.
    long ResponseCode() const;
    const std::string& URL() const;
    // Ends an open request with Error() "aborted"; a finished one keeps its result.
    void Abort();

private:
    struct Impl;
    WebRequest();
    static std::shared_ptr<WebRequest> Open(const std::string& url_, bool post_, std::string body_);

    std::unique_ptr<Impl> m_impl;
};

// Lets a routine `co_await WaitForRequest(request)`.
inline WaitUntil WaitForRequest(const std::shared_ptr<WebRequest>& request_) {
    return WaitUntil{[request_] { return request_->IsDone(); }};
}

}  // namespace engine
