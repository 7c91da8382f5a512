/*
 * Answers a request target with a file from one folder on disk. Serve drives the work: Resolve
 * turns the target into a real path under m_root, Load returns the cached entry for that path, and
 * Serve then picks type, encoding, ETag and body. Open has to succeed first, since Resolve builds
 * its paths on m_root. The cache in m_files is changed without a lock here, so Serve calls on one
 * object must not overlap.
 */
#include "StaticFiles.h"

#include "Protocol.h"

#include <openssl/evp.h>
#include <sys/stat.h>
#include <zlib.h>

#include <strings.h>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace scores {

namespace {

// The whole game is a few megabytes; anything far past that is not part of a page.
constexpr int64_t kMaxFileBytes = 256LL * 1024 * 1024;
// At this count Load empties the whole cache instead of choosing one entry to drop.
constexpr size_t kMaxCachedFiles = 4096;

std::string_view Trim(std::string_view text_) {
    while (!text_.empty() && (text_.front() == ' ' || text_.front() == '\t'))
        text_.remove_prefix(1);
    while (!text_.empty() && (text_.back() == ' ' || text_.back() == '\t')) text_.remove_suffix(1);
    return text_;
}

// %-decodes a path; false on a broken escape or a decoded NUL.
bool DecodePath(std::string_view in_, std::string& out_) {
    out_.clear();
    for (size_t i = 0; i < in_.size(); ++i) {
        char c = in_[i];
        if (c == '%') {
            // Both hex digits must be there: "%4" has size 2, so 0 + 2 >= 2 refuses it, while
            // "%41" passes and becomes 4 * 16 + 1 = 65, 'A'.
            if (i + 2 >= in_.size())
                return false;
            int high = HexValue(in_[i + 1]);
            int low = HexValue(in_[i + 2]);
            if (high < 0 || low < 0)
                return false;
            c = static_cast<char>(high * 16 + low);
            // Skips the two digits and never looks at the result again, so "%252e" decodes to
            // "%2e" and not to ".".
            i += 2;
        }
        // The path later goes to C calls through c_str(), which would stop at a NUL and name a
        // different file than the one checked.
        if (c == '\0')
            return false;
        out_.push_back(c);
    }
    return true;
}

// Follows links and needs the path to exist; a failure comes back as "", which the callers take as
// "no such file".
std::string RealPath(const std::string& path_) {
    char buffer[PATH_MAX];
    return realpath(path_.c_str(), buffer) ? std::string(buffer) : std::string();
}

std::string HashHex(const std::string& bytes_) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes_.data(), bytes_.size(), digest, &length, EVP_sha256(), nullptr);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    // Half the digest tells builds apart well enough for a cache.
    for (unsigned int i = 0; i < length / 2; ++i) {
        text.push_back(kHex[digest[i] >> 4]);
        text.push_back(kHex[digest[i] & 0x0F]);
    }
    return text;
}

