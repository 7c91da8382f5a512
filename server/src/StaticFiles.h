#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace scores {

// The built web page's folder, served beside the score protocol. Only regular files
// inside the folder are answered; a folder answers with its index.html.
class StaticFiles {
public:
    struct Reply {
        int m_status = 404;  // 200, 304 or 404
        std::string m_type;
        std::string m_etag;
        bool m_gzip = false;
        std::shared_ptr<const std::string> m_body;  // empty for 304 and 404
    };

    // False (with a reason) when root_ is not a readable folder.
    bool Open(const std::string& root_, std::string& error_);
    bool IsOpen() const { return !m_root.empty(); }

    // target_ is the request's origin-form target; the other two are the header values.
    Reply Serve(std::string_view target_, std::string_view acceptEncoding_,
                std::string_view ifNoneMatch_);

    // The file's media type by its extension.
    static std::string TypeOf(std::string_view path_);
    // True when the client takes gzip (a q of 0 refuses it).
    static bool AcceptsGzip(std::string_view acceptEncoding_);

private:
    struct File {
        uint64_t m_device = 0;
        uint64_t m_inode = 0;
        int64_t m_size = -1;
        timespec m_modified{};
        std::string m_hash;
        std::shared_ptr<const std::string> m_body;
        std::shared_ptr<const std::string>
            m_gzip;  // made on first ask; null if it would not shrink
        bool m_gzipTried = false;
    };

    // The real path of the file target_ names, or "" when it names none under the root.
    std::string Resolve(std::string_view target_) const;
    // The file's cached bytes, read again whenever it changed on disk; null if unreadable.
    File* Load(const std::string& path_);

    std::string m_root;  // real path, no trailing "/"
    std::unordered_map<std::string, File> m_files;
};

}  // namespace scores
