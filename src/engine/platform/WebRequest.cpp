#include "engine/platform/WebRequest.h"

#include <curl/curl.h>
#include <dlfcn.h>
#include <sys/socket.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/AppIdentity.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Title/version; curl keeps its own copy.
std::string UserAgent() {
    return std::string(AppTitle()) + "/" + std::string(AppVersion());
}

constexpr const char* kProtocols = "http,https";
constexpr long kMaxRedirects = 5;
// Bytes taken from the wire plus bytes decoded, for all requests together, in one tick. At
// this size a tick spends well under 2 ms in the web client whatever the server sends.
constexpr size_t kBytesPerTick = 128u * 1024u;
constexpr size_t kDecodeStep = 16u * 1024u;
// A header line costs its bytes and this much more from the tick's budget: the work is per
// line as much as per byte, and a flood of tiny lines must not slip through.
constexpr size_t kHeaderLineCost = 256;

// libcurl and the two dozen libraries it pulls in are loaded when a request is first made,
// so a game that never goes online starts without them.
#define ENGINE_CURL_FUNCTIONS(X)                   \
    X(EasyCleanup, curl_easy_cleanup)              \
    X(EasyGetinfo, curl_easy_getinfo)              \
    X(EasyInit, curl_easy_init)                    \
    X(EasyPause, curl_easy_pause)                  \
    X(EasySetopt, curl_easy_setopt)                \
    X(EasyStrerror, curl_easy_strerror)            \
    X(Free, curl_free)                             \
    X(GlobalCleanup, curl_global_cleanup)          \
    X(GlobalInit, curl_global_init)                \
    X(MultiAddHandle, curl_multi_add_handle)       \
    X(MultiCleanup, curl_multi_cleanup)            \
    X(MultiInfoRead, curl_multi_info_read)         \
    X(MultiInit, curl_multi_init)                  \
    X(MultiPerform, curl_multi_perform)            \
    X(MultiRemoveHandle, curl_multi_remove_handle) \
    X(MultiStrerror, curl_multi_strerror)          \
    X(SlistAppend, curl_slist_append)              \
    X(SlistFreeAll, curl_slist_free_all)           \
    X(Url, curl_url)                               \
    X(UrlCleanup, curl_url_cleanup)                \
    X(UrlGet, curl_url_get)                        \
    X(UrlSet, curl_url_set)                        \
    X(UrlStrerror, curl_url_strerror)

struct CurlApi {
// A member name and a symbol, neither of which can stand in parentheses.
#define ENGINE_CURL_POINTER(name_, symbol_) \
    decltype(&::symbol_) name_ = nullptr;  // NOLINT(bugprone-macro-parentheses)
    ENGINE_CURL_FUNCTIONS(ENGINE_CURL_POINTER)
#undef ENGINE_CURL_POINTER
};

CurlApi& Curl() {
    static CurlApi api;
    return api;
}

constexpr const char* kCurlLibrary = "libcurl.so.4";