// Null means "send the plain bytes": either zlib failed or the result was not smaller.
std::shared_ptr<const std::string> Gzip(const std::string& bytes_) {
    z_stream stream{};
    // 15 is the largest window, and the added 16 asks zlib for a gzip header and trailer instead
    // of its own. Level 9 is slow, but Serve keeps the result with the cached file.
    if (deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        return nullptr;
    // With room for the worst case, a single deflate call with Z_FINISH can reach Z_STREAM_END.
    std::string out(deflateBound(&stream, bytes_.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes_.data()));
    // avail_in is only 32 bits wide; the size limit in Load keeps the count within it.
    stream.avail_in = static_cast<uInt>(bytes_.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    int rc = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (rc != Z_STREAM_END || out.size() >= bytes_.size())
        return nullptr;
    return std::make_shared<const std::string>(std::move(out));
}

// Formats already compressed gain nothing from gzip.
bool Compressible(std::string_view type_) {
    return !(type_.starts_with("image/png") || type_.starts_with("image/jpeg") ||
             type_.starts_with("image/webp") || type_.starts_with("audio/") ||
             type_.starts_with("font/woff"));
}

// Compares the way If-None-Match asks, ignoring the weak mark. With hash cd, the list W/"ab",
// "cd-gz" fails on its first tag and matches on its second.
bool MatchesAny(std::string_view list_, std::string_view hash_) {
    while (!list_.empty()) {
        size_t comma = list_.find(',');
        std::string_view tag = Trim(list_.substr(0, comma));
        if (tag == "*")
            return true;
        if (tag.starts_with("W/"))
            tag.remove_prefix(2);
        // Either encoding of the same bytes is the same version.
        if (tag == "\"" + std::string(hash_) + "\"" || tag == "\"" + std::string(hash_) + "-gz\"")
            return true;
        if (comma == std::string_view::npos)
            break;
        list_.remove_prefix(comma + 1);
    }
    return false;
}

}  // namespace

bool StaticFiles::Open(const std::string& root_, std::string& error_) {
    std::string real = RealPath(root_);
    struct stat info {};
    if (real.empty() || stat(real.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        error_ = "--web needs a folder to serve, not " + root_;
        return false;
    }
    while (real.size() > 1 && real.back() == '/') real.pop_back();
    // Set only on success, so a failed Open leaves the earlier root in place.
    m_root = real;
    return true;
}

std::string StaticFiles::TypeOf(std::string_view path_) {
    static const std::pair<const char*, const char*> kTypes[] = {
        {".html", "text/html; charset=utf-8"},
        {".htm", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"},
        {".wasm", "application/wasm"},
        {".data", "application/octet-stream"},
        {".webmanifest", "application/manifest+json"},
        {".json", "application/json"},
        {".map", "application/json"},
        {".css", "text/css; charset=utf-8"},
        {".txt", "text/plain; charset=utf-8"},
        {".png", "image/png"},
        {".svg", "image/svg+xml"},
        {".ico", "image/x-icon"},
        {".jpg", "image/jpeg"},
        {".webp", "image/webp"},
        {".ttf", "font/ttf"},
        {".otf", "font/otf"},
        {".woff2", "font/woff2"},
        {".ogg", "audio/ogg"},
        {".wav", "audio/wav"},
        {".mp3", "audio/mpeg"},
    };
    size_t dot = path_.rfind('.');
    size_t slash = path_.rfind('/');
    // A dot counts only in the last segment: "/a.b/file" has no extension, and "app.js.map" has
    // ".map".
    if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) {
        std::string_view extension = path_.substr(dot);
        for (const auto& [suffix, type] : kTypes) {
            // Equal lengths are required first, or ".htm" would match the start of ".html". Case
            // is ignored, so ".PNG" works too.
            if (extension.size() == std::strlen(suffix) &&
                strncasecmp(extension.data(), suffix, extension.size()) == 0)
                return type;
        }
    }
    return "application/octet-stream";
}

// An entry for gzip decides at once wherever it stands, while "*" is only remembered for the end.
// So "*;q=0, gzip" accepts and "gzip;q=0, *" refuses; an empty header refuses.
bool StaticFiles::AcceptsGzip(std::string_view acceptEncoding_) {
    bool star = false;
    while (!acceptEncoding_.empty()) {
        size_t comma = acceptEncoding_.find(',');
        std::string_view item = Trim(acceptEncoding_.substr(0, comma));
        std::string_view name = Trim(item.substr(0, item.find(';')));
        bool refused = false;
        if (size_t q = item.find(";q="); q != std::string_view::npos) {
            // strtod needs a terminated string, which a view into the header is not. Text that is
            // no number reads as 0 and so refuses.
            std::string value(Trim(item.substr(q + 3)));
            refused = std::strtod(value.c_str(), nullptr) <= 0.0;
        }
        if (name.size() == 4 && strncasecmp(name.data(), "gzip", 4) == 0)
            return !refused;
        if (name == "*")
            star = !refused;
        if (comma == std::string_view::npos)
            break;
        acceptEncoding_.remove_prefix(comma + 1);
    }
    return star;
}

std::string StaticFiles::Resolve(std::string_view target_) const {
    if (target_.empty() || target_[0] != '/')
        return "";
    // The query is cut off before decoding, so an encoded "%3F" stays part of the file name.
    std::string_view path = target_.substr(0, target_.find_first_of("?#"));
    std::string decoded;
    if (!DecodePath(path, decoded))
        return "";
    // Each segment is checked after decoding, so "%2e%2e" is as refused as "..".
    std::string joined = m_root;
    // Index 0 is the leading "/". "/a/b" gives "a" at 1 and "b" at 3; "/a/" ends in an empty
    // segment, which is allowed, so it names the same folder as "/a".
    size_t start = 1;
    while (start <= decoded.size()) {
        size_t end = decoded.find('/', start);
        if (end == std::string::npos)
            end = decoded.size();
        std::string_view segment(decoded.data() + start, end - start);
        if (segment == "." || segment == ".." || segment.find('\\') != std::string_view::npos)
            return "";
        if (segment.empty() && end != decoded.size())
            return "";  // "//": no absolute paths, and no second spelling of a path
        if (!segment.empty())
            joined.append("/").append(segment);
        start = end + 1;
    }
    // A link may point anywhere; only where it lands counts.
    std::string real = RealPath(joined);
    // The "/" matters: with root "/srv/web", a bare prefix test would also let "/srv/web2/x"
    // through.
    if (real.empty() || !(real == m_root || real.starts_with(m_root + "/")))
        return "";
    struct stat info {};
    if (stat(real.c_str(), &info) != 0)
        return "";
    if (S_ISDIR(info.st_mode)) {
        // index.html may itself be a link, so it is resolved and held to the root again. The stat
        // refills info for the last check.
        real = RealPath(real + "/index.html");
        if (real.empty() || !real.starts_with(m_root + "/") || stat(real.c_str(), &info) != 0)
            return "";
    }
    return S_ISREG(info.st_mode) ? real : "";
}

// The pointer leads into m_files and is good only until a later Load clears the map, so use it
// before loading again.
StaticFiles::File* StaticFiles::Load(const std::string& path_) {
    struct stat info {};
    if (stat(path_.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxFileBytes)
        return nullptr;
    auto found = m_files.find(path_);
    if (found != m_files.end()) {
        const File& file = found->second;
        if (file.m_device == info.st_dev && file.m_inode == info.st_ino &&
            file.m_size == info.st_size && file.m_modified.tv_sec == info.st_mtim.tv_sec &&
            file.m_modified.tv_nsec == info.st_mtim.tv_nsec)
            return &found->second;
    }
    std::ifstream in(path_, std::ios::binary);
    if (!in)
        return nullptr;
    std::ostringstream bytes;
    // An empty file sets the stream's fail bit here, but str() still gives "", so it is served as
    // an empty body.
    bytes << in.rdbuf();
    // Replies already handed out share ownership of their bodies and outlive the clearing.
    if (m_files.size() >= kMaxCachedFiles)
        m_files.clear();
    File& file = m_files[path_];
    // Drops the old gzip copy and its tried flag, which belonged to the earlier bytes.
    file = File{};
    // These values were taken before the read. If the file changes in between, the next call sees
    // a difference and reads again.
    file.m_device = info.st_dev;
    file.m_inode = info.st_ino;
    file.m_size = info.st_size;
    file.m_modified = info.st_mtim;
    file.m_body = std::make_shared<const std::string>(bytes.str());
    // Taken from the content alone, so a file that is touched but not altered keeps its ETag and
    // still earns a 304.
    file.m_hash = HashHex(*file.m_body);
    return &file;
}

StaticFiles::Reply StaticFiles::Serve(std::string_view target_, std::string_view acceptEncoding_,
                                      std::string_view ifNoneMatch_) {
    Reply reply;
    std::string path = Resolve(target_);
    File* file = path.empty() ? nullptr : Load(path);
    if (!file)
        return reply;
    reply.m_type = TypeOf(path);
    if (AcceptsGzip(acceptEncoding_) && Compressible(reply.m_type)) {
        // The flag remembers a null result too, so a file that does not shrink is not compressed
        // on each request.
        if (!file->m_gzipTried) {
            file->m_gzipTried = true;
            file->m_gzip = Gzip(*file->m_body);
        }
        reply.m_gzip = file->m_gzip != nullptr;
    }
    // The two encodings differ in bytes and so need different tags: "ab12" for plain, "ab12-gz"
    // for gzip.
    reply.m_etag = "\"" + file->m_hash + (reply.m_gzip ? "-gz\"" : "\"");
    if (!ifNoneMatch_.empty() && MatchesAny(ifNoneMatch_, file->m_hash)) {
        reply.m_status = 304;
        return reply;
    }
    reply.m_status = 200;
    reply.m_body = reply.m_gzip ? file->m_gzip : file->m_body;
    return reply;
}

}  // namespace scores
