/*
 * Reads and writes whole files through POSIX descriptors, reporting failure as false plus a reason
 * string. Both functions check the type on the open descriptor before moving any data, so the file
 * checked is the file used. Each return after a successful open closes the descriptor first.
 */
#include "engine/core/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

constexpr const char* kNotRegular = "not a regular file";

}  // namespace

bool ReadTextFile(const std::string& path_, size_t maxBytes_, std::string& text_,
                  std::string& reason_) {
    // O_NONBLOCK lets the open of a FIFO with no writer return at once, so the type check below
    // can refuse it.
    const int fd = open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        reason_ = std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        reason_ = kNotRegular;
        return false;
    }
    text_.clear();
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            reason_ = std::strerror(errno);
            close(fd);
            return false;
        }
        if (n == 0) {
            break;
        }
        text_.append(buffer, static_cast<size_t>(n));
        // Checked after each append, so text_ outgrows the limit by at most one buffer: with a
        // limit of 5000, a 6000-byte file passes at 4096 and is refused at 6000. Exactly maxBytes_
        // is accepted.
        if (text_.size() > maxBytes_) {
            close(fd);
            reason_ = "larger than " + std::to_string(maxBytes_) + " bytes";
            return false;
        }
    }
    close(fd);
    return true;
}

bool WriteWholeFile(const std::string& path_, std::string_view bytes_, std::string& reason_) {
    // Looked at before opening: O_TRUNC would empty a device, and a FIFO's open may block.
    struct stat info {};
    // A failed stat falls through, since a missing file is created by the open.
    if (stat(path_.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        reason_ = kNotRegular;
        return false;
    }
    const int fd = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        // A FIFO put there since the look, with nobody reading it.
        reason_ = errno == ENXIO ? kNotRegular : std::strerror(errno);
        return false;
    }
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        reason_ = kNotRegular;
        return false;
    }
    // A write may take only part: if 6 of 10 bytes go, the next call sends the remaining 4 from
    // offset 6.
    size_t written = 0;
    while (written < bytes_.size()) {
        const ssize_t n = write(fd, bytes_.data() + written, bytes_.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            reason_ = n < 0 ? std::strerror(errno) : "nothing could be written";
            close(fd);
            return false;
        }
        written += static_cast<size_t>(n);
    }
    // Some file systems report a delayed write error only at close.
    if (close(fd) != 0) {
        reason_ = std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace engine
