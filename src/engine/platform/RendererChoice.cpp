/*
 * Keeps one renderer pick in a small text file of four lines: a format mark, the display, the pick
 * and the time of writing. Write produces exactly the layout Read checks, so the two must change
 * together. Both take the time from the caller, in seconds.
 */
#include "engine/platform/RendererChoice.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/AppIdentity.h"
#include "engine/platform/UserFolders.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

constexpr const char* kMagic = "renderer 1";

// Unknown would come out as "accelerated", so Write turns it away first.
const char* Name(RendererPick pick_) {
    return pick_ == RendererPick::Software ? "software" : "accelerated";
}

}  // namespace

RendererChoice::RendererChoice(std::string path_, std::string display_)
    : m_path(std::move(path_)), m_display(std::move(display_)) {
}

std::string RendererChoice::DefaultPath() {
    return (fs::path(XdgFolder("XDG_CACHE_HOME", ".cache")) / std::string(AppName()) / "renderer")
        .string();
}

RendererPick RendererChoice::Read(int64_t now_) const {
    std::ifstream in(m_path);
    std::string magic;
    std::string display;
    std::string pick;
    std::string when;
    std::string rest;
    // The last getline must fail: a fifth line means the file is not one Write made.
    if (!std::getline(in, magic) || magic != kMagic || !std::getline(in, display) ||
        display != m_display || !std::getline(in, pick) || !std::getline(in, when) ||
        std::getline(in, rest)) {
        return RendererPick::Unknown;
    }
    int64_t written = 0;
    std::istringstream number(when);
    // eof() refuses trailing characters such as "12x". A time ahead of now_ is refused too, while
    // an age of exactly 86400 still counts.
    if (!(number >> written) || !number.eof() || written > now_ || now_ - written > kKeepSeconds) {
        return RendererPick::Unknown;
    }
    if (pick == Name(RendererPick::Software)) {
        return RendererPick::Software;
    }
    return pick == Name(RendererPick::Accelerated) ? RendererPick::Accelerated
                                                   : RendererPick::Unknown;
}

bool RendererChoice::Write(RendererPick pick_, int64_t now_) const {
    // A line break in the display would shift the lines Read expects.
    if (pick_ == RendererPick::Unknown || m_display.find('\n') != std::string::npos) {
        return false;
    }
    std::error_code error;
    fs::create_directories(fs::path(m_path).parent_path(), error);
    // Written whole beside it and renamed over it, so a reader never sees half a file.
    const std::string fresh = m_path + ".new";
    {
        std::ofstream out(fresh, std::ios::trunc);
        out << kMagic << '\n' << m_display << '\n' << Name(pick_) << '\n' << now_ << '\n';
        // Flushing brings out a failed write before the rename can replace the old file.
        if (!out.flush()) {
            return false;
        }
    }
    fs::rename(fresh, m_path, error);
    return !error;
}

}  // namespace engine
