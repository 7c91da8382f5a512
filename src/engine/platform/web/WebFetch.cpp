/*
 * Runs web requests through Emscripten's fetch and hands their results over at a fixed point. Open
 * starts a fetch and puts the request on a shared active list, which keeps it alive while the
 * browser holds a bare pointer to its Impl. The browser's callback stores the answer there, and
 * PollAll later marks the request done and drops it from the list. Abort and ShutdownAll complete
 * a request on the spot instead.
 */
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/platform/WebRequest.h"

// A page's requests go through the browser's fetch: it speaks HTTP, follows redirects and
// decodes gzip itself. The rules a caller sees are the desktop's: http(s) with a host, a
// result only inside a later PollAll, bodies and headers capped.
namespace engine {
namespace {

struct Shared {
    long m_totalMs = WebRequest::kDefaultTotalTimeoutMs;
    std::vector<std::shared_ptr<WebRequest>> m_active;
};

Shared& State() {
    // Allocated and never freed, so a call made during static destruction still finds the list and
    // the timeout.
    static Shared* shared = new Shared();
    return *shared;
}

// Empty when url_ is an absolute http(s) URL with a host and nothing a URL cannot hold.
std::string CheckURL(const std::string& url_) {
    const size_t colon = url_.find("://");
    const std::string scheme = colon == std::string::npos ? "" : url_.substr(0, colon);
    if (colon == std::string::npos) {
        return "invalid URL (Bad scheme)";
    }
    if (scheme != "http" && scheme != "https") {
        return "unsupported URL scheme \"" + scheme + "\"";
    }
    const size_t start = colon + 3;
    const size_t end = url_.find_first_of("/?#", start);
    // The authority runs to the first of / ? # or to the end. User info is cut at the last @, so
    // u@h:80/p gives u@h:80 and then h:80.
    std::string host =
        url_.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (const size_t at = host.rfind('@'); at != std::string::npos) {
        host = host.substr(at + 1);
    }
    if (host.empty() || host[0] == ':') {
        return "invalid URL (No host part in the URL)";
    }
    // Unsigned, or UTF-8 bytes from 0x80 up could compare as negative and be refused as control
    // characters.
    for (unsigned char c : url_) {
        if (c <= ' ' || c == 0x7f) {
            return "invalid URL (Bad URL)";
        }
    }
    return "";
}

}  // namespace

struct WebRequest::Impl {
    std::string m_url;
    std::string m_postBody;  // the browser reads it until the fetch ends
    std::string m_text;
    std::string m_error;
    long m_code = 0;
    bool m_done = false;
    // Set by the browser's callback; the caller sees it at the next PollAll.
    bool m_arrived = false;
    std::string m_arrivedError;
    // Set while the fetch is open. Arrived and Release both clear it, so a fetch is closed once.
    emscripten_fetch_t* m_fetch = nullptr;

    void Release() {
        if (m_fetch != nullptr) {
            // Closing a running fetch can call onerror, which is Arrived; with userData already
            // null it returns at once and leaves this Impl alone.
            m_fetch->userData = nullptr;
            emscripten_fetch_close(m_fetch);
            m_fetch = nullptr;
        }
    }

    void Complete(std::string error_) {
        m_error = std::move(error_);
        m_done = true;
    }

    static void Arrived(emscripten_fetch_t* fetch_) {
        auto* impl = static_cast<Impl*>(fetch_->userData);
        if (impl == nullptr) {
            return;
        }
        impl->m_code = fetch_->status;
        // A body of exactly kMaxBodyBytes still passes; a larger one leaves m_text empty.
        if (fetch_->numBytes > WebRequest::kMaxBodyBytes) {
            impl->m_arrivedError = "response body too large";
        } else {
            impl->m_text.assign(fetch_->data, static_cast<size_t>(fetch_->numBytes));
            // Status 0 means no HTTP answer came. A 404 keeps its body in m_text but still ends
            // with the error "HTTP 404".
            if (fetch_->status == 0) {
                impl->m_arrivedError = "could not connect";
            } else if (fetch_->status >= 400) {
                impl->m_arrivedError = "HTTP " + std::to_string(fetch_->status);
            }
        }
        impl->m_arrived = true;
        impl->m_fetch = nullptr;
        fetch_->userData = nullptr;
        emscripten_fetch_close(fetch_);
    }
};

WebRequest::WebRequest() : m_impl(std::make_unique<Impl>()) {
}

WebRequest::~WebRequest() {
    m_impl->Release();
}

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url_) {
    return Open(url_, false, {});
}