// True once every function is at hand; a missing library is told once and never retried.
bool LoadCurl() {
    enum class Loaded { NotYet, Yes, No };
    static Loaded loaded = Loaded::NotYet;
    if (loaded != Loaded::NotYet) {
        return loaded == Loaded::Yes;
    }
    loaded = Loaded::No;
    void* library = dlopen(kCurlLibrary, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* why = dlerror();
        LogWarning(std::string("online requests are off: ") + kCurlLibrary +
                   " could not be loaded (" + (why != nullptr ? why : "not found") +
                   "); the game plays offline");
        return false;
    }
    CurlApi api;
    std::string missing;
#define ENGINE_CURL_LOOKUP(name_, symbol_)                                       \
    api.name_ = reinterpret_cast<decltype(api.name_)>(dlsym(library, #symbol_)); \
    if (api.name_ == nullptr && missing.empty()) {                               \
        missing = #symbol_;                                                      \
    }
    ENGINE_CURL_FUNCTIONS(ENGINE_CURL_LOOKUP)
#undef ENGINE_CURL_LOOKUP
    if (!missing.empty()) {
        LogWarning(std::string("online requests are off: ") + kCurlLibrary + " has no " + missing +
                   " (too old); the game plays offline");
        dlclose(library);
        return false;
    }
    // Kept loaded for the rest of the process: curl's handles outlive any one request.
    Curl() = api;
    loaded = Loaded::Yes;
    return true;
}

struct Shared {
    bool m_curlReady = false;
    CURLM* m_multi = nullptr;
    long m_connectMs = WebRequest::kDefaultConnectTimeoutMs;
    long m_totalMs = WebRequest::kDefaultTotalTimeoutMs;
    // Holds every unfinished request, so one the caller dropped still completes and frees curl.
    std::vector<std::shared_ptr<WebRequest>> m_active;
    size_t m_budget = kBytesPerTick;
};

// Never destroyed: by static-destruction time OpenSSL may already have shut down.
Shared& State() {
    static Shared* shared = new Shared();
    return *shared;
}

bool EnsureCurl(Shared& shared_) {
    if (!shared_.m_curlReady) {
        if (Curl().GlobalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            return false;
        }
        shared_.m_curlReady = true;
    }
    if (shared_.m_multi == nullptr) {
        shared_.m_multi = Curl().MultiInit();
    }
    return shared_.m_multi != nullptr;
}

// Empty when url_ is an absolute http(s) URL, else why not.
std::string CheckURL(const std::string& url_) {
    CURLU* parsed = Curl().Url();
    if (parsed == nullptr) {
        return "out of memory";
    }
    std::string problem;
    CURLUcode code = Curl().UrlSet(parsed, CURLUPART_URL, url_.c_str(), 0);
    if (code != CURLUE_OK) {
        problem = std::string("invalid URL (") + Curl().UrlStrerror(code) + ")";
    } else {
        char* scheme = nullptr;
        Curl().UrlGet(parsed, CURLUPART_SCHEME, &scheme, 0);
        std::string_view name = scheme != nullptr ? scheme : "";
        if (name != "http" && name != "https") {
            problem = "unsupported URL scheme \"" + std::string(name) + "\"";
        }
        Curl().Free(scheme);
    }
    Curl().UrlCleanup(parsed);
    return problem;
}

}  // namespace

struct WebRequest::Impl {
    std::string m_url;
    bool m_post = false;
    std::string m_postBody;  // curl reads it in place until the request ends
    std::string m_text;
    std::string m_error;
    // A failure found before curl got the request; reported by the next PollAll.
    std::string m_setupError;
    long m_code = 0;
    bool m_done = false;
    bool m_tooLarge = false;
    size_t m_headerBytes = 0;  // of every response of the request, redirects included
    bool m_headersTooLarge = false;
    CURL* m_easy = nullptr;
    bool m_inMulti = false;
    bool m_paused = false;
    char m_curlError[CURL_ERROR_SIZE] = {};

    // The body is decoded here rather than by curl, a little per tick: a few KiB on the wire
    // can inflate to far more than the cap, and curl would decode all of it at once.
    bool m_compressed = false;
    std::string m_badEncoding;
    std::string m_decodeError;
    bool m_inflateReady = false;
    bool m_inflateEnded = false;
    z_stream m_inflate{};
    std::string m_wire;                        // compressed bytes taken but not yet decoded
    std::optional<CURLcode> m_transferResult;  // curl is through; decoding may still go on

    ~Impl() { EndInflate(); }

    void EndInflate() {
        if (m_inflateReady) {
            inflateEnd(&m_inflate);
            m_inflateReady = false;
        }
    }

    // A small receive buffer: what the kernel holds for a paused transfer stays bounded, and so
    // does the work of dropping it when a body or its headers turn out too large (the kernel
    // doubles what is asked for, so this holds about one tick's budget).
    static int OnSocket(void*, curl_socket_t socket_, curlsocktype purpose_) {
        if (purpose_ == CURLSOCKTYPE_IPCXN) {
            const int bytes = static_cast<int>(kBytesPerTick / 2);
            setsockopt(socket_, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof(bytes));
        }
        return CURL_SOCKOPT_OK;
    }

    static size_t OnHeader(char* data_, size_t size_, size_t count_, void* user_) {
        Impl& self = *static_cast<Impl*>(user_);
        Shared& shared = State();
        const size_t bytes = size_ * count_;
        if (shared.m_budget == 0) {
            self.m_paused = true;
            return CURL_WRITEFUNC_PAUSE;  // curl keeps the line and hands it over again
        }
        shared.m_budget -= std::min(bytes + kHeaderLineCost, shared.m_budget);
        self.m_headerBytes += bytes;
        if (self.m_headerBytes > kMaxHeaderBytes) {
            self.m_headersTooLarge = true;
            return 0;  // makes curl stop with a write error
        }
        // Lines held back by a pause come back together.
        std::string_view text(data_, bytes);
        while (!text.empty()) {
            const size_t end = std::min(text.find('\n'), text.size() - 1);
            self.ReadHeaderLine(text.substr(0, end + 1));
            text.remove_prefix(end + 1);
        }
        return bytes;
    }

    void ReadHeaderLine(std::string_view raw_) {
        std::string line(raw_);
        std::transform(line.begin(), line.end(), line.begin(),
                       [](unsigned char c_) { return static_cast<char>(std::tolower(c_)); });
        if (line.starts_with("http/")) {
            // A new response (after a redirect): its own headers count.
            m_compressed = false;
            m_badEncoding.clear();
        } else if (line.starts_with("content-encoding:")) {
            std::string value = line.substr(17);
            const auto notSpace = [](unsigned char c_) { return !std::isspace(c_); };
            value.erase(value.begin(), std::find_if(value.begin(), value.end(), notSpace));
            value.erase(std::find_if(value.rbegin(), value.rend(), notSpace).base(), value.end());
            if (value == "gzip" || value == "x-gzip" || value == "deflate") {
                m_compressed = true;
            } else if (!value.empty() && value != "identity") {
                m_badEncoding = value;
            }
        }
    }

    static size_t OnBody(char* data_, size_t size_, size_t count_, void* user_) {
        Impl& self = *static_cast<Impl*>(user_);
        Shared& shared = State();
        const size_t bytes = size_ * count_;
        if (!self.m_badEncoding.empty()) {
            return 0;
        }
        if (shared.m_budget == 0 || !self.m_wire.empty()) {
            self.m_paused = true;
            return CURL_WRITEFUNC_PAUSE;  // curl keeps these bytes and stops reading
        }
        shared.m_budget -= std::min(bytes, shared.m_budget);
        if (self.m_compressed) {
            self.m_wire.append(data_, bytes);
            return self.Decode(shared) ? bytes : 0;
        }
        if (self.m_text.size() + bytes > kMaxBodyBytes) {
            self.m_tooLarge = true;
            return 0;  // makes curl stop with a write error
        }
        self.Append(data_, bytes);
        return bytes;
    }

    // A body past the first slices gets room for the cap at once: later slices then never
    // copy what came before (a 2 MiB copy would cost a tick), and untouched room costs nothing.
    void Append(const char* data_, size_t bytes_) {
        if (m_text.size() + bytes_ > m_text.capacity() && m_text.size() + bytes_ > kBytesPerTick) {
            m_text.reserve(kMaxBodyBytes);
        }
        m_text.append(data_, bytes_);
    }

    // Inflates what the budget allows; false once the body is over the cap or undecodable.
    bool Decode(Shared& shared_) {
        if (!m_inflateReady && !m_inflateEnded) {
            // 15 + 32: a gzip or a zlib header, whichever the server sent.
            if (inflateInit2(&m_inflate, 15 + 32) != Z_OK) {
                m_decodeError = "cannot decode the response";
                return false;
            }
            m_inflateReady = true;
        }
        size_t used = 0;
        char out[kDecodeStep];
        while (m_inflateReady && used < m_wire.size() && shared_.m_budget > 0) {
            m_inflate.next_in = reinterpret_cast<Bytef*>(m_wire.data() + used);
            m_inflate.avail_in = static_cast<uInt>(m_wire.size() - used);
            m_inflate.next_out = reinterpret_cast<Bytef*>(out);
            m_inflate.avail_out = static_cast<uInt>(std::min(sizeof(out), shared_.m_budget));
            const uInt room = m_inflate.avail_out;
            const int rc = inflate(&m_inflate, Z_NO_FLUSH);
            used = m_wire.size() - m_inflate.avail_in;
            const size_t produced = room - m_inflate.avail_out;
            shared_.m_budget -= std::min(produced, shared_.m_budget);
            if (m_text.size() + produced > kMaxBodyBytes) {
                m_tooLarge = true;
                m_wire.clear();
                return false;
            }
            Append(out, produced);
            if (rc == Z_STREAM_END) {
                EndInflate();
                m_inflateEnded = true;
                used = m_wire.size();  // anything after the end is not part of the body
            } else if (rc != Z_OK && !(rc == Z_BUF_ERROR && produced == 0)) {
                m_decodeError = "cannot decode the response";
                m_wire.clear();
                return false;
            } else if (produced == 0) {
                break;
            }
        }
        m_wire.erase(0, used);
        return true;
    }

    std::string Start(Shared& shared_) {
        if (!EnsureCurl(shared_)) {
            return "curl could not start";
        }
        m_easy = Curl().EasyInit();
        if (m_easy == nullptr) {
            return "curl could not start";
        }
        Curl().EasySetopt(m_easy, CURLOPT_URL, m_url.c_str());
        Curl().EasySetopt(m_easy, CURLOPT_PRIVATE, this);
        Curl().EasySetopt(m_easy, CURLOPT_ERRORBUFFER, m_curlError);
        Curl().EasySetopt(m_easy, CURLOPT_WRITEFUNCTION, &Impl::OnBody);
        Curl().EasySetopt(m_easy, CURLOPT_WRITEDATA, this);
        Curl().EasySetopt(m_easy, CURLOPT_HEADERFUNCTION, &Impl::OnHeader);
        Curl().EasySetopt(m_easy, CURLOPT_HEADERDATA, this);
        Curl().EasySetopt(m_easy, CURLOPT_SOCKOPTFUNCTION, &Impl::OnSocket);
        Curl().EasySetopt(m_easy, CURLOPT_NOSIGNAL, 1L);
        Curl().EasySetopt(m_easy, CURLOPT_USERAGENT, UserAgent().c_str());
        Curl().EasySetopt(m_easy, CURLOPT_FOLLOWLOCATION, 1L);
        Curl().EasySetopt(m_easy, CURLOPT_MAXREDIRS, kMaxRedirects);
        Curl().EasySetopt(m_easy, CURLOPT_PROTOCOLS_STR, kProtocols);
        Curl().EasySetopt(m_easy, CURLOPT_REDIR_PROTOCOLS_STR, kProtocols);
        Curl().EasySetopt(m_easy, CURLOPT_CONNECTTIMEOUT_MS, shared_.m_connectMs);
        Curl().EasySetopt(m_easy, CURLOPT_TIMEOUT_MS, shared_.m_totalMs);
        // Asked for by hand and decoded by OnBody, so curl passes the body on as it came.
        m_headers = Curl().SlistAppend(nullptr, "Accept-Encoding: gzip, deflate");
        if (m_post) {
            // No "Expect: 100-continue": the score server answers a whole post at once.
            m_headers = Curl().SlistAppend(m_headers, "Expect:");
            m_headers = Curl().SlistAppend(m_headers, "Content-Type: text/plain");
            Curl().EasySetopt(m_easy, CURLOPT_POSTFIELDSIZE_LARGE,
                              static_cast<curl_off_t>(m_postBody.size()));
            Curl().EasySetopt(m_easy, CURLOPT_POSTFIELDS, m_postBody.data());
        }
        Curl().EasySetopt(m_easy, CURLOPT_HTTPHEADER, m_headers);
        Curl().EasySetopt(m_easy, CURLOPT_HTTP_CONTENT_DECODING, 0L);
        // Refuses early when the server announces an oversized body.
        Curl().EasySetopt(m_easy, CURLOPT_MAXFILESIZE_LARGE,
                          static_cast<curl_off_t>(kMaxBodyBytes));
        CURLMcode added = Curl().MultiAddHandle(shared_.m_multi, m_easy);
        if (added != CURLM_OK) {
            Release();
            return Curl().MultiStrerror(added);
        }
        m_inMulti = true;
        return {};
    }

    void Release() {
        if (m_easy != nullptr) {
            if (m_inMulti && State().m_multi != nullptr) {
                Curl().MultiRemoveHandle(State().m_multi, m_easy);
            }
            Curl().EasyCleanup(m_easy);
            m_easy = nullptr;
            m_inMulti = false;
        }
        Curl().SlistFreeAll(m_headers);
        m_headers = nullptr;
    }

    // curl is through with the transfer; what it left undecoded is worked off in later ticks.
    void Finish(CURLcode result_) {
        Curl().EasyGetinfo(m_easy, CURLINFO_RESPONSE_CODE, &m_code);
        Release();
        m_transferResult = result_;
        if (m_wire.empty()) {
            Conclude();
        }
    }

    void Conclude() {
        const CURLcode result = *m_transferResult;
        std::string error;
        if (m_headersTooLarge) {
            error =
                "response headers larger than " + std::to_string(kMaxHeaderBytes / 1024) + " KiB";
            m_text.clear();
        } else if (m_tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
            error =
                "response larger than " + std::to_string(kMaxBodyBytes / (1024 * 1024)) + " MiB";
            m_text.clear();
        } else if (!m_badEncoding.empty()) {
            error = "unsupported content encoding \"" + m_badEncoding + "\"";
            m_text.clear();
        } else if (!m_decodeError.empty()) {
            error = m_decodeError;
            m_text.clear();
        } else if (result != CURLE_OK) {
            error = m_curlError[0] != '\0' ? m_curlError : Curl().EasyStrerror(result);
        } else if (m_inflateReady) {
            error = "the response ends in the middle of its compressed body";
            m_text.clear();
        } else if (m_code >= 400) {
            error = "HTTP " + std::to_string(m_code);
        }
        EndInflate();
        Complete(std::move(error));
    }

    // Called at the start of a tick: decodes what is left, then lets curl read again.
    void Resume(Shared& shared_) {
        if (m_done) {
            return;
        }
        if (!m_wire.empty() && shared_.m_budget > 0 && !Decode(shared_)) {
            if (m_easy != nullptr) {
                Curl().EasyGetinfo(m_easy, CURLINFO_RESPONSE_CODE, &m_code);
                Release();
                m_transferResult = CURLE_WRITE_ERROR;
            }
        }
        if (m_transferResult) {
            if (m_wire.empty()) {
                Conclude();
            }
            return;
        }
        if (m_paused && m_wire.empty() && shared_.m_budget > 0 && m_easy != nullptr) {
            m_paused = false;
            Curl().EasyPause(m_easy, CURLPAUSE_CONT);  // may hand over the kept bytes at once
        }
    }

    curl_slist* m_headers = nullptr;

    void Complete(std::string error_) {
        m_done = true;
        m_error = std::move(error_);
        if (!m_error.empty() && m_error != "aborted") {
            // The query may carry a signed post: the address alone says where it went.
            const size_t query = m_url.find('?');
            LogWarning(std::string("web request failed: ") + (m_post ? "POST " : "GET ") +
                       m_url.substr(0, query) + (query == std::string::npos ? "" : "?...") + ": " +
                       m_error);
        }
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
    impl.m_post = post_;
    impl.m_postBody = std::move(body_);
    Shared& shared = State();
    if (!LoadCurl()) {
        impl.m_setupError = std::string("no web client (") + kCurlLibrary + " is missing)";
    } else {
        impl.m_setupError = CheckURL(url_);
    }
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
    shared.m_budget = kBytesPerTick;
    // Taken in turns, so one large body cannot have the whole budget every tick.
    if (shared.m_active.size() > 1) {
        std::rotate(shared.m_active.begin(), shared.m_active.begin() + 1, shared.m_active.end());
    }
    for (size_t i = 0; i < shared.m_active.size(); ++i) {
        std::shared_ptr<WebRequest> request = shared.m_active[i];
        request->m_impl->Resume(shared);
    }
    if (shared.m_multi != nullptr) {
        int running = 0;
        CURLMcode code = Curl().MultiPerform(shared.m_multi, &running);
        if (code != CURLM_OK) {
            LogWarning(std::string("web requests stalled: ") + Curl().MultiStrerror(code));
        }
        int left = 0;
        while (CURLMsg* message = Curl().MultiInfoRead(shared.m_multi, &left)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            char* owner = nullptr;
            Curl().EasyGetinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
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
        Curl().MultiCleanup(shared.m_multi);
        shared.m_multi = nullptr;
    }
    if (shared.m_curlReady) {
        Curl().GlobalCleanup();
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
