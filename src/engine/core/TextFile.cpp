/*
 * Loads a file whole through POSIX calls, testing the opened descriptor rather than the path, and
 * closes it on every way out once open has succeeded.
 */
#include "engine/core/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

bool ReadTextFile(const std::string& path_, size_t maxBytes_, std::string& text_,
                  std::string& reason_) {
    const int fd = open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        reason_ = std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        reason_ = "not a regular file";
        return false;
    }
    // text_ keeps its old content until here; a failure further on leaves it holding what was read
    // so far.
    text_.clear();
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            // errno is read before close, which may overwrite it.
            reason_ = std::strerror(errno);
            close(fd);
            return false;
        }
        if (n == 0) {
            break;
        }
        text_.append(buffer, static_cast<size_t>(n));
        // Exactly maxBytes_ is accepted; text_ may pass the limit by up to one buffer before the
        // refusal.
        if (text_.size() > maxBytes_) {
            close(fd);
            reason_ = "larger than " + std::to_string(maxBytes_) + " bytes";
            return false;
        }
    }
    close(fd);
    return true;
}

}  // namespace engine