std::shared_ptr<WebRequest> WebRequest::Post(const std::string& url_, std::string body_) {
    return Open(url_, true, std::move(body_));
}

std::shared_ptr<WebRequest> WebRequest::Open(const std::string& url_, bool post_,
                                             std::string body_) {
    std::shared_ptr<WebRequest> request(new WebRequest());
    Impl& impl = *request->m_impl;
    impl.m_url = url_;
    impl.m_postBody = std::move(body_);
    // A refused URL gets no fetch but is marked as arrived, so its error comes out of PollAll as a
    // network failure does.
    if (std::string problem = CheckURL(url_); !problem.empty()) {
        impl.m_arrived = true;
        impl.m_arrivedError = std::move(problem);
    } else {
        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strcpy(attr.requestMethod, post_ ? "POST" : "GET");
        static const char* const kPostHeaders[] = {"Content-Type", "text/plain", nullptr};
        if (post_) {
            attr.requestHeaders = kPostHeaders;
            attr.requestData = impl.m_postBody.data();
            attr.requestDataSize = impl.m_postBody.size();
        }
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        // Read when the request opens, so SetTimeouts affects only requests opened after it; 0
        // sets no limit.
        attr.timeoutMSecs = static_cast<unsigned long>(State().m_totalMs);
        attr.userData = &impl;
        attr.onsuccess = Impl::Arrived;
        attr.onerror = Impl::Arrived;
        impl.m_fetch = emscripten_fetch(&attr, url_.c_str());
    }
    State().m_active.push_back(request);
    return request;
}

void WebRequest::PollAll() {
    Shared& shared = State();
    // The copy keeps finished requests alive past erase_if, so none is destroyed while the list is
    // being compacted.
    std::vector<std::shared_ptr<WebRequest>> active = shared.m_active;
    for (const std::shared_ptr<WebRequest>& request : active) {
        Impl& impl = *request->m_impl;
        if (!impl.m_done && impl.m_arrived) {
            impl.Complete(std::move(impl.m_arrivedError));
        }
    }
    std::erase_if(shared.m_active, [](const auto& request_) { return request_->IsDone(); });
}

std::string WebRequest::EscapeURL(std::string_view text_) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(text_.size());
    for (char c : text_) {
        // Unsigned, so 0xC3 shifts to index 12 and gives %C3; a plain char could be negative and
        // index before kHex.
        auto byte = static_cast<unsigned char>(c);
        bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                          (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                          byte == '_' || byte == '~';
        if (unreserved) {
            escaped.push_back(c);
        } else {
            escaped.push_back('%');
            escaped.push_back(kHex[byte >> 4]);
            escaped.push_back(kHex[byte & 0x0F]);
        }
    }
    return escaped;
}

void WebRequest::SetTimeouts(long /*connectMs_*/, long totalMs_) {
    // A browser's fetch has one timeout, for the whole request.
    State().m_totalMs = std::max(totalMs_, 0L);
}

void WebRequest::ShutdownAll() {
    // Taken off the list first: Abort then finds nothing to erase, and the vector looped over here
    // stays unchanged.
    std::vector<std::shared_ptr<WebRequest>> active = std::move(State().m_active);
    State().m_active.clear();
    for (const std::shared_ptr<WebRequest>& request : active) {
        request->Abort();
    }
}

size_t WebRequest::OpenCount() {
    return State().m_active.size();
}

bool WebRequest::IsDone() const {
    return m_impl->m_done;
}

bool WebRequest::Succeeded() const {
    // A request still running has an empty error too, so m_done must be tested as well.
    return m_impl->m_done && m_impl->m_error.empty();
}

const std::string& WebRequest::Error() const {
    return m_impl->m_error;
}

const std::string& WebRequest::Text() const {
    return m_impl->m_text;
}

long WebRequest::ResponseCode() const {
    return m_impl->m_code;
}

const std::string& WebRequest::URL() const {
    return m_impl->m_url;
}

void WebRequest::Abort() {
    if (m_impl->m_done) {
        return;
    }
    // Release comes first so no callback can arrive after completion. An answer that came but was
    // not yet polled still ends as aborted.
    m_impl->Release();
    m_impl->Complete("aborted");
    std::vector<std::shared_ptr<WebRequest>>& active = State().m_active;
    auto found = std::find_if(active.begin(), active.end(),
                              [this](const auto& request_) { return request_.get() == this; });
    if (found != active.end()) {
        // The list may hold the last reference. Moving it out puts the destruction after the
        // erase, at the end of this block, so nothing may use this object after that.
        std::shared_ptr<WebRequest> self = std::move(*found);
        active.erase(found);
    }
}

}  // namespace engine
