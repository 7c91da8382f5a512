#include "engine/platform/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr const char* kUserAgent = "Lumenfold/0.1";
constexpr const char* kProtocols = "http,https";
constexpr long kMaxRedirects = 5;

struct Shared {
    bool m_curlReady = false;
    CURLM* m_multi = nullptr;
    long m_connectMs = WebRequest::kDefaultConnectTimeoutMs;
    long m_totalMs = WebRequest::kDefaultTotalTimeoutMs;
    // Holds every unfinished request, so one the caller dropped still completes and frees curl.
    std::vector<std::shared_ptr<WebRequest>> m_active;
};

// Never destroyed: by static-destruction time OpenSSL may already have shut down.
Shared& State() {
    static Shared* shared = new Shared();
    return *shared;
}

bool EnsureCurl(Shared& shared_) {
    if (!shared_.m_curlReady) {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            return false;
        }
        shared_.m_curlReady = true;
    }
    if (shared_.m_multi == nullptr) {
        shared_.m_multi = curl_multi_init();
    }
    return shared_.m_multi != nullptr;
}

// Empty when url_ is an absolute http(s) URL, else why not.
std::string CheckURL(const std::string& url_) {
    CURLU* parsed = curl_url();
    if (parsed == nullptr) {
        return "out of memory";
    }
    std::string problem;
    CURLUcode code = curl_url_set(parsed, CURLUPART_URL, url_.c_str(), 0);
    if (code != CURLUE_OK) {
        problem = std::string("invalid URL (") + curl_url_strerror(code) + ")";
    } else {
        char* scheme = nullptr;
        curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0);
        std::string_view name = scheme != nullptr ? scheme : "";
        if (name != "http" && name != "https") {
            problem = "unsupported URL scheme \"" + std::string(name) + "\"";
        }
        curl_free(scheme);
    }
    curl_url_cleanup(parsed);
    return problem;
}

}  // namespace

struct WebRequest::Impl {
    std::string m_url;
    std::string m_text;
    std::string m_error;
    // A failure found before curl got the request; reported by the next PollAll.
    std::string m_setupError;
    long m_code = 0;
    bool m_done = false;
    bool m_tooLarge = false;
    CURL* m_easy = nullptr;
    bool m_inMulti = false;
    char m_curlError[CURL_ERROR_SIZE] = {};

    static size_t OnBody(char* data_, size_t size_, size_t count_, void* user_) {
        Impl& self = *static_cast<Impl*>(user_);
        size_t bytes = size_ * count_;
        if (self.m_text.size() + bytes > kMaxBodyBytes) {
            self.m_tooLarge = true;
            return 0;  // makes curl stop with a write error
        }
        self.m_text.append(data_, bytes);
        return bytes;
    }

    std::string Start(Shared& shared_) {
        if (!EnsureCurl(shared_)) {
            return "curl could not start";
        }
        m_easy = curl_easy_init();
        if (m_easy == nullptr) {
            return "curl could not start";
        }
        curl_easy_setopt(m_easy, CURLOPT_URL, m_url.c_str());
        curl_easy_setopt(m_easy, CURLOPT_PRIVATE, this);
        curl_easy_setopt(m_easy, CURLOPT_ERRORBUFFER, m_curlError);
        curl_easy_setopt(m_easy, CURLOPT_WRITEFUNCTION, &Impl::OnBody);
        curl_easy_setopt(m_easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(m_easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(m_easy, CURLOPT_USERAGENT, kUserAgent);
        curl_easy_setopt(m_easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(m_easy, CURLOPT_MAXREDIRS, kMaxRedirects);
        curl_easy_setopt(m_easy, CURLOPT_PROTOCOLS_STR, kProtocols);
        curl_easy_setopt(m_easy, CURLOPT_REDIR_PROTOCOLS_STR, kProtocols);
        curl_easy_setopt(m_easy, CURLOPT_CONNECTTIMEOUT_MS, shared_.m_connectMs);
        curl_easy_setopt(m_easy, CURLOPT_TIMEOUT_MS, shared_.m_totalMs);
        curl_easy_setopt(m_easy, CURLOPT_ACCEPT_ENCODING, "");
        // Refuses early when the server announces an oversized body.
        curl_easy_setopt(m_easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxBodyBytes));
        CURLMcode added = curl_multi_add_handle(shared_.m_multi, m_easy);
        if (added != CURLM_OK) {
            Release();
            return curl_multi_strerror(added);
        }
        m_inMulti = true;
        return {};
    }

    void Release() {
        if (m_easy == nullptr) {
            return;
        }
        if (m_inMulti && State().m_multi != nullptr) {
            curl_multi_remove_handle(State().m_multi, m_easy);
        }
        curl_easy_cleanup(m_easy);
        m_easy = nullptr;
        m_inMulti = false;
    }

    void Finish(CURLcode result_) {
        curl_easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &m_code);
        std::string error;
        if (m_tooLarge || result_ == CURLE_FILESIZE_EXCEEDED) {
            error =
                "response larger than " + std::to_string(kMaxBodyBytes / (1024 * 1024)) + " MiB";
            m_text.clear();
        } else if (result_ != CURLE_OK) {
            error = m_curlError[0] != '\0' ? m_curlError : curl_easy_strerror(result_);
        } else if (m_code >= 400) {
            error = "HTTP " + std::to_string(m_code);
        }
        Release();
        Complete(std::move(error));
    }

    void Complete(std::string error_) {
        m_done = true;
        m_error = std::move(error_);
        if (!m_error.empty() && m_error != "aborted") {
            LogWarning("web request failed: GET " + m_url + ": " + m_error);
        }
    }
};

WebRequest::WebRequest() : m_impl(std::make_unique<Impl>()) {
}

WebRequest::~WebRequest() {
    m_impl->Release();
}

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url_) {
    std::shared_ptr<WebRequest> request(new WebRequest());
    Impl& impl = *request->m_impl;
    impl.m_url = url_;
    Shared& shared = State();
    impl.m_setupError = CheckURL(url_);
    if (impl.m_setupError.empty()) {
        impl.m_setupError = impl.Start(shared);
    }
    shared.m_active.push_back(request);
    return request;
}

void WebRequest::PollAll() {
    Shared& shared = State();
    if (shared.m_active.empty()) {
        return;
    }
    if (shared.m_multi != nullptr) {
        int running = 0;
        CURLMcode code = curl_multi_perform(shared.m_multi, &running);
        if (code != CURLM_OK) {
            LogWarning(std::string("web requests stalled: ") + curl_multi_strerror(code));
        }
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(shared.m_multi, &left)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            char* owner = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
            if (owner != nullptr) {
                reinterpret_cast<Impl*>(owner)->Finish(message->data.result);
            }
        }
    }
    for (const std::shared_ptr<WebRequest>& request : shared.m_active) {
        Impl& impl = *request->m_impl;
        if (!impl.m_done && !impl.m_setupError.empty()) {
            impl.Complete(impl.m_setupError);
        }
    }
    std::erase_if(shared.m_active, [](const auto& request_) { return request_->IsDone(); });
}

std::string WebRequest::EscapeURL(std::string_view text_) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(text_.size());
    for (char c : text_) {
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

void WebRequest::SetTimeouts(long connectMs_, long totalMs_) {
    Shared& shared = State();
    shared.m_connectMs = std::max(connectMs_, 1L);
    shared.m_totalMs = std::max(totalMs_, 0L);
}

void WebRequest::ShutdownAll() {
    Shared& shared = State();
    std::vector<std::shared_ptr<WebRequest>> active = std::move(shared.m_active);
    shared.m_active.clear();
    for (const std::shared_ptr<WebRequest>& request : active) {
        request->Abort();
    }
    active.clear();
    if (shared.m_multi != nullptr) {
        curl_multi_cleanup(shared.m_multi);
        shared.m_multi = nullptr;
    }
    if (shared.m_curlReady) {
        curl_global_cleanup();
        shared.m_curlReady = false;
    }
}

size_t WebRequest::OpenCount() {
    return State().m_active.size();
}

bool WebRequest::IsDone() const {
    return m_impl->m_done;
}

bool WebRequest::Succeeded() const {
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
    m_impl->Release();
    m_impl->Complete("aborted");
    // Dropping our entry last, as it may be what keeps this request alive.
    std::vector<std::shared_ptr<WebRequest>>& active = State().m_active;
    auto found = std::find_if(active.begin(), active.end(),
                              [this](const auto& request_) { return request_.get() == this; });
    if (found != active.end()) {
        std::shared_ptr<WebRequest> self = std::move(*found);
        active.erase(found);
    }
}

}  // namespace engine
